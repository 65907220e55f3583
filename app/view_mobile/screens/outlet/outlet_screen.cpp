/*
 * Shows the store's tables as a grid of tiles and turns taps into table events or new pages. Taps,
 * buttons and the countdown add events to the table holder; its states come back through
 * onTableState(), which chooses between message, busy indicator and tiles. Merge mode lives in a
 * second holder, whose confirmation is passed on to the first. Loads that succeed or fail restart
 * the countdown, so the floor rereads itself until the page leaves the navigator's stack. Pages
 * opened from here reload the floor when they close.
 */
#include "app/view_mobile/screens/outlet/outlet_screen.h"

#include "app/application/table/floor_refresh_countdown.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_action_button/table_action_button_bloc.h"
#include "app/core/translator.h"
#include "app/domain/order/order_sequence.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/outlet/area_tables.h"
#include "app/view_mobile/screens/outlet/table_x.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/view_mobile_log.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/table_legend/table_example.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kColumns = 4;
constexpr int kTileHeight = 90;
constexpr int kGap = 6;

// A grid of four tiles: the legend's icon.
QIcon gridIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The three shares centre the tiles: at size 24 a cell is 9.12, the gap 1.92 and the start (24
    // - 18.24 - 1.92) / 2 = 1.92.
    const qreal cell = size * 0.38;
    const qreal gap = size * 0.08;
    const qreal start = (size - 2 * cell - gap) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col)
            painter.drawRoundedRect(
                QRectF(start + col * (cell + gap), start + row * (cell + gap), cell, cell), 2, 2);
    }
    return QIcon(pixmap);
}

// A clock face: the keep entries' icon.
QIcon clockIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    // The inset of 2 leaves room for the pen's width. At size 20 the centre is (10, 10), with one
    // hand 6 up and the other 4.4 to the right.
    const QRectF face(2, 2, size - 4, size - 4);
    painter.drawEllipse(face);
    painter.drawLine(face.center(), face.center() + QPointF(0, -size * 0.3));
    painter.drawLine(face.center(), face.center() + QPointF(size * 0.22, 0));
    return QIcon(pixmap);
}

QPushButton *bottomButton(const QString &key, QWidget *parent)
{
    QPushButton *button = commonButton(brevane::tr(key), parent);
    // The translation key doubles as the object name, which stays the same when onActionState()
    // changes the merge button's text.
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setMinimumWidth(80);
    return button;
}

// The key of the order open on `table` (its sequence `sequence`).
OrderKey orderKeyOf(const Table &table, qint64 sequence)
{
    // The table must hold an order, since the store and the open date are read from it. The
    // sequence comes from the caller, which has already turned the order code into a number.
    OrderKey key;
    key.storeCode = table.order->storeId;
    key.tableCode = table.idText();
    key.tableName = table.name;
    key.openDate = table.order->openDate;
    key.orderCode = sequence;
    return key;
}

} // namespace

QDialog *statusColorDialog(QWidget *context)
{
    // The parent is the whole window rather than the calling widget; without a context the dialog
    // has no parent.
    auto *dialog = new OverlayDialog(context ? context->window() : nullptr, true);
    dialog->setObjectName(QStringLiteral("statusColorDialog"));
    dialog->setCardBorder(QColor(), 0, 8);
    QFrame *card = dialog->card();
    card->setFixedSize(330, 360);
    QVBoxLayout *layout = dialog->cardLayout();
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *title =
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("title.statusColorDialog")), 25);
    title->setObjectName(QStringLiteral("statusColorTitle"));
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    int index = 0;
    for (const TableExample &example : getExampleData()) {
        auto *tile = new TableX(example.color, example.status, QStringLiteral("A1"), card);
        tile->setFixedHeight(54);
        // Fills rows of three: example 2 ends the first row and example 3 starts the second at
        // column 0.
        grid->addWidget(tile, index / 3, index % 3);
        ++index;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    QPushButton *cancel = bottomButton(QStringLiteral("action.cancel"), card);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    dialog->present();
    return dialog;
}

