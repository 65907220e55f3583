// The evening of the waiter's day: a reservation seated from the reservation list, its customer
// checked against the CRM's record on the registration form, a sold-out recommendation refused
// and one with its required option opened with the order; then the customer unlinked from the
// order through the header's CRM profile.

#include "app/core/clock.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/customer_info.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/common/staff_info.h"
#include "app/view_mobile/screens/create_order/create_order_screen.h"
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/screens/customer/customer_list_screen.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/screens/order_detail/top.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/recommend/recommend_screen.h"
#include "app/view_mobile/screens/reservation/reservation_screen.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/view_mobile/screens/user_register/user_register_screen.h"
#include "tests/integration/handheld_day/waiters_day.h"
#include "tests/support/store_server/demo_day.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace brevane::test {

namespace {

// The reservation of the demo day seated in the evening: Minh Tran's table for three on the
// reservation service's TC-5, which is the POS's Hall 5.
constexpr const char *kReservation = "tc-r2";
constexpr const char *kReservationPhone = "0904333444";
constexpr const char *kReservationTable = "Hall 5";
// The CRM knows that guest under a fuller name, with an e-mail address.
constexpr const char *kCrmName = "Tran Van Minh";
constexpr const char *kCrmCode = "UC-2002";
// The recommended products the waiter picks, as the recommendation list names them: the drink
// is sold out for good (the demo's everyday record), the food needs its size chosen.
const QString kSoldOutDrink = QStringLiteral("Egg coffee");
const QString kRecommended = QStringLiteral("Beef pho");

QString tr(const char *key)
{
    return brevane::tr(QString::fromLatin1(key));
}

} // namespace

