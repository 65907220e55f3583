#include "app/view_mobile/common/option_page_view.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>

#include <algorithm>
#include <cstdlib>

namespace brevane::mobile {

namespace {

// How far a press must move sideways, more than up or down, to turn the page.
constexpr int kSwipeDistance = 40;

} // namespace

OptionPageView::OptionPageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("optionPages"));
    m_strip = new QWidget(this);
    m_animation = new QPropertyAnimation(m_strip, "pos", this);
    m_animation->setDuration(kTurnMs);
    m_animation->setEasingCurve(QEasingCurve::InCubic);
}

void OptionPageView::setPages(const QList<QWidget *> &pages, int current)
{
    m_animation->stop();
    // The old pages may be in the middle of handling the tap that replaced them.
    for (QWidget *page : std::as_const(m_pages)) {
        page->hide();
        page->deleteLater();
    }
    m_pages = pages;
    for (QWidget *page : std::as_const(m_pages)) {
        page->setParent(m_strip);
        watch(page);
        page->show();
    }
    m_current = m_pages.isEmpty() ? 0 : std::clamp(current, 0, int(m_pages.size()) - 1);
    place();
    m_strip->move(-m_current * width(), 0);
}

void OptionPageView::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void OptionPageView::place()
{
    const QSize page = size();
    m_strip->resize(page.width() * std::max<qsizetype>(1, m_pages.size()), page.height());
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setGeometry(i * page.width(), 0, page.width(), page.height());
}

void OptionPageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_animation->stop();
    place();
    m_strip->move(-m_current * width(), 0);
}

void OptionPageView::animateTo(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    m_current = index;
    m_animation->stop();
    m_animation->setStartValue(m_strip->pos());
    m_animation->setEndValue(QPoint(-index * width(), 0));
    m_animation->start();
    Q_EMIT pageChanged(index);
}

bool OptionPageView::isTurning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

bool OptionPageView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // An element added to a page later (a code shown after a request) swipes too.
        // It may still be under construction: only its QObject side is used here.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressAt = mouse->globalPosition().toPoint();
        m_pressed = true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        m_pressed = false;
        const QPoint delta =
            static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_pressAt;
        if (std::abs(delta.x()) < kSwipeDistance || std::abs(delta.x()) <= std::abs(delta.y()))
            break;
        // A swipe: it turns the page and is no tap of what it started on.
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            button->setDown(false);
        animateTo(m_current + (delta.x() < 0 ? 1 : -1));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brevane::mobile
