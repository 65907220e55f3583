#pragma once

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/core/app_data.h"
#include "app/core/app_paths.h"
#include "app/core/platform.h"
#include "tests/support/settling_holder_test.h"
#include "tests/support/store_server/handheld_order_demo.h"

#include <QSettings>

#include <string>
#include <vector>

namespace brevane::test {

// A handheld (store ST01, POS 01) signed in to the stand-in store server with the demo data and
// the handheld order of addHandheldDetailOrder on H01, around one order-detail holder. Its
// printer settings are the handheld's own (AppData), none until a test sets them.
class OrderDetailHolderTest : public SettlingHolderTest<OrderDetailBloc>
{
public:
    // Open to the steps of case tables.
    using SettlingHolderTest::bloc;
    using SettlingHolderTest::seen;
    using SettlingHolderTest::send;
    using SettlingHolderTest::server;

    OrderDetailHolderTest()
    {
        AppPaths::openPreferences()->clear();
        AppData::instance().reset();
        Platform::setOverride(PlatformKind::Android);
        handheldOrder = addHandheldDetailOrder(server);
        watch(makeBloc<OrderDetailBloc>(handheldPos()));
    }
    ~OrderDetailHolderTest() override
    {
        bloc.reset();
        pumpEvents(20);
        Platform::resetOverride();
        AppData::instance().reset();
        AppPaths::openPreferences()->clear();
    }

    // The handheld's POS as the POS holder hands it out (no currency: whole amounts).
    Pos handheldPos() const
    {
        Pos pos;
        pos.id = QStringLiteral("01");
        pos.storeId = QStringLiteral("ST01");
        pos.primaryPosCode = QStringLiteral("01");
        pos.currentOpenDate = QString::fromStdString(openDate());
        return pos;
    }

    std::string openDate() const { return handheldOrder["open_date"].get<std::string>(); }
    qint64 sequence() const { return handheldOrder["order_sequence"].get<qint64>(); }

    // The parameter maps of the screens, for the handheld order.
    QVariantMap detailKeys(bool cleaning = false) const
    {
        return {{QStringLiteral("store_code"), QStringLiteral("ST01")},
                {QStringLiteral("table_code"), QStringLiteral("H01")},
                {QStringLiteral("open_date"), QString::fromStdString(openDate())},
                {QStringLiteral("order_sequence"), sequence()},
                {QStringLiteral("cleaning"), cleaning}};
    }
    QVariantMap orderCheckKeys() const
    {
        QVariantMap keys = detailKeys();
        keys.remove(QStringLiteral("cleaning"));
        keys[QStringLiteral("order_check_screen")] = true;
        return keys;
    }
    QVariantMap checkBillKeys() const
    {
        return {{QStringLiteral("store_code"), QStringLiteral("ST01")},
                {QStringLiteral("open_date"), QString::fromStdString(openDate())},
                {QStringLiteral("order_sequence"), sequence()},
                {QStringLiteral("cleaning"), true},
                {QStringLiteral("check_bill_screen"), true}};
    }
    QVariantMap reloadKeys() const
    {
        return {{QStringLiteral("store_code"), QStringLiteral("ST01")},
                {QStringLiteral("open_date"), QString::fromStdString(openDate())},
                {QStringLiteral("order_sequence"), sequence()}};
    }

    // Loads the handheld order through the order-detail screen's map (or the one given).
    void load(std::optional<QVariantMap> keys = std::nullopt)
    {
        send(GetOrderDetailList{keys.value_or(detailKeys())});
        ASSERT_TRUE(holds_alternative<order_detail::Loaded>(bloc->state()))
            << orderDetailStateName(bloc->state()).toStdString();
    }

    // Changes the handheld order as the server holds it.
    void changeHandheldOrder(const std::function<void(Json &)> &change)
    {
        changeServerOrder(int(sequence()), change);
    }

    // The names of the states announced since `from`.
    std::vector<std::string> namesSince(size_t from) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < seen->size(); ++i)
            names.push_back(orderDetailStateName((*seen)[i]).toStdString());
        return names;
    }
    // The message of the last state of type S announced since `from`, or nullopt.
    template <class S> std::optional<QString> messageOf(size_t from = 0) const
    {
        std::optional<QString> message;
        for (size_t i = from; i < seen->size(); ++i) {
            if (const S *s = get_if<S>(&(*seen)[i]))
                message = s->message;
        }
        return message;
    }

    // A master-data promotion by its code, as the promotion buttons hold it.
    Promotion masterPromotion(const std::string &code)
    {
        const Json master = server.data().get("master_data");
        for (const Json &p : master["promotions"]) {
            if (p.value("payment_code", "") == code)
                return Promotion::fromJson(p);
        }
        ADD_FAILURE() << "no promotion " << code;
        return Promotion{};
    }

    // The index in the working order of the first line of `menuCode` with quantity sign `sign`.
    qsizetype lineOf(const QString &menuCode, int sign = 1) const
    {
        const QList<OrderItem> &items = bloc->order().items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].menuCode == menuCode &&
                (sign > 0 ? items[i].quantity > 0 : items[i].quantity < 0))
                return i;
        }
        return -1;
    }

    Json handheldOrder;
};

} // namespace brevane::test
