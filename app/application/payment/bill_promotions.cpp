/*
 * Keeps the cashier's picks (lists, selections, typed note count) in step with the promotions on
 * the order: a step that puts a payment on or takes it off usually changes both in the same call.
 * Cards, e-moneys and vouchers are matched by equality, because the pressed record and the order's
 * record can be different objects. Records are shared by pointer, so a quantity or keyed value
 * written through one holder is seen by the others.
 */
#include "app/application/payment/bill_promotions.h"

#include <algorithm>
#include <memory>

namespace brevane {

namespace {

void removeEqualPromotions(QList<PromotionPtr> &list, const Promotion &promotion)
{
    // Removes duplicates too; null entries stay in the list.
    list.removeIf([&promotion](const PromotionPtr &p) { return p && *p == promotion; });
}

bool holdsEqualPromotion(const QList<PromotionPtr> &list, const Promotion &promotion)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&promotion](const PromotionPtr &p) { return p && *p == promotion; });
}

PromotionPtr firstPromotionOf(const QList<PromotionPtr> &list)
{
    return list.isEmpty() ? PromotionPtr() : list.first();
}

} // namespace

PromotionPtr orderRecordOf(const Order &order, const PromotionPtr &promotion)
{
    // A value written to an equal but separate object would not reach the order, so its own
    // pointer is handed back. `promotion` must not be null.
    for (const PromotionPtr &held : order.promotions) {
        if (held && *held == *promotion)
            return held;
    }
    return promotion;
}

void BillPromotions::takeOver(const Order &order)
{
    billDiscount = firstPromotionOf(order.discountBillPromotions());
    // Emptied first, so that taking over the same order twice does not list its vouchers twice.
    // Cards, e-moneys and the cash state are left as they are.
    vouchers.clear();
    for (const PromotionPtr &voucher : order.voucherPromotions()) {
        PromotionDTO entry;
        entry.promotion = voucher;
        entry.quantity = voucher->quantity;
        entry.value = voucher->value;
        vouchers.append(entry);
    }
    unpaid = firstPromotionOf(order.unPaidPromotions());
}

void BillPromotions::clear()
{
    // Only this side is emptied: the order is not passed in and keeps its promotions. useCashType
    // also keeps its value, so the next bill starts in the same cash mode.
    vouchers.clear();
    credits.clear();
    eMoneys.clear();
    cashCount = 0;
    billDiscount.reset();
    selectedCredit.reset();
    unpaid.reset();
    selectedEMoney.reset();
    serviceCharge.reset();
}

// ---- Card, e-money and unpaid ----

void BillPromotions::toggleCredit(Order &order, const PromotionPtr &pressed)
{
    // The order decides, not `credits`: a card the order already holds comes off even when it was
    // never listed here.
    if (order.isContainsPromotion(*pressed)) {
        order.removePromotion(*pressed);
        removeEqualPromotions(credits, *pressed);
    } else {
        credits.append(pressed);
        order.addPromotion(pressed);
    }
}

bool BillPromotions::removeCredit(Order &order, const PromotionPtr &promotion)
{
    if (!order.isContainsPromotion(*promotion))
        return false;
    // Both records get their defaults, as they may be separate objects. This comes before the
    // removal: afterwards orderRecordOf would no longer find the order's record and would return
    // the given one.
    setDefaultValuePromotion(orderRecordOf(order, promotion));
    setDefaultValuePromotion(promotion);
    order.removePromotion(*promotion);
    removeEqualPromotions(credits, *promotion);
    return true;
}

BillPromotions::EMoneyToggle BillPromotions::toggleEMoney(Order &order, const PromotionPtr &pressed,
                                                          double due)
{
    // Here `eMoneys` decides, and before `due` is looked at: a listed e-money can still be taken
    // off when nothing is due.
    if (holdsEqualPromotion(eMoneys, *pressed)) {
        setDefaultValuePromotion(orderRecordOf(order, pressed));
        setDefaultValuePromotion(pressed);
        removeEqualPromotions(eMoneys, *pressed);
        order.removePromotion(*pressed);
        return EMoneyToggle::Removed;
    }
    if (due <= 0)
        return EMoneyToggle::Refused;
    eMoneys.append(pressed);
    order.addPromotion(pressed);
    return EMoneyToggle::Added;
}

void BillPromotions::removeEMoney(Order &order, const PromotionPtr &promotion)
{
    order.removePromotion(*promotion);
    removeEqualPromotions(eMoneys, *promotion);
}

bool BillPromotions::selectKeyed(PromotionPtr &selected, const Order &order,
                                 const PromotionPtr &tapped)
{
    if (selected && *selected == *tapped) {
        selected.reset();
        return true;
    }
    // Holding the order's record is what lets enterKeyed write straight to the order.
    selected = orderRecordOf(order, tapped);
    return false;
}

bool BillPromotions::enterKeyed(PromotionPtr &selected, qint64 value)
{
    if (!selected)
        return false;
    // The write goes to the shared record; the reset after it drops only the selection, not the
    // payment.
    selected->customizeValue = static_cast<double>(value);
    selected.reset();
    return true;
}

void BillPromotions::toggleUnpaid(Order &order, const PromotionPtr &pressed)
{
    if (!unpaid || !(*unpaid == *pressed)) {
        unpaid = pressed;
        // Everything unpaid goes before the new one is added, which leaves the order with the
        // pressed one only.
        order.removeAllUnpaidPromotions();
        order.addPromotion(pressed);
    } else {
        unpaid.reset();
        order.removeAllUnpaidPromotions();
    }
}

