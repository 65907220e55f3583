#pragma once

#include "app/bloc/bloc.h"
#include "app/core/json_support.h"
#include "app/core/value_option.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace brevane {
class MobileConfigBloc;
class TestServerBloc;
} // namespace brevane

namespace brevane::mobile {

class DropdownWiget;
class FeatureWrapper;
class ScanQrScreen;
class VersionWidget;

// A labelled input row of the set-up form, with the message of its check below the input.
class SettingInputRow : public QWidget
{
    Q_OBJECT
public:
    SettingInputRow(const QString &label, const QString &hint, bool digitsOnly,
                    QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    // The message shown under the input ("" when none).
    QString error() const;
    void setError(const QString &message);
    // Room next to the input (the host's test button).
    void addTrailing(QWidget *widget);

private:
    QLineEdit *m_field;
    QLabel *m_error;
    QHBoxLayout *m_inputRow;
};

// HostWidget: the store server's address and its test button, whose mark follows the test:
// a spinner while it runs, a check mark after a success, a broken-link mark after a failure.
class HostWidget : public SettingInputRow
{
    Q_OBJECT
public:
    enum class Mark { None, Testing, Verified, Broken };

    explicit HostWidget(QWidget *parent = nullptr);
    QPushButton *testButton() const { return m_test; }
    Mark mark() const { return m_mark; }
    void setMark(Mark mark);

private:
    void drawSpinner();

    QPushButton *m_test;
    QLabel *m_markIcon;
    QTimer *m_spin;
    int m_spinAngle = 0;
    Mark m_mark = Mark::None;
};

// The connection set-up screen of a handheld without a connection: the store server's address
// and its test, the POS and store numbers, the main currency (or a set-up code scanned with the
// app bar's scanner button), "action.apply" that fetches this POS's record and stores the
// connection, and "action.finish" that goes on to the staff sign-in. The version row offers a
// newer published version; the reservation-service button shows with that feature.
class SettingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettingScreen(QWidget *parent = nullptr);
    ~SettingScreen() override;

    QLineEdit *hostField() const;
    QLineEdit *posField() const;
    QLineEdit *storeField() const;
    HostWidget *hostRow() const { return m_host; }
    SettingInputRow *posRow() const { return m_pos; }
    SettingInputRow *storeRow() const { return m_store; }
    QPushButton *testButton() const;
    DropdownWiget *currencyDropdown() const { return m_currency; }
    // Whether the currency row shows its drop-down.
    bool showsCurrency() const;
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *finishButton() const { return m_finish; }
    QToolButton *scanButton() const { return m_scan; }
    QToolButton *scanBackButton() const { return m_scanBack; }
    QPushButton *registerButton() const { return m_register; }
    FeatureWrapper *registerRow() const { return m_registerRow; }
    VersionWidget *versionWidget() const { return m_version; }
    ScanQrScreen *scanner() const { return m_scanner; }

    bool isHostVerified() const;
    bool isConnectApplied() const { return m_connectApplied; }
    bool isScanning() const { return m_scanner != nullptr; }
    const std::optional<QString> &chosenCurrency() const { return m_mainCurrency; }
    const QList<ValueOption> &optionCurrency() const { return m_optionCurrency; }
    const QString &posNo() const { return m_posNo; }
    const QString &brandNo() const { return m_brandNo; }

    TestServerBloc &testServerBloc() const { return *m_tests; }
    MobileConfigBloc &mobileConfigBloc() const { return *m_config; }

    // The test button: tests the address when it is an absolute address.
    void testHost();
    // "action.apply".
    void apply();
    // "action.finish".
    void finish();
    // Enters or leaves the scanning mode.
    void setScanning(bool scanning);
    // Checks the three inputs and shows their messages; true when all pass.
    bool validate();

    // Whether `text` is an absolute address: a scheme that begins with a letter, and no fragment.
    static bool isAbsoluteUri(const QString &text);

Q_SIGNALS:
    // The connection is applied and the staff sign-in is to replace this screen.
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onTestState();
    void onConfigState();
    void onPosState();
    void onHostEdited();
    void refresh();
    void applyQrData(const Json &data);
    void chooseCurrency(const std::optional<QString> &code);
    void saveSetingConnectStore(const QString &posNo, const QString &storeNo, const QString &host,
                                const QString &currency);
    void getConfigInfo(const QString &brandNo, const QString &mainCurrency, const QString &storeNo,
                       const QString &host, const QString &posNo);
    static QCoro::Task<> saveTestedHost(QPointer<SettingScreen> self, QString host);

    BlocPtr<TestServerBloc> m_tests;
    BlocPtr<MobileConfigBloc> m_config;
    QStackedWidget *m_body;
    QWidget *m_form;
    QToolButton *m_scan;
    QToolButton *m_scanBack;
    VersionWidget *m_version;
    HostWidget *m_host;
    SettingInputRow *m_pos;
    SettingInputRow *m_store;
    QWidget *m_currencyRow;
    DropdownWiget *m_currency;
    QPushButton *m_apply;
    QPushButton *m_finish;
    QPushButton *m_register;
    FeatureWrapper *m_registerRow;
    ScanQrScreen *m_scanner = nullptr;

    QList<ValueOption> m_optionCurrency;
    std::optional<QString> m_mainCurrency;
    QString m_posNo = QStringLiteral("unknown");
    QString m_brandNo = QStringLiteral("unknown");
    // The address of the last successful test; the host counts as verified while the field
    // still holds it.
    std::optional<QString> m_verifiedHost;
    bool m_connectApplied = false;
    // This screen asked for its POS record and awaits it.
    bool m_posAsked = false;
    // The connection Apply asked for; the POS reply stores exactly these, whatever the fields
    // hold by then. The fields stay locked while the reply is awaited.
    struct AppliedConnection
    {
        QString host;
        QString storeNo;
        QString currency;
    };
    std::optional<AppliedConnection> m_applied;
};

} // namespace brevane::mobile
