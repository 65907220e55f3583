/*
 * Runs the whole desktop app inside a test, against a simulated store server, printer and second
 * display, and drives it with clicks as staff would. The constructor prepares the clock, the
 * settings and the server's data before it creates the window; the destructor takes the window
 * down first and then the process-wide pointers. Gestures wait for a condition, click and pump
 * events, and report a time-out as false or null, so a test can stop at the step that stalled. The
 * server helpers read the other side, to compare stored records with what the screen shows.
 */
#include "tests/integration/restaurant_day/day_rig.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/network/second_display_socket.h"
#include "app/printing/document_renderer.h"
#include "app/printing/esc_pos_encoder.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/comment/comment_screen_product.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"
#include "app/view_desktop/screens/receipt_list/receipt_data_table_source.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/store_server/demo_day.h"
#include "tests/support/store_server/order_state.h"

#include <QAbstractAnimation>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTableView>

namespace brevane::test {

// shiftOpen counts only when demoAsServed is false, since the demo day brings its own data.
// beforeStart runs after either set of data is in place and before the app exists, so its changes
// are there for the app's first reads.
RestaurantDay::RestaurantDay(bool shiftOpen, bool demoAsServed,
                             const std::function<void(StoreServer &)> &beforeStart)
{
    // The printer must listen before its address goes into the receipt settings. The destructor
    // does not run after this throw, so it comes before the body replaces any process-wide
    // pointer.
    if (!printer.start())
        throw std::runtime_error("the printer simulator cannot listen");
    Clock::setInstance(&clock);
    ReceiptConfig::reset();
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.printerType = QStringLiteral("0");
        s.printerInfo = printer.address();
    });
    // What the till's configuration file holds.
    settings.config([&](FileReader::Settings &s) {
        s.dateFormat = QStringLiteral("yyyy/MM/dd");
        s.mainCurrency = QStringLiteral("VND");
        s.numberOfTableItems = 6;
        s.timeInterval = 30;
        s.secondDisplay = true;
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
    });
    TablesScreenRefresh::resetTimeInterval();
    TopScreen::setExitHook([] {});
    if (demoAsServed) {
        // The demo day is dated by the rig's clock, the same one the app is given, so both agree
        // on what today is.
        serveDemoRestaurantOn(terminal.server, clock.now().date());
    } else {
        // Nobody at the till and no order taken yet.
        terminal.server.data().update("pos", [shiftOpen](Json &list) {
            for (Json &record : list) {
                if (record.value("pos_no", "") == "01")
                    record["pos_status"] = shiftOpen ? "Opened" : "Closed";
            }
            return 0;
        });
        terminal.server.data().updateAll([](Json &documents) {
            order_state::startEmptyDay(documents);
            return 0;
        });
    }
    // The sign-in stream has one listener in a process: the test program's holder. The frame's
    // own holder is made first, on a quiet stream of its own; the top screen, the guarded
    // controls and every other screen follow the test program's holder, as they follow the
    // application's at the till.
    if (beforeStart)
        beforeStart(terminal.server);
    App::instance().setAuthenticationRepository(&frameRepository);
    App::instance().authenticationBloc();
    AuthorizationDialogs::setAppAuthenticationBloc(&terminal.auth());
    app = std::make_unique<DesktopApp>();
    app->show();
    waitUntil([&] { return app->isWindowReady(); });
    // The till's screen: 1280x720 whatever the offscreen screen measures.
    app->showNormal();
    app->resize(1280, 720);
    pumpEvents(20);
}

RestaurantDay::~RestaurantDay()
{
    // Dialogs go while the frame still exists, then the frame, then the shared application objects
    // its screens use. The repository and clock pointers are cleared last: they point at members
    // of this rig, which die right after this body.
    navigator()->closeAllDialogs();
    while (QDialog *dialog = SignInTerminal::openDialog())
        delete dialog;
    pumpEvents(20);
    app.reset();
    pumpEvents(20);
    App::instance().reset();
    App::instance().setAuthenticationRepository(nullptr);
    AuthorizationDialogs::setAppAuthenticationBloc(&terminal.auth());
    TopScreen::setExitHook({});
    Clock::setInstance(nullptr);
    TablesScreenRefresh::resetTimeInterval();
}

