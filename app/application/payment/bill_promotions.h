#pragma once

#include "app/application/payment/promotion_pages.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"
#include "app/domain/order/promotion_dto.h"

#include <QList>

namespace brevane {

// The order's own record equal to `promotion`, so what is keyed for it reaches the money engine;
// the given record when the order holds none.
PromotionPtr orderRecordOf(const Order &order, const PromotionPtr &promotion);

// The payments and reductions the cashier puts on the order being settled, and the steps that put
// them on and take them off. The payment and check-bill holders both settle through it: each
// announces its own states around a step and runs the money engine after a step that changed the
// order. No amount is computed here.
class BillPromotions
{
public:
    PromotionPtr billDiscount;
    QList<PromotionDTO> vouchers;
    QList<PromotionPtr> credits;
    PromotionPtr selectedCredit;
    PromotionPtr unpaid;
    QList<PromotionPtr> eMoneys;
    PromotionPtr selectedEMoney;
    PromotionPtr serviceCharge;
    // Cash is counted by denomination rather than keyed as an amount.
    bool useCashType = false;
    // The count typed before a note is pressed: 0 when none was, -1 when it was refused (above 99).
    qint64 cashCount = 0;

    // Takes over the bill discount, the vouchers and the unpaid payment the order already holds.
    void takeOver(const Order &order);
    // Drops everything picked for the order just paid: the next order of a split starts afresh.
    void clear();

    // ---- Card, e-money and unpaid ----

    // A card pressed again comes off the order; otherwise it goes on.
    void toggleCredit(Order &order, const PromotionPtr &pressed);
    // Takes a card off with what was keyed for it; false when the order does not hold it.
    bool removeCredit(Order &order, const PromotionPtr &promotion);
    enum class EMoneyToggle { Added, Removed, Refused };
    // An e-money pressed again comes off with what was keyed for it; a new one is refused once
    // nothing is due.
    EMoneyToggle toggleEMoney(Order &order, const PromotionPtr &pressed, double due);
    void removeEMoney(Order &order, const PromotionPtr &promotion);
    // A keyed card or e-money payment: a tap selects the order's record of `tapped` for the
    // keypad; a second tap on the selected one unselects it and returns true.
    static bool selectKeyed(PromotionPtr &selected, const Order &order, const PromotionPtr &tapped);
    // The keypad's value ends the entry on the selected payment; false when none was selected.
    static bool enterKeyed(PromotionPtr &selected, qint64 value);
    // One unpaid payment at a time: a new one replaces the last, the same one pressed again
    // comes off.
    void toggleUnpaid(Order &order, const PromotionPtr &pressed);
    // A bill reduction pressed again comes off; otherwise a copy of one goes on and is `held`.
    static void toggleBillPromotion(Order &order, const PromotionPtr &pressed, PromotionPtr &held);

    // ---- Vouchers ----

    // One entry per voucher, whatever its value has grown to: the order never holds the same
    // voucher twice, a voucher already listed gets one more.
    void addVoucher(Order &order, const PromotionPtr &pressed, int decimalPlaces);
    void increaseVoucher(const PromotionDTO &entry, int decimalPlaces);
    // One fewer; at none the voucher leaves the order.
    void decreaseVoucher(Order &order, const PromotionDTO &entry, int decimalPlaces);
    void removeVoucher(Order &order, const PromotionDTO &entry);
    void clearVouchers(Order &order);
    // Puts `entry` in edit (or out of it when it was); every other entry leaves edit.
    void editVoucher(const PromotionDTO &entry);

    // ---- Cash ----

    // Counts `count` of the note on the order (a count typed while it is selected).
    static void countNote(Order &order, const PromotionPtr &note, qint64 count);
    // Cash keyed as an amount: no note on the pages is counted any more.
    static void clearNoteCounts(const PromotionPageMap &pages);
    // Switches between counted notes and a keyed amount; what was received is dropped, and the
    // counted notes too when leaving the counting.
    void toggleCashType(Order &order);
    // Takes every note and the received amount off the order.
    static void removeAllCash(Order &order);
    // Forgets the received cash and its tip.
    void dropCash(Order &order);
    // Selects `note` on the pages (or unselects it when it was); every other note is unselected.
    static void selectNote(const PromotionPageMap &pages, const PromotionPtr &note);
    // Keeps a typed count for the next note; above 99 it is refused.
    void typeCashCount(qint64 count);
    // After a note was pressed: once cash is received the typed count is spent and the selected
    // note unselected (true); false while nothing is received.
    bool endNotePress(const Order &order, const PromotionPageMap &pages);
    // Takes the selected note off the order; false when none is selected.
    static bool removeSelectedNote(Order &order, const PromotionPageMap &pages);
};

} // namespace brevane
