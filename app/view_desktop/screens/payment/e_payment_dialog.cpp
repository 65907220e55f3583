/*
 * Shows an order's e-money payments as tabs over sliding pages, each with its details and
 * countdown on the left and its QR panel on the right. Tab taps, swipes and a completed payment
 * all lead to animateToPage; when the slide ends, onPageChanged moves the current mark and tells
 * the holder. The holder's bloc drives the rest through onState, which updates the countdown and
 * then either turns to another page or asks the holder to close. openEPaymentDialog wraps this
 * content in a modal dialog, waits for the holder to report itself closed and returns whether the
 * payment succeeded.
 */
#include "app/view_desktop/screens/payment/e_payment_dialog.h"
#include "app/view_desktop/screens/payment/e_payment_busy_indicator.h"
#include "app/view_desktop/screens/payment/e_payment_done_button.h"
#include "app/view_desktop/screens/payment/e_payment_panel.h"
#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/view_desktop/screens/payment/e_payment_tab.h"
#include "app/view_desktop/screens/payment/e_payment_tap_area.h"
#include "app/view_desktop/screens/payment/e_payment_tick_box.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/payment/payment_e_payment_holder.h"

#include "app/application/payment/e_payment_code_image.h"
#include "app/core/common_color.h"
#include "app/core/hex_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/qr_code_widget.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/widgets/payment/time_counting.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/animation_controller.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/payment/vertical_form_field_layout.h"
#include "app/widgets/window_helper.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brevane {

// The parts of one page that are needed after it is built. The widgets belong to their Qt parents
// and the record to the dialog. countdown is null while no QR payment is open; the other pointers
// stay set for the page's life.
struct EPaymentContentDialog::Page
{
    QWidget *widget = nullptr;
    PromotionPtr promotion;
    QVBoxLayout *countdownSlot = nullptr;
    TimeCounting *countdown = nullptr;
    QStackedLayout *right = nullptr;
    QRContentDialog *qr = nullptr;
    QWidget *back = nullptr;
};

