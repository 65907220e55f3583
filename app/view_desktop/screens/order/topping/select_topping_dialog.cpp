/*
 * Shows a product's option groups as pages on a sliding strip, with the chosen items as chips
 * above and the quantity or plus and minus signs in the header. Taps become events for the catalog
 * holder; nothing chosen is stored here, and each state change comes back through onCatalogState,
 * which closes the dialog or redraws it. A redraw replaces the chips and the whole strip, so it
 * waits while a press is held. The header, chip area, viewport and turn animation are built once
 * and must exist before the first rebuild.
 */
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/topping/topping_selected_widget.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/lazy_list_view.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brevane {

namespace {

constexpr int kPageTurnMs = 200;
// Widths before scaling: both go through WindowHelper::adaptiveSize when the grid works out its
// columns.
constexpr double kToppingCellMaxWidth = 180;
constexpr double kToppingCellGap = 6;

// Makes a round key without a press handler: the caller sets it afterwards. `image` is a file name
// under the images resource folder, and `name` becomes the object name.
KeyButton *wizardSignKey(const QString &image, const QString &name, QWidget *parent)
{
    const int side = WindowHelper::adaptiveSize(44);
    auto *key = new KeyButton(QString(), QStringLiteral(":/images/") + image, QSize(side, side), {},
                              parent);
    key->setObjectName(name);
    KeyButton::Look look;
    look.background = Qt::transparent;
    look.hover = QColor::fromRgba(CommonColor::greyLight);
    // Half the side as radius turns the square key's hover colour into a circle.
    look.radius = side / 2.0;
    key->setLook(look);
    return key;
}

// Takes a widget off the screen now and deletes it once control is back in the event loop. Null is
// accepted, as the first rebuild has no strip to discard.
void discardLater(QWidget *widget)
{
    if (!widget)
        return;
    // A tap inside the widget may be what is running now.
    widget->hide();
    widget->deleteLater();
}

} // namespace

// Builds the fixed parts, then draws the holder's current state. The order at the end matters:
// presses are watched before the first rebuild, so the pages and chips made there are picked up
// through their ChildAdded events, and rebuild needs every fixed widget to be in place.
SelectToppingDialog::SelectToppingDialog(QWidget *context, CatalogBloc &catalogBloc,
                                         TableOrderBloc &tableOrderBloc,
                                         OrderActionButtonBloc &orderActionButtonBloc,
                                         NotifySoldOutItem notifySoldOutItem,
                                         SoldOutButtonFactory soldOutButton)
    : BarrierDialog(context, false), m_catalog(&catalogBloc), m_tableOrder(&tableOrderBloc),
      m_orderActionButton(&orderActionButtonBloc),
      m_notifySoldOutItem(std::move(notifySoldOutItem)), m_soldOutButton(std::move(soldOutButton))
{
    setObjectName(QStringLiteral("selectToppingDialog"));
    setCardBorder(QColor::fromRgba(CommonColor::hover), 1);
    // Without a callback from the caller, a sold-out item is told in a notification dialog, so the
    // cells can be given a filled callback in either case.
    if (!m_notifySoldOutItem) {
        m_notifySoldOutItem = [](QWidget *where, const QString &message) {
            DialogService::showNotificationDialog(message, where);
        };
    }

    m_body = new QWidget(card());
    m_body->setObjectName(QStringLiteral("selectToppingBody"));
    const QSize size(static_cast<int>(WindowHelper::parsePercentToWidth(context, 80)),
                     static_cast<int>(WindowHelper::parsePercentToHeight(context, 80)));
    // The size is fixed at 80 percent, taken from the context, so redrawing with longer names or
    // other groups does not resize the card.
    m_body->setFixedSize(size);
    cardLayout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));

    m_headerRow = new QHBoxLayout;
    m_headerRow->setSpacing(WindowHelper::adaptiveSize(10));
    m_quantity = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(14));
    m_quantity->setObjectName(QStringLiteral("toppingQuantity"));
    m_quantity->setParent(m_body);
    m_headerRow->addWidget(m_quantity, 0, Qt::AlignVCenter);
    m_productName = NotoSansText::createNormalText(QString(), WindowHelper::adaptiveSizePro(25),
                                                   {.maxLines = 2});
    m_productName->setObjectName(QStringLiteral("toppingProductName"));
    m_productName->setParent(m_body);
    m_headerRow->addWidget(m_productName, 1, Qt::AlignVCenter);
    // Both the factory and the widget it returns may be empty; the header then simply has no such
    // button.
    if (m_soldOutButton) {
        m_soldOut = m_soldOutButton(m_body);
        if (m_soldOut)
            m_headerRow->addWidget(m_soldOut);
    }
    m_minus = wizardSignKey(QStringLiteral("minus.png"), QStringLiteral("toppingMinus"), m_body);
    // The signs only ask the holder for a change. The new quantity shows when the holder's next
    // state redraws the wizard. Both signs are visible on the second level alone, see
    // rebuildHeader.
    m_minus->setOnPressed([this] {
        if (m_catalog)
            m_catalog->add(DecreaseQuantityProductRequested{});
    });
    m_headerRow->addWidget(m_minus);
    m_plus = wizardSignKey(QStringLiteral("plus.png"), QStringLiteral("toppingPlus"), m_body);
    m_plus->setOnPressed([this] {
        if (m_catalog)
            m_catalog->add(IncreaseQuantityProductRequested{});
    });
    m_headerRow->addWidget(m_plus);
    column->addLayout(m_headerRow);

    // The chosen items, sideways, with a scroll bar that is always there.
    m_chipScroll = new QScrollArea(m_body);
    m_chipScroll->setObjectName(QStringLiteral("toppingChosen"));
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_chipScroll->horizontalScrollBar()->setFixedHeight(WindowHelper::adaptiveSize(10));
    m_chipScroll->viewport()->setAutoFillBackground(false);
    // The bar's own height is added to the row's, so the bar that is always shown takes nothing
    // from the chips.
    m_chipScroll->setFixedHeight(WindowHelper::adaptiveSize(70) + WindowHelper::adaptiveSize(10));
    column->addWidget(m_chipScroll);

    // The pages lie side by side on a strip that slides inside the viewport.
    m_viewport = new QWidget(m_body);
    m_viewport->setObjectName(QStringLiteral("toppingPages"));
    m_viewport->installEventFilter(this);
    column->addWidget(m_viewport, 1);
    // The animation belongs to the dialog and not to the strip, because each rebuild replaces the
    // strip. Its handler looks up m_strip at every step and so moves the one in use now.
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(kPageTurnMs);
    m_turn->setEasingCurve(QEasingCurve::Linear);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_strip)
            m_strip->move(value.toInt(), 0);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                DialogButton::Kind::Secondary, m_body);
    m_cancel->setObjectName(QStringLiteral("dialog_cancel_button"));
    connect(m_cancel, &QPushButton::clicked, this, &SelectToppingDialog::cancel);
    buttons->addWidget(m_cancel);
    m_ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")), DialogButton::Kind::Primary,
                            m_body);
    m_ok->setObjectName(QStringLiteral("dialog_ok_button"));
    // OK only sends a request; the dialog closes later, when the holder reports success.
    connect(m_ok, &QPushButton::clicked, this, &SelectToppingDialog::apply);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);

    // Connected after the widgets are made, since the handler rebuilds them. With the dialog as
    // receiver, the connection ends when it is destroyed.
    connect(m_catalog, &BlocBase::stateChanged, this, &SelectToppingDialog::onCatalogState);
    // The presses and releases on the wizard's controls pass here first, to know when a finger
    // rests on one of them.
    watchPresses(this);
    rebuild();
}

