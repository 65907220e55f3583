/*
 * Lets the user choose which kitchen statuses and tables this device follows, and saves each tap
 * at once. Construction starts a chain: fetch the push token, read the choices stored under it,
 * then enable the tiles. A tap starts a coroutine that updates the push subscription, the stored
 * document or both, and finishTap brings the tiles up to date. Taps on one key run one after
 * another through m_pending and m_queued. Coroutines hold the page through a QPointer and must
 * test it after each suspension.
 */
#include "app/view_mobile/screens/cooking_status/setup_fcm_cooking.h"

#include "app/application/menu_status_filter/bloc/menu_status_filter_bloc.h"
#include "app/application/table_without_area/table_without_area_bloc.h"
#include "app/core/app_data.h"
#include "app/core/common_color.h"
#include "app/core/document_store.h"
#include "app/core/push_messaging.h"
#include "app/core/translator.h"
#include "app/core/wire_enum.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/view_mobile_log.h"
#include "app/widgets/navigation/navigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// The collection names come from the filter bloc, so this page and the bloc cannot drift apart on
// where the choices are kept.
const QString kSubscribes = QString::fromLatin1(MenuStatusFilterBloc::kSubscribes);
const QString kStatuses = QString::fromLatin1(MenuStatusFilterBloc::kStatuses);

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    label->setContentsMargins(10, 8, 10, 4);
    return label;
}

// Builds an object with a single field: the topic "S1__5" and the text "subscribe" give {"S1__5":
// "subscribe"}.
Json oneField(const QString &name, Json value)
{
    Json fields = Json::object();
    fields[name.toStdString()] = std::move(value);
    return fields;
}

} // namespace

// The aspect is width divided by height and is used as a divisor, so it must not be 0.
SetupTile::SetupTile(const QString &text, qreal aspect, QWidget *parent)
    : QAbstractButton(parent), m_aspect(aspect)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
}

// refresh calls this for every tile after every tap; the comparison limits repaints to tiles whose
// mark really changes.
void SetupTile::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

int SetupTile::heightForWidth(int width) const
{
    return qRound(width / m_aspect);
}

// An aspect of 2.5, as for the status tiles, gives 80 x 32, and 2.0, as for the table tiles, gives
// 80 x 40.
QSize SetupTile::sizeHint() const
{
    return {80, heightForWidth(80)};
}

void SetupTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    BoxOutline outline = m_marked ? boxDecorationSelectCommon() : boxDecorationCommon();
    // Outline and fill tell two separate things: the outline shows whether the tile is chosen, the
    // fill whether it can be tapped. A disabled tile can therefore still show its choice.
    outline.fill = isEnabled() ? QColor(CommonColor::white) : QColor(CommonColor::grey100);
    outline.paint(painter, box);
    painter.setPen(isEnabled() ? QColor(CommonColor::black) : QColor(CommonColor::kTextColor));
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
    if (m_marked) {
        // The check mark, size 15, at the top right.
        const QRectF mark(box.right() - 19, box.top() + 3, 15, 15);
        painter.setBrush(QColor(CommonColor::blue500));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(mark);
        QPen tick(QColor(CommonColor::white), 2);
        painter.setPen(tick);
        // The points are relative to the 15 pixel circle: from the left middle down to the low
        // point, then up to the right.
        painter.drawPolyline(
            QPolygonF({mark.topLeft() + QPointF(3.5, 7.5), mark.topLeft() + QPointF(6.5, 10.5),
                       mark.topLeft() + QPointF(11.5, 4.5)}));
    }
}

// The order of this list is the order of the tiles on the page, and the names are translation
// keys. A status missing here gets no tile.
QList<StatusEntry> SetupFCMCooking::statusEntries()
{
    return {{QStringLiteral("statusCooking.normal"), StatusCooking::Normal},
            {QStringLiteral("statusCooking.cooking"), StatusCooking::Cooking},
            {QStringLiteral("statusCooking.serve"), StatusCooking::Serve}};
}

