#pragma once

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/promotion.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace brevane {
class TimeCounting;
class WaveWidget;
} // namespace brevane

namespace brevane::mobile {

class OptionPageView;

// One of the two method tiles of an e-money page: an icon over a text, tinted and outlined in
// the payment's colour when chosen, outlined in grey otherwise.
class EmoneyChoiceTile : public QAbstractButton
{
    Q_OBJECT
public:
    EmoneyChoiceTile(int iconKind, const QString &text, QColor colour, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_iconKind;
    QColor m_colour;
    bool m_selected = false;
};

// The done button of an e-money page: "action.done" in the payment's button colour with its text
// colour. Any signed-in staff member may press it.
class BtnDone : public QAbstractButton
{
    Q_OBJECT
public:
    BtnDone(const Promotion &payment, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_text;
};

// The page of one e-money payment over its waves: its name, the payment area (check image, QR
// code or terminal prompt with the countdown and the done button), the two method tiles, a
// dotted separator and the box with the POS, the store and the amount.
class EmoneyPage : public QWidget
{
    Q_OBJECT
public:
    EmoneyPage(PromotionPtr payment, const Order &order, const Pos &pos, QWidget *parent = nullptr);

    const PromotionPtr &payment() const { return m_payment; }
    QLabel *name() const { return m_name; }
    EmoneyChoiceTile *paxTile() const { return m_pax; }
    EmoneyChoiceTile *qrTile() const { return m_qr; }
    // What the payment area shows now (null when it does not).
    BtnDone *doneButton() const { return m_done; }
    TimeCounting *countdown() const { return m_countdown; }
    QWidget *qrCode() const { return m_qrCode; }
    QWidget *terminalPrompt() const { return m_prompt; }
    QLabel *checkImage() const { return m_check; }
    QLabel *amount() const { return m_amount; }

    // Shows the area for the holder's state: the check image once paid; with `information` the
    // QR code (when `showQr`) or the terminal prompt, the countdown and the done button;
    // otherwise the done button alone. The countdown of an area that goes stops.
    void showArea(const std::optional<EPaymentInformation> &information, bool showQr,
                  OrderDetailBloc *holder);
    void setChoices(bool pax, bool qr);

Q_SIGNALS:
    void paxChosen();
    void qrChosen();
    void donePressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearArea();

    PromotionPtr m_payment;
    WaveWidget *m_waves;
    QLabel *m_name;
    QWidget *m_area;
    QVBoxLayout *m_areaLayout;
    EmoneyChoiceTile *m_pax;
    EmoneyChoiceTile *m_qr;
    QLabel *m_amount;
    BtnDone *m_done = nullptr;
    TimeCounting *m_countdown = nullptr;
    QWidget *m_qrCode = nullptr;
    QWidget *m_prompt = nullptr;
    QLabel *m_check = nullptr;
};

// The e-money payments of the payment screen's order, one page each, turned by a swipe. It works
// on the payment screen's order-detail holder, which it never closes: a method tile asks for the
// e-payment request, the countdown polls its status, the done button takes a payment as paid, and
// once every e-money payment is paid the order is paid (PaymentOrderEvent). The back arrow pops
// it with the result true at any moment. A refused payment (Error) shows its message and the page
// stays; only PaymentSuccessState returns to the list the order was opened from.
class PaymentEmoney : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentEmoney(OrderDetailBloc &holder, QWidget *parent = nullptr);

    OptionPageView *pager() const { return m_pager; }
    EmoneyPage *page(int index) const;
    int pageCount() const { return int(m_pages.size()); }
    QToolButton *backButton() const { return m_back; }
    bool isQrChosen() const { return m_qrChosen; }
    bool isPaxChosen() const { return m_paxChosen; }
    void back();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onState();
    void choose(int page, int method);
    void turnedTo(int page);
    void refreshPages();
    void showError(const QString &message);

    QPointer<OrderDetailBloc> m_holder;
    OptionPageView *m_pager;
    QList<EmoneyPage *> m_pages;
    QToolButton *m_back;
    bool m_qrChosen = false;
    bool m_paxChosen = false;
    // The payment of the request asked for last: its request is shown on its page only.
    PromotionPtr m_requested;
    bool m_completed = false;
};

} // namespace brevane::mobile