// Builds all tabs and pages up front from the order as it stands now. Tabs and pages share one
// index, the position in emoneyPromotions(), and selectTab, onPageChanged and onState depend on
// that. A holder without a bloc leaves m_order and m_pos at their initial values.
EPaymentContentDialog::EPaymentContentDialog(EPaymentHolderPtr holder,
                                             AuthenticationBloc *authenticationBloc,
                                             QWidget *parent)
    : QWidget(parent), m_holder(std::move(holder)), m_authenticationBloc(authenticationBloc)
{
    if (m_holder->bloc()) {
        m_order = m_holder->currentOrder();
        m_pos = m_holder->pos();
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QList<PromotionPtr> eMoney = m_order.emoneyPromotions();
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(ePaymentUnits(8), ePaymentUnits(8), ePaymentUnits(8),
                              ePaymentUnits(8));
    strip->setSpacing(ePaymentUnits(16));
    for (int i = 0; i < eMoney.size(); ++i) {
        auto *tab = new EPaymentTab(
            *eMoney[i], [this, i] { selectTab(i); }, this);
        tab->setObjectName(QStringLiteral("e_payment_tab_%1").arg(i));
        m_tabs.append(tab);
        strip->addWidget(tab);
    }
    strip->addStretch();
    column->addLayout(strip);

    // The pages are plain children of this area, with no layout, because placePages sets their
    // geometry while they slide. The event filter brings the area's resizes to it.
    m_viewport = new QWidget(this);
    m_viewport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_viewport->installEventFilter(this);
    column->addWidget(m_viewport, 1);

    for (int i = 0; i < eMoney.size(); ++i) {
        auto *page = new Page;
        page->promotion = eMoney[i];
        const Promotion &promotion = *eMoney[i];
        const QColor text = ePaymentTextColour(promotion);
        page->widget = new QWidget(m_viewport);
        auto *row = new QHBoxLayout(page->widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);

        // Left: back, the countdown and the payment's details.
        auto *leftScroll = new QScrollArea(page->widget);
        leftScroll->setFrameShape(QFrame::NoFrame);
        leftScroll->setWidgetResizable(true);
        leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *left = new EPaymentPanel(ePaymentFillColour(promotion, 0.6));
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(ePaymentUnits(24), ePaymentUnits(16), ePaymentUnits(24),
                                       ePaymentUnits(16));
        leftColumn->setSpacing(ePaymentUnits(12));
        page->back = new EPaymentTapArea([this] { m_holder->close(false); }, left);
        page->back->setObjectName(QStringLiteral("e_payment_back"));
        auto *backRow = new QHBoxLayout(page->back);
        backRow->setContentsMargins(0, 0, 0, 0);
        backRow->setSpacing(ePaymentUnits(8));
        auto *backIcon = new QLabel(page->back);
        backIcon->setTextFormat(Qt::PlainText);
        const QPixmap backImage = AssetImage::load(QStringLiteral("back.png"));
        if (!backImage.isNull())
            backIcon->setPixmap(backImage.scaled(ePaymentUnits(32), ePaymentUnits(32),
                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            backIcon->setText(QStringLiteral("\u2190"));
        backIcon->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(30), 700));
        QPalette iconPalette = backIcon->palette();
        iconPalette.setColor(QPalette::WindowText, text);
        backIcon->setPalette(iconPalette);
        backRow->addWidget(backIcon);
        NormalTextOptions backOptions;
        backOptions.color = text;
        backRow->addWidget(
            NotoSansText::createNormalText(brevane::tr(QStringLiteral("action.back")),
                                           WindowHelper::adaptiveSizePro(24), backOptions));
        backRow->addStretch();
        page->back->setMinimumHeight(ePaymentUnits(48));
        leftColumn->addWidget(page->back);
        auto *divider = new QFrame(left);
        divider->setFrameShape(QFrame::HLine);
        QPalette dividerPalette = divider->palette();
        dividerPalette.setColor(QPalette::WindowText, text);
        divider->setPalette(dividerPalette);
        leftColumn->addWidget(divider);
        page->countdownSlot = new QVBoxLayout;
        leftColumn->addLayout(page->countdownSlot);
        // With no currency the amount below is shown with no decimals and no unit.
        const std::optional<Currency> origin = ePaymentCurrency(m_pos);
        const QString colour = promotion.btnfColor;
        leftColumn->addWidget(
            new VerticalFormFieldLayout(brevane::tr(QStringLiteral("title.paymentPhone")),
                                        m_pos.storePhone, QPixmap(), colour, false, left));
        leftColumn->addWidget(new VerticalFormFieldLayout(
            brevane::tr(QStringLiteral("title.amount")),
            page->promotion->applyDisplayValue(origin ? origin->decimalDigit : 0,
                                               origin ? origin->unit : QString(),
                                               PaymentDisplay::currencyPosition()),
            AssetImage::load(QStringLiteral("cash.png")), colour, true, left));
        leftColumn->addWidget(new VerticalFormFieldLayout(
            brevane::tr(QStringLiteral("title.table")), m_order.tableName,
            AssetImage::load(QStringLiteral("table.png")), colour, true, left));
        // The code is a JSON value. A string is taken out as it is, since dump() would put quotes
        // around it; a number such as 42 is dumped as "42".
        const QString sequence =
            m_order.orderCode.is_null()
                ? QString()
                : QString::fromStdString(m_order.orderCode.is_string()
                                             ? m_order.orderCode.get<std::string>()
                                             : m_order.orderCode.dump());
        leftColumn->addWidget(new VerticalFormFieldLayout(
            brevane::tr(QStringLiteral("title.order")), sequence,
            AssetImage::load(QStringLiteral("voucher.png")), colour, true, left));
        leftColumn->addStretch();
        leftScroll->setWidget(left);
        row->addWidget(leftScroll, 1);

        // Right: the payments of the bill and the QR panel, or nothing for a redirect.
        auto *rightHost = new EPaymentPanel(Qt::white, page->widget);
        page->right = new QStackedLayout(rightHost);
        auto *content = new QWidget(rightHost);
        auto *contentColumn = new QVBoxLayout(content);
        contentColumn->setContentsMargins(0, 0, 0, 0);
        contentColumn->setSpacing(0);
        auto *summaryScroll = new QScrollArea(content);
        summaryScroll->setFrameShape(QFrame::NoFrame);
        summaryScroll->setFixedHeight(ePaymentUnits(kEPaymentSummaryHeight));
        summaryScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        summaryScroll->setWidgetResizable(true);
        auto *summary = new QWidget;
        auto *summaryRow = new QHBoxLayout(summary);
        summaryRow->setContentsMargins(ePaymentUnits(8), 0, ePaymentUnits(8), 0);
        summaryRow->addWidget(ePaymentSummaryTile(brevane::tr(QStringLiteral("title.totalAmount")),
                                                  ePaymentMoney(m_order.totalAmount, m_pos), false,
                                                  summary));
        for (const PromotionPtr &cash : m_order.cashPromotions())
            summaryRow->addWidget(
                ePaymentSummaryTile(cash->name, ePaymentMoney(cash->value, m_pos), false, summary));
        for (const PromotionPtr &each : m_order.emoneyPromotions())
            summaryRow->addWidget(
                ePaymentSummaryTile(each->name, ePaymentApplied(*each, m_pos), false, summary));
        for (const PromotionPtr &credit : m_order.creditPromotions())
            summaryRow->addWidget(
                ePaymentSummaryTile(credit->name, ePaymentApplied(*credit, m_pos), true, summary));
        summaryRow->addStretch();
        summaryScroll->setWidget(summary);
        contentColumn->addWidget(summaryScroll);
        page->qr = new QRContentDialog(m_holder, page->promotion, authenticationBloc, content);
        contentColumn->addWidget(page->qr, 1);
        // The order matters: updateCountdown picks index 0 for this content and index 1 for the
        // empty area.
        page->right->addWidget(content);
        page->right->addWidget(new QWidget(rightHost)); // a redirect: an empty area
        row->addWidget(rightHost, 2);
        m_pages.append(page);
    }
    // The first page is marked directly rather than through onPageChanged, which would also call
    // selectPage on the holder.
    if (!m_pages.isEmpty())
        m_pages.first()->qr->setCurrent(true);
    if (!m_tabs.isEmpty())
        static_cast<EPaymentTab *>(m_tabs.first())->setSelected(true);

    m_pageAnimation = new QVariantAnimation(this);
    m_pageAnimation->setDuration(kEPaymentPageMs);
    m_pageAnimation->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(m_pageAnimation, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant &offset) { placePages(offset.toDouble()); });
    // An animation stopped midway does not emit finished, so a turn cut short is not announced.
    // m_announcePage is false for a slide back to the page the drag began on.
    QObject::connect(m_pageAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_announcePage)
            onPageChanged(m_currentPage);
    });
    // Drags begin on whatever the page shows (buttons, texts, scroll areas): the dialog watches
    // the mouse for as long as it is open.
    qApp->installEventFilter(this);
    if (BlocBase *bloc = m_holder->bloc())
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { onState(); });
}