SetupFCMCooking::SetupFCMCooking(QWidget *parent)
    : QWidget(parent), m_tables(makeBloc<TableWithoutAreaBloc>())
{
    setObjectName(QStringLiteral("SetupFCMCooking"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The page is left by its "action.ok" only.
    auto *bar = new AppBar(brevane::tr(QStringLiteral("title.setupFCMCooking")), false, this);
    bar->setAutomaticBack(false);
    column->addWidget(bar);

    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("setupFcmMessage"));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(10, 6, 10, 0);
    m_message->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(CommonColor::errorRed).name()));
    // Hidden until showMessage gives it a text; the next tap that starts a save hides it again.
    m_message->hide();
    column->addWidget(m_message);

    column->addWidget(sectionLabel(QStringLiteral("List status: "), this));
    column->addWidget(lineBorderCommon(this));
    auto *statusGrid = new QWidget(this);
    auto *statusLayout = new QGridLayout(statusGrid);
    statusLayout->setContentsMargins(8, 8, 8, 8);
    statusLayout->setSpacing(8);
    int index = 0;
    for (const StatusEntry &entry : statusEntries()) {
        auto *tile = new SetupTile(brevane::tr(entry.name), 2.5, statusGrid);
        // The name carries the status in its wire form. statusTile searches for it and refresh
        // cuts the prefix off to get the status back, so all three places must agree.
        tile->setObjectName(QStringLiteral("status_") + toWire(entry.status));
        // Copied because the entry refers into a temporary list that is gone after the loop, while
        // the lambda lives as long as the tile.
        const StatusCooking status = entry.status;
        connect(tile, &QAbstractButton::clicked, this, [this, status] { tapStatus(status); });
        statusLayout->addWidget(tile, 0, index++);
        m_statusTiles.append(tile);
    }
    column->addWidget(statusGrid);

    column->addWidget(sectionLabel(QStringLiteral("List table subscribe: "), this));
    column->addWidget(lineBorderCommon(this));
    // Page 0 is the spinner and page 1 the table grid; buildTables switches by these numbers.
    m_tableStack = new QStackedWidget(this);
    auto *loading = new QWidget(m_tableStack);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new QProgressBar(loading);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_tableStack->addWidget(loading);
    auto *scroll = new QScrollArea(m_tableStack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableGrid = new QWidget(scroll);
    m_tableLayout = new QGridLayout(m_tableGrid);
    m_tableLayout->setContentsMargins(8, 8, 8, 8);
    m_tableLayout->setSpacing(8);
    m_tableLayout->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_tableGrid);
    m_tableStack->addWidget(scroll);
    column->addWidget(m_tableStack, 1);
    column->addWidget(lineBorderCommon(this));

    auto *okRow = new QHBoxLayout;
    okRow->setContentsMargins(10, 8, 10, 8);
    okRow->addStretch(1);
    m_ok = commonButton(brevane::tr(QStringLiteral("action.ok")), this);
    m_ok->setObjectName(QStringLiteral("setupFcmOk"));
    m_ok->setFixedSize(80, 43);
    QFont okFont = m_ok->font();
    okFont.setPixelSize(16);
    m_ok->setFont(okFont);
    // Only closes the page. The choices were saved tap by tap, and the callback given to the
    // navigator's push has the filter read again.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    okRow->addWidget(m_ok);
    column->addLayout(okRow);

    // Connected first, then called directly, since the bloc may already hold the tables and would
    // then send no signal for them.
    connect(m_tables.get(), &BlocBase::stateChanged, this, &SetupFCMCooking::buildTables);
    buildTables();
    // buildTables returns before its own refresh while the tables are loading, so the status tiles
    // and the OK button get their first state here.
    refresh();
    keepWhileAlive(this, getTokenFCM(QPointer<SetupFCMCooking>(this)));
}

SetupFCMCooking::~SetupFCMCooking() = default;

