// The waiter's day, paying: the order check and the bill of the table (step 6), the paid order
// found again in the order list (step 7), and the day's figures checked against the server and the
// desktop floor at the end (step 10).

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/qr_decoder.h"
#include "app/domain/money/bill_taxes.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/view_desktop/screens/table/tables_widget.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/view_mobile/screens/check_bill/check_bill_screen.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/amount_row_bill_check.h"
#include "app/view_mobile/screens/order_detail/body_bill_check.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/order_check_screen.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/order_list/order_list_filter.h"
#include "app/view_mobile/screens/order_list/order_list_screen.h"
#include "app/view_mobile/screens/order_list/order_row.h"
#include "app/view_mobile/screens/outlet/outlet_screen.h"
#include "app/view_mobile/screens/outlet/table_x.h"
#include "app/view_mobile/screens/payment/payment_emoney.h"
#include "app/view_mobile/screens/payment/payment_screen.h"
#include "app/view_mobile/screens/promotion/discount_item_screen.h"
#include "app/view_mobile/screens/promotion/e_promotion_button.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/promotion/promotion_screen.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_day/waiters_day.h"
#include "tests/support/navigator_window.h"
#include "tests/support/store_server/handheld_order_demo.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>

#include <cstring>

namespace brevane::test {

namespace {

// The cash handed over for part of the bill; e-money pays the rest.
// The address the store server gives the e-money provider's QR code today.
const char *const kQrCodeUrl = "https://pay.example/qr/brevane-day-table";

// Two taps in quick succession: the payment screen's amount rows open their keypad on it.
void doubleTap(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    pumpEvents(20);
}

// An amount as a screen writes it ("100,000", "-17,500 ₫") in the currency's units.
double shownAmount(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            digits += c;
    }
    return digits.toDouble();
}

double amountOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).toDouble();
    return 0;
}

// The label the desktop floor gives a table in each state the server can hold it in.
QString floorLabelOf(const std::string &status)
{
    static const std::map<std::string, QString> labels = {
        {"Ready", "Ready"},           {"merge", "Ready"},        {"busy", "Ready"},
        {"reserved", "Reserved"},     {"Keep", "Reserved"},      {"Order", "Order"},
        {"Check", "Check"},           {"clearing", "Clearing"},  {"momo", "Momo"},
        {"tto_check", "TTO Check"},   {"Escort", "Escort"},      {"PrintError", "PrintError"},
        {"PrintCheck", "PrintCheck"}, {"CheckBill", "BillCheck"}};
    const auto found = labels.find(status);
    return found == labels.end() ? QStringLiteral("?") + QString::fromStdString(status)
                                 : found->second;
}

// Where the printed receipt differs from the golden picture, or "" when it does not. The date and
// time of printing, at the start of the line under the receipt number (the same place on every
// receipt of the store's header), may differ; the staff name at the end of that line may not.
constexpr int kTimeTop = 317;
constexpr int kTimeBottom = 362;
constexpr int kTimeRight = 300;

QString receiptDiffersFrom(const QImage &printed, const QImage &goldenFile)
{
    if (goldenFile.isNull())
        return QStringLiteral("no golden picture");
    const QImage golden = goldenFile.convertToFormat(QImage::Format_Grayscale8);
    const QImage mine = printed.convertToFormat(QImage::Format_Grayscale8);
    if (golden.size() != mine.size())
        return QStringLiteral("the size is %1x%2, not %3x%4")
            .arg(mine.width())
            .arg(mine.height())
            .arg(golden.width())
            .arg(golden.height());
    for (int y = 0; y < mine.height(); ++y) {
        const int from = y >= kTimeTop && y <= kTimeBottom ? kTimeRight : 0;
        if (std::memcmp(mine.constScanLine(y) + from, golden.constScanLine(y) + from,
                        size_t(mine.width() - from)) != 0)
            return QStringLiteral("row %1").arg(y);
    }
    return QString();
}

} // namespace

