/*
 * Draws kitchen order lines grouped by table and turns horizontal swipes into status-change
 * events. Filter state, pushes and the refresh button add fetch events to the menu-status bloc.
 * Each state it emits makes the grid show a blank page, a spinner or a list rebuilt from the
 * loaded groups. Swipes and header taps travel the other way, as bloc events carrying positions in
 * that list, and the result shows only with a later state. The set-up page is pushed from here,
 * and its closing asks the filter bloc to read the choices again.
 */
#include "app/view_mobile/screens/cooking_status/menu_status_screen.h"

#include "app/application/menu_status_filter/bloc/menu_status_filter_bloc.h"
#include "app/application/push_fcm_cooking_status/push_fcm_cooking_status_bloc.h"
#include "app/core/common_color.h"
#include "app/core/iso_date_time.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/cooking_status/setup_fcm_cooking.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/vector_icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// Registered during static initialisation, when the program loads. The lambda builds a new screen
// on each call and ignores the route settings.
const RouteRegistration cookingStatusRoute(Routes::cookingStatus, [](const RouteSettings &) {
    return new MenuStatusScreen;
});

constexpr int kAnimationMs = 200;

// The cook time as the kitchen's clock shows it; "-" when the line has none.
QString cookTimeText(const std::optional<QString> &cookTime)
{
    // An absent value and an empty text are treated alike, so the time column is not left blank.
    if (!cookTime || cookTime->isEmpty())
        return QStringLiteral("-");
    // A text ending in "T18:05:00" gives "18:05". The hour is printed in the offset the text
    // itself carries, without conversion to local time. Text that does not parse is shown
    // unchanged rather than dropped.
    const QDateTime at = QDateTime::fromString(*cookTime, Qt::ISODate);
    return at.isValid() ? at.toString(QStringLiteral("HH:mm")) : *cookTime;
}

// The header of one table's panel: the table name and a chevron; a tap opens or closes it.
class PanelHeader : public QAbstractButton
{
public:
    // The expanded flag is fixed for the life of the header. A tap does not flip it: the grid
    // builds a new header from the next loaded state, so the chevron follows the bloc and not the
    // click.
    PanelHeader(const QString &name, bool expanded, QWidget *parent)
        : QAbstractButton(parent), m_expanded(expanded)
    {
        setText(name);
        setObjectName(QStringLiteral("panelHeader"));
        setFixedHeight(44);
        setCursor(Qt::PointingHandCursor);
    }
    bool isExpanded() const { return m_expanded; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(CommonColor::grey300));
        p.setPen(QColor(CommonColor::black));
        QFont font = p.font();
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        // The right inset of 44 keeps a long name clear of the chevron: 24 for the icon, 12 for
        // the margin to its right and 8 between text and icon.
        p.drawText(rect().adjusted(12, 0, -44, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        const QPixmap chevron = VectorIcon::pixmap(m_expanded ? VectorIconKind::ExpandMore
                                                              : VectorIconKind::ArrowForward,
                                                   QColor(CommonColor::greyDark), 24);
        // With the fixed height of 44 the 24 pixel icon starts at y = 10, and x = width - 36
        // leaves 12 pixels free on its right.
        p.drawPixmap(QPointF(width() - 36, (height() - 24) / 2.0), chevron);
    }

private:
    bool m_expanded;
};

QLabel *headerLabel(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(brevane::tr(key), parent);
    // Plain text keeps Qt from reading a translation that contains markup characters as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

// ---- MenuStatusWidget ----

MenuStatusWidget::MenuStatusWidget(const MenuStatusInfo &row, int tableIndex, int rowIndex,
                                   QWidget *parent)
    : QWidget(parent), m_row(row), m_tableIndex(tableIndex), m_rowIndex(rowIndex)
{
    setObjectName(QStringLiteral("menuStatusRow"));
    // A line with toppings needs room for a second text block, hence 64 instead of 48. The height
    // is fixed, so the body's size hint, which the panel animation uses as its full height, is the
    // sum of its rows.
    setFixedHeight(row.children.isEmpty() ? 48 : 64);
}

QString MenuStatusWidget::rowKey() const
{
    return m_row.info.tableCode + QLatin1Char('-') + QString::number(m_row.info.orderTurn) +
           QLatin1Char('-') + QString::number(m_row.info.orderLine);
}

// The steps form a line from Normal over Cooking to Serve. A swipe towards the end moves one step
// on and the other direction one step back, so Cooking answers both ways and the two outer
// statuses only one.
std::optional<ActionStatusCooking> MenuStatusWidget::actionFor(StatusCooking status,
                                                               bool towardsEnd)
{
    switch (status) {
    case StatusCooking::Normal:
        // The explicit std::optional is needed because an enum value and std::nullopt have no
        // common type for the conditional operator.
        return towardsEnd ? std::optional(ActionStatusCooking::cook) : std::nullopt;
    case StatusCooking::Cooking:
        return towardsEnd ? ActionStatusCooking::serve : ActionStatusCooking::uncook;
    case StatusCooking::Serve:
        return towardsEnd ? std::nullopt : std::optional(ActionStatusCooking::unserve);
    }
    // Reached only for a value outside the three enumerators; such a row takes no swipe.
    return std::nullopt;
}

void MenuStatusWidget::setWaiting(bool waiting)
{
    // An unchanged flag causes no repaint.
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    update();
}

void MenuStatusWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity is set before anything is drawn, so it fades the whole row, background and image
    // included.
    if (m_waiting)
        p.setOpacity(0.5);
    // Behind a sliding row: the colour of the step the swipe would take.
    if (m_offset != 0) {
        p.fillRect(rect(), QColor(m_offset > 0 ? CommonColor::blue50 : CommonColor::grey300));
    }
    // The translation comes after the coloured fill: the fill stays in place while the white box
    // and all content move with the drag, which uncovers the colour at one edge only.
    p.translate(m_offset, 0);
    const QRect box = rect();
    p.fillRect(box, QColor(CommonColor::white));
    p.setPen(QColor(CommonColor::grey400));
    p.drawLine(box.bottomLeft(), box.bottomRight());

    // With a width of 360 the menu spans x 70 to 220, the status starts at 220 and the time at
    // 290. The header labels of MenuStatusScreen use the same kColumnWidth, so a change of the
    // layout here must be made there too.
    const int column = kColumnWidth;
    const QRect quantity(0, 0, column, box.height());
    const QRect status(box.width() - 2 * column, 0, column, box.height());
    const QRect time(box.width() - column, 0, column, box.height());
    const QRect menu(column, 0, box.width() - 3 * column, box.height());

    QFont font = p.font();
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(CommonColor::black));
    p.drawText(quantity, Qt::AlignCenter, QString::number(m_row.info.quantity));
    p.drawText(time, Qt::AlignCenter, cookTimeText(m_row.info.cookTime));

