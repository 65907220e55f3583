#pragma once

#include "app/application/payment/payment_bloc.h"
#include "app/core/app_data.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/settling_holder_test.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <vector>

namespace brevane::test {

// Where a state came from, as the screen would tell them apart.
template <class S> bool isState(const PaymentState &state)
{
    return holds_alternative<S>(state);
}

inline std::string paymentStateName(const PaymentState &state)
{
    return visit(
        [](const auto &s) {
            int status = 0;
            char *demangled = abi::__cxa_demangle(typeid(s).name(), nullptr, nullptr, &status);
            std::string name = demangled ? demangled : typeid(s).name();
            std::free(demangled);
            const auto at = name.rfind("::");
            return at == std::string::npos ? name : name.substr(at + 2);
        },
        state);
}

// The payment holder over the stand-in store server (see SettlingHolderTest).
class PaymentHolderTest : public SettlingHolderTest<PaymentBloc>
{
protected:
    // A holder over `orders`, recording every state it announces.
    void makeHolder(QList<Order> orders, QList<AppFeature> features = {}, Pos pos = {})
    {
        watch(makeBloc<PaymentBloc>(std::nullopt, User{}, std::move(orders), std::move(pos),
                                    std::move(features)));
    }

    // Opens the screen and waits for the opening to end.
    void open(QList<Order> orders, QList<AppFeature> features = {})
    {
        makeHolder(std::move(orders), std::move(features));
        bloc->add(FetchCategoryPromotionsRequest{0});
        ASSERT_TRUE(waitUntil([&] {
            return isState<FetchCategoryPromotionsSuccess>(bloc->state()) ||
                   isState<FetchCategoryPromotionsFailure>(bloc->state());
        }));
    }

    // Opens a category and waits for its pages.
    void openCategory(const QString &type)
    {
        const size_t before = seen->size();
        bloc->add(FetchPromotionsRequest{type});
        ASSERT_TRUE(waitUntil([&] {
            return seen->size() > before && isState<FetchPromotionsSuccess>(seen->back()) &&
                   bloc->runningHandlers() == 0;
        }));
    }

    // Pays the open order half by MOMO and the rest by LOTUSPAY; `eMoney` takes the two e-money
    // promotions, in that order.
    void payHalfByEachEMoney(QList<PromotionPtr> &eMoney)
    {
        ASSERT_NO_FATAL_FAILURE(openCategory("EMoney"));
        const qint64 half = qint64(bloc->total()) / 2;
        for (const char *code : {"MOMO", "LOTUSPAY"}) {
            const PromotionPtr p = onPages(code);
            ASSERT_TRUE(p) << code;
            send(AddEMoneyPromotionRequest{p});
            send(SelectEMoneyPromotionRequest{p});
            send(UnSelectEMoneyPromotionRequest{code == std::string("MOMO") ? half
                                                                            : qint64(bloc->due())});
        }
        ASSERT_EQ(bloc->due(), 0);
        eMoney = bloc->currentOrder().emoneyPromotions();
        ASSERT_EQ(eMoney.size(), 2);
    }

    // The states announced since `from`, by class name.
    std::vector<std::string> namesSince(size_t from) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < seen->size(); ++i)
            names.push_back(paymentStateName((*seen)[i]));
        return names;
    }
};

// The holder with a receipt printer: the printer simulator on loopback is the receipts' network
// printer. The holder goes first at the end, so nothing it started outlives the printer.
class PrintingPaymentHolderTest : public PaymentHolderTest
{
protected:
    PrintingPaymentHolderTest()
    {
        printer.start();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
    }
    ~PrintingPaymentHolderTest() override
    {
        bloc.reset();
        pumpEvents(20);
    }

    PrinterSimulator printer;
};

} // namespace brevane::test