// The answer is taken before the final pump, which runs even after a time-out. It tells that the
// route was reached, not that it is still on top.
bool RestaurantDay::waitForRoute(const QString &route, int timeoutMs)
{
    const bool reached = waitUntil([&] { return topRoute() == route; }, timeoutMs);
    pumpEvents(20);
    return reached;
}

// True means the click was delivered, not that its effect is complete. Callers wait for their own
// condition afterwards, as addProduct does with the number of order lines.
bool RestaurantDay::tap(const QString &name, int timeoutMs)
{
    // The tap goes to a control that takes taps (a guarded button shows disabled while its
    // screen works), as staff wait for it.
    QWidget *target = waitForSteadyWidget(
        name,
        [](QWidget *widget) {
            // An unguarded widget fails the cast and passes at once; only a guarded one has to be
            // enabled too.
            auto *guarded = qobject_cast<AuthorizeWrapper *>(widget);
            return !guarded || !guarded->isDisable();
        },
        timeoutMs);
    if (!target)
        return false;
    click(target);
    pumpEvents(20);
    return true;
}

bool RestaurantDay::showsReceiptRow(qint64 checkNumber)
{
    const auto *list = find<ReceiptListGroupWidget>(QString());
    return list && list->isListShown() && list->source()->rowOf(checkNumber) >= 0;
}

bool RestaurantDay::tapReceiptRow(qint64 checkNumber, int timeoutMs)
{
    if (!waitUntil([&] { return showsReceiptRow(checkNumber); }, timeoutMs))
        return false;
    auto *list = find<ReceiptListGroupWidget>(QString());
    const QRect row = list->showRow(list->source()->rowOf(checkNumber));
    // Item views take mouse events on their viewport, so the click goes there, with the row's
    // rectangle read in the viewport's coordinates.
    click(list->view()->viewport(), row.center());
    pumpEvents(20);
    return true;
}

// Looks through every top-level window for running animations among its descendants. Paused ones
// count as settled, while one that loops for ever makes this return false at the time-out.
bool RestaurantDay::waitForAnimations(int timeoutMs)
{
    const bool settled = waitUntil(
        [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (auto *animation : top->findChildren<QAbstractAnimation *>()) {
                    if (animation->state() == QAbstractAnimation::Running)
                        return false;
                }
            }
            return true;
        },
        timeoutMs);
    pumpEvents(20);
    return settled;
}

QDialog *RestaurantDay::topDialog()
{
    const QList<QDialog *> open = DialogService::contexts();
    return open.isEmpty() ? nullptr : open.back();
}

// Reads the text as a property, so the child may be of any widget class that has one. A null
// dialog and a dialog without that child both give an empty string.
QString RestaurantDay::dialogText(QDialog *dialog)
{
    auto *text = dialog ? dialog->findChild<QWidget *>(QStringLiteral("dialogText")) : nullptr;
    return text ? text->property("text").toString() : QString();
}

// Dialogs without text still add an empty entry, so the list has one entry for each open dialog,
// with topDialog's last.
QStringList RestaurantDay::dialogTexts()
{
    QStringList texts;
    for (QDialog *dialog : DialogService::contexts())
        texts << dialogText(dialog);
    return texts;
}

// Presses one key per character: "12" clicks inputKeyboard_1, then inputKeyboard_2, then the OK
// button. True says only that the entry was sent, so the caller must still wait for the sign-in.
// If a key is missing, the characters before it have already been typed.
bool RestaurantDay::enterPassword(const QString &password)
{
    QDialog *dialog = nullptr;
    if (!waitUntil([&] { return (dialog = SignInTerminal::openDialog()) != nullptr; }))
        return false;
    auto *pad = dialog->findChild<InputPassword *>();
    if (!pad)
        return false;
    for (QChar digit : password) {
        QWidget *key = pad->findChild<QWidget *>(QStringLiteral("inputKeyboard_") + digit);
        if (!key)
            return false;
        click(key);
    }
    click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    pumpEvents(20);
    return true;
}

