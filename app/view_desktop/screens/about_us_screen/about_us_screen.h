#pragma once

#include "app/core/package_info.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace brevane {

class PosBloc;

// The about screen ("/about-us-route"): which build of the application runs on this terminal
// and which store the terminal belongs to, in four rows of a title and a value (application
// name, version, build number, the store name of the current POS record). The first three read
// "Unknown" until the package information has arrived and then change by themselves; the store
// name is read from the app-wide POS holder each time the screen is built or shown again, not
// followed. An empty value reads "Not set". The rows take no taps; the title bar's back control
// returns to the screen below (the top screen).
class AboutUsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AboutUsScreen(QWidget *parent = nullptr);

    static constexpr int kRows = 4;
    QString rowTitle(int row) const;
    QString rowValue(int row) const;
    const PackageInfo &packageInfo() const { return m_package; }
    QAbstractButton *backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTitleBar();
    void readPackageInfo();
    void refresh();

    PackageInfo m_package = PackageInfo::unknown();
    QPointer<PosBloc> m_pos;
    QAbstractButton *m_back = nullptr;
    QList<QLabel *> m_titles;
    QList<QLabel *> m_values;
};

} // namespace brevane