void WaitersDay::checkAndPay()
{
    auto *detail = pageAs<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr) << topRoute().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state()) &&
               !detail->orderDetailBloc().order().items.isEmpty();
    }));
    const Json opened = serverOrder(day.orderId);
    ASSERT_TRUE(opened.is_object()) << "no order " << day.orderId.dump();
    const std::string tableCode = opened.value("table_code", "");
    const size_t paymentsBefore = count("POST", "/pos/table-payment/");
    printer.clear();

    // The order check: its page from the order detail, printed, and back.
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.orderCheck")));
    auto *check = waitForPage<mobile::OrderCheckScreen>();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(check->orderDetailBloc().state()) &&
               check->menuList() && !check->menuList()->rows().isEmpty();
    }));
    shot(QStringLiteral("06a_order_check"));
    ASSERT_TRUE(tap(QStringLiteral("action.printCheck")));
    ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs)) << "the order check";
    EXPECT_TRUE(printer.jobs()[0].isCut());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join('|').toStdString();
    EXPECT_EQ(count("POST", "/pos/table-payment/"), paymentsBefore) << "a check takes no payment";
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_TRUE(waitUntil([&] { return page() == detail; }));

    // The check bill: an item discount on the drink, then a discount on the whole bill.
    ASSERT_TRUE(tap(QStringLiteral("action.payment")));
    auto *bill = waitForPage<mobile::CheckBillScreen>();
    ASSERT_NE(bill, nullptr);
    OrderDetailBloc *holder = &bill->orderDetailBloc();
    const auto settled = [&] {
        return waitUntil([&] {
            return holder->runningHandlers() == 0 &&
                   holds_alternative<order_detail::Loaded>(holder->state());
        });
    };
    // The page's holder shows itself loaded before its read has come: the order is read once the
    // holder has the server's and nothing runs on it.
    ASSERT_TRUE(waitUntil([&] {
        return holder->hasServerOrder() && holder->runningHandlers() == 0 &&
               holds_alternative<order_detail::Loaded>(holder->state()) &&
               !bill->categoryGrid()->cells().isEmpty();
    }));
    shot(QStringLiteral("06b_check_bill"));
    const double undiscounted = holder->order().totalAmount;

    ASSERT_TRUE(tap(QStringLiteral("category_ItemDiscount")));
    auto *items = waitForPage<mobile::DiscountItemScreen>();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<GetPromotionMbState>(items->promotionBloc().state()) &&
               !items->menuList()->rows().isEmpty();
    }));
    // The drink's 5k off on a drink; on an order without one, the staff meal on the beef pho.
    qsizetype drink = -1;
    QString discountCode = QStringLiteral("DRINK5K");
    for (qsizetype i = 0; i < holder->order().items.size(); ++i) {
        if (holder->order().items[i].menuCode.startsWith(QLatin1Char('D')))
            drink = i;
    }
    for (qsizetype i = 0; drink < 0 && i < holder->order().items.size(); ++i) {
        if (holder->order().items[i].menuCode == QLatin1String("F101") &&
            holder->order().items[i].quantity > 0) {
            drink = i;
            discountCode = QStringLiteral("STAFF50");
        }
    }
    ASSERT_GE(drink, 0) << "a line an item discount applies to";
    ASSERT_LT(drink, items->menuList()->rows().size());
    tap(items->menuList()->rows()[drink]);
    ASSERT_TRUE(settled());
    ASSERT_EQ(holder->selectedIndex(), drink);
    ASSERT_TRUE(tapPromotion(items->promotionList(), discountCode));
    ASSERT_TRUE(settled());
    ASSERT_EQ(holder->order().items[drink].promotions.size(), 1);
    shot(QStringLiteral("06c_item_discount"));
    tap(items->nextButton());
    ASSERT_TRUE(waitUntil([&] { return page() == bill; }));
    ASSERT_TRUE(settled());

    ASSERT_TRUE(tap(QStringLiteral("category_Discount")));
    auto *discounts = waitForPage<mobile::PromotionScreen>();
    ASSERT_NE(discounts, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<GetPromotionMbState>(discounts->promotionBloc().state());
    }));
    ASSERT_TRUE(tapPromotion(discounts->promotionList(), QStringLiteral("HAPPY10")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(holder->order().promotions.size(), 1);
    tap(discounts->nextButton());
    ASSERT_TRUE(waitUntil([&] { return page() == bill; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bill->promotionApply()->rows().size(), 1) << "the bill discount is listed";
    EXPECT_LT(holder->order().totalAmount, undiscounted);
    shot(QStringLiteral("06d_discounted_bill"));

    // The bill check: the slip printed, the bill recorded as checked, back on the floor.
    const double checked = holder->order().totalAmount;
    ASSERT_TRUE(tap(QStringLiteral("action.billCheck")));
    ASSERT_TRUE(printer.waitForJobs(2, kHandheldDayWaitMs)) << "the check-bill slip";
    if (const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR"); !dir.isEmpty())
        printer.jobs()[1].image().save(
            QDir(dir).filePath(QStringLiteral("06e_bill_check_slip.png")));
    ASSERT_TRUE(waitForRoute(mobile::Routes::outlet));
    const auto checkPosted = server.requests().last("POST", "/pos/table-payment/");
    ASSERT_TRUE(checkPosted.has_value());
    EXPECT_EQ(checkPosted->queryItem("is_checkbill"), std::optional<std::string>("true"));
    EXPECT_EQ(amountOf(checkPosted->json().value(
                  "bill_total_price_exclude_promotions_and_include_tax", Json())),
              checked);
    Json checkRecord;
    for (const Json &r : serverReceipts()) {
        if (r.value("status", "") == "CheckBill" &&
            r.value("order_sequence", Json()) == opened.value("order_sequence", Json()))
            checkRecord = r;
    }
    ASSERT_TRUE(checkRecord.is_object()) << "the server keeps the bill check";
    EXPECT_EQ(amountOf(checkRecord.value("total_amount", Json())), checked);

    // The checked order opened again from the floor shows the bill that was checked.
    const QString tileName = QStringLiteral("table_") + QString::fromStdString(tableCode);
    ASSERT_TRUE(waitUntil([&] {
        auto *tile = find<mobile::TableX>(tileName);
        return tile && tile->label() == QStringLiteral("BillCheck");
    }));
    ASSERT_TRUE(tap(tileName));
    auto *reopened = waitForPage<mobile::OrderDetailScreen>();
    ASSERT_NE(reopened, nullptr);
    holder = &reopened->orderDetailBloc();
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(holder->state()) &&
               reopened->body()->billCheck() &&
               !reopened->body()->billCheck()->amountRows().isEmpty();
    }));
    EXPECT_EQ(holder->order().totalAmount, checked) << "the item discount is kept";
    ASSERT_EQ(holder->order().promotions.size(), 1) << "the bill discount is kept";
    // The checked bill's tax rows, as its view shows them.
    QList<QPair<QString, double>> checkedTaxes;
    for (const auto *row : reopened->body()->billCheck()->amountRows()) {
        if (row->labelText()->text().startsWith(brevane::tr(QStringLiteral("payment.VAT"))))
            checkedTaxes.append({row->labelText()->text(), shownAmount(row->amountText()->text())});
    }
    shot(QStringLiteral("06e_checked_order"));

    // The payment: cash for part, keyed on the cash row, and e-money for the rest.
    ASSERT_TRUE(tapUncovered(reopened->body()->billCheck()->paymentButton()));
    auto *payment = waitForPage<mobile::PaymentScreen>();
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holder->runningHandlers() == 0 && !payment->detailBill()->rows().isEmpty() &&
               holds_alternative<GetPromotionMbState>(payment->promotionBloc().state());
    }));
    const double total = holder->order().totalAmount;
    EXPECT_EQ(total, checked) << "the payment charges the checked bill";
    // Cash for a part: 100,000 of a larger bill, else about half in whole thousands.
    const double cashPart = total > 100000 ? 100000 : std::floor(total / 2000) * 1000;
    ASSERT_GT(cashPart, 0);
    const auto billRow = [&](const QString &key) -> QWidget * {
        for (QWidget *row : payment->detailBill()->rows()) {
            if (row->objectName() == key)
                return row;
        }
        return nullptr;
    };
    ASSERT_NE(billRow(QStringLiteral("payment.cash")), nullptr);
    doubleTap(billRow(QStringLiteral("payment.cash")));
    QDialog *keypad = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const QList<QDialog *> open = openDialogs(QStringLiteral("amountDialog"));
        keypad = open.isEmpty() ? nullptr : open.first();
        return keypad != nullptr;
    }));
    type(keypad->findChild<QLineEdit *>(QStringLiteral("amountField")),
         QString::number(qint64(cashPart)));
    shot(QStringLiteral("06f_cash_keypad"));
    tap(keypad->findChild<QWidget *>(QStringLiteral("action.update")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(holder->order().cashReceived, cashPart);
    EXPECT_EQ(holder->order().due, total - cashPart);
    EXPECT_FALSE(payment->finishButton()->isEnabled()) << "something is still due";

    ASSERT_TRUE(tapPromotion(payment->promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(holder->order().emoneyPromotions().size(), 1);
    EXPECT_EQ(holder->order().due, 0);
    ASSERT_EQ(payment->appliedRows().size(), 2) << "the bill discount and the wallet";
    // What the screen shows as paid: the cash row and the wallet's applied row.
    double shownCash = -1;
    for (const mobile::DetailBill::Row &row : payment->detailBill()->rowData()) {
        if (row.labelKey == QStringLiteral("payment.cash"))
            shownCash = row.amount;
    }
    double shownWallet = -1;
    for (const auto *row : payment->appliedRows()) {
        if (row->promotion()->code == QStringLiteral("MOMO"))
            shownWallet = shownAmount(row->valueText());
    }
    EXPECT_EQ(shownCash, cashPart);
    EXPECT_EQ(shownWallet, total - cashPart);
    // The bill's rows show what the wallet pays, and its tax by rate as the bill-check view did
    // and as the receipt prints it (held in the prices and added on top), for both rates.
    QList<QPair<QString, double>> paymentTaxes;
    double shownEmoney = -1;
    for (const mobile::DetailBill::Row &row : payment->detailBill()->rowData()) {
        if (row.labelKey == QStringLiteral("payment.VAT"))
            paymentTaxes.append({row.label, row.amount});
        if (row.labelKey == QStringLiteral("payment.eMoney"))
            shownEmoney = row.amount;
    }
    EXPECT_EQ(shownEmoney, shownWallet) << "the wallet's payment in the bill";
    QList<QPair<QString, double>> printedTaxes;
    for (const auto &[rate, amount] : money::billTaxes(holder->order(), 0))
        printedTaxes.append({brevane::tr(QStringLiteral("payment.VAT")).trimmed() +
                                 QLatin1Char(' ') + rate + QLatin1Char('%'),
                             amount});
    EXPECT_EQ(paymentTaxes, printedTaxes) << "the payment screen's tax rows are the printed ones";
    EXPECT_EQ(checkedTaxes, printedTaxes) << "the bill-check view's tax rows are the printed ones";
    ASSERT_FALSE(printedTaxes.isEmpty());
    for (const auto &[rate, amount] : printedTaxes)
        EXPECT_GT(amount, 0) << rate.toStdString();
    day.shownTaxes = paymentTaxes;
    bringIntoView(payment->finishButton());
    shot(QStringLiteral("06g_payment_ready"));
    ASSERT_TRUE(payment->finishButton()->isEnabled());

    // The wallet's page: the QR code the server gives, read by the customer's phone. The server
    // answers "not paid yet" to the page's status checks until the customer has paid.
    const auto paidAtTheProvider = [&](bool paid) {
        server.data().updateAll([&](Json &documents) {
            documents["epayments"]["qr_code_url"] = kQrCodeUrl;
            documents["epayments"]["status_script"] = Json::array({paid ? "0" : "1"});
            documents["epayments"].erase("status_scripts");
            return 0;
        });
    };
    paidAtTheProvider(false);
    tap(payment->finishButton());
    auto *emoney = waitForPage<mobile::PaymentEmoney>();
    ASSERT_NE(emoney, nullptr);
    ASSERT_EQ(emoney->pageCount(), 1);
    QPointer<mobile::PaymentEmoney> emoneyGuard(emoney);
    // The page of the wallet shown now (the pages are rebuilt when the order is read again).
    const auto walletPage = [&]() -> mobile::EmoneyPage * {
        return emoneyGuard ? emoney->page(emoney->pager()->current()) : nullptr;
    };
    EXPECT_EQ(shownAmount(walletPage()->amount()->text()), shownWallet);
    tap(walletPage()->qrTile());
    ASSERT_TRUE(waitUntil([&] { return !walletPage() || walletPage()->qrCode() != nullptr; }));
    ASSERT_TRUE(emoneyGuard) << "the page stays until the server says it is paid";
    pumpEvents(20);
    ASSERT_NE(walletPage()->qrCode(), nullptr);
    const QStringList read = decodeCodeTexts(walletPage()->qrCode()->grab().toImage());
    EXPECT_EQ(read, QStringList{QString::fromLatin1(kQrCodeUrl)});
    const auto asked = server.requests().last("POST", "/pos/epayment-info/");
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(amountOf(asked->json().value("amount", Json())), shownWallet);
    shot(QStringLiteral("06h_emoney_qr"));
    paidAtTheProvider(true);

    // Paid: the order once, the receipt printed, the stack unwound to the floor.
    ASSERT_TRUE(waitForRoute(mobile::Routes::outlet));
    EXPECT_GE(count("POST", "/pos/epayment-status/"), 1u);
    // The checked bill is paid once, as its check: the bill check was the only table payment.
    EXPECT_EQ(count("POST", "/pos/table-payment/"), paymentsBefore + 1);
    EXPECT_EQ(count("POST", "/pos/submit-checkbill/"), 1u) << "paid once";
    const Json paid = serverOrder(day.orderId);
    EXPECT_TRUE(paid.value("is_paid", false)) << paid.dump().substr(0, 300);
    const auto posted = server.requests().last("POST", "/pos/submit-checkbill/");
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(amountOf(posted->json().value("bill_total_price_exclude_promotions_and_include_tax",
                                            Json())),
              checked);
    ASSERT_TRUE(printer.waitForJobs(3, kHandheldDayWaitMs)) << "the receipt";
    const QImage printed = printer.jobs()[2].image().convertToFormat(QImage::Format_Grayscale8);
    EXPECT_TRUE(printer.jobs()[2].isCut());
    const QString golden =
        QStringLiteral(BREVANE_SOURCE_DIR "/tests/integration/handheld_day/golden/") +
        receiptGolden;
    const QString differs = receiptDiffersFrom(printed, QImage(golden));
    if (!differs.isEmpty()) {
        ADD_FAILURE() << "the receipt differs from " << golden.toStdString() << ": "
                      << differs.toStdString();
        if (const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR"); !dir.isEmpty())
            printed.save(QDir(dir).filePath(QStringLiteral("06i_receipt_printed.png")));
    }
    day.shownPaid["cash"] += shownCash;
    day.shownPaid["emoney"] += shownWallet;

    // Back on the floor the paid table waits to be cleared: a tap asks, OK frees it.
    auto *floor = pageAs<mobile::OutletScreen>();
    ASSERT_NE(floor, nullptr);
    const auto tableShows = [&](const QString &label) {
        return waitUntil([&] {
            auto *tile = find<mobile::TableX>(tileName);
            return tile && tile->label() == label;
        });
    };
    ASSERT_TRUE(tableShows(QStringLiteral("Check"))) << "paid, the table waits to be cleared";
    shot(QStringLiteral("06i_floor_after_payment"));
    ASSERT_TRUE(tap(tileName));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("clearTableQuestion")) != nullptr; }));
    shot(QStringLiteral("06j_clear_table"));
    ASSERT_TRUE(tap(QStringLiteral("action.ok")));
    ASSERT_TRUE(tableShows(QStringLiteral("Ready"))) << "the table is free";
    EXPECT_EQ(topRoute(), mobile::Routes::outlet) << "clearing opens no order";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join('|').toStdString();
    EXPECT_TRUE(openOrderOn(day.tableName).is_null());
    shot(QStringLiteral("06k_table_free"));
}