void SelectToppingDialog::keyPressEvent(QKeyEvent *event)
{
    // Only the buttons close the wizard: Escape must not leave a half-changed line behind.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event here keeps it from the base class and from travelling on to parent
        // widgets.
        event->accept();
        return;
    }
    BarrierDialog::keyPressEvent(event);
}

// The strip is placed after the base class has handled the new size. The first resize may come
// before there is a strip, which placeStrip allows for.
void SelectToppingDialog::resizeEvent(QResizeEvent *event)
{
    BarrierDialog::resizeEvent(event);
    placeStrip();
}

void SelectToppingDialog::watchPresses(QWidget *widget)
{
    // A widget is watched once however often it is named here.
    widget->installEventFilter(this);
    // The search goes through all levels because a ready-made tree can arrive as one child: the
    // chip row is filled before the scroll area takes it, so its chips are found here and not by
    // events of their own.
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Watches three things on the wizard's widgets: new children, presses with their releases, and the
// viewport's size. It swallows none of them itself; what happens to the event is left to the base
// class.
bool SelectToppingDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        // The pages, cells and chips are made as the wizard goes.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // A child may be announced while it is still being constructed and has no children yet.
        // Those it gets later are announced in turn, as the filter is now on it.
        if (child->isWidgetType())
            watchPresses(static_cast<QWidget *>(child));
    } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
               watched->isWidgetType()) {
        // A window of its own among the wizard's children (an alert without a main window
        // under it) is not one of its controls.
        auto *pressed = static_cast<QWidget *>(watched);
        if (pressed == this || isAncestorOf(pressed))
            m_pressHeld = true;
    } else if (type == QEvent::MouseButtonRelease && m_pressHeld) {
        // The release of a press goes to the widget pressed: one of the wizard's. The redraw waits
        // for the control's own handling of this release (its click) to be over.
        m_pressHeld = false;
        // The queued call runs from the event loop, after the click handler, which may itself have
        // changed the state. If nothing was held back there is nothing to post.
        if (m_redrawDue)
            QMetaObject::invokeMethod(this, &SelectToppingDialog::redrawHeldBack,
                                      Qt::QueuedConnection);
    }
    // The viewport gets its size from the layout, so it can change apart from the dialog's own
    // resize event. Page positions depend on its width and are worked out again here.
    if (type == QEvent::Resize && watched == m_viewport)
        placeStrip();
    return BarrierDialog::eventFilter(watched, event);
}