OutletScreen::OutletScreen(QWidget *parent)
    : QWidget(parent), m_tables(makeBloc<TableBloc>(App::instance().httpErrorBloc())),
      m_actions(makeBloc<TableActionButtonBloc>()),
      m_countdown(new FloorRefreshCountdown([this] { refreshTableDataAndResetTimer(); }, {}, this)),
      m_bar(new AppBar(brevane::tr(QStringLiteral("title.tableList")), false, this))
{
    setObjectName(QStringLiteral("OutletScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_legend = new QToolButton;
    m_legend->setObjectName(QStringLiteral("statusColorButton"));
    m_legend->setIcon(gridIcon(24));
    m_legend->setIconSize(QSize(24, 24));
    m_legend->setAutoRaise(true);
    m_legend->setFixedSize(AppBar::kHeight - 8, AppBar::kHeight - 8);
    m_legend->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_legend, &QToolButton::clicked, this, [this] { statusColorDialog(this); });
    m_bar->setAction(m_legend);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("outletGrid"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Lets a finger drag the tiles, on top of the ordinary scroll bar.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    // The scroll area, the message and the busy indicator share this stretching place in the
    // column. The show methods keep exactly one of them visible, so the area bar and the buttons
    // stay at the bottom.
    column->addWidget(m_scroll, 1);

    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("outletMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message, 1);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("outletBusy"));
    // An empty range makes the bar run without a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(120);
    column->addWidget(m_busy, 1, Qt::AlignCenter);

    m_areas = new AreaTables(this);
    column->addWidget(m_areas);
    connect(m_areas, &AreaTables::areaTapped, this, [this](const QString &key) {
        // Stored before the event is added: the holder may answer before add() returns, and
        // onTableState() marks the tab by this key.
        m_areaKey = key;
        m_tables->add(FetchingTableByAreaRequested{key});
    });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 8);
    row->setSpacing(8);
    m_refresh = bottomButton(QStringLiteral("action.refresh"), this);
    m_merge = bottomButton(QStringLiteral("action.merge"), this);
    m_ok = bottomButton(QStringLiteral("action.ok"), this);
    row->addWidget(m_refresh);
    row->addStretch(1);
    row->addWidget(m_merge);
    row->addWidget(m_ok);
    column->addLayout(row);

    // _handleRefreshButton
    connect(m_refresh, &QPushButton::clicked, this, [this] { refreshWithLoading(); });
    connect(m_merge, &QPushButton::clicked, this, [this] { onMerge(); });
    // Only asks for the merge. The answer arrives as a state in onActionState(), which then passes
    // it to the table holder.
    connect(m_ok, &QPushButton::clicked, this,
            [this] { m_actions->add(ConfirmTableMergeRequest{}); });

    connect(m_tables.get(), &BlocBase::stateChanged, this, &OutletScreen::onTableState);
    connect(m_actions.get(), &BlocBase::stateChanged, this, &OutletScreen::onActionState);
    // Signed in again after a read the server refused (or that failed otherwise): the tables
    // are read at once, not a countdown later.
    watchSignIns(App::instance().authenticationBloc(), this, [this] {
        // A successful load clears the flag, so a sign-in while the floor is up to date causes no
        // extra read.
        if (m_lastLoadFailed && !m_removed)
            refreshTableDataAndResetTimer();
    });
    // Both are called by hand because the holders' starting states come without a signal. The
    // table holder's initial state also starts the first fetch, so the connections above must
    // already be in place.
    onActionState();
    onTableState();
}

OutletScreen::~OutletScreen()
{
    // Stopped first, so the countdown cannot call back into a page that is being torn down.
    m_countdown->stop();
    if (m_menu)
        m_menu->close();
    // The holders are members and outlive this body; cutting the connections keeps a late state
    // from reaching a page already half destroyed.
    disconnect(m_tables.get(), nullptr, this, nullptr);
    disconnect(m_actions.get(), nullptr, this, nullptr);
}

QString OutletScreen::gridMessage() const
{
    // Asks for the explicit hidden flag rather than visibility, so the answer is right even while
    // the page itself is not on screen.
    return m_message->isHidden() ? QString() : m_message->text();
}

bool OutletScreen::isShowingBusy() const
{
    return !m_busy->isHidden();
}

void OutletScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page can be shown many times. Keeping the first navigator found makes sure the connection
    // below is made only once.
    if (m_navigator)
        return;
    // Looked up on show because the constructor runs before the page has its place in a navigator.
    // If none is found yet, the next show tries again.
    m_navigator = Navigator::of(this);
    if (!m_navigator)
        return;
    // The page leaves the stack before it is deleted: its countdown ends then.
    connect(m_navigator.data(), &Navigator::routeChanged, this, [this] {
        if (m_navigator && m_navigator->indexOf(this) < 0) {
            // Stays set for good: an answer that arrives after the page has left the stack must
            // not start the countdown again.
            m_removed = true;
            m_countdown->stop();
        }
    });
}

void OutletScreen::onTableState()
{
    const TableState &state = m_tables->state();
    // The area bar follows every state; once areas are held, the first one is chosen untapped.
    m_areas->setAreas(m_tables->areas(), m_areaKey);
    if (m_areaKey.isEmpty() && !m_tables->areas().isEmpty() && !m_choosingArea) {
        m_choosingArea = true;
        const QString first = m_tables->areas().first().tagNumber;
        // Set before the event is added, because the answer may run this method again before add()
        // returns. That inner call then finds an area chosen and goes straight to drawing.
        m_areaKey = first;
        // The first call had no key to match, so the bar is drawn again to mark the first tab.
        m_areas->setAreas(m_tables->areas(), m_areaKey);
        m_tables->add(FetchingTableByAreaRequested{first});
        m_choosingArea = false;
        // The holder answers at once; its answer has already been drawn.
        if (!holds_alternative<TableInitialBottomButton>(m_tables->state()))
            return;
    }

    // The starting state is what triggers the first read of all tables; the greeting stands until
    // the holder moves on.
    if (holds_alternative<TableInitial>(state)) {
        showMessage(brevane::tr(QStringLiteral("welcome")), 25);
        m_tables->add(FetchingAllTableRequested{});
    } else if (holds_alternative<TableLoading>(state)) {
        showBusy();
    } else if (const auto *failure = get_if<TableLoadingFailure>(&state)) {
        m_lastLoadFailed = true;
        // A refused sign-in is the shell's to tell (the staff sign-in over this page): the floor
        // keeps what it shows and reads the tables again once signed in.
        if (!failure->refused)
            showMessage(brevane::tr(QStringLiteral("clientError.tableLoadFailed")), 30);
        else if (isShowingBusy())
            showLastContent();
        // The floor asks again on its next countdown, so it comes back by itself once the store
        // server answers again.
        if (!m_removed)
            m_countdown->restart();
    } else if (const auto *success = get_if<TableLoadingSuccess>(&state)) {
        m_lastLoadFailed = false;
        showTiles(*success);
        if (!m_removed)
            m_countdown->restart();
    } else if (const auto *created = get_if<TableCreatedOrder>(&state)) {
        // The greeting stays beneath the order's page until the reload on its closing brings the
        // tiles back.
        showMessage(brevane::tr(QStringLiteral("welcome")), 25);
        openOrder(created->table);
    } else if (const auto *merged = get_if<MergeTableRequestSuccess>(&state)) {
        showMessage(brevane::tr(QStringLiteral("welcome")), 25);
        // Tables that have just been merged go on to the guest screen together, as a single free
        // table does when tapped.
        openGuestScreen(merged->tables);
    } else if (holds_alternative<CleanTableRequestSuccess>(state)) {
        showMessage(brevane::tr(QStringLiteral("welcome")), 25);
        // The tile's new status is not worked out here; it comes from reading the tables again.
        refreshWithLoading();
    } else {
        showMessage(brevane::tr(QStringLiteral("welcome")), 25);
    }
}

void OutletScreen::onActionState()
{
    const bool merge = m_actions->isMergeMode();
    const QString key = merge ? QStringLiteral("action.unMerge") : QStringLiteral("action.merge");
    m_merge->setText(brevane::tr(key));
    // The OK button confirms a merge and nothing else, so it works only in merge mode.
    m_ok->setEnabled(merge);
    // Hands the confirmed choice to the table holder. Its MergeTableRequestSuccess state then
    // opens the guest screen.
    if (holds_alternative<ConfirmTableMergeSuccess>(m_actions->state()))
        m_tables->add(MergeTableRequest{});
}

// Only hides the tiles and leaves them in the scroll area, so showLastContent() can bring them
// back without a new read.
void OutletScreen::showMessage(const QString &text, int size)
{
    m_message->setFont(NotoSansText::font(size));
    m_message->setText(text);
    m_message->show();
    m_busy->hide();
    m_scroll->hide();
}

void OutletScreen::showLastContent()
{
    // No grid exists until the first successful load; the greeting stands in for it.
    if (!m_grid) {
        showMessage(brevane::tr(QStringLiteral("welcome")), 25);
        return;
    }
    m_scroll->show();
    m_message->hide();
    m_busy->hide();
}

void OutletScreen::showBusy()
{
    m_busy->show();
    m_message->hide();
    m_scroll->hide();
}

void OutletScreen::showTiles(const TableLoadingSuccess &success)
{
    // The open menu acts on a table as the old tiles showed it, so it closes before they are
    // replaced.
    if (m_menu)
        m_menu->close();
    // The filter accepts every table of the loaded state. The last function runs for each tile and
    // connects it, with its own copy of the table reference.
    TableGrid grid = buildTableGrid(
        success.tables, {kColumns, kTileHeight, kGap, kGap, QStringLiteral("table_")},
        [](const Table &) { return true; },
        [this](TableX *tile, const TableRef &table) {
            // Remembered because the long press brings no position of its own; onLongPress()
            // places its menu at this point.
            connect(tile, &TableX::touched, this, [this](QPoint at) { m_lastTouch = at; });
            connect(tile, &TableX::tapped, this, [this, table] { onTap(table); });
            connect(tile, &TableX::longPressed, this, [this, table] { onLongPress(table); });
        });
    grid.widget->setObjectName(QStringLiteral("outletTiles"));
    m_tiles = grid.tiles;
    m_shown = grid.shown;
    replaceScrollContent(m_scroll, grid.widget);
    m_grid = grid.widget;
    m_scroll->show();
    m_message->hide();
    m_busy->hide();
}

void OutletScreen::onTap(const TableRef &table)
{
    // Merge mode as it is at the moment of the tap.
    const bool merge = m_actions->isMergeMode();
    const TableStatus status = table->status;
    if (merge) {
        // While merging, a tap only adds or changes a free table's part in the merge; tables of
        // another status do not react.
        if (status == TableStatus::Ready)
            m_tables->add(ChangeStatusTableToMerging{table});
        return;
    }
    switch (status) {
    case TableStatus::Ready:
        // A free table has no order yet, so the guest screen comes first.
        openGuestScreen({table});
        return;
    case TableStatus::Check: {
        // A payment of this order whose outcome this handheld never learned (its reply lost,
        // the program started again since) is finished as the server recorded it first: the
        // order's check-bill page reads the server, prints the recorded receipt and returns. One
        // it cannot see yet (its local store unread) keeps the table from being offered for
        // cleaning. Decided once the notices the tap raised are closed, and asked only while the
        // server still holds the table checked: otherwise the floor shows what it holds now.
        QPointer<OutletScreen> self(this);
        // The answer may come after the page is gone, hence the guarded pointer. Answers other
        // than the three handled here do nothing.
        m_tables->tapChecked(table, this, [self, table](TableBloc::CheckedTap tap) {
            if (!self)
                return;
            if (tap == TableBloc::CheckedTap::FinishSettlement)
                self->finishPendingPayment(table);
            else if (tap == TableBloc::CheckedTap::OfferCleaning)
                self->askToClean(table);
            else if (tap == TableBloc::CheckedTap::NoLongerChecked)
                self->refreshWithLoading();
        });
        return;
    }
    // A kept table ignores taps; the long-press menu is the way to release it.
    case TableStatus::Keep:
        return;
    default:
        // Covers the remaining statuses. The holder answers with TableCreatedOrder, and
        // onTableState() then opens the order, so no page is opened here.
        m_tables->add(CreateOrder{table});
        return;
    }
}

void OutletScreen::askToClean(const TableRef &table)
{
    auto *title =
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("clearTableQuestion")), 20);
    title->setObjectName(QStringLiteral("clearTableQuestion"));
    QPointer<OutletScreen> self(this);
    // Nothing is sent unless the question is confirmed. The page may close while the dialog is
    // open, so the callback checks that it still exists.
    DialogService::showConfirmDialog(
        this,
        [self, table] {
            if (self)
                self->m_tables->add(CleanTableRequest{table});
        },
        ConfirmDialogOptions{.title = title});
}

