#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace brevane {

class CheckBillBloc;

// The left column of the check-bill screen: one entry per payment category of the check bill
// and a last entry for the order's detail. It starts the opening of the check bill, and a tap
// opens an entry in the holder. While the opening failed it offers a retry instead. The entries
// are made again only when the categories change; a state that changes only the open entry marks
// it on the entries already shown.
class CheckBillLeft : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBillLeft(CheckBillBloc *bloc, QWidget *parent = nullptr);

    // The titles of the entries shown, top to bottom.
    QStringList entryTitles() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<CheckBillBloc> m_bloc;
    QVBoxLayout *m_entries = nullptr;
    // The types and icons of the entries shown, top to bottom.
    QStringList m_shownEntries;
};

} // namespace brevane
