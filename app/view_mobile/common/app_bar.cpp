/*
 * Lays out a fixed-height bar as two side slots of equal width around a stretching title, and
 * paints its background from the theme. The left slot takes the menu button at construction, or a
 * back arrow that the page adds or that showEvent() adds when there is a page to return to. The
 * navigator is looked up at show and click time, because the bar may not be inside its page yet
 * while it is being constructed. addBarAndBody() puts such a bar over an expanding body.
 */
#include "app/view_mobile/common/app_bar.h"

#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane::mobile {

AppBar::AppBar(const QString &title, bool withMenu, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileAppBar"));
    setFixedHeight(kHeight);
    const Theme t = theme();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    // The title stays centred: the menu button's room is kept on both sides.
    m_left = new QWidget(this);
    m_left->setFixedWidth(48);
    auto *leftRow = new QHBoxLayout(m_left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    if (withMenu) {
        m_menu = new QToolButton(m_left);
        m_menu->setObjectName(QStringLiteral("drawer_button"));
        m_menu->setIcon(VectorIcon::icon(VectorIconKind::Menu, t.appBarForeground, 24));
        m_menu->setIconSize(QSize(24, 24));
        m_menu->setAutoRaise(true);
        m_menu->setFixedSize(44, 44);
        m_menu->setCursor(Qt::PointingHandCursor);
        connect(m_menu, &QToolButton::clicked, this, &AppBar::menuPressed);
        leftRow->addWidget(m_menu);
    }
    row->addWidget(m_left);
    m_title = NotoSansText::createNormalText(
        title, 20, {.color = t.appBarForeground, .fontWeight = 500, .textAlign = Qt::AlignCenter});
    m_title->setParent(this);
    m_title->setObjectName(QStringLiteral("mobileAppBarTitle"));
    // The title's stretch of 1 takes what the fixed slots leave: in a 360 pixel bar, 360 - 8 for
    // the margins - 96 for the slots = 256.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    m_right = new QWidget(this);
    m_right->setFixedWidth(48);
    auto *rightRow = new QHBoxLayout(m_right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_right);
}

QToolButton *AppBar::addBackButton(std::function<void()> onBack)
{
    // A later call returns the existing arrow and ignores its `onBack`, so the first callback
    // stays in force. A page with its own back action must therefore add it before showEvent()
    // puts in the plain arrow.
    if (m_back)
        return m_back;
    m_back = new QToolButton(m_left);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(VectorIcon::icon(VectorIconKind::ArrowBack, theme().appBarForeground, 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setFixedSize(44, 44);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_back, &QToolButton::clicked, this, [this, onBack = std::move(onBack)] {
        if (onBack) {
            onBack();
            return;
        }
        // Only the page on top closes: a second press while it goes closes nothing more.
        Navigator *navigator = Navigator::of(this);
        if (navigator && navigator->currentPage() && navigator->currentPage()->isAncestorOf(this))
            navigator->pop();
    });
    m_left->layout()->addWidget(m_back);
    return m_back;
}

void AppBar::setAction(QWidget *action)
{
    action->setParent(m_right);
    m_right->layout()->addWidget(action);
    // A wider control (two buttons) widens both slots, so the title stays in the middle.
    const int width = std::max(48, action->sizeHint().width());
    m_right->setFixedWidth(width);
    m_left->setFixedWidth(width);
}

void AppBar::setLeading(QWidget *leading)
{
    leading->setParent(m_left);
    m_left->layout()->addWidget(leading);
}

void AppBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This runs at each show but adds at most one arrow. A widget from setLeading() does not count
    // as filling the slot, so the arrow can still appear next to it.
    if (m_menu || m_back || !m_automaticBack)
        return;
    Navigator *navigator = Navigator::of(this);
    // The ancestor test ties the arrow to the page on top: canPop() speaks for the whole
    // navigator, not for the page this bar sits in.
    if (navigator && navigator->canPop() && navigator->currentPage() &&
        navigator->currentPage()->isAncestorOf(this))
        addBackButton();
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme().appBarBackground);
}

BarAndBody addBarAndBody(QWidget *page, const QString &title, QMargins margins, int spacing)
{
    // `page` must not have a layout yet, since Qt does not replace one that is already set.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(title, false, page);
    outer->addWidget(bar);
    auto *body = new QWidget(page);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    outer->addWidget(body, 1);
    // The three pointers are owned through `page` and go with it; callers add their widgets to the
    // column.
    return {bar, body, column};
}

} // namespace brevane::mobile