void RestaurantDay::shot(const QString &name)
{
    // Pumped before the folder is looked up, so the app gets this time whether or not pictures are
    // being taken.
    pumpEvents(50);
    const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QImage image = app->grab().toImage();
    // Dialogs are windows of their own: draw each open one where it stands over the frame.
    QPainter painter(&image);
    // Later dialogs are painted over earlier ones. Each is placed by the difference of the global
    // corners: a dialog at (440, 260) over a frame at (40, 20) is drawn at (400, 240).
    for (QDialog *dialog : navigator()->openDialogs()) {
        if (!dialog->isVisible())
            continue;
        // Drawn without its window background, so a see-through backdrop shows the page under it.
        dialog->render(&painter, dialog->mapToGlobal(QPoint()) - app->mapToGlobal(QPoint()),
                       QRegion(), QWidget::DrawChildren);
    }
    painter.end();
    EXPECT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Advances second by second with events pumped in between, so the app can react to each one:
// tick(3) gives three steps of 1000, not one jump of 3000.
void RestaurantDay::tick(int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        clock.advance(1000);
        pumpEvents(5);
    }
}

TableCell *RestaurantDay::cellOf(const QString &tableName)
{
    for (TableCell *cell : shown<TableCell>()) {
        if (cell->name() == tableName)
            return cell;
    }
    return nullptr;
}

// A negative lines accepts an order of any length; otherwise the count must match exactly. Null
// means that some step timed out.
OrdersScreen *RestaurantDay::openTable(const QString &tableName, qsizetype lines)
{
    // Back on the floor, the cells first show the floor as it was read before; the table is
    // tapped once the floor's next read shows its order, as staff see it.
    TableCell *cell = nullptr;
    if (!waitUntil([&] {
            cell = cellOf(tableName);
            return cell && cell->label() == tableStatusLabel(TableStatus::Order);
        }))
        return nullptr;
    click(cell);
    if (!waitForRoute(Routes::order))
        return nullptr;
    auto *screen = page<OrdersScreen>();
    // The order is tested for a value before its items are read. The first category must be
    // showing as well, so that addProduct has something to tap.
    if (!waitUntil([&] {
            return screen->tableBloc().order().has_value() &&
                   (lines < 0 || screen->tableBloc().order()->items.size() == lines) &&
                   find(QStringLiteral("category_0")) != nullptr;
        }))
        return nullptr;
    pumpEvents(20);
    return screen;
}

// Taps the cell as soon as it appears, without waiting for a status as openTable does. The guest
// count picks a button by name, so 4 taps the one ending in _4, and a number without a button ends
// in null.
OrdersScreen *RestaurantDay::openFreeTable(const QString &tableName, int guests)
{
    TableCell *cell = nullptr;
    if (!waitUntil([&] { return (cell = cellOf(tableName)) != nullptr; }))
        return nullptr;
    click(cell);
    if (!waitForRoute(Routes::order))
        return nullptr;
    if (!tap(QStringLiteral("caculatorButtonGuess_") + QString::number(guests)) ||
        !tap(QStringLiteral("guestDialogOkButton")))
        return nullptr;
    auto *screen = page<OrdersScreen>();
    if (!waitUntil([&] {
            return screen->tableBloc().order().has_value() &&
                   find(QStringLiteral("category_0")) != nullptr;
        }))
        return nullptr;
    pumpEvents(20);
    return screen;
}

