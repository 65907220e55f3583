#pragma once

#include "app/view_desktop/screens/advanced_setting/setting_panel.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brevane {

class AdvancedSettingBloc;
class TestServerBloc;

// The left panel of the advanced settings ("title.general"): the server address with its
// connection test, the POS and store numbers, the table and version settings, the behaviour
// switches, the second display with its test, the main currency and the menu language. Every
// control sends its change to the settings holder; refresh() shows the working copies again.
class GeneralSettingGroupWidget : public QWidget
{
    Q_OBJECT
public:
    struct Controllers
    {
        QLineEdit *numberOfTableItems;
        QLineEdit *apiGetLatestVersion;
        QLineEdit *urlFtpDownloadLatestVersion;
        QLineEdit *apiURL;
        QLineEdit *secondDisplayURL;
        QLineEdit *posNo;
        QLineEdit *storeCode;
    };

    GeneralSettingGroupWidget(AdvancedSettingBloc *settings, TestServerBloc *tests,
                              Controllers controllers, QWidget *parent = nullptr);

    // Draws every row from the working copies and the holders' states.
    void refresh();
    bool showSecondDisplayUrl() const { return m_showSecondDisplayUrl; }
    // The row of a label key ("title.apiURL"), or null.
    QWidget *row(const QString &labelKey) const { return m_rows.value(labelKey); }

Q_SIGNALS:
    void apiUrlChanged();
    void secondDisplayUrlChanged();
    void serverTestRequested();
    void secondDisplayTestRequested();

private:
    void addRow(const QString &labelKey, QWidget *row);
    void drawRows();

    AdvancedSettingBloc *m_settings;
    TestServerBloc *m_tests;
    Controllers m_controllers;
    QHash<QString, QWidget *> m_rows;
    QPushButton *m_serverTest = nullptr;
    QProgressBar *m_serverTestProgress = nullptr;
    QPushButton *m_secondDisplayTest = nullptr;
    QProgressBar *m_secondDisplayTestProgress = nullptr;
    bool m_showSecondDisplayUrl = false;
    ReentrantDraw m_draw;
};

} // namespace brevane