void BillPromotions::toggleBillPromotion(Order &order, const PromotionPtr &pressed,
                                         PromotionPtr &held)
{
    if (!order.isContainsPromotion(*pressed)) {
        // A copy goes on, so the pressed record is not the object the order holds. `held` must be
        // kept by the caller between presses: without it a second press removes nothing.
        held = std::make_shared<Promotion>(pressed->clone(1));
        order.addPromotion(held);
    } else if (held) {
        order.removePromotion(*held);
        held.reset();
    }
}

// ---- Vouchers ----

void BillPromotions::addVoucher(Order &order, const PromotionPtr &pressed, int decimalPlaces)
{
    // Works on a clone, leaving the pressed record alone. Only the first press reaches
    // order.addPromotion; later ones grow the listed entry.
    auto copy = std::make_shared<Promotion>(pressed->clone());
    auto listed = std::find_if(vouchers.begin(), vouchers.end(), [&copy](const PromotionDTO &e) {
        return e.promotion && *e.promotion == *copy;
    });
    if (listed != vouchers.end()) {
        listed->increament(decimalPlaces);
    } else {
        vouchers.append(PromotionDTO::createDefaultObject(copy));
        order.addPromotion(copy);
    }
}

void BillPromotions::increaseVoucher(const PromotionDTO &entry, int decimalPlaces)
{
    // An entry that is no longer listed is ignored.
    if (const auto i = vouchers.indexOf(entry); i >= 0)
        vouchers[i].increament(decimalPlaces);
}

void BillPromotions::decreaseVoucher(Order &order, const PromotionDTO &entry, int decimalPlaces)
{
    const auto i = vouchers.indexOf(entry);
    if (i < 0)
        return;
    vouchers[i].decreament(decimalPlaces);
    if (vouchers[i].quantity == 0) {
        // takeAt drops the entry and hands back its promotion, which is still needed to find the
        // voucher in the order.
        if (const PromotionPtr voucher = vouchers.takeAt(i).promotion)
            order.removePromotion(*voucher);
    }
}

void BillPromotions::removeVoucher(Order &order, const PromotionDTO &entry)
{
    if (const auto i = vouchers.indexOf(entry); i >= 0) {
        if (const PromotionPtr voucher = vouchers.takeAt(i).promotion)
            order.removePromotion(*voucher);
    }
}

void BillPromotions::clearVouchers(Order &order)
{
    vouchers.clear();
    order.removeAllVouchers();
}

void BillPromotions::editVoucher(const PromotionDTO &entry)
{
    for (PromotionDTO &listed : vouchers)
        listed.selected = listed == entry ? !listed.selected : false;
}

// ---- Cash ----

void BillPromotions::countNote(Order &order, const PromotionPtr &note, qint64 count)
{
    // Taking the note off first and then setting the quantity makes the new count replace the old
    // one: a note at 3 counted as 5 is put back with 5, not 8.
    order.removePromotion(*note);
    note->quantity = count;
    order.addPromotion(note);
}

void BillPromotions::clearNoteCounts(const PromotionPageMap &pages)
{
    for (const QList<PromotionPtr> &page : pages) {
        for (const PromotionPtr &promotion : page)
            promotion->quantity = 0;
    }
}

void BillPromotions::toggleCashType(Order &order)
{
    // Flipped first, so the test below reads the new mode: notes are dropped only on the change
    // from counting to a keyed amount.
    useCashType = !useCashType;
    order.cashReceived = 0;
    if (!useCashType) {
        for (const PromotionPtr &cash : order.cashPromotions()) {
            cash->quantity = 0;
            order.removePromotion(*cash);
        }
    }
}

void BillPromotions::removeAllCash(Order &order)
{
    order.cashReceived = 0;
    for (const PromotionPtr &cash : order.cashPromotions()) {
        cash->quantity = 0;
        // select() toggles, so it is called only on a selected note; without the check it would
        // select the others.
        if (cash->isSelected)
            cash->select();
        order.removePromotion(*cash);
    }
}

void BillPromotions::dropCash(Order &order)
{
    // Counted notes stay on the order here; removeAllCash is the step that takes them off, and it
    // leaves the tip alone.
    cashCount = 0;
    order.cashReceived = 0;
    order.cashTip = 0;
}

void BillPromotions::selectNote(const PromotionPageMap &pages, const PromotionPtr &note)
{
    for (const QList<PromotionPtr> &page : pages) {
        for (const PromotionPtr &promotion : page) {
            // The pressed note is skipped by pointer, so that the toggle after the loops sees its
            // old state: a selected note ends unselected.
            if (promotion != note && promotion->isSelected)
                promotion->select();
        }
    }
    note->select();
}

void BillPromotions::typeCashCount(qint64 count)
{
    // 99 is kept as typed, 100 becomes -1.
    cashCount = count > 99 ? -1 : count;
}

bool BillPromotions::endNotePress(const Order &order, const PromotionPageMap &pages)
{
    // With nothing received, the typed count and the selection both stay for the next press.
    if (order.cashReceived < 1)
        return false;
    cashCount = 0;
    if (const PromotionPtr selected = checkIsSelectedCashPromotion(pages))
        selected->select();
    return true;
}

bool BillPromotions::removeSelectedNote(Order &order, const PromotionPageMap &pages)
{
    const PromotionPtr selected = checkIsSelectedCashPromotion(pages);
    if (!selected)
        return false;
    selected->select();
    selected->quantity = 0;
    // Counted while the note is still on the order: a size of 1 means no cash promotion is left
    // after the removal, so the received amount goes too.
    if (order.cashPromotions().size() == 1)
        order.cashReceived = 0;
    order.removePromotion(*selected);
    return true;
}

} // namespace brevane
