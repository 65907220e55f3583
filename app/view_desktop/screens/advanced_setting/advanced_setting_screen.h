#pragma once

#include "app/bloc/bloc.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brevane {

class AdvancedSettingBloc;
class AnotherSettingGroupWidget;
class GeneralSettingGroupWidget;
class PosBloc;
class TestServerBloc;

// The desktop screen "/advanced-setting" on which a manager sets the terminal up: the general
// panel on the left, the payment panel on the right, "action.exit" and "action.apply" under them.
// Nothing is kept before apply. An edited server address, and an edited second-display address
// while the display is on, must pass their connection test first. Apply puts the settings in use
// and saves both files; once saved, the POS information is fetched again (from the new address),
// the printer is checked and the screen closes. With the argument {"canBack": false} the screen
// offers no way back without applying.
class AdvancedSettingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedSettingScreen(QVariant argument = {}, QWidget *parent = nullptr);
    ~AdvancedSettingScreen() override;

    AdvancedSettingBloc *advancedSettingBloc() const { return m_settings.get(); }
    TestServerBloc *testServerBloc() const { return m_tests.get(); }
    GeneralSettingGroupWidget *generalPanel() const { return m_general; }
    AnotherSettingGroupWidget *paymentPanel() const { return m_payment; }
    bool serverTestPending() const { return m_serverTestPending; }
    bool secondDisplayTestPending() const { return m_secondDisplayTestPending; }
    // Whether the discovery of installed printers has answered.
    bool printersDiscovered() const { return m_printersDiscovered; }
    // Whether the screen may not be left without applying.
    bool isNeedApplyDeviceConfig() const;

private:
    void onSettingsState();
    void onTestState();
    void onPosState();
    void refreshFooter();
    void startServerTest();
    void startSecondDisplayTest();
    void apply();
    void leave();
    static QCoro::Task<> discoverPrinters(QPointer<AdvancedSettingScreen> self);
    static QCoro::Task<> readConfigFile(QPointer<AdvancedSettingScreen> self);
    static QCoro::Task<> checkPrinterThenLeave(QPointer<AdvancedSettingScreen> self);

    QVariant m_argument;
    BlocPtr<AdvancedSettingBloc> m_settings;
    BlocPtr<TestServerBloc> m_tests;
    QPointer<PosBloc> m_pos;

    QLineEdit *m_numberOfTableItems = nullptr;
    QLineEdit *m_apiGetLatestVersion = nullptr;
    QLineEdit *m_urlFtpDownloadLatestVersion = nullptr;
    QLineEdit *m_apiURL = nullptr;
    QLineEdit *m_secondDisplayURL = nullptr;
    QLineEdit *m_posNo = nullptr;
    QLineEdit *m_storeCode = nullptr;
    QLineEdit *m_printerInfor = nullptr;
    QLineEdit *m_numberCopiesOfReceipt = nullptr;
    QLineEdit *m_promotionTemplateId = nullptr;
    QLineEdit *m_mobilePosId = nullptr;

    GeneralSettingGroupWidget *m_general = nullptr;
    AnotherSettingGroupWidget *m_payment = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_apply = nullptr;
    QProgressBar *m_exitProgress = nullptr;
    QProgressBar *m_applyProgress = nullptr;

    bool m_configFilePresent = true;
    bool m_printersDiscovered = false;
    bool m_serverTestPending = false;
    bool m_secondDisplayTestPending = false;
    // Applies this screen has seen saved; one more means the POS information is to be fetched.
    int m_savedSeen = 0;
    bool m_leaving = false;
    bool m_fetchAsked = false;
};

} // namespace brevane
