#pragma once

#include "app/application/payment/bill_promotions.h"
#include "app/domain/order/order.h"

#include <QString>

namespace brevane {

// The amounts of the order being settled, as the money engine left them.
struct BillAmounts
{
    double subTotal = 0;
    double total = 0;
    double tip = 0;
    double due = 0;
    double change = 0;
    double cashReceived = 0;

    // Runs the money engine on `order` with the currency's decimal places and copies what it
    // computed.
    void recompute(Order &order, int decimalPlaces);
};

// What the payment and check-bill holders show of the order being settled: its amounts as the
// money engine left them (as text in the holder's own format), and the payments and reductions
// picked for it.
class SettlingBill
{
public:
    double subTotal() const { return m_amounts.subTotal; }
    double total() const { return m_amounts.total; }
    double tip() const { return m_amounts.tip; }
    double due() const { return m_amounts.due; }
    double change() const { return m_amounts.change; }
    double cashReceived() const { return m_amounts.cashReceived; }

    QString strSubTotal() const { return formatCurrency(m_amounts.subTotal); }
    QString strTotal() const { return formatCurrency(m_amounts.total); }
    QString strTip() const { return formatCurrency(m_amounts.tip); }
    QString strDue() const { return formatCurrency(m_amounts.due); }
    QString strChange() const { return formatCurrency(m_amounts.change); }
    QString displayCash() const { return formatCurrency(m_amounts.cashReceived); }

    bool useCashType() const { return m_billPromotions.useCashType; }
    const PromotionPtr &billDiscountPromotion() const { return m_billPromotions.billDiscount; }
    const QList<PromotionDTO> &voucherPromotions() const { return m_billPromotions.vouchers; }
    const QList<PromotionPtr> &creditPromotions() const { return m_billPromotions.credits; }
    const PromotionPtr &selectedCreditPromotion() const { return m_billPromotions.selectedCredit; }
    const PromotionPtr &unpaidPromotion() const { return m_billPromotions.unpaid; }
    const QList<PromotionPtr> &eMoneyPromotions() const { return m_billPromotions.eMoneys; }
    const PromotionPtr &selectedEMoneyPromotion() const { return m_billPromotions.selectedEMoney; }
    const PromotionPtr &serviceChargePromotion() const { return m_billPromotions.serviceCharge; }

protected:
    SettlingBill() = default;
    ~SettlingBill() = default;
    SettlingBill(const SettlingBill &) = delete;
    SettlingBill &operator=(const SettlingBill &) = delete;

    virtual QString formatCurrency(double amount) const = 0;

    BillAmounts m_amounts;
    BillPromotions m_billPromotions;
};

} // namespace brevane