    if (m_row.children.isEmpty()) {
        p.drawText(menu.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   m_row.info.aboveShortName);
    } else {
        // In a 64 pixel row the name sits at the bottom of the band from y = 4 to 32, and the
        // toppings fill the band from 32 to 62 below it.
        p.drawText(menu.adjusted(4, 4, -4, -box.height() / 2), Qt::AlignBottom | Qt::AlignLeft,
                   m_row.info.aboveShortName);
        QStringList toppings;
        for (const MenuStatusCooking &child : m_row.children)
            toppings << child.aboveShortName;
        QFont small = font;
        small.setPixelSize(12);
        p.setFont(small);
        p.setPen(QColor(CommonColor::kTextColor));
        const QRect under = menu.adjusted(4, box.height() / 2, -4, -2);
        // The text is cut to twice the width of the band because it may wrap onto a second line. A
        // band of 142 pixels gives a limit of 284.
        const QString text = QFontMetrics(small).elidedText(toppings.join(QStringLiteral(", ")),
                                                            Qt::ElideRight, under.width() * 2);
        p.drawText(under, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
        p.setFont(font);
        p.setPen(QColor(CommonColor::black));
    }

    switch (m_row.info.status) {
    case StatusCooking::Normal:
        p.drawText(status, Qt::AlignCenter, QStringLiteral("-"));
        break;
    case StatusCooking::Cooking:
    case StatusCooking::Serve: {
        const QPixmap image = AssetImage::load(m_row.info.status == StatusCooking::Cooking
                                                   ? QStringLiteral("cooking.png")
                                                   : QStringLiteral("serve.png"));
        // The side insets leave 70 - 38 = 32 pixels of width. The height left is 32 in a plain row
        // and 48 in a row with toppings.
        p.drawPixmap(AssetImage::fitted(image, QRectF(status).adjusted(19, 8, -19, -8)), image,
                     image.rect());
        break;
    }
    }
}

void MenuStatusWidget::mousePressEvent(QMouseEvent *event)
{
    // A waiting row records no press, and without one the move and release handlers return early,
    // so this single test blocks the whole swipe.
    if (event->button() == Qt::LeftButton && !m_waiting)
        m_pressAt = event->position();
}

void MenuStatusWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    // The offset is measured from the press and not from the last move, so rounding does not add
    // up and dragging back to the start gives 0 again.
    m_offset = event->position().x() - m_pressAt->x();
    update();
}

void MenuStatusWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton)
        return;
    // The distance is taken from the release position itself, so it does not depend on a last move
    // event having arrived.
    const qreal distance = event->position().x() - m_pressAt->x();
    m_pressAt.reset();
    // The row never leaves the list: it slides back, and a change shows with the next state.
    m_offset = 0;
    update();
    // A row 360 wide needs at least 120 pixels in either direction; a drag of 119 only slides
    // back.
    if (std::abs(distance) < width() / 3.0)
        return;
    // "End" follows the reading direction. A drag to the right goes towards the end in a
    // left-to-right layout and towards the start in a right-to-left one, where both comparisons
    // turn out differently.
    const bool towardsEnd = (distance > 0) == (layoutDirection() == Qt::LeftToRight);
    if (const auto action = actionFor(m_row.info.status, towardsEnd)) {
        // The status shown is the one the change starts from: the row waits for the answer.
        setWaiting(true);
        // The emit stays the last statement: its slot feeds the bloc, and the next loaded state
        // replaces the list together with this row, so no member should be used after it.
        Q_EMIT swiped(m_row, *action, m_tableIndex, m_rowIndex);
    }
}

// ---- GridTableWidget ----

GridTableWidget::GridTableWidget(MenuStatusBloc &bloc, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("GridTableWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Pages are addressed by the order in which they are added: 0 blank, 1 spinner, 2 list.
    // isLoading and refresh use these numbers, so a new page belongs at the end.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(new QWidget(m_stack)); // any other state: nothing
    auto *loading = new QWidget(m_stack);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new QProgressBar(loading);
    spinner->setObjectName(QStringLiteral("menuStatusLoading"));
    // An empty range from 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(loading);
    m_scroll = new QScrollArea(m_stack);
    // The list takes the width of the viewport, which the rows need because they lay out their
    // columns from their own width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack);
    connect(&bloc, &BlocBase::stateChanged, this, &GridTableWidget::refresh);
    // The signal reports later changes only, so the state the bloc already has is shown by this
    // direct call.
    refresh();
}

bool GridTableWidget::isLoading() const
{
    return m_stack->currentIndex() == 1;
}

QList<MenuStatusWidget *> GridTableWidget::rows() const
{
    // The pointers belong to the current list and die when the next loaded state replaces it, so
    // callers should fetch them again rather than keep them. Before the first loaded state the
    // result is empty.
    return m_list ? m_list->findChildren<MenuStatusWidget *>() : QList<MenuStatusWidget *>();
}

MenuStatusWidget *GridTableWidget::rowByKey(const QString &key) const
{
    for (MenuStatusWidget *row : rows()) {
        if (row->rowKey() == key)
            return row;
    }
    return nullptr;
}

QList<QWidget *> GridTableWidget::headers() const
{
    QList<QWidget *> found;
    if (!m_list)
        return found;
    for (QAbstractButton *button : m_list->findChildren<QAbstractButton *>()) {
        // PanelHeader has no Q_OBJECT macro, so findChildren cannot select it by type; the object
        // name tells the headers from other buttons.
        if (button->objectName() == QStringLiteral("panelHeader"))
            found.append(button);
    }
    return found;
}

void GridTableWidget::refresh()
{
    // The bloc is held through a QPointer and may be gone before this widget.
    if (!m_bloc)
        return;
    const MenuStatusState &state = m_bloc->state();
    // Only the page is switched here. The former list stays in its hidden page, so its scroll
    // position and m_shown are still there when the next loaded state arrives.
    if (holds_alternative<MenuStatusLoading>(state)) {
        m_stack->setCurrentIndex(1);
        return;
    }
    const auto *loaded = get_if<MenuStatusLoaded>(&state);
    if (!loaded) {
        m_stack->setCurrentIndex(0);
        return;
    }
    // Read before the list is replaced, so that the position can be put back once the new list is
    // in the scroll area.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("menuStatusList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int index = 0; index < loaded->groups.size(); ++index) {
        const TableMenuStatus &group = loaded->groups.at(index);
        auto *header = new PanelHeader(group.tableName, group.isExpanded, list);
        // The index and the flag are captured from this state. The tap asks for the opposite of
        // what was drawn, and the header stays as it is until the bloc answers.
        connect(header, &QAbstractButton::clicked, this,
                [this, index, expanded = group.isExpanded] {
                    if (m_bloc)
                        m_bloc->add(EMenuStatusUpdateState{index, !expanded});
                });
        column->addWidget(header);
        auto *body = new QWidget(list);
        body->setObjectName(QStringLiteral("panelBody"));
        auto *rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int rowIndex = 0; rowIndex < group.rows.size(); ++rowIndex) {
            // The two indexes come back through swiped and go into the update event, so they name
            // a position in the groups of this very state.
            auto *row = new MenuStatusWidget(group.rows.at(rowIndex), index, rowIndex, body);
            // Each rebuild creates new widgets that know nothing of a swipe made before, so the
            // waiting mark is taken from the bloc again.
            row->setWaiting(m_bloc->isChanging(group.rows.at(rowIndex).info.getKey()));
            connect(row, &MenuStatusWidget::swiped, this,
                    [this](const MenuStatusInfo &info, ActionStatusCooking action, int table,
                           int line) {
                        if (m_bloc)
                            m_bloc->add(EMenuStatusUpdate{info, action, table, line});
                    });
            rows->addWidget(row);
        }
        column->addWidget(body);
        // A panel that changed since the last list opens or closes in 200 ms.
        const bool wasExpanded =
            index < m_shown.size() && m_shown.at(index).tableName == group.tableName
                ? m_shown.at(index).isExpanded
                : group.isExpanded;
        // Two plain rows and one with toppings give 48 + 48 + 64 = 160, since the body has neither
        // margins nor spacing.
        const int full = body->sizeHint().height();
        // A panel animates only when the same table name stood at the same index before. When a
        // group is inserted above, the names at the shifted indexes differ and those panels take
        // their new form at once.
        if (wasExpanded != group.isExpanded) {
            // The body is the parent of the animation, so a rebuild in the middle of it ends the
            // animation with the old list.
            auto *animation = new QPropertyAnimation(body, "maximumHeight", body);
            animation->setDuration(kAnimationMs);
            animation->setStartValue(group.isExpanded ? 0 : full);
            animation->setEndValue(group.isExpanded ? full : 0);
            // An opened body loses its height cap, so it is no longer held to the size measured at
            // the start. A closed one is hidden, which also removes it and its 2 pixel gap from
            // the column.
            connect(animation, &QPropertyAnimation::finished, body,
                    [body, open = group.isExpanded] {
                        body->setMaximumHeight(open ? QWIDGETSIZE_MAX : 0);
                        body->setVisible(open);
                    });
            body->setMaximumHeight(group.isExpanded ? 0 : full);
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        } else if (!group.isExpanded) {
            // Hiding the body, unlike giving it zero height, leaves no spacing behind in the
            // column.
            body->setVisible(false);
        }
    }
    // The stretch takes the spare height, so a few panels stay at the top instead of spreading.
    column->addStretch(1);
    // Kept for the comparison in the next refresh. It already holds the new flags, so a state that
    // arrives during an animation draws the final form without starting over.
    m_shown = loaded->groups;
    m_list = list;
    m_scroll->setWidget(list); // deletes the former list
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_stack->setCurrentIndex(2);
}