void WaitersDay::seatAReservation()
{
    // The CRM holds the reservation's guest with another name than the reservation service.
    server.data().update("customers", [](Json &document) {
        document["customers"].push_back({{"id", "C2002"},
                                         {"full_name", kCrmName},
                                         {"phone_number", kReservationPhone},
                                         {"email", "minh.tran@example.com"},
                                         {"gender", "M"},
                                         {"unique_code", kCrmCode},
                                         {"qr_code", std::string("CRM:") + kCrmCode},
                                         {"levels", Json::array()},
                                         {"total_point", 40},
                                         {"available_point", 40},
                                         {"expire_point", 0},
                                         {"created_at", "2025-11-20T19:00:00"},
                                         {"expire_date", ""},
                                         {"crm_source", "CRM"}});
        return 0;
    });
    // The demo's reservations were booked for its seed day; the handheld runs on today's clock,
    // so the seed day's reservations stand on today at their times.
    const std::string seedDay = kDemoSeedDay.toString(Qt::ISODate).toStdString();
    const std::string today = Clock::instance().now().date().toString(Qt::ISODate).toStdString();
    server.data().update("reservations", [&](Json &reservations) {
        for (Json &reservation : reservations) {
            const std::string start = reservation.value("start_at", "");
            if (start.rfind(seedDay, 0) == 0)
                reservation["start_at"] = today + start.substr(seedDay.size());
        }
        return 0;
    });
    ASSERT_TRUE(waitForPage<mobile::TopScreen>());
    server.requests().clear();

    // The top screen's reservation tile opens the day's reservations.
    ASSERT_TRUE(tapTopTile(mobile::Routes::reservation));
    auto *reservations = waitForPage<mobile::ReservationScreen>();
    ASSERT_NE(reservations, nullptr);
    // The list is read on opening and again as the filter is applied: the row tapped is the one
    // that stays shown over an event-loop turn.
    QPointer<mobile::reservation_screen::ReservationRow> row;
    ASSERT_TRUE(waitUntil([&] {
        mobile::reservation_screen::ReservationRow *now = nullptr;
        if (!reservations->list()->isLoading()) {
            for (auto *candidate : reservations->list()->rows()) {
                if (candidate->reservation().id == QLatin1String(kReservation) &&
                    candidate->isVisible())
                    now = candidate;
            }
        }
        const bool settled = now && now == row;
        row = now;
        return settled;
    }));
    EXPECT_TRUE(row->customerLine().contains(QLatin1String(kReservationPhone)))
        << row->customerLine().toStdString();
    shot(QStringLiteral("08_reservations"));
    tap(row);

    // The new-order screen takes the reservation's table and guests and asks the CRM for the
    // phone: the two records differ, so the registration form opens with its comparison.
    auto *form = waitForPage<mobile::UserRegisterScreen>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->comparisonDialog() != nullptr; }));
    pumpEvents(20);
    const QList<mobile::user_register::InfoCard *> cards = form->comparisonCards();
    ASSERT_EQ(cards.size(), 2);
    const auto nameOn = [](QWidget *card) {
        auto *name = card->findChild<mobile::user_register::FullNameWidget *>();
        return name ? name->field()->text() : QString();
    };
    EXPECT_EQ(nameOn(cards[0]), QLatin1String(kCrmName));
    EXPECT_EQ(nameOn(cards[1]), QStringLiteral("Minh Tran"));
    shot(QStringLiteral("08_registration_comparison"));
    // The waiter keeps the CRM's record and confirms it on the form.
    tap(cards[1]);
    EXPECT_TRUE(cards[1]->isChosen());
    tap(cards[0]);
    EXPECT_TRUE(cards[0]->isChosen());
    EXPECT_FALSE(cards[1]->isChosen());
    QWidget *keep = form->comparisonDialog()->findChild<QWidget *>(QStringLiteral("action.ok"));
    ASSERT_NE(keep, nullptr);
    tap(keep);
    ASSERT_TRUE(waitUntil([&] { return form->comparisonDialog() == nullptr; }));
    EXPECT_EQ(form->values(),
              (QStringList{QLatin1String(kReservationPhone), QLatin1String(kCrmName),
                           QStringLiteral("minh.tran@example.com"), QStringLiteral("M")}));
    shot(QStringLiteral("08_registration_form"));
    ASSERT_TRUE(tap(QStringLiteral("registerOk")));

    auto *start = waitForPage<mobile::CreateOrderScreen>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return start->customer() && start->customer()->fullName == QLatin1String(kCrmName) &&
               start->top()->row()->customerInfo();
    }));
    EXPECT_EQ(start->tableName(), QLatin1String(kReservationTable));
    EXPECT_EQ(start->guest(), 3);
    EXPECT_EQ(start->customer()->uniqueCode.value_or(QString()), QLatin1String(kCrmCode));
    EXPECT_EQ(start->top()->row()->customerInfo()->nameText(), QLatin1String(kCrmName));
    EXPECT_TRUE(start->reservationSummaryText().contains(QLatin1String(kReservationPhone)));
    EXPECT_EQ(start->recommendItems()->message(), tr("noData.noRecommendProduct"));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join(QLatin1Char('|')).toStdString();

    // Two recommended products, one of the drinks and one of the food: the drink is sold out.
    ASSERT_TRUE(tap(QStringLiteral("headerRecommend")));
    auto *recommend = waitForPage<mobile::RecommendScreen>();
    ASSERT_NE(recommend, nullptr);
    const auto plusOf = [](const QString &product) -> QWidget * {
        for (QWidget *item : shown(QStringLiteral("recommendationItem"))) {
            auto *name = item->findChild<QLabel *>(QStringLiteral("recommendationItemName"));
            if (name && name->text() == product)
                return item->findChild<QWidget *>(QStringLiteral("recommendationPlus"));
        }
        return nullptr;
    };
    const auto quantityOf = [](const QString &product) {
        for (QWidget *item : shown(QStringLiteral("recommendationItem"))) {
            auto *name = item->findChild<QLabel *>(QStringLiteral("recommendationItemName"));
            if (name && name->text() == product)
                return item->findChild<QLabel *>(QStringLiteral("recommendationQuantity"))->text();
        }
        return QString();
    };
    const auto categoryIcon = [](const QString &code) -> QWidget * {
        for (QWidget *widget : shown(QStringLiteral("recommendCategoryIcon"))) {
            auto *icon = dynamic_cast<mobile::recommend_screen::CategoryIcon *>(widget);
            if (icon && icon->code() == code)
                return icon;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return plusOf(kSoldOutDrink) != nullptr; }));
    tap(plusOf(kSoldOutDrink));
    ASSERT_TRUE(waitUntil([&] { return quantityOf(kSoldOutDrink) == QStringLiteral("1"); }));
    ASSERT_NE(categoryIcon(QStringLiteral("CAT_FOOD")), nullptr);
    tap(categoryIcon(QStringLiteral("CAT_FOOD")));
    ASSERT_TRUE(waitUntil([&] { return plusOf(kRecommended) != nullptr; }));
    tap(plusOf(kRecommended));
    ASSERT_TRUE(waitUntil([&] { return quantityOf(kRecommended) == QStringLiteral("1"); }));
    shot(QStringLiteral("08_recommended"));
    const size_t sendsBefore = server.requests().count("PATCH", "/pos/tables/");
    ASSERT_TRUE(tap(QStringLiteral("recommendAddToOrder")));
    // Refused as the catalog refuses it: said, and nothing goes to the new order.
    const QString soldOut =
        kSoldOutDrink + QStringLiteral(": ") + tr("clientNotification.itemSoldOut");
    QLabel *refusal = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QLabel *text : shown<QLabel>(QStringLiteral("recommendSoldOut"))) {
            if (text->text() == soldOut)
                refusal = text;
        }
        return refusal != nullptr;
    }));
    shot(QStringLiteral("08_recommended_sold_out"));
    EXPECT_EQ(page(), recommend);
    // It stays until it is closed.
    QWidget *holder = refusal;
    while (holder && !qobject_cast<QDialog *>(holder))
        holder = holder->parentWidget();
    QPointer<QDialog> dialog(qobject_cast<QDialog *>(holder));
    ASSERT_FALSE(dialog.isNull());
    ASSERT_TRUE(tapUncovered(dialog->findChild<QPushButton *>(QStringLiteral("action.close"))));
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    EXPECT_TRUE(start->recommendItems()->rows().isEmpty());
    // The drink taken back; the food's size is chosen before it becomes a line.
    ASSERT_NE(categoryIcon(QStringLiteral("CAT_DRINK")), nullptr);
    tap(categoryIcon(QStringLiteral("CAT_DRINK")));
    ASSERT_TRUE(waitUntil([&] { return plusOf(kSoldOutDrink) != nullptr; }));
    auto *drinkRow = plusOf(kSoldOutDrink)->parentWidget();
    tap(drinkRow->findChild<QWidget *>(QStringLiteral("recommendationMinus")));
    ASSERT_TRUE(waitUntil([&] { return quantityOf(kSoldOutDrink) == QStringLiteral("0"); }));
    ASSERT_TRUE(tapUncovered(QStringLiteral("recommendAddToOrder")));
    auto *options = waitForPage<mobile::ToppingScreen>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(waitUntil([&] { return options->pageView()->count() == 2; }));
    EXPECT_FALSE(options->nextButton()->isEnabled()) << "the size is required";
    auto *small = qobject_cast<mobile::OptionTile *>(options->groupPage(0)->grid->tiles()[0]);
    ASSERT_NE(small, nullptr);
    ASSERT_TRUE(tapUncovered(small->button()));
    ASSERT_TRUE(waitUntil([&] { return options->okButton()->isEnabled(); }));
    shot(QStringLiteral("08_recommended_size"));
    ASSERT_TRUE(tapUncovered(options->okButton()));
    ASSERT_TRUE(
        waitUntil([&] { return page() == start && start->recommendItems()->rows().size() == 1; }));
    EXPECT_EQ(start->recommendItems()->rows()[0]->nameText(), kRecommended);
    EXPECT_EQ(server.requests().count("PATCH", "/pos/tables/"), sendsBefore)
        << "nothing is sent before the order is opened";

    // The reservation names no region: the waiter picks the guests' region on the guest screen.
    ASSERT_TRUE(tap(QStringLiteral("headerGuest")));
    ASSERT_TRUE(waitUntil([&] { return topRoute().isEmpty() && page() != start; }));
    QRadioButton *region = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *radio : shown<QRadioButton>()) {
            if (radio->objectName().startsWith(QStringLiteral("region_")))
                region = radio;
        }
        return region != nullptr;
    }));
    tap(region);
    auto *guests = find<QLineEdit>(QStringLiteral("guestNumber"));
    ASSERT_NE(guests, nullptr);
    EXPECT_EQ(guests->text(), QStringLiteral("3"));
    ASSERT_TRUE(tap(QStringLiteral("action.ok")));
    ASSERT_TRUE(waitUntil([&] { return page() == start && !start->regionCode().isEmpty(); }));
    shot(QStringLiteral("08_new_order"));

    // Open: the tables open as one order with the customer and the reservation, the products
    // become its first lines, and the order's detail replaces the new-order screen.
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.open")));
    auto *detail = waitForPage<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(navigator().depth(), 3) << "the detail stands on the reservation list";
    mobile::MenuList *lines = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        lines = find<mobile::MenuList>(QString());
        return lines && lines->rows().size() == 1;
    }));
    EXPECT_EQ(lines->rows()[0]->nameText(), kRecommended);
    auto *header = detail->findChild<mobile::TopDetail *>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(waitUntil([&] { return header->row() && header->row()->customerInfo(); }));
    EXPECT_EQ(header->row()->customerInfo()->nameText(), QLatin1String(kCrmName));
    // The signed-in waiter's name shows in full beside the guests.
    auto *staff = header->row()->staffInfo()->button()->findChild<TextElement *>();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->text(), QStringLiteral("Nam"));
    EXPECT_GE(staff->width(), staff->sizeHint().width());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join(QLatin1Char('|')).toStdString();
    shot(QStringLiteral("08_order_detail"));

    // The server holds one order on the reservation's table, opened once with the CRM's
    // customer and the reservation, its line sent once with the chosen size and the catalog's
    // tax.
    EXPECT_EQ(server.requests().count("POST", "/pos/tables/"), 1u);
    EXPECT_EQ(server.requests().count("PATCH", "/pos/tables/"), 1u);
    const Json order = openOrderOn(kReservationTable);
    ASSERT_TRUE(order.is_object());
    EXPECT_EQ(order.value("guest", Json()), 3);
    const Json customer = order.value("customer", Json());
    ASSERT_TRUE(customer.is_object());
    EXPECT_EQ(customer.value("full_name", ""), kCrmName);
    EXPECT_EQ(customer.value("unique_code", ""), kCrmCode);
    EXPECT_EQ(order.value("reservation_tablecheck", Json::object()).value("id", ""), kReservation);
    const Json items = order.value("items", Json::array());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value("menu_name", ""), kRecommended.toStdString());
    EXPECT_EQ(items[0].value("tax_code", ""), "10");
    EXPECT_EQ(items[0].value("tax_value", Json()), 10);
    std::vector<std::string> chosen;
    for (const Json &topping : items[0].value("toppings", Json::array()))
        chosen.push_back(topping.value("menu_code", ""));
    EXPECT_EQ(chosen, std::vector<std::string>{"OP_SIZE_S"});
    // The reservation is in use by that order from now on.
    for (const Json &reservation : server.data().get("reservations")) {
        if (reservation.value("id", "") == kReservation) {
            EXPECT_EQ(reservation.value("is_using", false), true);
            EXPECT_EQ(reservation.value("order_sequence", Json()),
                      order.value("order_sequence", Json()));
            EXPECT_EQ(reservation.value("used_pos_tables", Json::array()).size(), 1u);
        }
    }
    day.reservationId = kReservation;
    day.reservationTable = kReservationTable;
}

