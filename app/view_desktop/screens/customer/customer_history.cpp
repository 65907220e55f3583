/*
 * Presents two lists as pages side by side behind one viewport, moved by a single offset from 0 to
 * 1. Tab taps and swipes both set the tab index and animate the offset towards it, while a drag
 * sets the offset directly. State changes of the CustomerBloc either show the spinner or refill
 * both pages from the holder. The viewport's height follows the page of the current tab, so
 * whatever changes the tab, the rows or the width must end in fitHeight().
 */
#include "app/view_desktop/screens/customer/customer_history.h"

#include "app/application/customer/customer_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/customer/payment_history_item.h"
#include "app/view_desktop/screens/customer/point_history_item.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace brevane {

namespace {

// A drag this far (in design pixels) sideways turns the page.
constexpr int kSwipeThreshold = 40;

QPushButton *historyTabButton(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(WindowHelper::adaptiveSize(44));
    button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 600));
    return button;
}

} // namespace

CustomerHistory::CustomerHistory(CustomerBloc *customerBloc, Pos pos, QWidget *parent)
    : QWidget(parent), m_bloc(customerBloc), m_pos(std::move(pos))
{
    setObjectName(QStringLiteral("customerHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));

    auto *spinner = new QProgressBar(this);
    spinner->setObjectName(QStringLiteral("customerHistorySpinner"));
    // An empty range turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(WindowHelper::adaptiveSize(240));
    m_spinner = spinner;
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_tabs = new QWidget(this);
    auto *tabRow = new QHBoxLayout(m_tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    const QString labels[2] = {brevane::tr(QStringLiteral("title.customerPointHistory")),
                               brevane::tr(QStringLiteral("title.customerEatHistory"))};
    for (int i = 0; i < 2; ++i) {
        m_tabButtons[i] = historyTabButton(labels[i], m_tabs);
        m_tabButtons[i]->setObjectName(QStringLiteral("customerHistoryTab_%1").arg(i));
        // A checkable button toggles itself on a click, so a tap on the current tab would uncheck
        // it. selectTab() returns early in that case, and refreshTabs() restores the check mark.
        connect(m_tabButtons[i], &QAbstractButton::clicked, this, [this, i] {
            selectTab(i);
            refreshTabs();
        });
        tabRow->addWidget(m_tabButtons[i], 1);
    }
    column->addWidget(m_tabs);

    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("customerHistoryPages"));
    m_viewport->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        // The pages are children of the viewport without a layout there; placePages() sets their
        // geometry, which a layout would override.
        m_pages[i] = new QWidget(m_viewport);
        m_pages[i]->setObjectName(QStringLiteral("customerHistoryPage_%1").arg(i));
        auto *list = new QVBoxLayout(m_pages[i]);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(WindowHelper::adaptiveSize(8));
        m_pages[i]->installEventFilter(this);
    }
    column->addWidget(m_viewport);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kSlideMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toDouble()); });

    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &CustomerHistory::rebuild);
    rebuild();
}

QAbstractButton *CustomerHistory::tabButton(int index) const
{
    return index == 0 || index == 1 ? m_tabButtons[index] : nullptr;
}

QWidget *CustomerHistory::page(int index) const
{
    return index == 0 || index == 1 ? m_pages[index] : nullptr;
}

void CustomerHistory::selectTab(int index)
{
    if (index == m_tabIndex || index < 0 || index > 1)
        return;
    m_tabIndex = index;
    refreshTabs();
    m_animation->stop();
    // Starts from the present offset, so a tap during a slide turns smoothly: interrupted at 0.3,
    // the page moves on from 0.3. Both ends are doubles because the animation interpolates between
    // values of one type.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(double(index));
    m_animation->start();
    // The height switches to the new page at once and does not wait for the slide.
    fitHeight();
}

// Runs on every state change. One state counts as loading and hides tabs and pages; any other
// refills the pages, while the chosen tab and the offset are kept.
void CustomerHistory::rebuild()
{
    m_loading =
        m_bloc && holds_alternative<PrepareShowHistoryCustomerRequestSuccess>(m_bloc->state());
    m_spinner->setVisible(m_loading);
    m_tabs->setVisible(!m_loading);
    m_viewport->setVisible(!m_loading);
    if (!m_loading)
        fillPages();
    refreshTabs();
}