// ---- MenuStatusScreen ----

MenuStatusScreen::MenuStatusScreen(QWidget *parent)
    : QWidget(parent), m_bloc(makeBloc<MenuStatusBloc>()),
      m_filter(makeBloc<MenuStatusFilterBloc>()),
      m_push(&App::instance().pushFcmCookingStatusBloc())
{
    setObjectName(QStringLiteral("MenuStatusScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(brevane::tr(QStringLiteral("title.menuStatus")), false, this);
    m_filterButton = new QToolButton;
    m_filterButton->setObjectName(QStringLiteral("menuStatusFilter"));
    m_filterButton->setIcon(VectorIcon::icon(VectorIconKind::Filter, theme().appBarForeground, 24));
    m_filterButton->setIconSize(QSize(24, 24));
    m_filterButton->setAutoRaise(true);
    m_filterButton->setFixedSize(44, 44);
    m_filterButton->setCursor(Qt::PointingHandCursor);
    bar->setAction(m_filterButton);
    connect(m_filterButton, &QToolButton::clicked, this, &MenuStatusScreen::handleClickFilter);
    column->addWidget(bar);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("menuStatusHeader"));
    header->setFixedHeight(40);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    // The labels repeat the geometry of a row: fixed outer columns, and a menu column that takes
    // the rest with the same 4 pixel inset as the row's text.
    const int width = MenuStatusWidget::kColumnWidth;
    QLabel *quantity = headerLabel(QStringLiteral("cookingStatusScreen.quantity"), header);
    quantity->setFixedWidth(width);
    headerRow->addWidget(quantity);
    QLabel *menu = headerLabel(QStringLiteral("cookingStatusScreen.menu"), header);
    menu->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    menu->setContentsMargins(4, 0, 0, 0);
    headerRow->addWidget(menu, 1);
    QLabel *status = headerLabel(QStringLiteral("cookingStatusScreen.status"), header);
    status->setFixedWidth(width);
    headerRow->addWidget(status);
    QLabel *time = headerLabel(QStringLiteral("cookingStatusScreen.time"), header);
    time->setFixedWidth(width);
    headerRow->addWidget(time);
    column->addWidget(header);
    column->addWidget(lineBorderCommon(this));

    // The members of this screen are destroyed before its child widgets, so the grid can briefly
    // outlive the bloc; its QPointer covers that.
    m_grid = new GridTableWidget(*m_bloc, this);
    column->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 8, 10, 8);
    m_refresh = commonButton(brevane::tr(QStringLiteral("action.refresh")), this);
    m_refresh->setObjectName(QStringLiteral("menuStatusRefresh"));
    m_refresh->setFixedHeight(43);
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_bloc->add(EMenuStatusFetch{}); });
    bottom->addWidget(m_refresh);
    column->addLayout(bottom);

    // The filter's current state is handled by the queued call at the end of the constructor.
    // Being queued, it runs after construction, when the screen can have been placed under the
    // Navigator that handleClickFilter looks for.
    connect(m_filter.get(), &BlocBase::stateChanged, this, &MenuStatusScreen::onFilterState);
    if (m_push)
        connect(m_push.data(), &BlocBase::stateChanged, this, &MenuStatusScreen::onPush);
    // The restored filter: a stored one loads at once, none opens the set-up page.
    QMetaObject::invokeMethod(this, &MenuStatusScreen::onFilterState, Qt::QueuedConnection);
}

