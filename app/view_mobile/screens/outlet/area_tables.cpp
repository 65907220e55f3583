/*
 * Keeps a row of area tabs in step with the areas it is given and tells a tap from a sideways
 * swipe. setAreas() rebuilds the tabs only when the areas differ, then restyles them to mark the
 * current one. Each tab's mouse events pass through eventFilter() first: a press is remembered, a
 * long enough move scrolls the row, and the release after a swipe is swallowed. Other releases
 * reach the tab, whose click is reported as areaTapped.
 */
#include "app/view_mobile/screens/outlet/area_tables.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace brevane::mobile {

namespace {
constexpr int kTabWidth = 100;
constexpr int kTabHeight = 44;
constexpr int kTabTextSize = 14;
} // namespace

AreaTables::AreaTables(QWidget *parent) : QScrollArea(parent), m_row(new QWidget)
{
    setObjectName(QStringLiteral("AreaTables"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row fills the view when the tabs are few, which lets the stretches at both ends centre
    // them; a wider row keeps its width and scrolls.
    setWidgetResizable(true);
    // The tab height of 44 plus the 4 above and below it: 52.
    setFixedHeight(kTabHeight + 8);
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    setWidget(m_row);
}

void AreaTables::setAreas(const QList<TableArea> &areas, const QString &currentKey)
{
    // Compares number and name in order. An unchanged list keeps its tabs, so a refresh neither
    // resets the row nor breaks off a press under way.
    const bool sameAreas = [&] {
        if (areas.size() != m_areas.size())
            return false;
        for (qsizetype i = 0; i < areas.size(); ++i) {
            if (areas[i].tagNumber != m_areas[i].tagNumber ||
                areas[i].tagName != m_areas[i].tagName)
                return false;
        }
        return true;
    }();
    if (!sameAreas) {
        // A tab's own tap may lead here: the old tabs go once that tap has returned.
        for (QPushButton *tab : std::as_const(m_tabs)) {
            tab->hide();
            tab->deleteLater();
        }
        m_tabs.clear();
        // Deleting a layout item does not delete its widget; the tabs themselves go through
        // deleteLater() above.
        while (QLayoutItem *item = m_layout->takeAt(0))
            delete item;
        m_areas = areas;
        m_layout->addStretch(1);
        for (const TableArea &area : areas) {
            auto *tab = new QPushButton(area.tagName, m_row);
            tab->setObjectName(QStringLiteral("area_") + area.tagNumber);
            tab->setFixedSize(kTabWidth, kTabHeight);
            // A font of its own: the tab's text keeps its size whatever the pages pushed above
            // the floor do to the fonts around it.
            tab->setFont(NotoSansText::font(kTabTextSize));
            tab->setFocusPolicy(Qt::NoFocus);
            tab->installEventFilter(this);
            const QString key = area.tagNumber;
            connect(tab, &QPushButton::clicked, this, [this, key] { Q_EMIT areaTapped(key); });
            m_layout->addWidget(tab);
            m_tabs << tab;
        }
        m_layout->addStretch(1);
    }
    m_current = currentKey;
    const QString grey = QColor(CommonColor::grey400).name();
    // m_tabs and m_areas are rebuilt together, so one index serves both. A key that matches no
    // area leaves every tab white.
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const bool current = m_areas[i].tagNumber == currentKey;
        m_tabs[i]->setProperty("current", current);
        m_tabs[i]->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid %2;"
                           " border-radius: 4px; }")
                .arg(current ? grey : QStringLiteral("white"), grey));
    }
}

bool AreaTables::eventFilter(QObject *watched, QEvent *event)
{
    // A swipe over the tabs scrolls the row and is no tap.
    auto *tab = qobject_cast<QPushButton *>(watched);
    if (!tab)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Global coordinates, because the tab itself moves with the row while it scrolls and local
        // ones would shift under the pointer.
        m_pressX = int(mouse->globalPosition().x());
        m_pressScroll = horizontalScrollBar()->value();
        m_swiping = false;
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        const int moved = int(mouse->globalPosition().x()) - m_pressX;
        // Once the drag distance is reached the gesture stays a swipe until release, even if the
        // pointer comes back to its start.
        if (!m_swiping && std::abs(moved) >= QApplication::startDragDistance()) {
            m_swiping = true;
            tab->setDown(false);
        }
        if (m_swiping) {
            // Pressed at x 300 with the row at 40 and now at x 250, moved is -50 and the row goes
            // to 90. The scroll bar keeps the value within its range.
            horizontalScrollBar()->setValue(m_pressScroll - moved);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_swiping) {
            m_swiping = false;
            tab->setDown(false);
            // The button does not see this release, so it emits no click.
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace brevane::mobile