// Frees the records only. The widgets, a running countdown included, are children and go with the
// QWidget destructor.
EPaymentContentDialog::~EPaymentContentDialog()
{
    qDeleteAll(m_pages);
}

QRContentDialog *EPaymentContentDialog::qrPanel(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page]->qr : nullptr;
}

TimeCounting *EPaymentContentDialog::countdown(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page]->countdown : nullptr;
}

QWidget *EPaymentContentDialog::tab(int index) const
{
    return m_tabs.value(index);
}

QWidget *EPaymentContentDialog::backControl(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page]->back : nullptr;
}

// Answers a tap on a tab. The tab and the holder change at once, but the page's QR panel becomes
// current only when the slide ends. A tap on the tab already selected does nothing.
void EPaymentContentDialog::selectTab(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= m_pages.size())
        return;
    m_selectedIndex = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        static_cast<EPaymentTab *>(m_tabs[i])->setSelected(i == m_selectedIndex);
    m_holder->selectPage(index);
    animateToPage(index);
}

// Slides from wherever the pages are now, so a drag let go at 0.3 runs on from 0.3 to 1.
// m_currentPage is the target from the start, so a state change during the slide already updates
// the countdown of the page coming in.
void EPaymentContentDialog::animateToPage(int page)
{
    if (page < 0 || page >= m_pages.size())
        return;
    m_currentPage = page;
    m_announcePage = true;
    m_pageAnimation->stop();
    m_pageAnimation->setStartValue(m_offset);
    m_pageAnimation->setEndValue(double(page));
    m_pageAnimation->start();
}