void OutletScreen::onLongPress(const TableRef &table)
{
    // Without a sized window or a recorded touch there is nowhere to place the menu, and the long
    // press is dropped.
    QWidget *overlay = window();
    if (!overlay || overlay->size().isEmpty() || !m_lastTouch)
        return;
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tableLongPressMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *entry = nullptr;
    // The entry's value tells the handler what to do: 0 keeps the table, 1 releases it, and -1
    // goes with the disabled entry, which cannot be chosen.
    int value = -1;
    if (table->status == TableStatus::Ready) {
        entry = menu->addAction(clockIcon(20), brevane::tr(QStringLiteral("action.keep")));
        value = 0;
    } else if (table->status == TableStatus::Keep) {
        entry = menu->addAction(clockIcon(20), brevane::tr(QStringLiteral("action.unkeep")));
        value = 1;
    } else {
        entry = menu->addAction(brevane::tr(QStringLiteral("title.noActionAvailable")));
        entry->setEnabled(false);
    }
    entry->setData(value);
    // Holds its own copy of the table, so the choice applies to the tile that was pressed even if
    // the tiles change meanwhile.
    connect(menu, &QMenu::triggered, this, [this, table](QAction *action) {
        const int chosen = action->data().toInt();
        if (chosen == 0)
            m_tables->add(KeepTableRequested{table});
        else if (chosen == 1)
            m_tables->add(UnKeepTableRequested{table});
    });
    m_menu = menu;
    // The menu opens at the touch-down point, kept inside the window.
    const QRect area(overlay->mapToGlobal(QPoint()), overlay->size());
    const QSize size = menu->sizeHint();
    QPoint at = *m_lastTouch;
    // In a window from 0 to 359 a menu 150 wide opens no further right than 209, so a touch at 300
    // is moved there. The inner max keeps the upper bound from falling below the lower when the
    // menu is larger than the window, which std::clamp requires.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    menu->popup(at);
}

