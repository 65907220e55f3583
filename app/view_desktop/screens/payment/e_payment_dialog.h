#pragma once

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/promotion.h"
#include "app/view_desktop/screens/payment/e_payment_holder.h"
#include "app/view_desktop/screens/payment/qr_content_dialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;
class QVariantAnimation;

namespace brevane {

class AnimationController;
class AuthorizeWrapper;
class TimeCounting;

// The payment holder as the dialog sees it.
EPaymentHolderPtr ePaymentHolderOf(PaymentBloc *paymentBloc);

// The e-payment dialog: a modal dialog over the window of `context` that a tap outside does not
// close, with one page per e-money payment of the current order. It follows the holder and gives
// true once every e-money payment is paid, false when it is closed by its back control. It
// closes once, whatever arrives after.
QCoro::Task<bool> openEPaymentDialog(QWidget *context, EPaymentHolderPtr holder,
                                     AuthenticationBloc *authenticationBloc);
// The dialog of the payment screen.
QCoro::Task<bool> openEPaymentDialog(QWidget *context, PaymentBloc *paymentBloc,
                                     AuthenticationBloc *authenticationBloc);

// The content of the e-payment dialog: a tab per e-money payment of the current order above a
// paged view with a page per payment (its details and countdown on the left, the bill's
// payments and its QR panel on the right).
class EPaymentContentDialog : public QWidget
{
    Q_OBJECT
public:
    EPaymentContentDialog(EPaymentHolderPtr holder, AuthenticationBloc *authenticationBloc,
                          QWidget *parent = nullptr);
    ~EPaymentContentDialog() override;

    int selectedIndex() const { return m_selectedIndex; }
    // The page shown (or being moved to).
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return int(m_pages.size()); }
    QRContentDialog *qrPanel(int page) const;
    // The countdown of a page; none unless its code is on display.
    TimeCounting *countdown(int page) const;
    QWidget *tab(int index) const;
    QWidget *backControl(int page) const;

    // A tab pressed.
    void selectTab(int index);
    // Moves the paged view to `page` in 200 ms.
    void animateToPage(int page);
    // The page area, where a horizontal drag or flick turns the pages.
    QWidget *pageArea() const { return m_viewport; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page;
    void onState();
    void onPageChanged(int page);
    void placePages(double offset);
    void updateCountdown(Page &page);
    // A drag on the page area: pressed, moved, let go. True when the event was the drag's.
    bool followSwipe(QWidget *target, QEvent *event);
    void settleSwipe(qreal velocity);

    EPaymentHolderPtr m_holder;
    QPointer<AuthenticationBloc> m_authenticationBloc;
    Order m_order;
    Pos m_pos;
    int m_selectedIndex = 0;
    int m_currentPage = 0;
    double m_offset = 0; // pages scrolled, 0 for the first page
    QList<QWidget *> m_tabs;
    QWidget *m_viewport = nullptr;
    QList<Page *> m_pages;
    QVariantAnimation *m_pageAnimation = nullptr;
    bool m_closeRequested = false;
    // Whether the running page animation ends on a new page (a drag let go too early slides back
    // to the page it started from, and that page is not chosen again).
    bool m_announcePage = true;
    struct Swipe
    {
        bool pressed = false;
        bool dragging = false;
        QPointF start;
        double startOffset = 0;
        QPointF last;
        quint64 lastTime = 0;
        qreal velocity = 0; // pixels a millisecond, to the right positive
    };
    Swipe m_swipe;
};

} // namespace brevane