// Store "S1" and table "5" give "S1__5". The same text serves as push topic, as field name in the
// stored document and as key in m_pending and m_queued.
QString SetupFCMCooking::topicOf(const QString &tableCode) const
{
    return m_storeNo + QStringLiteral("__") + tableCode;
}

// Null when no tile carries that status.
SetupTile *SetupFCMCooking::statusTile(StatusCooking status) const
{
    return findChild<SetupTile *>(QStringLiteral("status_") + toWire(status));
}

SetupTile *SetupFCMCooking::tableTile(const QString &tableCode) const
{
    return findChild<SetupTile *>(QStringLiteral("table_") + tableCode);
}

QString SetupFCMCooking::message() const
{
    // isVisible is false as long as the page itself is not on screen. isHidden looks at the
    // label's own flag, so a message set before the page is shown is still returned.
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

void SetupFCMCooking::showMessage(const QString &key)
{
    m_message->setText(brevane::tr(key));
    m_message->setVisible(true);
}

QCoro::Task<> SetupFCMCooking::getTokenFCM(QPointer<SetupFCMCooking> self)
{
    std::optional<QString> token;
    // With no messaging service, or when getToken throws, the token stays unset and the code below
    // treats both cases alike.
    if (PushMessaging *messaging = PushMessaging::instance()) {
        try {
            token = co_await messaging->getToken();
        } catch (const std::exception &error) {
            // The token itself never goes to the log.
            qCInfo(lcViewMobile).noquote() << "push token not available:" << error.what();
        }
    }
    // The page may have been closed during the wait, so self is tested before its first use after
    // it.
    if (!self)
        co_return;
    // From here an empty string stands for "no token"; the tap handlers and refresh test for
    // exactly that.
    self->m_token = token.value_or(QString());
    if (self->m_storeNo.isEmpty())
        self->m_storeNo = AppData::instance().storeNo.value_or(QString());
    if (self->m_token.isEmpty())
        self->showMessage(QStringLiteral("setupFCMCooking.noToken"));
    // Run after the store number is set, because the topic of each tile, and with it its mark,
    // depends on that number.
    self->buildTables();
    // Needed even after buildTables, which skips its own refresh while the tables are still
    // loading.
    self->refresh();
    co_await getTopics(self);
}

QCoro::Task<> SetupFCMCooking::getTopics(QPointer<SetupFCMCooking> self)
{
    // The store belongs to the handheld frame, which may end between the two reads.
    const QPointer<DocumentStore> store = DocumentStore::instance();
    // Without a token there is no document to read. The page is still marked ready, but the tiles
    // stay disabled, since refresh asks for a token as well.
    if (!self || self->m_token.isEmpty() || !store) {
        if (self) {
            self->m_ready = true;
            self->refresh();
        }
        co_return;
    }
    // A copy, so that the second read does not depend on the page for its key.
    const QString id = self->m_token;
    try {
        const Json topics = co_await store->readDocument(kSubscribes, id);
        if (!self)
            co_return;
        // A followed table is recorded by the presence of its field; the value stored under it is
        // not looked at.
        QStringList names;
        for (const auto &[name, value] : topics.items())
            names.append(QString::fromStdString(name));
        self->m_topics = names;
        // Without the store the statuses stay as they are; the page is still made ready.
        if (store) {
            const Json chosen = co_await store->readDocument(kStatuses, id);
            if (!self)
                co_return;
            QList<StatusCooking> statuses;
            for (const auto &[name, value] : chosen.items()) {
                // A name that is none of the statuses is skipped.
                if (const auto status = fromWire<StatusCooking>(QString::fromStdString(name))) {
                    if (!statuses.contains(*status))
                        statuses.append(*status);
                }
            }
            // An empty result does not replace the statuses the page already has, so a device with
            // nothing stored keeps its starting selection.
            if (!statuses.isEmpty())
                self->m_statuses = statuses;
        }
    } catch (const std::exception &error) {
        // What was read before the failure stays: if only the second read throws, the topics are
        // already in place and the statuses keep their former value.
        qCInfo(lcViewMobile).noquote() << "kitchen-notification choices not read:" << error.what();
    }
    if (!self)
        co_return;
    // Set after a failed read too, so the tiles do not stay disabled for good when a token exists.
    self->m_ready = true;
    self->refresh();
}

void SetupFCMCooking::tapTable(const QString &topic)
{
    if (m_token.isEmpty())
        return;
    // Work on one topic never overlaps, while different topics may be saved at the same time. Two
    // quick taps on a table not yet followed subscribe and then unsubscribe; if the first fails,
    // the second tries to subscribe again, because the direction is chosen only when a tap starts.
    if (m_pending.contains(topic)) {
        // The second tap waits for the first and then applies to what it left.
        ++m_queued[topic];
        return;
    }
    // Marked before the coroutine starts: a QCoro task runs at once up to its first suspension and
    // may finish without one. finishTap would then remove the key before it was inserted, and the
    // topic would stay blocked.
    m_pending.insert(topic);
    m_message->hide();
    QPointer<SetupFCMCooking> self(this);
    if (m_topics.contains(topic))
        keepWhileAlive(this, unsubcribe(self, topic));
    else
        keepWhileAlive(this, subcribe(self, topic));
}

void SetupFCMCooking::tapStatus(StatusCooking status)
{
    if (m_token.isEmpty())
        return;
    // Statuses share m_pending and m_queued with the topics, using their wire name as key.
    const QString key = toWire(status);
    if (m_pending.contains(key)) {
        ++m_queued[key];
        return;
    }
    // Read only once no save of this status is under way, so a queued tap sees the result of the
    // one before it.
    const bool chosen = m_statuses.contains(status);
    // With only Cooking chosen, a tap on it does nothing. The test comes before the key is marked
    // as pending, so returning here leaves nothing to clean up.
    if (chosen && m_statuses.size() <= 1)
        return; // the last chosen status stays
    m_pending.insert(key);
    m_message->hide();
    QPointer<SetupFCMCooking> self(this);
    if (chosen)
        keepWhileAlive(this, removeStatusFilters(self, status));
    else
        keepWhileAlive(this, addStatusFilters(self, status));
}

void SetupFCMCooking::finishTap(const QString &key)
{
    // Removed before a queued tap is replayed; otherwise the replay would find the key still
    // pending and queue itself again.
    m_pending.remove(key);
    refresh();
    Q_EMIT changed();
    const auto queued = m_queued.find(key);
    if (queued == m_queued.end())
        return;
    // Counted down before the replay. With two queued taps the count goes to 1 and one tap runs;
    // when that ends the count reaches 0, the entry is erased and the last tap runs.
    if (--queued.value() <= 0)
        m_queued.erase(queued);
    // The key alone tells the two kinds apart: one that reads as a status goes back to tapStatus,
    // any other is taken as a topic.
    if (const auto status = fromWire<StatusCooking>(key))
        tapStatus(*status);
    else
        tapTable(key);
}

QCoro::Task<> SetupFCMCooking::subcribe(QPointer<SetupFCMCooking> self, QString topic)
{
    // The services belong to the handheld frame, which may end while a call is under way.
    const QPointer<PushMessaging> messaging = PushMessaging::instance();
    const QPointer<DocumentStore> store = DocumentStore::instance();
    // This part runs before the first suspension, while the page that started the task is still
    // alive, so self is used without a test.
    const QString id = self->m_token;
    bool saved = false;
    if (messaging && store) {
        // Tells the two failures apart: when the subscription itself throws there is nothing to
        // undo, when the record throws there is.
        bool subscribed = false;
        try {
            // The subscription comes first and the record second, so the record names only topics
            // whose subscription succeeded.
            co_await messaging->subscribeToTopic(topic);
            subscribed = true;
            if (!store)
                co_return;
            Json fields = oneField(topic, Json("subscribe"));
            const QString collection = kSubscribes;
            co_await store->mergeFields(collection, id, fields);
            saved = true;
        } catch (const std::exception &error) {
            qCInfo(lcViewMobile).noquote() << "table not followed:" << error.what();
        }
        // The undo stands after the try block because co_await is not allowed inside a catch
        // handler; the two flags carry the outcome out of it.
        if (subscribed && !saved && messaging) {
            // No record without the subscription: take it back.
            try {
                co_await messaging->unsubscribeFromTopic(topic);
            } catch (const std::exception &error) {
                qCWarning(lcViewMobile).noquote() << "subscription not undone:" << error.what();
            }
        }
    }
    // The calls above run to their end even if the page closes meanwhile; only the update of the
    // page is dropped.
    if (!self)
        co_return;
    // The list changes only once the record is saved, and holds the topic once even if it was
    // already there.
    if (saved && !self->m_topics.contains(topic))
        self->m_topics.append(topic);
    if (!saved)
        self->showMessage(QStringLiteral("setupFCMCooking.notSaved"));
    // Called after a failure too: it frees the topic for the next tap and redraws the tile from
    // the unchanged list.
    self->finishTap(topic);
}

QCoro::Task<> SetupFCMCooking::unsubcribe(QPointer<SetupFCMCooking> self, QString topic)
{
    // The services belong to the handheld frame, which may end while a call is under way.
    const QPointer<PushMessaging> messaging = PushMessaging::instance();
    const QPointer<DocumentStore> store = DocumentStore::instance();
    const QString id = self->m_token;
    bool saved = false;
    if (messaging && store) {
        // Mirrors subcribe: if the unsubscribe throws, nothing has changed and nothing needs
        // restoring; if only the deletion of the record throws, the subscription has to be
        // renewed.
        bool unsubscribed = false;
        try {
            co_await messaging->unsubscribeFromTopic(topic);
            unsubscribed = true;
            if (!store)
                co_return;
            const QString collection = kSubscribes;
            // Removes the single field of this topic, which is the entry getTopics would list on
            // the next visit.
            co_await store->deleteField(collection, id, topic);
            saved = true;
        } catch (const std::exception &error) {
            qCInfo(lcViewMobile).noquote() << "table still followed:" << error.what();
        }
        if (unsubscribed && !saved && messaging) {
            // The record still names the table: subscribe again.
            try {
                co_await messaging->subscribeToTopic(topic);
            } catch (const std::exception &error) {
                qCWarning(lcViewMobile).noquote() << "subscription not restored:" << error.what();
            }
        }
    }
    if (!self)
        co_return;
    // The topic leaves the list only when both steps succeeded; after a failure the tile keeps its
    // mark and the message appears.
    if (saved)
        self->m_topics.removeAll(topic);
    else
        self->showMessage(QStringLiteral("setupFCMCooking.notSaved"));
    self->finishTap(topic);
}

// A status has no push subscription of its own, so only the stored document changes and there is
// no second step to undo.
QCoro::Task<> SetupFCMCooking::addStatusFilters(QPointer<SetupFCMCooking> self,
                                                StatusCooking status)
{
    const QPointer<DocumentStore> store = DocumentStore::instance();
    const QString id = self->m_token;
    const QString name = toWire(status);
    bool saved = false;
    if (store) {
        try {
            // The field's name is what counts when the choices are read back; true is only a value
            // to store under it.
            Json fields = oneField(name, Json(true));
            const QString collection = kStatuses;
            co_await store->mergeFields(collection, id, fields);
            saved = true;
        } catch (const std::exception &error) {
            qCInfo(lcViewMobile).noquote() << "status not followed:" << error.what();
        }
    }
    if (!self)
        co_return;
    // Appended at the end, so the list is in the order of choosing and not in that of the tiles.
    if (saved && !self->m_statuses.contains(status))
        self->m_statuses.append(status);
    if (!saved)
        self->showMessage(QStringLiteral("setupFCMCooking.notSaved"));
    self->finishTap(name);
}

QCoro::Task<> SetupFCMCooking::removeStatusFilters(QPointer<SetupFCMCooking> self,
                                                   StatusCooking status)
{
    const QPointer<DocumentStore> store = DocumentStore::instance();
    const QString id = self->m_token;
    const QString name = toWire(status);
    bool saved = false;
    if (store) {
        try {
            const QString collection = kStatuses;
            co_await store->deleteField(collection, id, name);
            saved = true;
        } catch (const std::exception &error) {
            qCInfo(lcViewMobile).noquote() << "status still followed:" << error.what();
        }
    }
    if (!self)
        co_return;
    // The selection follows the store: after a failed deletion the status stays in the list and
    // its tile stays marked.
    if (saved)
        self->m_statuses.removeAll(status);
    else
        self->showMessage(QStringLiteral("setupFCMCooking.notSaved"));
    self->finishTap(name);
}

SetupTile *SetupFCMCooking::buildItem(const QString &name, const QString &tableCode)
{
    auto *tile = new SetupTile(name, 2.0, m_tableGrid);
    tile->setObjectName(QStringLiteral("table_") + tableCode);
    // refresh reads this property to work out the topic of the tile; the object name serves the
    // search in tableTile.
    tile->setProperty("tableCode", tableCode);
    // The lambda keeps the table code and forms the topic at the tap. A topic fixed here could
    // lack the store number, which getTokenFCM may fill in after the tiles exist.
    connect(tile, &QAbstractButton::clicked, this,
            [this, tableCode] { tapTable(topicOf(tableCode)); });
    return tile;
}

void SetupFCMCooking::buildTables()
{
    const auto *loaded = get_if<STableWithoutAreaLoaded>(&m_tables->state());
    // Any state other than loaded shows the spinner; tiles built earlier stay in the hidden page
    // until the next loaded state.
    if (!loaded) {
        m_tableStack->setCurrentIndex(0);
        return;
    }
    // Deleted at once and not later, so that tableTile cannot find an old tile under the same
    // object name. Deleting a tile also takes it out of the grid layout.
    for (SetupTile *tile : std::as_const(m_tableTiles))
        delete tile;
    m_tableTiles.clear();
    int index = 0;
    for (const Table &table : loaded->tables) {
        SetupTile *tile = buildItem(table.name, table.idText());
        // Four tiles per row: index 5 lands in row 1, column 1.
        m_tableLayout->addWidget(tile, index / 4, index % 4);
        m_tableTiles.append(tile);
        ++index;
    }
    // Equal stretch on all four columns keeps the tile width the same when there are fewer than
    // four tables.
    for (int column = 0; column < 4; ++column)
        m_tableLayout->setColumnStretch(column, 1);
    m_tableStack->setCurrentIndex(1);
    // New tiles start without mark or enabled state of their own, so both are set here from the
    // current choices.
    refresh();
}

void SetupFCMCooking::refresh()
{
    // Both are needed: the token is the key under which choices are saved, and m_ready says that
    // the attempt to read them is over, so an early tap cannot act on lists about to be replaced.
    const bool usable = !m_token.isEmpty() && m_ready;
    for (SetupTile *tile : std::as_const(m_statusTiles)) {
        // 7 is the length of "status_"; what follows is the wire name. A name that does not parse
        // leaves the tile unmarked.
        const auto status = fromWire<StatusCooking>(tile->objectName().mid(7));
        tile->setMarked(status && m_statuses.contains(*status));
        tile->setEnabled(usable);
    }
    for (SetupTile *tile : std::as_const(m_tableTiles)) {
        tile->setMarked(m_topics.contains(topicOf(tile->property("tableCode").toString())));
        tile->setEnabled(usable);
    }
    // At least one table and one status must be chosen. A tap changes these lists only after a
    // successful save, so the button follows what was stored and not what is still under way.
    m_ok->setEnabled(!m_topics.isEmpty() && !m_statuses.isEmpty());
}

} // namespace brevane::mobile