// MenuStatusFilterBloc is only forward-declared in the header; here its type is complete when
// m_filter is destroyed.
MenuStatusScreen::~MenuStatusScreen() = default;

void MenuStatusScreen::onFilterState()
{
    const MenuStatusFilterState &state = m_filter->state();
    if (const auto *empty = get_if<MenuStatusFilterEmpty>(&state)) {
        // The lists of the empty state are handed back unchanged with the flag set. Nothing is
        // fetched here: that waits for the loaded state handled below.
        m_filter->add(EMenuStatusFilterChange{empty->statusList, empty->tableList, true});
        return;
    }
    // Past the empty case the state is taken to be the loaded one, so a further alternative would
    // need its own branch before this line.
    const auto &loaded = get<SMenuStatusFilterLoaded>(state);
    if (loaded.readFailed) {
        SnackBar::hideCurrent(window());
        (new SnackBar(brevane::tr(QStringLiteral("setupFCMCooking.choicesNotRead"))))
            ->showOn(window());
    }
    // Both lists must have entries. With statuses but no table, nothing is fetched and the grid
    // keeps what it shows.
    if (!loaded.statusList.isEmpty() && !loaded.tableList.isEmpty())
        m_bloc->add(EMenuStatusFetch{loaded.statusList, loaded.tableList});
    // Independent of the fetch above: a changed filter with both lists filled loads the grid and
    // opens the set-up page as well.
    if (loaded.changed)
        handleClickFilter();
}

void MenuStatusScreen::onPush()
{
    // Other states of the push bloc are ignored; the fetch carries no lists of its own.
    if (m_push && holds_alternative<SPushFcmCookingStatusReceive>(m_push->state()))
        m_bloc->add(EMenuStatusFetch{});
}

void MenuStatusScreen::handleClickFilter()
{
    Navigator *navigator = Navigator::of(this);
    // Two quick taps, or a tap while a filter state opens the page, would otherwise push it twice.
    if (!navigator || m_setupOpen)
        return;
    m_setupOpen = true;
    // The callback belongs to the navigator and can run after this screen is gone, so it holds a
    // guarded pointer instead of this.
    QPointer<MenuStatusScreen> self(this);
    navigator->push(new SetupFCMCooking, RouteSettings{}, [self](const QVariant &) {
        if (!self)
            return;
        self->m_setupOpen = false;
        self->m_filter->add(EMenuStatusFilterRetrieveFS{});
    });
}

} // namespace brevane::mobile