void OutletScreen::onMerge()
{
    // Runs for entering and leaving merge mode alike. The chosen tables are cleared both times, so
    // no choice carries over into the next merge.
    m_actions->add(MergeButtonPress{});
    m_tables->add(ClearListTableMerging{});
}

void OutletScreen::openGuestScreen(const TableList &tables)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || tables.isEmpty())
        return;
    // The guest screen gets table values of its own, not the floor's references.
    QList<Table> copies;
    for (const TableRef &table : tables)
        copies << *table;
    QPointer<OutletScreen> self(this);
    const auto refresh = [self](const QVariant &) {
        if (self)
            self->refreshWithLoading();
    };
    auto *screen = new CreateTableScreen(copies, 0, QString(), false, std::nullopt);
    // The same reload serves two moments: when the order made from that screen closes and when the
    // screen itself does.
    screen->setOnOrderClosed(refresh);
    navigator->push(screen, {}, refresh);
}

void OutletScreen::openOrder(const TableRef &table)
{
    // A table without an open order has no key to open: the floor is shown as it now is.
    const std::optional<qint64> sequence =
        table && table->order ? orderSequenceNumber(table->order->orderCode) : std::nullopt;
    Navigator *navigator = Navigator::of(this);
    // Reloading also replaces the greeting that onTableState() put up before calling this.
    if (!sequence || !navigator) {
        refreshWithLoading();
        return;
    }
    OrderDetailRequest request;
    request.key = orderKeyOf(*table, *sequence);
    request.isCleaning = table->status == TableStatus::CheckBill;
    // A plain pointer: the holder still belongs to this page, and the detail page works on the
    // same table state as the floor.
    request.tables = m_tables.get();
    QPointer<OutletScreen> self(this);
    openOrderDetail(*navigator, request, false, [self](const QVariant &) {
        if (self)
            self->refreshWithLoading();
    });
}