// Runs when a slide has ended. The other pages are switched off before the new one is switched on,
// so two QR panels are not left current together.
void EPaymentContentDialog::onPageChanged(int page)
{
    for (int i = 0; i < m_pages.size(); ++i) {
        Page &each = *m_pages[i];
        if (i != page && each.qr) {
            // A page left starts afresh when it comes back, without its code or countdown.
            each.qr->setCurrent(false);
            each.qr->reset();
            if (each.countdown) {
                delete each.countdown;
                each.countdown = nullptr;
            }
        }
    }
    m_pages[page]->qr->setCurrent(true);
    m_selectedIndex = page;
    for (int i = 0; i < m_tabs.size(); ++i)
        static_cast<EPaymentTab *>(m_tabs[i])->setSelected(i == m_selectedIndex);
    // A tab tap has told the holder already; for a swipe or an automatic turn this is the first it
    // hears of the new page.
    m_holder->selectPage(page);
}

// Sets the pages side by side, shifted by a fractional page number. In an area 800 wide, offset
// 0.25 puts page 0 at -200 and page 1 at 600.
void EPaymentContentDialog::placePages(double offset)
{
    m_offset = offset;
    const QSize size = m_viewport->size();
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->widget->setGeometry(qRound((i - offset) * size.width()), 0, size.width(),
                                        size.height());
}

// Being installed on the application, this sees events of widgets outside the dialog too, so mouse
// events count only for the page area and what lies in it. Resizes pass on after the pages are
// placed; a mouse event is swallowed only when followSwipe claims it.
bool EPaymentContentDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        placePages(m_offset);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (auto *target = qobject_cast<QWidget *>(watched);
            target && (target == m_viewport || m_viewport->isAncestorOf(target)) &&
            followSwipe(target, event))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Tells a drag from a tap and returns true for events the page must not see. The press and small