// The screen must already hold an order, as it does after openTable or openFreeTable. Success is
// exactly one more line: from 2 lines it waits for 3. A tap that left the line count unchanged
// would return false.
bool RestaurantDay::addProduct(OrdersScreen *screen, int category, const QString &code)
{
    const qsizetype before = screen->tableBloc().order()->items.size();
    if (!tap(QStringLiteral("category_") + QString::number(category)) ||
        !tap(QStringLiteral("product_tap_") + code))
        return false;
    return waitUntil([&] { return screen->tableBloc().order()->items.size() == before + 1; });
}

// Each failed step records a test failure naming it, and the comma operator then makes the
// returned value false.
bool RestaurantDay::cashierToTheFloor()
{
    if (!waitForRoute(Routes::top))
        return ADD_FAILURE() << "no top screen", false;
    if (!tap(QStringLiteral("loginButton")) || !enterPassword(QStringLiteral("3333")))
        return ADD_FAILURE() << "no sign-in", false;
    // enterPassword returns once OK is clicked, so the sign-in itself is awaited here.
    if (!waitUntil([&] { return signedInCode() == "S03"; }))
        return ADD_FAILURE() << "not signed in", false;
    // The top screen redraws itself for the staff member who signed in: tap the redrawn button.
    if (!waitUntil([] {
            auto *order = dynamic_cast<AuthorizeWrapper *>(find(QStringLiteral("order_button")));
            return order && !order->isDisable();
        }))
        return ADD_FAILURE() << "no order button", false;
    pumpEvents(100);
    if (!tap(QStringLiteral("order_button")) || !waitForRoute(Routes::table))
        return ADD_FAILURE() << "no floor", false;
    if (!waitUntil([] { return !shown<TableCell>().isEmpty(); }))
        return ADD_FAILURE() << "no tables", false;
    return true;
}

// Closes the newest dialog first, preferring its close button to OK, and stops at one that has
// neither. The limit of ten rounds keeps a dialog that will not close from looping for ever.
void RestaurantDay::dismissAlerts()
{
    for (int guard = 0; guard < 10 && !DialogService::contexts().isEmpty(); ++guard) {
        QDialog *dialog = DialogService::contexts().back();
        QWidget *button = dialog->findChild<QWidget *>(QStringLiteral("closeButton"));
        if (!button)
            button = dialog->findChild<QWidget *>(QStringLiteral("okButton"));
        if (!button)
            break;
        click(button);
        pumpEvents(20);
    }
}

Json RestaurantDay::serverPos()
{
    for (const Json &record : terminal.server.data().get("pos")) {
        if (record.value("pos_no", "") == "01")
            return record;
    }
    return Json();
}

Json RestaurantDay::serverOrders()
{
    // A missing list becomes an empty array, so callers can treat it as no orders.
    const Json orders = terminal.server.data().get("orders");
    return orders.is_null() ? Json::array() : orders;
}

Json RestaurantDay::serverReceipts()
{
    const Json receipts = terminal.server.data().get("receipts");
    return receipts.is_null() ? Json::array() : receipts;
}

// Asks over HTTP instead of reading the server's data directly. The path is appended straight
// after /api, so it must begin with a slash. A time-out, a status other than 200 and a body that
// is not JSON all give a null value.
Json RestaurantDay::serverGet(const QString &pathAndQuery)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(
        QUrl(terminal.server.baseUrl() + QStringLiteral("/api") + pathAndQuery));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(terminal.server.issueToken("S01")));
    QNetworkReply *reply = manager.get(request);
    waitUntil([reply] { return reply->isFinished(); }, kDayWaitMs);
    Json body;
    // Parsing with exceptions off marks bad input as discarded, which the return turns into null.
    if (reply->isFinished() &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        body = Json::parse(reply->readAll().toStdString(), nullptr, false);
    delete reply;
    return body.is_discarded() ? Json() : body;
}

// Takes ownership of the document and returns its encoded bytes without sending them to the
// printer.
QByteArray RestaurantDay::printedAs(std::unique_ptr<QWidget> document)
{
    const DocumentRenderer renderer(std::move(document));
    return EscPosEncoder::encodeDocument(renderer);
}

} // namespace brevane::test