// Opens the check-bill page directly, without the order detail. The table must hold an order,
// which is read here without a test.
void OutletScreen::finishPendingPayment(const TableRef &table)
{
    const std::optional<qint64> sequence = orderSequenceNumber(table->order->orderCode);
    Navigator *navigator = Navigator::of(this);
    if (!sequence || !navigator) {
        refreshWithLoading();
        return;
    }
    QPointer<OutletScreen> self(this);
    openCheckBillScreen(*navigator, orderKeyOf(*table, *sequence), [self](const QVariant &) {
        if (self)
            self->refreshWithLoading();
    });
}

void OutletScreen::refreshWithLoading()
{
    // The flag is true for reloads asked for by hand or after a page closes; the countdown's own
    // reads pass false. The area key keeps the chosen area.
    m_tables->add(RefreshStateTable{m_areaKey, true});
}

void OutletScreen::refreshTableDataAndResetTimer()
{
    // Stopped while the read is under way, so two reads do not overlap. onTableState() starts it
    // again on success or failure.
    m_countdown->stop();
    try {
        // An exception ends in the log below rather than travelling on into the countdown's
        // callback.
        m_tables->add(RefreshStateTable{m_areaKey, false});
    } catch (...) {
        qCDebug(lcViewMobile) << "refreshTableDataAndResetTimer is occur";
    }
}

namespace {
// Being a namespace-scope object, it registers the route at program start without a call from
// elsewhere. The builder makes a new page each time it is run.
const RouteRegistration outletRoute(Routes::outlet,
                                    [](const RouteSettings &) { return new OutletScreen; });
} // namespace

} // namespace brevane::mobile
