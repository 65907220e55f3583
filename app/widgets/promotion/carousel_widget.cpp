#include "app/widgets/promotion/carousel_widget.h"

#include "app/widgets/window_helper.h"

#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QWheelEvent>

#include <cmath>

namespace brevane {

CarouselWidget::CarouselWidget(QList<QWidget *> pages, QWidget *parent)
    : QScrollArea(parent), m_pages(std::move(pages)), m_strip(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFixedHeight(WindowHelper::adaptiveSize(kHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Paged by dragging and the wheel only: a tap on a tile must not pull the keyboard away from
    // the keypad beside the pages, or the amount typed next goes nowhere.
    setFocusPolicy(Qt::NoFocus);
    // Transparent by leaving every background unfilled: a style sheet here would send each
    // tile of every page through the style sheet engine.
    viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    for (QWidget *page : m_pages)
        page->setParent(m_strip);
    setWidget(m_strip);

    // Dragging with the finger or the mouse moves the pages and lets go on a whole page; the
    // ends do not bounce over to the other side.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::SnapTime, 0.3);
    scroller->setScrollerProperties(properties);
    layoutPages();
}

int CarouselWidget::currentPage() const
{
    const int w = viewport()->width();
    if (w <= 0)
        return 0;
    return static_cast<int>(std::lround(double(horizontalScrollBar()->value()) / w));
}

void CarouselWidget::showPage(int index, bool animated)
{
    if (m_pages.isEmpty())
        return;
    index = std::clamp(index, 0, int(m_pages.size()) - 1);
    const int x = index * viewport()->width();
    if (animated)
        QScroller::scroller(viewport())->scrollTo(QPointF(x, 0), 300);
    else
        horizontalScrollBar()->setValue(x);
}

void CarouselWidget::resizeEvent(QResizeEvent *event)
{
    const int page = currentPage();
    QScrollArea::resizeEvent(event);
    layoutPages();
    showPage(page, false);
}

void CarouselWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (step != 0)
        showPage(currentPage() + (step < 0 ? 1 : -1));
    event->accept();
}

void CarouselWidget::layoutPages()
{
    const QSize page = viewport()->size();
    m_strip->resize(page.width() * std::max<qsizetype>(1, m_pages.size()), page.height());
    QList<qreal> snaps;
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setGeometry(i * page.width(), 0, page.width(), page.height());
        snaps.append(i * page.width());
    }
    QScroller::scroller(viewport())->setSnapPositionsX(snaps);
}

} // namespace brevane
