// Pictures of the desktop frame with each of its dialogs and the busy overlay, taken on the
// offscreen platform with a 1280 by 720 screen, for checking the dialogs by eye.
//
//   brevane-frame-screenshots OUT_DIR
//
// Writes alert.png, confirmation.png, reason-code.png, price-change.png and busy-overlay.png.

#include "app/bloc/bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/reason_message_button.h"
#include "app/view_desktop/shell/desktop_app.h"
#include "app/view_desktop/shell/navigator.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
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

// The main window with every dialog over it, as the person at the terminal sees it.
QImage composed(QWidget *window)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QList<QDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    // Older dialogs first; the busy overlay stays on top.
    std::stable_sort(dialogs.begin(), dialogs.end(), [](QDialog *a, QDialog *b) {
        return !a->property("busyOverlay").toBool() && b->property("busyOverlay").toBool();
    });
    for (QDialog *dialog : dialogs)
        painter.drawPixmap(dialog->geometry().topLeft() - window->geometry().topLeft(),
                           dialog->grab());
    return image;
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
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8());
    brevane::test::isolateProcessEnvironment();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: brevane-frame-screenshots OUT_DIR\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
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

    brevane::test::pumpEvents(50);
    frame.reset();
    CredentialStore::setInstance(nullptr);
    return ok ? 0 : 1;
}
