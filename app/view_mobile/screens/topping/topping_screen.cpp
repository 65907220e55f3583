/*
 * Lets the user choose a product's options, one page for each option group, while the basket bloc
 * holds the choices. The constructor asks the bloc for the groups; onState() receives the answer,
 * keeps a copy in m_shown and rebuilds the pages from it. Taps on tiles and chosen rows only send
 * events, and the bloc's next state brings the next rebuild, so page widgets are short-lived views
 * of the last state. A new tile shape or name setting rebuilds from m_shown without asking the
 * bloc. OK likewise sends an event, and the page closes once the finished state arrives.
 */
#include "app/view_mobile/screens/topping/topping_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/reference/system_variable.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/common/item_popup_menu.h"
#include "app/view_mobile/screens/comment/comment_topping_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/vector_icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane::mobile {

namespace {

constexpr int kToppingMargin = 10;

// Plain text is forced because QLabel would otherwise guess the format and could render a name
// containing markup as rich text. Without a parent the label belongs to nobody until a layout or
// another widget takes it.
QLabel *toppingText(const QString &value, qreal size, int weight, const QColor &color,
                    QWidget *parent = nullptr)
{
    auto *label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QToolButton *toppingIconButton(const QString &name, VectorIconKind icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(VectorIcon::icon(icon, QColor(CommonColor::textColor), 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    // The 40 by 40 button leaves a margin for the finger around the 24 pixel icon.
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The menu's columns: "COLUMN_MENU", never fewer than one.
int toppingColumns()
{
    return std::max(1,
                    SystemVariable::columnMenu(App::instance().systemVariableBloc().variables()));
}

// The tiles' text size: "TEXT_SIZE_MENU", 10 for a size that cannot be drawn.
double toppingTextSize()
{
    const double size =
        SystemVariable::textSizeMenu(App::instance().systemVariableBloc().variables());
    // NaN fails the first test and infinity the second, so both end up as 10 along with zero and
    // negative sizes.
    return size > 0 && std::isfinite(size) ? size : 10.0;
}

// The position of the first item of `group` with `code`.
int toppingItemIndexOf(const ProductOption &group, const QString &code)
{
    // Callers need the position in group.items because the basket's events address an item by
    // group and item index. choose() and openComment() ignore the -1 of an unknown code.
    for (int i = 0; i < group.items.size(); ++i) {
        if (group.items[i].code == code)
            return i;
    }
    return -1;
}

} // namespace

// --- OptionGrid ------------------------------------------------------------------------------

OptionGrid::OptionGrid(int columns, double ratio, QWidget *parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_ratio(ratio > 0 ? ratio : 1.0)
{
    setObjectName(QStringLiteral("optionGrid"));
}

void OptionGrid::addTile(QWidget *tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    // setParent() hides a widget, so the tile has to be shown again.
    tile->show();
    place();
}

// Width is shared out in whole pixels and the height follows from the ratio of width to height. At
// width 400 with 3 columns and ratio 1.5, a tile is 133 wide and 133 / 1.5 = 88.67, rounded to 89,
// high; the odd pixel stays free at the right. The constructor keeps both divisors above zero, and
// the lower bound of 1 covers a grid that has no width yet.
QSize OptionGrid::tileSize() const
{
    const int tileWidth = std::max(1, width() / m_columns);
    return {tileWidth, std::max(1, int(std::lround(tileWidth / m_ratio)))};
}

// Tile i goes to column i % m_columns and row i / m_columns. The row count rounds up: 7 tiles in 3
// columns give (7 + 2) / 3 = 3 rows, so tiles 89 high need a minimum height of 267. That minimum
// is how the grid claims its space, since no layout holds the tiles; it must be worked out again
// after each added tile and each resize.
void OptionGrid::place()
{
    const QSize tile = tileSize();
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setGeometry((i % m_columns) * tile.width(), (i / m_columns) * tile.height(),
                                tile.width(), tile.height());
    const int rows = int((m_tiles.size() + m_columns - 1) / m_columns);
    setMinimumHeight(rows * tile.height());
}

void OptionGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void OptionGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(CommonColor::grey100));
}

// --- OptionItemGrid --------------------------------------------------------------------------

OptionItemGrid::OptionItemGrid(int columns, double ratio, QWidget *parent)
    : LazyListView(parent), m_columns(std::max(1, columns)), m_ratio(ratio > 0 ? ratio : 1.0)
{
    setObjectName(QStringLiteral("optionGrid"));
    setFrameShape(QFrame::NoFrame);
    QPalette ground = viewport()->palette();
    ground.setColor(QPalette::Base, QColor(CommonColor::grey100));
    viewport()->setPalette(ground);
    // The same arithmetic as in tileSize(), but on the width the list hands in. Change both
    // together, or tileSize() stops matching the cells laid out.
    setCellsFor([this](int width) {
        Cells cells;
        cells.columns = m_columns;
        const int tileWidth = std::max(1, width / m_columns);
        cells.size = QSize(tileWidth, std::max(1, int(std::lround(tileWidth / m_ratio))));
        return cells;
    });
}

void OptionItemGrid::setTiles(int count, Factory factory)
{
    // The new factory goes in before the reset, so the tiles asked for from then on come from it
    // and not from the previous one.
    setFactory(std::move(factory));
    reset(count);
}

QSize OptionItemGrid::tileSize() const
{
    const int tileWidth = std::max(1, viewport()->width() / m_columns);
    return {tileWidth, std::max(1, int(std::lround(tileWidth / m_ratio)))};
}

// --- OptionTile ------------------------------------------------------------------------------

OptionTile::OptionTile(const ProductOptionItem &item, const QString &displayName, double textSize,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("optionTile"));
    m_label = toppingText(displayName, textSize, 400, QColor(CommonColor::black));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QFont font = m_label->font();
    // A sold-out item is only struck through. Its button still reacts, which lets
    // ToppingScreen::choose() answer the tap with a message.
    font.setStrikeOut(item.isSoldOut);
    m_label->setFont(font);
    m_button = new GradientButtonMb(item.buttonColor(), m_label, item.actualQuanlity > 0, this);
    connect(m_button, &QAbstractButton::clicked, this, &OptionTile::chosen);
    // The count and the clear button are made together or not at all; resizeEvent() relies on this
    // when it tests m_clear alone before using both.
    if (item.actualQuanlity >= 1) {
        m_quantity = toppingText(QStringLiteral("x") + QString::number(item.actualQuanlity), 12,
                                 400, QColor(CommonColor::black), this);
        m_quantity->setObjectName(QStringLiteral("tileQuantity"));
        // A tap on the count falls through to the tile's button beneath it instead of being lost
        // on the label.
        m_quantity->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_clear = new QToolButton(this);
        m_clear->setObjectName(QStringLiteral("tileClear"));
        m_clear->setIcon(VectorIcon::icon(VectorIconKind::Close, QColor(CommonColor::black), 20));
        m_clear->setIconSize(QSize(20, 20));
        m_clear->setAutoRaise(true);
        m_clear->setFixedSize(24, 24);
        connect(m_clear, &QToolButton::clicked, this, &OptionTile::cleared);
    }
}

void OptionTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_button->setGeometry(rect());
    // Both lie over the button as its siblings and must be raised to stay visible. In a tile 100
    // by 90 the 24 pixel clear button sits at x 73, y 63, and the count is sized to its text first
    // so that it ends exactly at x 73.
    if (m_clear) {
        m_clear->move(width() - m_clear->width() - 3, height() - m_clear->height() - 3);
        m_clear->raise();
        m_quantity->adjustSize();
        m_quantity->move(m_clear->x() - m_quantity->width(), height() - m_quantity->height() - 6);
        m_quantity->raise();
    }
}

// --- ChosenRow -------------------------------------------------------------------------------

ChosenRow::ChosenRow(const ProductOptionItem &item, const QString &displayName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chosenRow"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 6, 2);
    row->setSpacing(8);
    m_quantity =
        toppingText(QString::number(item.actualQuanlity), 18, 700, QColor(CommonColor::black));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setFixedWidth(50);
    // A child label leaves its background unpainted unless this is set; the Window colour chosen
    // below is what it then fills with.
    m_quantity->setAutoFillBackground(true);
    QPalette palette = m_quantity->palette();
    palette.setColor(QPalette::Window, getColorByStatus());
    m_quantity->setPalette(palette);
    m_quantity->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(m_quantity);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_name = toppingText(displayName, 14, 400, QColor(CommonColor::textColor));
    m_name->setWordWrap(true);
    texts->addWidget(m_name);
    // A comment without a name still gets its line, reading just "(c) ". The labels are also kept
    // in m_comments, from which commentTexts() reads them back.
    for (const Comment &comment : item.comments) {
        QLabel *line = toppingText(QStringLiteral("(c) ") + comment.name.value_or(QString()), 12,
                                   400, QColor(CommonColor::kTextColor));
        m_comments.append(line);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    m_comment =
        toppingIconButton(QStringLiteral("commentButton"), VectorIconKind::CommentBank, this);
    m_remove =
        toppingIconButton(QStringLiteral("removeButton"), VectorIconKind::RemoveCircle, this);
    row->addWidget(m_comment);
    row->addWidget(m_remove);
}

QStringList ChosenRow::commentTexts() const
{
    QStringList texts;
    for (QLabel *label : m_comments)
        texts << label->text();
    return texts;
}

void ChosenRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::grey300), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline, so the rectangle is drawn in by 1; otherwise
    // the outer half of the line would be cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

// Only a left-button release inside the row counts as a tap, so sliding off the row before letting
// go cancels it. The comment and remove buttons take their own clicks, which therefore do not also
// emit tapped().
void ChosenRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

// --- OptionGroupPage -------------------------------------------------------------------------

void OptionGroupPage::paintEvent(QPaintEvent *)
{
    if (!panel)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(CommonColor::grey500), 1.5);
    // Dash lengths are counted in pen widths, so 4.0 / 1.5 at a pen of 1.5 makes dashes and gaps
    // of 4 pixels.
    pen.setDashPattern({4.0 / 1.5, 4.0 / 1.5});
    painter.setPen(pen);
    // The frame runs 3 pixels outside the panel, in the margin that buildPage() leaves around it.
    // With a smaller margin than the 4 at the sides, the page's edge would clip the line.
    painter.drawRoundedRect(QRectF(panel->geometry()).adjusted(-3, -3, 3, 3), 8, 8);
}