QPushButton *SelectToppingDialog::backButton(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].back : nullptr;
}

QPushButton *SelectToppingDialog::nextButton(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].next : nullptr;
}

QWidget *SelectToppingDialog::grid(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].grid : nullptr;
}

// Returns just the cells the grid has made so far, so the list can be shorter than the group. A
// rebuild discards these cells: the pointers must not be kept across a state change.
QList<ToppingWidget *> SelectToppingDialog::cells(int index) const
{
    QList<ToppingWidget *> cells;
    if (index < 0 || index >= m_pages.size())
        return cells;
    for (QWidget *shown : m_pages[index].grid->shownRows()) {
        if (auto *cell = qobject_cast<ToppingWidget *>(shown))
            cells << cell;
    }
    return cells;
}

bool SelectToppingDialog::isTurningPage() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void SelectToppingDialog::goToPage(int index)
{
    if (index < 0 || index >= m_pages.size() || !m_strip)
        return;
    // The page counts as current from the start of the slide, so a resize or redraw on the way
    // already works with the target page.
    m_page = index;
    m_turn->stop();
    // Starting from where the strip is now lets a new turn take over from an unfinished one
    // without a jump. With a viewport 800 wide, page 2 ends at x = -1600.
    m_turn->setStartValue(m_strip->x());
    m_turn->setEndValue(-index * m_viewport->width());
    m_turn->start();
}

// With groups numbered 1, 2, 3, index 1 gives page 0; with 0, 1, 2 it gives page 1. If no group
// matches, the result can lie outside the pages, such as -1 for index 0, and goToPage then does
// nothing.
int SelectToppingDialog::pageOfGroup(qint64 groupIndex) const
{
    // The holder names a group by its index. Groups numbered from 1 put it on page index - 1;
    // groups numbered from 0 would turn one page short, so the page showing that group wins.
    if (m_catalog) {
        const QList<ProductOption> &groups = m_catalog->toppings();
        for (int i = 0; i < groups.size(); ++i) {
            if (groups[i].index == groupIndex)
                return i;
        }
    }
    return static_cast<int>(groupIndex) - 1;
}

void SelectToppingDialog::cancel()
{
    if (m_closing)
        return;
    // Set before the holders are called, so a state change they cause is ignored by onCatalogState
    // and does not redraw a wizard that is going away.
    m_closing = true;
    if (m_catalog)
        m_catalog->clearSecondLevel();
    // The line may have been changed half-way: it is drawn again from the order.
    if (m_tableOrder)
        m_tableOrder->add(RefreshOrderItemsRequest{});
    reject();
}

