// GoogleTest main for every test program: a QApplication on the offscreen platform, so widgets,
// timers, sockets and coroutines all run on a real event loop.

#include "app/application/payment/order_receipts.h"
#include "app/application/payment/paid_before.h"
#include "app/startup/allocator_settings.h"
#include "app/widgets/app_style.h"
#include "tests/support/test_env.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Each case starts as a fresh program would: nothing remembered of the orders' receipts.
class FreshProcessState : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        brevane::OrderReceipts::clear();
        brevane::PaidBefore::forgetSettledHere();
    }
};

} // namespace

int main(int argc, char **argv)
{
    brevane::applyAllocatorSettings(); // as the host program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brevane::test::isolateProcessEnvironment();
    QApplication app(argc, argv);
    brevane::AppStyle::apply(app); // the look the application starts with
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