void CustomerHistory::fillPages()
{
    for (QWidget *page : m_pages) {
        QLayout *list = page->layout();
        // A layout item does not own its widget, so both are deleted. Taking index 0 until nothing
        // is left empties the list without skipping entries.
        while (QLayoutItem *item = list->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    if (m_bloc) {
        // Shown at once: the page's height is measured from its rows right away.
        for (const CustomerPointHistory &entry : m_bloc->pointHistories()) {
            auto *row = new PointHistoryItem(entry, m_pages[0]);
            m_pages[0]->layout()->addWidget(row);
            row->show();
        }
        for (const PaymentHistory &entry : m_bloc->paymentHistories()) {
            auto *row = new PaymentHistoryItem(entry, m_pos, m_pages[1]);
            m_pages[1]->layout()->addWidget(row);
            row->show();
        }
    }
    // Also runs without a holder, when both pages have just been emptied.
    fitHeight();
}

void CustomerHistory::refreshTabs()
{
    for (int i = 0; i < 2; ++i) {
        const bool current = i == m_tabIndex;
        m_tabButtons[i]->setChecked(current);
        QPalette palette = m_tabButtons[i]->palette();
        palette.setColor(QPalette::Button,
                         current ? QColor(CommonColor::hover) : QColor(CommonColor::greyLight));
        palette.setColor(QPalette::ButtonText, QColor(CommonColor::textColor));
        m_tabButtons[i]->setPalette(palette);
        m_tabButtons[i]->setAutoFillBackground(true);
        static_cast<QPushButton *>(m_tabButtons[i])->setFlat(true);
    }
}

void CustomerHistory::fitHeight()
{
    // The view is as high as the page of the tab shown.
    const int width = std::max(1, m_viewport->width());
    QWidget *shown = m_pages[m_tabIndex];
    // Rows that wrap get higher as the view gets narrower, so their height is computed for the
    // actual width; otherwise the size hint is enough.
    const int height = shown->layout()->hasHeightForWidth()
                           ? shown->layout()->totalHeightForWidth(width)
                           : shown->sizeHint().height();
    m_viewport->setFixedHeight(std::max(0, height));
    // The pages take their height from the viewport, so they are placed again after it changes.
    placePages();
}

void CustomerHistory::setOffset(double offset)
{
    m_offset = offset;
    placePages();
}

void CustomerHistory::placePages()
{
    const int width = m_viewport->width();
    // Page i lies (i - offset) widths from the left edge. At width 400 and offset 0.25, page 0
    // starts at -100 and page 1 at 300.
    for (int i = 0; i < 2; ++i)
        m_pages[i]->setGeometry(int((i - m_offset) * width), 0, width, m_viewport->height());
}

void CustomerHistory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The wrapping of the rows and the position of the pages both depend on the width.
    fitHeight();
}

bool CustomerHistory::eventFilter(QObject *watched, QEvent *event)
{
    // A page whose rows change size changes the height of the view.
    if ((watched == m_pages[0] || watched == m_pages[1]) &&
        event->type() == QEvent::LayoutRequest) {
        fitHeight();
        // Passed on, since the page still has to handle its own layout request.
        return QWidget::eventFilter(watched, event);
    }
    if (watched != m_viewport)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_dragStart = mouse->position();
        // The offset at the press is the base of the drag. The slide is stopped, as its next step
        // would otherwise pull the page away from the pointer; a drag can thus begin between two
        // pages.
        m_dragStartOffset = m_offset;
        m_animation->stop();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragStart)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const double dx = mouse->position().x() - m_dragStart->x();
        const int width = std::max(1, m_viewport->width());
        // Dragging left raises the offset: from 0, a dx of -100 at width 400 gives 0.25. The clamp
        // stops the drag at the outer edges of the two pages.
        setOffset(std::clamp(m_dragStartOffset - dx / width, 0.0, 1.0));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragStart)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const double dx = mouse->position().x() - m_dragStart->x();
        m_dragStart.reset();
        // A short drag keeps the current tab, and the page slides back to it. With the threshold
        // at 40 pixels, a dx of -50 chooses page 1, 50 chooses page 0, and 20 changes nothing.
        int target = m_tabIndex;
        if (dx <= -WindowHelper::adaptiveSize(kSwipeThreshold))
            target = 1;
        else if (dx >= WindowHelper::adaptiveSize(kSwipeThreshold))
            target = 0;
        // Swiping sets the tab to the page shown; the page settles on it.
        m_tabIndex = target;
        refreshTabs();
        // selectTab() is not used here because it returns early for the current tab, and a page
        // let go halfway still has to settle.
        m_animation->stop();
        m_animation->setStartValue(m_offset);
        m_animation->setEndValue(double(target));
        m_animation->start();
        fitHeight();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brevane