// Sends the choice to the holder and leaves the dialog open. The answer arrives in onCatalogState:
// success closes the wizard, an incomplete group raises an alert and the user can go on choosing.
void SelectToppingDialog::apply()
{
    if (m_closing || !m_catalog)
        return;
    m_catalog->add(ApplyToppingToProductRequested{});
}

// Handles each state of the holder: the three success states close the dialog with accept, all
// others redraw it. The closing flag is set before accept, so later states and a waiting redraw
// are dropped.
void SelectToppingDialog::onCatalogState()
{
    if (m_closing || !m_catalog)
        return;
    const CatalogState &state = m_catalog->state();
    if (holds_alternative<UpdateToppingToHalfToppingRequestedSuccess>(state) ||
        holds_alternative<UpdateToppingToProductRequestedSuccess>(state) ||
        holds_alternative<ApplyToppingToProductRequestedSuccess>(state)) {
        m_closing = true;
        accept();
        return;
    }
    // Only a selection that names a group turns the page; after other states the wizard stays on
    // the page it shows.
    std::optional<int> turnTo;
    if (const auto *selected = get_if<SelectToppingSuccess>(&state); selected && selected->page)
        turnTo = pageOfGroup(*selected->page);
    redraw(turnTo);
    // The alert comes on top of the redrawn wizard and names the group that still needs a choice.
    if (const auto *incomplete = get_if<IncompleteToppingError>(&state)) {
        DialogService::showAlertDialog(
            brevane::tr(QStringLiteral("clientError.toppingRequestFailed"),
                        {incomplete->group.title}),
            this);
    }
}

void SelectToppingDialog::redraw(std::optional<int> turnTo)
{
    // Rebuilding under a resting finger would take away the very control it pressed (Next,
    // Back, an item, a chip) or slide it away, and its release would then click nothing: the
    // state is drawn once the finger lifts.
    if (m_pressHeld) {
        m_redrawDue = true;
        // States that arrive during one press end in a single redraw. The last page asked for is
        // kept: if the first state asks for page 2 and the next for none, the wizard still turns
        // to page 2.
        if (turnTo)
            m_turnDue = turnTo;
        return;
    }
    // The rebuild comes first because goToPage checks the index against the new pages and moves
    // the new strip.
    rebuild();
    if (turnTo)
        goToPage(*turnTo);
}

void SelectToppingDialog::redrawHeldBack()
{
    // Another press may have begun between the release and this queued call. The due flag then
    // stays set, and the release of that press posts the call again.
    if (!m_redrawDue || m_pressHeld || m_closing)
        return;
    m_redrawDue = false;
    // The waiting page turn is emptied as it is taken, so a later held-back redraw does not repeat
    // it.
    redraw(std::exchange(m_turnDue, std::nullopt));
}

// Draws everything anew from the holder instead of comparing old and new. Pointers to chips, pages
// and cells from before the call are no longer valid afterwards.
void SelectToppingDialog::rebuild()
{
    rebuildHeader();
    rebuildChips();
    rebuildPages();
}

// The quantity text and the two signs take turns: the second level shows the signs, the first
// level the number. With the holder gone, the texts are emptied and the signs hidden.
void SelectToppingDialog::rebuildHeader()
{
    const bool secondLevel = m_catalog && m_catalog->isSecondLevel();
    m_quantity->setText(m_catalog ? QString::number(m_catalog->quantity()) : QString());
    m_quantity->setVisible(!secondLevel);
    m_minus->setVisible(secondLevel);
    m_plus->setVisible(secondLevel);
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // method.
    const std::optional<Product> &product =
        m_catalog ? m_catalog->product() : std::optional<Product>();
    m_productName->setText(product ? product->name : QString());
}

