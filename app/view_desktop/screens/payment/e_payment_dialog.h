#pragma once

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/promotion.h"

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

// What the e-payment dialog needs of the holder it drives (the payment or the check-bill
// holder): the current order and POS, what its latest state says, and its e-payment events.
class EPaymentHolder
{
public:
    // What the holder's latest state says, as far as the dialog is concerned.
    enum class Kind {
        Other,
        Loading,
        InformationShown, // the information of a started payment, or none (hidden)
        InformationFailed,
        Expired,
        Paid,
        PageSelected,
        Closed,
    };

    virtual ~EPaymentHolder() = default;
    // The holder, whose stateChanged the dialog follows; none once it is gone.
    virtual BlocBase *bloc() const = 0;
    virtual const Order &currentOrder() const = 0;
    virtual Pos pos() const = 0;
    virtual Kind kind() const = 0;
    // The information of an InformationShown state.
    virtual std::optional<EPaymentInformation> information() const = 0;
    // The result of a Closed state.
    virtual bool isSuccess() const = 0;

    virtual void selectPage(int index) = 0;
    virtual void requestInformation(const PromotionPtr &promotion, int type) = 0;
    virtual void resetInformation() = 0;
    virtual void pollStatus(const PromotionPtr &promotion, int type) = 0;
    virtual void confirm(const PromotionPtr &promotion) = 0;
    virtual void close(bool isSuccess) = 0;
    virtual void expire() = 0;
};
using EPaymentHolderPtr = std::shared_ptr<EPaymentHolder>;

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

// The QR panel of one e-money payment: the two ways to collect it (a QR code the customer scans,
// or the payment terminal), the store's name, the code or the terminal's busy indicator, and the
// "done" button that confirms a payment by hand. Every control sits behind the payment role.
class QRContentDialog : public QWidget
{
    Q_OBJECT
public:
    // What the code area shows.
    enum class Code { None, DrawnQr, Image, FallbackQr, Terminal };

    QRContentDialog(EPaymentHolderPtr holder, PromotionPtr promotion,
                    AuthenticationBloc *authenticationBloc, QWidget *parent = nullptr);
    ~QRContentDialog() override;

    bool isScanQR() const { return m_isScanQR; }
    bool isUsePax() const { return m_isUsePax; }
    Code code() const { return m_code; }
    // The text a drawn code carries ("" when none is drawn).
    QString codeText() const;
    // The two tick boxes and the "done" button; none while the payment is paid (or, for the
    // button, while the QR code is chosen).
    AuthorizeWrapper *scanToPaymentControl() const;
    AuthorizeWrapper *usePaxControl() const;
    AuthorizeWrapper *doneControl() const;
    // Whether this panel's page is the one shown: only that page shows a code.
    void setCurrent(bool current);
    // Back to its start (both boxes unticked, no code): the page was left.
    void reset();

private:
    void toggleScanToPayment();
    void toggleUsePax();
    void turnAnimations();
    void onState();
    void rebuild();
    void showCode(const EPaymentInformation &information);
    void loadCodeImage(const QString &url);

    EPaymentHolderPtr m_holder;
    PromotionPtr m_promotion;
    QPointer<AuthenticationBloc> m_authenticationBloc;
    bool m_isScanQR = false;
    bool m_isUsePax = false;
    bool m_isCurrent = false;
    Code m_code = Code::None;
    AnimationController *m_qrAnimationController = nullptr;
    AnimationController *m_textAnimationController = nullptr;
    QWidget *m_controls = nullptr;
    AuthorizeWrapper *m_scan = nullptr;
    AuthorizeWrapper *m_pax = nullptr;
    AuthorizeWrapper *m_done = nullptr;
    QWidget *m_storeName = nullptr;
    QWidget *m_thanks = nullptr;
    QWidget *m_codeBox = nullptr;
    QVBoxLayout *m_codeLayout = nullptr;
    QWidget *m_paid = nullptr;
    quint64 m_imageRequest = 0;
};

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
