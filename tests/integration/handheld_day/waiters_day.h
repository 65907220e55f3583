#pragma once

#include "tests/integration/handheld_day/handheld_day_rig.h"

#include <map>
#include <string>

namespace brevane::test {

// The waiter's day on the handheld, step by step. Each step starts where the one before it left
// the handheld and the server, and records in `day` what a later step checks.
class WaitersDay : public HandheldDay
{
protected:
    struct Day
    {
        // The table opened for three guests, and its order's id on the server.
        std::string tableName;
        Json orderId;
        // What the screens showed as paid, by payment type ("cash", "emoney", ...), in the
        // currency's units.
        std::map<std::string, double> shownPaid;
        // The bill's tax rows as the payment screen showed them: "VAT 10%" and its amount, ...
        QList<QPair<QString, double>> shownTaxes;
        // The reservation seated in the evening, and the table it was seated at.
        std::string reservationId;
        std::string reservationTable;
    };
    Day day;

    // Where each step starts and ends (a step may be run alone from its start state):
    // 1. Starts: a handheld with nothing stored, not started. The set-up code is scanned, the host
    //    tested, the POS applied; the waiter (S04, level 30) signs in. Ends: the top screen alone
    //    on the stack, showing the feature tiles.
    void setUpAndSignIn();
    // 2. Starts: the top screen. A free table opened for 3 guests and a region. Ends: the order
    //    detail of the new order on top (day.tableName, day.orderId set).
    void openTableForThree();
    // 3. Starts and ends on that order detail. Lines added (a plain product tapped twice, a product
    // with required options, a comment,
    //    one line held) and sent.
    void addAndSend();
    // 4. Starts and ends on that order detail (the cooking screen is reached from it or from the
    //    drawer, and left back to it). The cooking statuses: set up on the first visit, a line the
    //    kitchen marks cooking, the waiter swipes it served.
    void followTheKitchen();
    // 5. Starts and ends on that order detail, every line sent. The held line released and sent
    // alone; a sent line lowered by one with a manager's
    //    password and a reason.
    void releaseAndLower();
    // 6. Starts on that order detail. The order check printed, an item and a bill discount, the
    //    bill check printed and recorded, the order opened again from the floor, cash and
    //    e-money for the checked bill, the receipt: back on the floor with the table free.
    void checkAndPay();
    // 7. Starts on the floor. Ends: the top screen alone on the stack. The paid order in the order
    // list under "Paid", its receipt detail.
    void findThePaidOrder();
    // 8. Starts: the top screen. Ends: the new order's detail on top. A reservation seated: the
    //    registration form compares the CRM record, a sold-out recommended product refused, one
    //    with its required size chosen, the new order's detail.
    void seatAReservation();
    // 9. Starts and ends on that order detail. The header's customer button, the CRM profile, the
    // customer unlinked.
    void unlinkTheCustomer();
    // 10. After the rest of the day. The server's payments equal what the screens showed; the
    // desktop floor agrees.
    void checkTheDay();
};

} // namespace brevane::test