void WaitersDay::unlinkTheCustomer()
{
    auto *detail = waitForPage<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    auto *header = detail->findChild<mobile::TopDetail *>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(waitUntil([&] { return header->row() && header->row()->customerInfo(); }));
    const Json before = openOrderOn(day.reservationTable);
    ASSERT_TRUE(before.is_object());
    ASSERT_TRUE(before.value("customer", Json()).is_object());
    server.requests().clear();

    // The header's customer opens the CRM profile of the linked customer.
    tap(header->row()->customerInfo()->button());
    auto *profile = waitForPage<mobile::CRMCustomerDetailScreen>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->title(), tr("title.customerProfile"));
    ASSERT_TRUE(
        waitUntil([&] { return profile->body()->card() && profile->body()->linkButton(); }));
    EXPECT_TRUE(profile->body()->linkButton()->isLinked());
    EXPECT_EQ(server.requests().count("GET", "/pos/customer/UC-2002/detail/"), 1u);
    shot(QStringLiteral("09_crm_profile"));

    // Unlinking sends the customer alone (the guests and region stay) as none.
    tap(profile->body()->linkButton());
    ASSERT_TRUE(waitUntil(
        [&] { return server.requests().count("POST", "/pos/guest-info-update/") == 1u; }));
    EXPECT_FALSE(profile->body()->linkButton()->isLinked());
    const Json sent = server.requests().last("POST", "/pos/guest-info-update/")->json();
    EXPECT_EQ(sent.value("guest", Json()), -1);
    EXPECT_TRUE(sent.value("customer", Json(0)).is_null());
    EXPECT_EQ(sent.value("order_sequence", Json()), before.value("order_sequence", Json()));
    shot(QStringLiteral("09_unlinked"));

    // Back on the order: the server's order has no customer, the guests and region unchanged.
    keyClick(profile, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return page() == detail; }));
    const Json after = openOrderOn(day.reservationTable);
    ASSERT_TRUE(after.is_object());
    EXPECT_TRUE(after.value("customer", Json(0)).is_null());
    EXPECT_EQ(after.value("guest", Json()), before.value("guest", Json()));
    EXPECT_EQ(after.value("race", Json()), before.value("race", Json()));
    // The header shows no customer any more (not the reservation's guest): its button opens the
    // customer search and asks the CRM nothing.
    ASSERT_TRUE(waitUntil([&] {
        return header->row() && header->row()->customerInfo() &&
               header->row()->customerInfo()->nameText() == tr("customer.customer");
    }));
    EXPECT_EQ(header->row()->customerInfo()->levelText(), QStringLiteral("----"));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join(QLatin1Char('|')).toStdString();
    shot(QStringLiteral("09_order_without_customer"));
    server.requests().clear();
    tap(header->row()->customerInfo()->button());
    ASSERT_NE(waitForPage<mobile::CustomerListScreen>(), nullptr);
    pumpEvents(50);
    EXPECT_EQ(server.requests().count("GET", "/pos/customer//detail/"), 0u);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join(QLatin1Char('|')).toStdString();
    keyClick(page(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return page() == detail; }));
    EXPECT_EQ(server.requests().count("POST", "/pos/guest-info-update/"), 0u);
    EXPECT_TRUE(openOrderOn(day.reservationTable).value("customer", Json(0)).is_null());
}

// The evening from the top screen: the reservation seated with the CRM's customer and two
// recommended products, then the customer unlinked.
TEST_F(WaitersDay, SeatsAReservationAndUnlinksItsCustomer)
{
    startSignedIn();
    seatAReservation();
    if (HasFatalFailure())
        return;
    unlinkTheCustomer();
}

} // namespace brevane::test