void WaitersDay::findThePaidOrder()
{
    ASSERT_EQ(topRoute(), mobile::Routes::outlet);
    const Json paid = serverOrder(day.orderId);
    ASSERT_TRUE(paid.value("is_paid", false));
    const qint64 sequence = paid.value("order_sequence", qint64(0));

    // Back to the top screen, then its order list.
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 1 && pageAs<mobile::TopScreen>(); }));
    ASSERT_TRUE(waitUntil([] { return topTile(mobile::Routes::orderList); }));
    tap(topTile(mobile::Routes::orderList));
    auto *list = waitForPage<mobile::OrderListScreen>();
    ASSERT_NE(list, nullptr);
    const auto idle = [&] {
        return waitUntil([&] { return list->orderListBloc().runningHandlers() == 0; });
    };
    const auto rowOfOrder = [&]() -> mobile::order_list::OrderRow * {
        for (mobile::order_list::OrderRow *row : list->list()->rows()) {
            if (row->header().orderCode == sequence)
                return row;
        }
        return nullptr;
    };
    ASSERT_TRUE(idle());
    pumpEvents(20);
    EXPECT_EQ(rowOfOrder(), nullptr) << "a paid order is not listed before it is asked for";
    shot(QStringLiteral("07a_order_list"));

    // The filter: "Paid" chosen besides the statuses the list shows unasked.
    ASSERT_TRUE(tap(QStringLiteral("orderListFilterButton")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("orderListFilterDialog")) != nullptr; }));
    mobile::order_list::FilterChip *paidChip = nullptr;
    for (auto *c : shown<mobile::order_list::FilterChip>(QStringLiteral("filterChip"))) {
        if (c->text() == QStringLiteral("Paid"))
            paidChip = c;
    }
    ASSERT_NE(paidChip, nullptr);
    ASSERT_FALSE(paidChip->isChosen());
    tap(paidChip);
    ASSERT_TRUE(waitUntil([&] { return paidChip->isChosen(); }));
    shot(QStringLiteral("07b_filter_paid"));
    ASSERT_TRUE(tap(QStringLiteral("orderListFilterClose")));
    ASSERT_TRUE(waitUntil([&] { return idle() && rowOfOrder() != nullptr; }))
        << "the paid order under \"Paid\"";
    int listed = 0;
    for (mobile::order_list::OrderRow *row : list->list()->rows())
        listed += row->header().orderCode == sequence ? 1 : 0;
    EXPECT_EQ(listed, 1) << "listed once";
    const double paidTotal = day.shownPaid["cash"] + day.shownPaid["emoney"];
    EXPECT_EQ(shownAmount(rowOfOrder()->amount()->text()), paidTotal) << "the bill as paid";
    shot(QStringLiteral("07c_paid_orders"));

    // Its row opens the receipt with the totals of the payment.
    mobile::order_list::OrderRow *row = rowOfOrder();
    list->list()->scrollArea()->ensureWidgetVisible(row);
    pumpEvents(10);
    tap(row);
    auto *receipt = waitForPage<mobile::ReceiptDetailScreen>();
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(waitUntil([&] { return receipt->list() != nullptr; }));
    pumpEvents(20);
    std::map<QString, double> totals;
    for (const auto &r : receipt->list()->bottom()->shownRows())
        totals[r.label] = r.amount;
    EXPECT_EQ(totals[brevane::tr(QStringLiteral("payment.total"))], paidTotal);
    // The tax by rate as the payment screen showed it and the paper printed it.
    QList<QPair<QString, double>> receiptTaxes;
    for (const auto &r : receipt->list()->bottom()->shownRows()) {
        if (r.label.startsWith(brevane::tr(QStringLiteral("payment.VAT"))))
            receiptTaxes.append({r.label, r.amount});
    }
    EXPECT_EQ(receiptTaxes, day.shownTaxes) << "the receipt's tax rows are the bill's";
    EXPECT_EQ(totals[brevane::tr(QStringLiteral("payment.cash"))], day.shownPaid["cash"]);
    // The wallet's payment under e-money as the payment screen named it, by the wallet's name as
    // the paper prints it; nothing else was paid.
    EXPECT_EQ(totals[brevane::tr(QStringLiteral("payment.eMoney"))], day.shownPaid["emoney"])
        << "the wallet's payment";
    EXPECT_EQ(totals.count(brevane::tr(QStringLiteral("payment.other"))), 0u);
    for (const auto &r : receipt->list()->bottom()->shownRows()) {
        if (r.label == brevane::tr(QStringLiteral("payment.eMoney"))) {
            ASSERT_EQ(r.entries.size(), 1);
            EXPECT_EQ(r.entries[0].paymentName, QStringLiteral("MoMo wallet"));
        }
    }
    // The server's receipt of the payment says the same.
    Json kept;
    for (const Json &r : serverReceipts()) {
        if (r.value("check_number", Json()) == paid.value("check_number", Json()))
            kept = r;
    }
    ASSERT_TRUE(kept.is_object()) << "the payment's receipt is kept";
    EXPECT_EQ(amountOf(kept.value("total_amount", Json())), paidTotal);
    EXPECT_EQ(amountOf(kept.value("cash", Json())), day.shownPaid["cash"]);
    shot(QStringLiteral("07d_receipt_detail"));

    // Back to the top screen.
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_TRUE(waitUntil([&] { return page() == list; }));
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 1 && pageAs<mobile::TopScreen>(); }));
}

