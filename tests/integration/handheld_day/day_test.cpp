#include "tests/integration/handheld_day/waiters_day.h"

namespace brevane::test {

// The whole day, one step after the other, on one handheld and one store server.
TEST_F(WaitersDay, FromSetUpToTheLastTable)
{
    ASSERT_NO_FATAL_FAILURE(setUpAndSignIn());
    ASSERT_NO_FATAL_FAILURE(openTableForThree());
    ASSERT_NO_FATAL_FAILURE(addAndSend());
    ASSERT_NO_FATAL_FAILURE(followTheKitchen());
    ASSERT_NO_FATAL_FAILURE(releaseAndLower());
    ASSERT_NO_FATAL_FAILURE(checkAndPay());
    ASSERT_NO_FATAL_FAILURE(findThePaidOrder());
    ASSERT_NO_FATAL_FAILURE(seatAReservation());
    ASSERT_NO_FATAL_FAILURE(unlinkTheCustomer());
    ASSERT_NO_FATAL_FAILURE(checkTheDay());
}

} // namespace brevane::test
