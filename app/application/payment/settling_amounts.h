#pragma once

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
// money engine left them, and as text in the holder's own format.
class SettlingAmounts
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

protected:
    SettlingAmounts() = default;
    ~SettlingAmounts() = default;
    SettlingAmounts(const SettlingAmounts &) = delete;
    SettlingAmounts &operator=(const SettlingAmounts &) = delete;

    virtual QString formatCurrency(double amount) const = 0;

    BillAmounts m_amounts;
};

} // namespace brevane