// moves go through, so a button still works as usual; once a drag has begun, its moves and its
// release are kept back. With a start distance of 10, a move of 12 across and 5 down is a drag, 12
// across and 12 down is not.
bool EPaymentContentDialog::followSwipe(QWidget *target, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (m_pages.size() < 2 || m_closeRequested)
        return false;
    const QPointF at = mouse->globalPosition();
    if (event->type() == QEvent::MouseButtonPress) {
        // A scroll bar's handle is dragged for its own band, not for the pages.
        if (mouse->button() != Qt::LeftButton || qobject_cast<QAbstractSlider *>(target))
            return false;
        m_swipe = Swipe{true, false, at, m_offset, at, mouse->timestamp(), 0};
        return false;
    }
    if (!m_swipe.pressed)
        return false;
    const QPointF moved = at - m_swipe.start;
    if (event->type() == QEvent::MouseMove) {
        if (!m_swipe.dragging) {
            // A tap that wobbles stays a tap; only a mostly sideways move is a drag.
            if (std::abs(moved.x()) < QApplication::startDragDistance() ||
                std::abs(moved.x()) <= std::abs(moved.y()))
                return false;
            m_swipe.dragging = true;
            m_pageAnimation->stop();
            // The control under the finger lets go: the drag is not a tap on it.
            if (auto *button = qobject_cast<QAbstractButton *>(target))
                button->setDown(false);
        }
        const quint64 now = mouse->timestamp();
        // Pixels per millisecond over the latest step, negative to the left: 12 pixels left in 16
        // ms is -0.75. Two moves with one timestamp keep the former speed, which also avoids
        // dividing by zero.
        if (now > m_swipe.lastTime)
            m_swipe.velocity = (at.x() - m_swipe.last.x()) / qreal(now - m_swipe.lastTime);
        m_swipe.last = at;
        m_swipe.lastTime = now;
        // At least 1, as it is a divisor. Dragging 200 pixels left in an area 800 wide moves the
        // offset from 0 to 0.25, and the clamp stops the first and last page at the edge.
        const double width = std::max(1, m_viewport->width());
        placePages(
            std::clamp(m_swipe.startOffset - moved.x() / width, 0.0, double(m_pages.size() - 1)));
        return true;
    }
    // Let go.
    const bool dragging = m_swipe.dragging;
    m_swipe.pressed = false;
    m_swipe.dragging = false;
    if (!dragging)
        return false;
    settleSwipe(m_swipe.velocity);
    return true;
}

// Picks the page to rest on after a drag. Moving left means a negative speed and a growing offset,
// so both lead to the next page. From page 1, offset 1.1 at speed -0.6 goes to page 2 as a flick,
// and offset 1.3 at rest goes there by distance, while 1.1 at rest slides back.
void EPaymentContentDialog::settleSwipe(qreal velocity)
{
    // A quick flick turns the page whatever its length; a slow drag must carry the page a fifth
    // of the way. Either way the pages move one at a time.
    constexpr qreal kFlickPixelsPerMs = 0.5;
    constexpr double kTurnShare = 0.2;
    const int from = m_currentPage;
    const double moved = m_offset - double(from);
    int to = from;
    if (velocity <= -kFlickPixelsPerMs || (velocity < kFlickPixelsPerMs && moved >= kTurnShare))
        to = from + 1;
    else if (velocity >= kFlickPixelsPerMs || moved <= -kTurnShare)
        to = from - 1;
    // A flick past either end is brought back to the same page, and so takes the slide back below.
    to = std::clamp(to, 0, int(m_pages.size()) - 1);
    if (to != from) {
        animateToPage(to);
        return;
    }
    // Back to where it was, without choosing that page again.
    m_pageAnimation->stop();
    m_announcePage = false;
    m_pageAnimation->setStartValue(m_offset);
    m_pageAnimation->setEndValue(double(from));
    m_pageAnimation->start();
}

// Matches a page to the payment information the holder shows now. A QR payment gets a countdown, a
// redirect gets the empty right side and no countdown, and with no information the countdown goes
// and the QR side returns.
void EPaymentContentDialog::updateCountdown(Page &page)
{
    const std::optional<EPaymentInformation> information = ePaymentShownInformation(*m_holder);
    const bool redirect =
        information && information->dataReturnType == EPaymentInformation::redirect;
    page.right->setCurrentIndex(redirect ? 1 : 0);
    if (information && !redirect) {
        // Kept while the same payment stays open; a new one starts after the old is gone.
        if (!page.countdown) {
            // The callbacks hold their own copies of the holder and the promotion, so they do not
            // reach into the page record.
            const EPaymentHolderPtr holder = m_holder;
            const PromotionPtr promotion = page.promotion;
            page.countdown = new TimeCounting(
                [holder] { holder->expire(); },
                [holder, promotion](int type) { holder->pollStatus(promotion, type); }, promotion,
                *information, m_authenticationBloc);
            page.countdownSlot->addWidget(page.countdown);
        }
    } else if (page.countdown) {
        delete page.countdown;
        page.countdown = nullptr;
    }
}