void SelectToppingDialog::rebuildChips()
{
    // Read before the old row is taken out, because replacing the row can reset the bar.
    const int scrolled = m_chipScroll->horizontalScrollBar()->value();
    // takeWidget hands the row over to the caller. Leaving it in place would make setWidget delete
    // it at once, perhaps with the chip whose remove key is being handled.
    if (QWidget *old = m_chipScroll->takeWidget())
        discardLater(old);
    m_chips.clear();
    m_chipRow = new QWidget;
    m_chipRow->setObjectName(QStringLiteral("toppingChosenRow"));
    auto *row = new QHBoxLayout(m_chipRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(WindowHelper::adaptiveSize(6));
    if (m_catalog && m_catalog->product()) {
        for (const ProductOptionItem &item : m_catalog->chosenItems()) {
            auto *chip =
                new ToppingSelectedWidget(*m_catalog->product(), item, *m_catalog, m_chipRow);
            row->addWidget(chip);
            m_chips << chip;
        }
    }
    // Keeps a few chips together at the left instead of spreading them over the width.
    row->addStretch();
    m_chipScroll->setWidget(m_chipRow);
    // Must follow setWidget, which turns the background filling on.
    m_chipRow->setAutoFillBackground(false);
    m_chipScroll->horizontalScrollBar()->setValue(scrolled);
}

// Builds one page on the current strip. The caller makes sure that the catalog holder exists and
// that `index` is below `count`; both are used unchecked here.
SelectToppingDialog::Page SelectToppingDialog::buildPage(int index, int count)
{
    const ProductOption &group = m_catalog->toppings()[index];
    Page page;
    page.page = new QWidget(m_strip);
    page.page->setObjectName(QStringLiteral("toppingPage_%1").arg(index + 1));
    auto *column = new QVBoxLayout(page.page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));

    auto *stepRow = new QHBoxLayout;
    auto *step = NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.step"),
                    {QString::number(index + 1), QString::number(count)}),
        WindowHelper::adaptiveSizePro(18));
    step->setObjectName(QStringLiteral("toppingStep"));
    step->setParent(page.page);
    stepRow->addWidget(step, 1);
    // The first page gets no Back and the last no Next, so with a single group both pointers stay
    // null. The handlers hold the index by value, as they run long after this method has returned.
    if (index > 0) {
        page.back = new DialogButton(brevane::tr(QStringLiteral("action.back")),
                                     DialogButton::Kind::Secondary, page.page);
        page.back->setObjectName(QStringLiteral("toppingBack"));
        connect(page.back, &QPushButton::clicked, this, [this, index] { goToPage(index - 1); });
        stepRow->addWidget(page.back);
    }
    if (index + 1 < count) {
        page.next = new DialogButton(brevane::tr(QStringLiteral("action.next")),
                                     DialogButton::Kind::Primary, page.page);
        page.next->setObjectName(QStringLiteral("toppingNext"));
        connect(page.next, &QPushButton::clicked, this, [this, index] { goToPage(index + 1); });
        stepRow->addWidget(page.next);
    }
    column->addLayout(stepRow);

    page.title =
        NotoSansText::createBoldText(group.title + QLatin1Char(' ') + group.displayCountDesktop(),
                                     WindowHelper::adaptiveSizePro(18));
    page.title->setObjectName(QStringLiteral("toppingGroupTitle"));
    page.title->setParent(page.page);
    column->addWidget(page.title);

    // As many columns as cells of at most the largest width need; each twice as wide as high.
    // The cells are made as they come into view: a group of any size opens at once.
    page.grid = new LazyListView(page.page);
    page.grid->setObjectName(QStringLiteral("gridview_topping_%1").arg(index + 1));
    page.grid->setFrameShape(QFrame::NoFrame);
    page.grid->setFixedHeight(static_cast<int>(WindowHelper::parsePercentToHeight(m_body, 40)));
    page.grid->viewport()->setAutoFillBackground(false);
    page.grid->setCellsFor([](int available) {
        const int gap = WindowHelper::adaptiveSize(kToppingCellGap);
        const int maxWidth = WindowHelper::adaptiveSize(kToppingCellMaxWidth);
        LazyListView::Cells cells;
        // The available width is divided by cell plus gap and rounded up. With 1000 available, a
        // gap of 6 and a largest width of 180, that is 1000 / 186, so 6 columns; the width is
        // (1000 - 30) / 6 = 161 and the height 80. At least one column is kept, however narrow the
        // grid.
        cells.columns = std::max(1, (available + gap + maxWidth - 1) / (maxWidth + gap));
        const int width =
            std::min(maxWidth, (available - (cells.columns - 1) * gap) / cells.columns);
        cells.size = QSize(width, width / 2);
        cells.horizontalGap = gap;
        cells.verticalGap = gap;
        return cells;
    });
    const bool showAndChoose = group.toppingType == ProductOptionType::showAndChoose;
    // Runs whenever the grid needs a cell, possibly long after the page was built. It therefore
    // looks the group up again by index and returns null if a holder is gone or the group or item
    // no longer exists, instead of holding a reference from build time.
    page.grid->setFactory([this, index, showAndChoose](int i, QWidget *parent) -> QWidget * {
        if (!m_catalog || !m_orderActionButton || index >= m_catalog->toppings().size())
            return nullptr;
        const ProductOption &shown = m_catalog->toppings()[index];
        if (i >= shown.items.size())
            return nullptr;
        return new ToppingWidget(shown.items[i], shown, showAndChoose, *m_orderActionButton,
                                 *m_catalog, m_notifySoldOutItem, parent);
    });
    // The item count is given last, when the grid already knows how to size and make its cells.
    page.grid->reset(int(group.items.size()));
    column->addWidget(page.grid);
    column->addStretch();
    return page;
}