void WaitersDay::checkTheDay()
{
    // The server's figures for POS 01's day against what the screens showed as paid.
    std::string openDate;
    for (const Json &order : serverOrders()) {
        if (order.contains("id") && order["id"] == day.orderId)
            openDate = order.value("open_date", "");
    }
    ASSERT_FALSE(openDate.empty());
    const Json report = serverGet(QStringLiteral("/pos/settle_report/?pos_code=01&store_code=ST01"
                                                 "&report_type=daily_report&open_date=") +
                                  QString::fromStdString(openDate));
    ASSERT_TRUE(report.is_object()) << "the day's report";
    std::map<std::string, double> byType;
    for (const Json &group : report.value("payment_list", Json::array()))
        byType[group.value("payment_type", "")] = amountOf(group.value("total_amount", Json()));
    EXPECT_EQ(amountOf(report.value("cash_payment", Json())), day.shownPaid["cash"]);
    EXPECT_EQ(byType["EMoney"], day.shownPaid["emoney"]);
    EXPECT_EQ(byType["Credit"], day.shownPaid["credit"]);
    EXPECT_EQ(amountOf(report.value("total", Json())),
              day.shownPaid["cash"] + day.shownPaid["emoney"] + day.shownPaid["credit"]);

    // The desktop floor on the same server, area by area, against the server's tables.
    const Json tables = serverGet(QStringLiteral("/pos/tables/?store_code=ST01&pos_code=01"));
    ASSERT_TRUE(tables.is_array() && !tables.empty());
    std::map<QString, QString> expected;
    for (const Json &table : tables)
        expected[QString::fromStdString(table.value("table_name", ""))] =
            floorLabelOf(table.value("table_status", ""));

    QMainWindow desk;
    Navigator *deskNavigator = showNavigatorWindow(desk, false);
    auto *deskFloor = qobject_cast<TablesScreen *>(deskNavigator->pushNamed(Routes::table));
    ASSERT_NE(deskFloor, nullptr);
    const auto loaded = [&] {
        return waitUntil([&] {
            return holds_alternative<TableLoadingSuccess>(deskFloor->floor().state()) &&
                   !deskFloor->content()->cells().isEmpty();
        });
    };
    ASSERT_TRUE(loaded());
    std::map<QString, QString> seen;
    const QList<QAbstractButton *> areas = deskFloor->footer()->areaButtons();
    for (int area = 0; area < areas.size(); ++area) {
        QAbstractButton *button = deskFloor->footer()->areaButtons().value(area);
        ASSERT_NE(button, nullptr);
        const QString key = button->property("areaKey").toString();
        click(button);
        ASSERT_TRUE(waitUntil([&] {
            return deskFloor->floor().currentAreaKey() == key &&
                   holds_alternative<TableLoadingSuccess>(deskFloor->floor().state()) &&
                   deskFloor->content()->currentArea() &&
                   deskFloor->content()->currentArea()->tagNumber == key;
        }));
        pumpEvents(20);
        for (TableCell *cell : deskFloor->content()->cells())
            seen[cell->name()] = cell->label();
    }
    for (const auto &[name, label] : expected)
        EXPECT_EQ(seen[name], label) << name.toStdString();
    EXPECT_EQ(seen.size(), expected.size());
    if (const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR"); !dir.isEmpty())
        desk.grab().save(QDir(dir).filePath(QStringLiteral("10_desktop_floor.png")));
    WindowHelper::setWindow(nullptr);
    pumpEvents(20);
}

// --- The entry to these steps: a signed-in waiter opens the table's order from the floor ---

class PayingDay : public WaitersDay
{
protected:
    // The order the day has reached by step 6, as the server holds it: on H01 for three guests,
    // every line sent, one beef pho of two taken back with its reason. The waiter signs in,
    // opens the floor from the top screen and taps the table.
    void openTheSentOrder()
    {
        receiptGolden = QStringLiteral("sent_order_receipt.png");
        const Json order = addHandheldDetailOrder(server);
        server.data().updateAll([&](Json &documents) {
            for (Json &stored : documents["orders"]) {
                if (stored["id"] != order["id"])
                    continue;
                stored["guest"] = 3;
                stored["pos_code"] = "01";
                stored["primary_pos_code"] = "01";
                for (Json &line : stored["items"]) {
                    line["pos_code"] = "01";
                    line["primary_pos_code"] = "01";
                    line["printout"] = "Print";
                    line["print_status"] = "Success";
                }
            }
            return 0;
        });
        day.orderId = order["id"];
        day.tableName = order.value("table_name", "");
        ASSERT_FALSE(day.tableName.empty());
        startSignedIn();
        ASSERT_TRUE(waitUntil([] { return topTile(mobile::Routes::outlet); }));
        tap(topTile(mobile::Routes::outlet));
        ASSERT_TRUE(waitForRoute(mobile::Routes::outlet));
        const QString tileName =
            QStringLiteral("table_") + QString::fromStdString(order.value("table_code", ""));
        ASSERT_TRUE(waitUntil([&] {
            auto *tile = find<mobile::TableX>(tileName);
            return tile && tile->label() == QStringLiteral("Order");
        }));
        ASSERT_TRUE(tap(tileName));
        ASSERT_NE(waitForPage<mobile::OrderDetailScreen>(), nullptr);
        shot(QStringLiteral("05z_order_detail"));
    }
};

TEST_F(PayingDay, PaysTheTableFindsThePaidOrderAndChecksTheDay)
{
    openTheSentOrder();
    if (HasFatalFailure())
        return;
    checkAndPay();
    if (HasFatalFailure())
        return;
    findThePaidOrder();
    if (HasFatalFailure())
        return;
    checkTheDay();
}

} // namespace brevane::test
