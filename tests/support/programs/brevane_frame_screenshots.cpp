// Pictures of the desktop frame with each of its dialogs and the busy overlay, taken on the
// offscreen platform with a 1280 by 720 screen, for checking the dialogs by eye.
//
//   brevane-frame-screenshots [--on-screen] OUT_DIR
//
// With --on-screen it runs on the display it is given (an X server, say) and takes each picture
// from the screen itself, as the display server shows it, instead of from the widgets.
//
// Writes frame.png (the window alone), alert.png, confirmation.png, reason-code.png,
// price-change.png, busy-overlay.png, the staff password dialogs (switch-staff.png,
// switch-staff-refused.png, manager-authorisation.png) and the sign-in page (sign-in-waiting.png,
// sign-in-refused.png, sign-in-signed-in.png).

#include "app/bloc/bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/repositories/authentication_repository.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/reason_message_button.h"
#include "app/view_desktop/screens/login/login_form_widget.h"
#include "app/view_desktop/screens/login/login_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/app_view.h"
#include "app/view_desktop/shell/desktop_app.h"
#include "app/widgets/app_style.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/navigation/navigator.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

using namespace brevane;

namespace {

// The reasons of the reason-code dialog, as a catalog holder hands them over.
class ReasonList : public Bloc<QList<ReasonMessage>, QList<ReasonMessage>>
{
public:
    ReasonList() : Bloc(QList<ReasonMessage>{})
    {
        on<QList<ReasonMessage>>(
            [](const QList<ReasonMessage> &reasons, Emitter &emit) -> QCoro::Task<> {
                emit(reasons);
                co_return;
            });
    }
};

bool g_onScreen = false;

// The main window as the person at the terminal sees it: the dialogs are drawn inside it.
QImage composed(QWidget *window)
{
    if (g_onScreen) {
        QScreen *screen = window->screen();
        const QRect area = window->geometry();
        return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Types on the keyboard as staff do: into whatever holds the keyboard in the window.
void typeKeys(QWidget *window, const QString &text, int finalKey = 0)
{
    for (QChar c : text) {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
    if (finalKey) {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, finalKey, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
}

// The open alert of the dialog service, when one is open.
QDialog *openAlert()
{
    for (QDialog *dialog : DialogService::contexts()) {
        if (dialog->objectName() == QLatin1String("alertDialog"))
            return dialog;
    }
    return nullptr;
}

bool save(QWidget *window, const QString &path)
{
    brevane::test::pumpEvents(300);
    const bool ok = composed(window).save(path, "PNG");
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write",
                 qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir screenConfig;
    const QString screens = screenConfig.filePath(QStringLiteral("screens.json"));
    {
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens":[{"name":"terminal","x":0,"y":0,"width":1280,"height":720,
                        "logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }
    g_onScreen = argc > 1 && qstrcmp(argv[1], "--on-screen") == 0;
    if (!g_onScreen)
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8());
    brevane::test::isolateProcessEnvironment();
    QApplication app(argc, argv);
    brevane::AppStyle::apply(app);
    if (argc < (g_onScreen ? 3 : 2)) {
        std::fprintf(stderr, "usage: brevane-frame-screenshots [--on-screen] OUT_DIR\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[g_onScreen ? 2 : 1])).absolutePath();
    QDir().mkpath(out);

    // The terminal talks to the stand-in store server with the demo restaurant.
    brevane::test::StoreServer server(BREVANE_TEST_FIXTURES "/demo");
    InMemoryCredentialStore keychain;
    CredentialStore::setInstance(&keychain);
    {
        QFile defaults(QStringLiteral(":/assets/config.json"));
        if (!defaults.open(QIODevice::ReadOnly))
            return 1;
        Json config = Json::parse(defaults.readAll().toStdString());
        config["API_BASE_URL"] = server.baseUrl().toStdString();
        config["POS_NO"] = "01";
        config["STORE_ID"] = "ST01";
        FileReader::load(config);
    }
    Translator::instance().initialise();
    HydratedStorage::open(QDir::tempPath() + QStringLiteral("/brevane-frame-screenshots"));
    HydratedStorage::instance()->write(
        QStringLiteral("ScreenResolutionBloc"),
        Json::parse(R"({"screen_resolution":{"width":1280,"height":720},"is_fullscreen":false})"));

    auto frame = std::make_unique<DesktopApp>();
    frame->show();
    brevane::test::waitUntil([&] { return frame->isWindowReady(); });
    frame->move(0, 0);
    bool ok = true;
    ok &= save(frame.get(), out + QStringLiteral("/frame.png"));

    QDialog *alert = DialogService::showAlertDialog(
        brevane::tr(QStringLiteral("apiError.requestTimeout")), frame.get());
    ok &= save(frame.get(), out + QStringLiteral("/alert.png"));
    alert->reject();

    DialogService::ConfirmOptions options;
    options.title = QStringLiteral("Delete order");
    QDialog *confirm = DialogService::showConfirmDialog(
        QStringLiteral("Delete order 1024 of table A-3? The kitchen will be told."), frame.get(),
        [] {}, options);
    ok &= save(frame.get(), out + QStringLiteral("/confirmation.png"));
    confirm->reject();

    auto reasons = makeBloc<ReasonList>();
    reasons->add(QList<ReasonMessage>{{"R01", "Wrong order", "", ""},
                                      {"R02", "Customer changed mind", "", ""},
                                      {"R03", "Took too long", "", ""},
                                      {"R04", "Quality problem", "", ""},
                                      {"R05", "Staff meal", "", ""},
                                      {"R06", "Entered twice", "", ""},
                                      {"R07", "Out of stock", "", ""}});
    QDialog *reason = DialogService::openDialogReasonMessage(
        reasons.get(), [&reasons] { return reasons->state(); },
        [](const ReasonMessage &r) {
            return new ReasonMessageButton(r, r.reasonCode == QStringLiteral("R02"), {});
        },
        frame.get(), [](QDialog *d) { d->reject(); }, [](QDialog *d) { d->accept(); });
    ok &= save(frame.get(), out + QStringLiteral("/reason-code.png"));
    reason->reject();

    QDialog *price = DialogService::dialogPriceChange(frame.get(), [](qint64) {});
    for (const char *key : {"inputKeyboard_1", "inputKeyboard_2", "inputKeyboard_5",
                            "inputKeyboard_0", "inputKeyboard_0"}) {
        if (auto *button = price->findChild<QAbstractButton *>(QString::fromLatin1(key)))
            button->click();
    }
    ok &= save(frame.get(), out + QStringLiteral("/price-change.png"));
    price->reject();

    UserNotifier::instance().showBusy(QStringLiteral("Processing..."));
    ok &= save(frame.get(), out + QStringLiteral("/busy-overlay.png"));
    UserNotifier::instance().hideBusy(QStringLiteral("Processing..."));

    // The staff password dialogs over the top screen: typing, then a refused password with the
    // server's alert over the pad.
    QDialog *switchStaff = AuthorizationDialogs::showSwitchStaffDialog(nullptr, frame.get());
    typeKeys(frame.get(), QStringLiteral("12"));
    ok &= save(frame.get(), out + QStringLiteral("/switch-staff.png"));
    typeKeys(frame.get(), QStringLiteral("99"), Qt::Key_Return);
    brevane::test::waitUntil([] { return openAlert() != nullptr; });
    ok &= save(frame.get(), out + QStringLiteral("/switch-staff-refused.png"));
    if (QDialog *alert = openAlert())
        alert->accept();
    switchStaff->reject();

    brevane::test::awaitTask(AuthenticationRepository::instance().logIn(QStringLiteral("3333")));
    QDialog *manager = AuthorizationDialogs::showRequestManagerAuthorizeDialog(
        nullptr, frame.get(), false, {}, {}, {}, {}, 80);
    typeKeys(frame.get(), QStringLiteral("4444"), Qt::Key_Return); // a level too low
    brevane::test::pumpEvents(300);
    ok &= save(frame.get(), out + QStringLiteral("/manager-authorisation.png"));
    manager->reject();
    AuthenticationRepository::instance().logOut(false);

    // The PIN sign-in page: waiting for a slow server, refused, signed in.
    Navigator *navigator = frame->appView()->navigator();
    auto *login = qobject_cast<LoginScreen *>(navigator->pushNamed(QStringLiteral("/login")));
    server.setFault("POST", "/pos/login/", brevane::test::RouteFault::delay(1500));
    typeKeys(frame.get(), QStringLiteral("9999"), Qt::Key_Return);
    ok &= save(frame.get(), out + QStringLiteral("/sign-in-waiting.png"));
    brevane::test::waitUntil([] { return openAlert() != nullptr; }, 5000);
    ok &= save(frame.get(), out + QStringLiteral("/sign-in-refused.png"));
    if (QDialog *alert = openAlert())
        alert->accept();
    server.clearFaults();
    typeKeys(frame.get(), QStringLiteral("1111"), Qt::Key_Return);
    brevane::test::waitUntil([&] { return login && !login->form()->isWaiting(); });
    ok &= save(frame.get(), out + QStringLiteral("/sign-in-signed-in.png"));

    brevane::test::pumpEvents(50);
    // The frame and the app-wide holders go while the Qt application still exists, as in the
    // application itself.
    frame.reset();
    App::instance().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CredentialStore::setInstance(nullptr);
    return ok ? 0 : 1;
}