// Replaces the strip with all its pages and keeps the current page and the scroll positions.
// Positions are matched by page number, so pages beyond the old count start unscrolled.
void SelectToppingDialog::rebuildPages()
{
    // The grids keep their scroll positions across the redraw.
    QList<int> scrolled;
    for (const Page &page : std::as_const(m_pages))
        scrolled << page.grid->verticalScrollBar()->value();
    // The old pages are children of the strip and go with it. The list is cleared right after, so
    // that no page entry points at a discarded widget.
    discardLater(m_strip);
    m_pages.clear();
    m_strip = new QWidget(m_viewport);
    m_strip->setObjectName(QStringLiteral("toppingStrip"));
    const int count = m_catalog && m_orderActionButton ? m_catalog->toppings().size() : 0;
    for (int i = 0; i < count; ++i)
        m_pages << buildPage(i, count);
    // If the groups have become fewer, the last one is shown: page 3 with 2 groups left becomes
    // page 1. Without groups the page is 0.
    m_page = std::clamp(m_page, 0, std::max(0, count - 1));
    // Pages get their geometry before the scroll positions are put back, because how far a grid
    // can scroll depends on its size.
    placeStrip();
    for (int i = 0; i < m_pages.size() && i < scrolled.size(); ++i)
        m_pages[i].grid->restoreScroll(scrolled[i]);
    // A child added to a parent that is already visible stays hidden until it is shown, so every
    // rebuild needs this call.
    m_strip->show();
}

// Gives each page the size of the viewport and lines them up. With 3 pages and a viewport 800
// wide, the strip is 2400 wide, page 2 starts at 1600, and the strip sits at -800 while page 1 is
// current. With no pages the strip is still one viewport wide.
void SelectToppingDialog::placeStrip()
{
    if (!m_strip)
        return;
    const int width = m_viewport->width();
    const int height = m_viewport->height();
    m_strip->resize(width * std::max<qsizetype>(1, m_pages.size()), height);
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i].page->setGeometry(i * width, 0, width, height);
    }
    // During a turn the animation owns the strip's position; moving it here as well would make it
    // jump to the target.
    if (!isTurningPage())
        m_strip->move(-m_page * width, 0);
}

SelectToppingDialog *openDialogSelectTopping(QWidget *context, CatalogBloc &catalogBloc,
                                             TableOrderBloc &tableOrderBloc,
                                             OrderActionButtonBloc &orderActionButtonBloc,
                                             NotifySoldOutItem notifySoldOutItem,
                                             SoldOutButtonFactory soldOutButton)
{
    auto *dialog =
        new SelectToppingDialog(context, catalogBloc, tableOrderBloc, orderActionButtonBloc,
                                std::move(notifySoldOutItem), std::move(soldOutButton));
    // The constructor has already drawn the current state, so the wizard appears filled.
    dialog->present();
    return dialog;
}

} // namespace brevane