// --- ToppingScreen ---------------------------------------------------------------------------

ToppingScreen::ToppingScreen(QString storeCode, QString code, QString name, bool secondLevel,
                             qsizetype groupIndex, qsizetype itemIndex, PurchaseProductBloc &basket,
                             QWidget *parent)
    : QWidget(parent), m_basket(&basket), m_storeCode(std::move(storeCode)),
      m_code(std::move(code)), m_secondLevel(secondLevel), m_groupIndex(groupIndex),
      m_itemIndex(itemIndex)
{
    setObjectName(QStringLiteral("ToppingScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(brevane::tr(QStringLiteral("title.toppingScreen")), false, this);
    const QColor foreground = theme().appBarForeground;
    m_back = bar->addBackButton([this] { back(); });
    m_menu = new QToolButton;
    m_menu->setObjectName(QStringLiteral("toppingOptionMenu"));
    m_menu->setText(QStringLiteral("\u22EE"));
    m_menu->setFont(NotoSansText::font(22, 700));
    m_menu->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(foreground.name()));
    m_menu->setAutoRaise(true);
    m_menu->setFixedSize(44, 44);
    connect(m_menu, &QToolButton::clicked, this, [this] {
        // The menu's callback holds a QPointer, so a choice that arrives after the screen is gone
        // does nothing.
        QMenu *menu = createItemPopupMenu(
            itemPopupMenuToppingOption(),
            [self = QPointer<ToppingScreen>(this)](const ItemPopupMenu &item) {
                if (self)
                    self->chooseOption(item.value);
            },
            this);
        // Lines up the menu's right edge with the button's, just below it. With the button ending
        // at x 380 and a menu 160 wide, the menu starts at x 220. sizeHint() stands in for the
        // width because the menu has not been shown yet.
        menu->popup(m_menu->mapToGlobal(QPoint(m_menu->width(), m_menu->height())) -
                    QPoint(menu->sizeHint().width(), 0));
    });
    bar->setAction(m_menu);
    layout->addWidget(bar);
    m_pages = new OptionPageView(this);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(kToppingMargin, kToppingMargin, kToppingMargin, kToppingMargin);
    body->setSpacing(6);
    QLabel *title = toppingText(name, 20, 700, QColor(CommonColor::textColor), this);
    title->setObjectName(QStringLiteral("toppingName"));
    title->setAlignment(Qt::AlignCenter);
    body->addWidget(title);
    body->addWidget(m_pages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_next = commonButton(brevane::tr(QStringLiteral("action.next")), this);
    m_next->setObjectName(QStringLiteral("toppingNext"));
    m_ok = commonButton(brevane::tr(QStringLiteral("action.ok")), this);
    m_ok->setObjectName(QStringLiteral("toppingOk"));
    // Both buttons start disabled; onState() enables them from groupFinished and allFinished once
    // the groups have arrived.
    for (QPushButton *button : {m_next, m_ok}) {
        button->setFixedHeight(50);
        button->setMinimumWidth(100);
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // Turns the page without telling the basket anything.
    connect(m_next, &QPushButton::clicked, this,
            [this] { m_pages->animateTo(m_pages->current() + 1); });
    // Does not close the page itself. The basket answers with a state, and onState() either pops
    // the page or shows the error dialog.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_basket)
            m_basket->add(purchase_product::FinishAddToppingToPurchaseProductEvent{});
    });
    // Writes the new position into the label of each page, not just the one arriving, so they all
    // agree whichever is in view. The index counts from 0: index 1 of 4 pages shows "2/4".
    connect(m_pages, &OptionPageView::pageChanged, this, [this](int index) {
        for (int i = 0; i < m_pages->count(); ++i) {
            if (OptionGroupPage *page = groupPage(i); page && page->pageNumber)
                page->pageNumber->setText(QString::number(index + 1) + QLatin1Char('/') +
                                          QString::number(m_pages->count()));
        }
    });
    connect(&basket, &BlocBase::stateChanged, this, &ToppingScreen::onState);
    // A changed display name reaches the tiles this way, since chooseOption() only posts it to the
    // setting bloc. Before the first answer there is nothing to rebuild.
    connect(&App::instance().mobileSettingBloc(), &BlocBase::stateChanged, this, [this] {
        if (m_shown)
            rebuild(*m_shown);
    });

    // Sent after the connections above, so onState() gets the answer however soon it comes.
    purchase_product::FetchToppingProductEvent fetch;
    fetch.storeCode = m_storeCode;
    fetch.productCode = m_code;
    // The name is not kept in a member; the title label holds it.
    fetch.productName = title->text();
    fetch.optionItemMode = m_secondLevel;
    fetch.groupIndex = m_groupIndex;
    fetch.itemIndex = m_itemIndex;
    basket.add(fetch);
}

OptionGroupPage *ToppingScreen::groupPage(int index) const
{
    return qobject_cast<OptionGroupPage *>(m_pages->page(index));
}

QString ToppingScreen::displayMode() const
{
    return App::instance().mobileSettingBloc().data().columnDisplayName;
}

// Handles two kinds of menu value. A tile shape belongs to this screen alone and takes effect at
// once: "3/2" gives ratio 1.5, so a tile 120 wide becomes 80 high. A name mode goes to the
// app-wide setting bloc instead, and the rebuild follows from that bloc's state change.
void ToppingScreen::chooseOption(const QString &value)
{
    if (value == QLatin1String("1/1") || value == QLatin1String("3/2")) {
        m_tileShape = value == QLatin1String("3/2") ? 1.5 : 1.0;
        if (m_shown)
            rebuild(*m_shown);
        return;
    }
    QString mode = value;
    // A value that matches neither a shape nor one of these two modes counts as "short_name".
    if (mode != QLatin1String("above_short_name") && mode != QLatin1String("menu_name"))
        mode = QStringLiteral("short_name");
    App::instance().mobileSettingBloc().add(
        EMobileSettingChange{Json{{"columnDisplayName", mode.toStdString()}}});
}

// Maps each basket state to what the page does: show the groups, close with a result, report an
// error, or go back. A basket that no longer exists is ignored.
void ToppingScreen::onState()
{
    if (!m_basket)
        return;
    const purchase_product::PurchaseProductListState &state = m_basket->state();
    if (const auto *shown = get_if<purchase_product::FetchToppingProduct>(&state)) {
        // Has to be read before m_shown is set. The first answer leaves the page where it is even
        // if it asks to advance; later ones may turn it.
        const bool firstLoad = !m_shown;
        m_shown = *shown;
        // The rebuild comes before the page turn below because it replaces the pages and would
        // otherwise undo or disturb the move.
        rebuild(*shown);
        m_next->setEnabled(shown->groupFinished);
        m_ok->setEnabled(shown->allFinished);
        if (!firstLoad && shown->advance)
            m_pages->animateTo(m_pages->current() + 1);
        return;
    }
    if (holds_alternative<purchase_product::FinishAddToppingToPurchaseProduct>(state)) {
        // Only the page on top may pop. If another page lay over this one, popping here would take
        // that page off instead.
        if (Navigator *navigator = Navigator::of(this);
            navigator && navigator->currentPage() == this)
            navigator->pop(brevane::tr(QStringLiteral("action.ok")));
        return;
    }
    // The page and the state of its buttons are left as they are, so the choices can be changed
    // and OK pressed again.
    if (holds_alternative<purchase_product::NoFinishAddToppingToPurchaseProduct>(state)) {
        showErrorDialog();
        return;
    }
    if (holds_alternative<purchase_product::ToppingsNotRead>(state)) {
        // Nothing to choose from: the page closes as by its back control, and the basket tells
        // why once it shows again.
        back();
        return;
    }
    // In any other state neither button can be used until the next set of groups arrives; the
    // pages already built stay in view.
    m_next->setEnabled(false);
    m_ok->setEnabled(false);
}

// Builds new widgets for all the groups, then restores the page index read beforehand so that a
// tap on a tile does not send the user back to the first page. The numbers are written afterwards
// because buildPage() starts each page at "1/n"; at index 2 of 5 groups they become "3/5". They
// use current() as it stands after setPages().
void ToppingScreen::rebuild(const purchase_product::FetchToppingProduct &shown)
{
    QList<QWidget *> pages;
    const int n = int(shown.optionGroups.size());
    for (int g = 0; g < n; ++g)
        pages.append(buildPage(shown.optionGroups[g], g, n));
    const int current = m_pages->current();
    m_pages->setPages(pages, current);
    for (int i = 0; i < m_pages->count(); ++i) {
        if (OptionGroupPage *page = groupPage(i))
            page->pageNumber->setText(QString::number(m_pages->current() + 1) + QLatin1Char('/') +
                                      QString::number(n));
    }
}

// Stacks the list of chosen items over the panel with the tile grid. The page is returned without
// a parent for rebuild() to hand to the page view. Its handlers hold g and the item indexes by
// value, which fit the groups it was built from; a new state brings new pages with new indexes.
QWidget *ToppingScreen::buildPage(const ProductOption &group, int g, int n)
{
    auto *page = new OptionGroupPage;
    page->setObjectName(QStringLiteral("optionGroupPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 0, 4, 6);
    layout->setSpacing(8);
    const QString mode = displayMode();
    const int screenHeight = window() ? window()->height() : 844;

    // The chosen list.
    auto *chosenArea = new QScrollArea(page);
    chosenArea->setObjectName(QStringLiteral("chosenList"));
    chosenArea->setFrameShape(QFrame::NoFrame);
    chosenArea->setWidgetResizable(true);
    chosenArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed quarter of the window's height, such as 200 of 800, keeps the grid from shifting as
    // items are chosen or removed; longer lists scroll.
    chosenArea->setFixedHeight(screenHeight / 4);
    auto *chosenList = new QWidget(chosenArea);
    auto *chosenLayout = new QVBoxLayout(chosenList);
    chosenLayout->setContentsMargins(0, 0, 0, 0);
    chosenLayout->setSpacing(4);
    for (const ProductOptionItem &item : group.selectedItems()) {
        // The position among the selected items is not the position in the group, and the basket's
        // events need the latter, so it is looked up by code.
        const int index = toppingItemIndexOf(group, item.code);
        auto *row = new ChosenRow(item, item.displayName(mode), chosenList);
        row->setMinimumHeight(48);
        const bool soldOut = item.isSoldOut;
        connect(row, &ChosenRow::tapped, this,
                [this, g, index, soldOut] { choose(g, index, soldOut); });
        // Removing a row sends the same event as the clear button on the item's tile:
        // CheckToppingProduct with false, where choosing sends true.
        connect(row->removeButton(), &QToolButton::clicked, this, [this, g, index] {
            if (m_basket)
                m_basket->add(purchase_product::CheckToppingProduct{g, index, false});
        });
        connect(row->commentButton(), &QToolButton::clicked, this,
                [this, g, index, item] { openComment(g, index, item); });
        chosenLayout->addWidget(row);
        page->chosenRows.append(row);
    }
    // Takes up the spare height so that a few rows stay together at the top instead of spreading
    // over the area.
    chosenLayout->addStretch(1);
    chosenArea->setWidget(chosenList);
    layout->addWidget(chosenArea);

    // The group panel.
    page->panel = new QWidget(page);
    page->panel->setObjectName(QStringLiteral("groupPanel"));
    auto *panel = new QVBoxLayout(page->panel);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(6);
    auto *header = new QHBoxLayout;
    page->title = toppingText(group.title, 18, 700, QColor(CommonColor::textColor));
    page->title->setObjectName(QStringLiteral("groupTitle"));
    page->count = toppingText(group.displayCount(), 18, 700, QColor(Qt::red));
    page->count->setObjectName(QStringLiteral("groupCount"));
    page->pageNumber =
        toppingText(QStringLiteral("1/") + QString::number(n), 18, 700, QColor(Qt::darkMagenta));
    page->pageNumber->setObjectName(QStringLiteral("pageNumber"));
    header->addWidget(page->title);
    header->addWidget(page->count);
    header->addStretch(1);
    header->addWidget(page->pageNumber);
    panel->addLayout(header);

    page->grid = new OptionItemGrid(toppingColumns(), m_tileShape, page->panel);
    const double textSize = toppingTextSize();
    // The list may ask for tiles after this method has returned, so the factory holds its own copy
    // of the group; a reference to the parameter could be dangling by then. Mode and text size are
    // fixed for the life of the page, and a change to the display name arrives through a rebuild.
    page->grid->setTiles(int(group.items.size()), [this, group, g, mode, textSize](
                                                      int i, QWidget *parent) -> QWidget * {
        if (i >= group.items.size())
            return nullptr;
        const ProductOptionItem &item = group.items[i];
        auto *tile = new OptionTile(item, item.displayName(mode), textSize, parent);
        const bool soldOut = item.isSoldOut;
        connect(tile, &OptionTile::chosen, this, [this, g, i, soldOut] { choose(g, i, soldOut); });
        connect(tile, &OptionTile::cleared, this, [this, g, i] {
            if (m_basket)
                m_basket->add(purchase_product::CheckToppingProduct{g, i, false});
        });
        return tile;
    });
    panel->addWidget(page->grid, 1);
    layout->addWidget(page->panel, 1);
    return page;
}

// Shared by the tiles and the chosen rows. A sold-out item only brings up a short message and
// sends nothing to the basket. For other items the page changes when the basket's next state
// arrives, not here.
void ToppingScreen::choose(int g, int itemIndex, bool soldOut)
{
    if (soldOut) {
        SnackBarUtil::createSnackBar(brevane::tr(QStringLiteral("clientNotification.itemSoldOut")))
            ->showOn(window());
        return;
    }
    if (m_basket && itemIndex >= 0)
        m_basket->add(purchase_product::CheckToppingProduct{g, itemIndex, true});
}

// Does nothing without a navigator, a basket or a known item. Once the comment page is on top,
// this screen is no longer the current page, which is why back() and the closing branch of
// onState() check for that.
void ToppingScreen::openComment(int g, int itemIndex, const ProductOptionItem &item)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_basket || itemIndex < 0)
        return;
    navigator->push(new CommentToppingScreen(g, itemIndex, item, *m_basket));
}

void ToppingScreen::showErrorDialog()
{
    auto *dialog = new OverlayDialog(window(), false);
    dialog->setObjectName(QStringLiteral("toppingErrorDialog"));
    QString message = brevane::tr(QStringLiteral("clientNotification.quantityNotEnough"));
    // An empty translation would leave a blank dialog, so the general error text takes its place.
    if (message.isEmpty())
        message = brevane::tr(QStringLiteral("clientError.errorOccured"));
    QVBoxLayout *card = dialog->cardLayout();
    QLabel *title = toppingText(brevane::tr(QStringLiteral("title.error")), 20, 700,
                                QColor(CommonColor::textColor), dialog->card());
    title->setObjectName(QStringLiteral("errorTitle"));
    QLabel *body = toppingText(message, 16, 400, QColor(CommonColor::textColor), dialog->card());
    body->setObjectName(QStringLiteral("errorMessage"));
    body->setWordWrap(true);
    card->addWidget(title);
    card->addSpacing(12);
    card->addWidget(body);
    card->addSpacing(16);
    QPushButton *ok = commonButton(brevane::tr(QStringLiteral("action.ok")), dialog->card());
    ok->setMinimumSize(100, 44);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    card->addWidget(ok, 0, Qt::AlignRight);
    // Keeps the card 48 pixels narrower than the window, at most 342 in a window of 390, so the
    // message wraps instead of running to the edges.
    dialog->card()->setMaximumWidth(window()->width() - 48);
    dialog->present();
}

// Pops without a result, whereas finishing with OK passes one. The check on the current page makes
// a repeated call harmless once the page has been left. The bar's back button, the back keys and
// the ToppingsNotRead state all end here.
void ToppingScreen::back()
{
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

void ToppingScreen::keyPressEvent(QKeyEvent *event)
{
    // Key_Back is the back key of Android devices. Returning without the base call leaves the
    // event accepted, so it does not travel on to the parent widgets.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brevane::mobile
