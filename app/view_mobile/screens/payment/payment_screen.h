#pragma once

#include "app/bloc/bloc.h"
#include "app/core/shared_enums.h"
#include "app/domain/order/order.h"
#include "app/domain/order/order_key.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace brevane {
class OrderDetailBloc;
class OrderUpdateBloc;
class OverlayDialog;
class PromotionMbBloc;
class TopDetailBloc;
} // namespace brevane

namespace brevane::mobile {

class AmountRow;
class AppBar;
class PromotionList;
class TopDetail;

// The amount dialog of the payment screen: the title, one amount field and the update button,
// which closes it with the typed text. The field takes digits, and in a currency with decimals one
// decimal separator and at most that many decimals; never more than 10 digits.
class AmountDialog
{
public:
    using OnAmount = std::function<void(double amount)>;
    // Opens the dialog over `context`'s window; `onAmount` runs with the typed amount once the
    // button closed it with a text. Closed any other way, or empty, nothing runs.
    static QDialog *open(QWidget *context, const QString &title, int decimalDigits,
                         OnAmount onAmount);
    // Whether `text` may stand in the field for a currency of `decimalDigits`.
    static bool acceptsText(const QString &text, int decimalDigits);
    // The amount a text of the field stands for.
    static double amountOf(const QString &text);
};

// The amounts table of the payment screen: sub-total, discount, one tax row per rate, total,
// cash, card, coupon, other, tip (cash and card tips added), due and change, each the order's
// own field. Double tap on the cash, other and tip rows asks for an amount.
class DetailBill : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString labelKey; // the translation key ("payment.VAT" for the tax rows)
        QString label;
        double amount = 0;
        std::optional<ActionPayment> action; // what a double tap keys in
        bool bold = false;
    };

    explicit DetailBill(QWidget *parent = nullptr);

    // Shows `order`'s amounts, or nothing without an order; `paidBefore`, when above 0, is what
    // the order's standing receipts paid (not part of this bill).
    void show(const std::optional<Order> &order, double paidBefore = 0);
    const QList<AmountRow *> &rows() const { return m_rows; }
    const QList<Row> &rowData() const { return m_data; }

    // The rows of `order` in the order they are shown.
    static QList<Row> rowsOf(const Order &order, double paidBefore = 0);

Q_SIGNALS:
    void amountAsked(brevane::ActionPayment action, const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QList<AmountRow *> m_rows;
    QList<Row> m_data;
};

namespace payment_screen {

// One payment or reduction applied to the order: "x" quantity and name over its applied amount,
// with the delete button at the right. Double tap asks for its amount (not on a paid e-money).
class AppliedRow : public QWidget
{
    Q_OBJECT
public:
    AppliedRow(PromotionPtr promotion, int decimalDigits, const QString &unit,
               QWidget *parent = nullptr);

    const PromotionPtr &promotion() const { return m_promotion; }
    QString titleText() const { return m_title; }
    QString valueText() const { return m_value; }
    QToolButton *deleteButton() const { return m_delete; }
    // Whether the delete button acts on this payment, and whether a double tap edits it.
    static bool isRemovable(const Promotion &promotion);
    static bool isEditable(const Promotion &promotion);

Q_SIGNALS:
    void removeAsked(const brevane::Promotion &promotion);
    void amountAsked(const brevane::Promotion &promotion);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PromotionPtr m_promotion;
    QString m_title;
    QString m_value;
    QToolButton *m_delete;
};

} // namespace payment_screen

// The settlement of one order on the caller's order-detail holder: the header, the amounts table,
// "action.finish" (enabled at a due of exactly 0), the applied payments with their amounts and
// removal, and the payment tabs. Finishing pays the order, or first opens the e-money page when an
// unpaid e-money amount is on it. A payment recorded (and printed) returns to the list the order
// came from; a refused one shows its error and the screen stays. An order whose read failed, or
// whose standing receipts cannot be told, shows none of this but its retry (the untold receipts
// said once).
class PaymentScreen : public QWidget
{
    Q_OBJECT
public:
    PaymentScreen(OrderKey key, OrderDetailBloc *orderDetail, QWidget *parent = nullptr);
    ~PaymentScreen() override;

    OrderDetailBloc *orderDetailBloc() const { return m_orderDetail; }
    PromotionMbBloc &promotionBloc() const { return *m_promotions; }
    TopDetailBloc &topDetailBloc() const { return *m_topDetail; }
    AppBar *appBar() const { return m_bar; }
    QToolButton *backButton() const { return m_back; }
    TopDetail *topDetail() const { return m_top; }
    DetailBill *detailBill() const { return m_bill; }
    QProgressBar *billProgress() const { return m_billBusy; }
    QPushButton *finishButton() const { return m_finish; }
    // The retry shown in place of a bill that cannot be told; hidden otherwise.
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *settleHereButton() const { return m_settleHere; }
    const QList<payment_screen::AppliedRow *> &appliedRows() const { return m_applied; }
    PromotionList *promotionList() const { return m_tabs; }
    // The reload after the e-money page while it waits.
    QTimer *reloadTimer() const { return m_reload; }

    // Presses the back arrow: closes the screen unless a paid e-money payment is on the order.
    void back();
    void finish();

private:
    void onState();
    // Reads the order again with the holder's parameters (the retry).
    void readAgain();
    // The alert for standing receipts that cannot be told, once for the last read, while the
    // page is in front.
    void sayUntoldOnce();
    void rebuildApplied(const std::optional<Order> &order);
    void askAmount(ActionPayment action, const QString &title);
    void askPromotionAmount(const Promotion &promotion);
    bool isOnTop() const;
    bool hasPaidEMoney() const;

    OrderKey m_key;
    QPointer<OrderDetailBloc> m_orderDetail;
    BlocPtr<PromotionMbBloc> m_promotions;
    BlocPtr<TopDetailBloc> m_topDetail;
    BlocPtr<OrderUpdateBloc> m_orderUpdate;
    AppBar *m_bar;
    QToolButton *m_back;
    QScrollArea *m_scroll;
    TopDetail *m_top;
    DetailBill *m_bill;
    QProgressBar *m_billBusy;
    QWidget *m_finishBar;
    QPushButton *m_finish;
    QPushButton *m_retry;
    QPushButton *m_settleHere;
    QWidget *m_appliedBox;
    QVBoxLayout *m_appliedLayout;
    QList<payment_screen::AppliedRow *> m_applied;
    PromotionList *m_tabs;
    QTimer *m_reload;
    bool m_leaving = false;
    // The alert for standing receipts that cannot be told was shown for the last read.
    bool m_untoldSaid = false;
};

} // namespace brevane::mobile