// Runs on each state change of the bloc. The countdown is brought up to date before the kind is
// looked at, so it follows states that need no page turn as well.
void EPaymentContentDialog::onState()
{
    if (m_pages.isEmpty())
        return;
    updateCountdown(*m_pages[m_currentPage]);
    const EPaymentHolder::Kind kind = m_holder->kind();
    if (kind == EPaymentHolder::Kind::Paid) {
        if (m_closeRequested)
            return; // closing: no page turns any more
        if (m_order.isPaymentSucess()) {
            // Set before the call, so a state change raised from within close() returns early
            // above, and swipes are ignored from here on.
            m_closeRequested = true;
            m_holder->close(true);
        } else {
            // Something is still unpaid, so the next page comes up, and the first follows the
            // last: of three pages, 2 leads to 0.
            animateToPage(m_currentPage == m_pages.size() - 1 ? 0 : m_currentPage + 1);
        }
    } else if (kind == EPaymentHolder::Kind::PageSelected) {
        const QList<PromotionPtr> eMoney = m_order.emoneyPromotions();
        for (int i = 0; i < eMoney.size(); ++i) {
            // An unset flag counts as not selected, and the first promotion marked wins.
            if (eMoney[i]->isPaymentSelected.value_or(false)) {
                m_selectedIndex = i;
                break;
            }
        }
    }
}

// ---- Opening ----

EPaymentHolderPtr ePaymentHolderOf(PaymentBloc *paymentBloc)
{
    return std::make_shared<PaymentEPaymentHolder>(paymentBloc);
}

QCoro::Task<bool> openEPaymentDialog(QWidget *context, PaymentBloc *paymentBloc,
                                     AuthenticationBloc *authenticationBloc)
{
    co_return co_await openEPaymentDialog(context, ePaymentHolderOf(paymentBloc),
                                          authenticationBloc);
}

// Shows the dialog and suspends the caller until it has finished. The state handler is connected
// before the dialog is presented, so a close that comes early is heard. A dialog that ends any
// other way leaves the result false.
QCoro::Task<bool> openEPaymentDialog(QWidget *context, EPaymentHolderPtr holder,
                                     AuthenticationBloc *authenticationBloc)
{
    QPointer<BarrierDialog> dialog = new BarrierDialog(context, false);
    // The selector names the card alone, so frames inside the content do not inherit the missing
    // border and background.
    dialog->card()->setStyleSheet(
        QStringLiteral("QFrame#dialogCard { background: transparent; border: none; }"));
    dialog->cardLayout()->setContentsMargins(0, 0, 0, 0);
    auto *content = new EPaymentContentDialog(holder, authenticationBloc, dialog->card());
    // The design size, kept inside the window it covers.
    QSize size(ePaymentUnits(kEPaymentDialogWidth), ePaymentUnits(kEPaymentDialogHeight));
    if (const QWidget *window = dialog->coveredWindow()) {
        // Taken off both sides: with a margin of 16, a window of 1024 by 768 allows at most 992 by
        // 736.
        const int margin = ePaymentUnits(16);
        size = size.boundedTo(window->size() - QSize(2 * margin, 2 * margin));
    }
    content->setFixedSize(size);
    dialog->cardLayout()->addWidget(content);
    // Shared between the handler and this coroutine, so the answer can be read after the wait
    // without asking the dialog, which may be gone.
    auto result = std::make_shared<bool>(false);
    if (BlocBase *bloc = holder->bloc()) {
        QObject::connect(bloc, &BlocBase::stateChanged, dialog, [dialog, holder, result] {
            // It closes once: a later close request finds it gone.
            if (holder->kind() != EPaymentHolder::Kind::Closed || !dialog || !dialog->isVisible())
                return;
            *result = holder->isSuccess();
            dialog->done(*result ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    dialog->present();
    co_await qCoro(dialog.data(), &QDialog::finished);
    co_return *result;
}

} // namespace brevane
