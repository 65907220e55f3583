#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace brevane {

class ActionButtonBottomWidget;
class ActionButtonHeaderWidget;
class DetailBillWidget;
class PaymentAppliedWidget;
class PaymentBloc;

// The payment screen's right column (300 wide): the header, the cards of the service charge,
// item discounts, bill discount and vouchers, the applied payments, the bill summary and the
// actions. Everything but the header follows the holder's state.
class PaymentRight : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentRight(PaymentBloc &payment, QWidget *parent = nullptr);

    // Rebuilds the cards, payments and bill from the holder's state.
    void refresh();
    // Holds the pay button disabled (a dialog of the payment is open) or releases it.
    void setPayHeld(bool held);

    ActionButtonHeaderWidget *header() const { return m_header; }
    ActionButtonBottomWidget *bottom() const { return m_bottom; }
    PaymentAppliedWidget *applied() const { return m_applied; }
    DetailBillWidget *bill() const { return m_bill; }
    // The four cards, in order: service charge, item discount, bill discount, voucher.
    const QList<QWidget *> &cards() const { return m_cards; }

    static constexpr double kWidth = 300;

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuildCards();
    // What the cards, the applied payments and the bill show for the holder's state.
    QString cardsLook() const;
    QString appliedLook() const;
    QString billLook() const;
    // Adds the headed cards of the holder's state to `column`, and each card to `cards`.
    void buildCards(QVBoxLayout *column, QList<QWidget *> &cards);

    PaymentBloc &m_payment;
    ActionButtonHeaderWidget *m_header = nullptr;
    QWidget *m_cardsScroll = nullptr;
    QWidget *m_cardsContent = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QList<QWidget *> m_cards;
    QVBoxLayout *m_column = nullptr;
    PaymentAppliedWidget *m_applied = nullptr;
    DetailBillWidget *m_bill = nullptr;
    ActionButtonBottomWidget *m_bottom = nullptr;
    bool m_payHeld = false;
    QString m_cardsLook;
    QString m_appliedLook;
    QString m_billLook;
};

} // namespace brevane
