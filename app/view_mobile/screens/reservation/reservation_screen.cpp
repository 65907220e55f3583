/*
 * Lists table reservations from the app-wide tablecheck bloc, narrows them by status and time
 * window, and opens the order or receipt behind a tapped one. ReservationScreen sends the window
 * and the chosen statuses as events; the answers come back as states, which ReservationList sorts
 * into self-painting rows. Taps run the other way, from row to list signal to
 * navigateToOrderDetail(), and coming back from the opened page refreshes the list. The window
 * lives in m_before and m_after, is seeded from the mobile settings and is written back by
 * handleRefresh(). The filter dialog changes only the screen's own filter bloc, and followFilter()
 * passes its statuses on.
 */
#include "app/view_mobile/screens/reservation/reservation_screen.h"

#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/application/tablecheck/pos_codes.h"
#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/order/order_key.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/comment/comment_screen.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/view_mobile/screens/reservation/reservation_status.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/vector_icon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane::mobile {

namespace reservation_screen {

namespace {

// Also needed by ReservationList::resizeEvent(), which centres the progress bar in the area below
// the heading.
constexpr int kHeadingHeight = 40;
constexpr int kMarkerWidth = 20;
// Where the table names start, right of the status marker.
constexpr int kNameLeft = 4 + kMarkerWidth + 4;

// The party and memo symbols of a row, drawn in a square of `side`.
enum class RowIcon { Person, Child, Baby, Memo, Timer };

// The shapes are laid out on a 24 by 24 grid and scaled to `box`, pen widths included: in a box of
// 15 the factor is 0.625, so the memo's 1.8 pen comes out about 1.1 wide. A box that is not square
// stretches the symbol. The painter's state is restored for the caller.
void drawRowIcon(QPainter &p, RowIcon icon, const QRectF &box, const QColor &color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    switch (icon) {
    case RowIcon::Person:
        p.drawEllipse(QPointF(12, 7), 4.5, 4.5);
        p.drawRoundedRect(QRectF(4, 13, 16, 9), 4, 4);
        break;
    case RowIcon::Child:
        p.drawEllipse(QPointF(12, 5), 3.5, 3.5);
        p.drawRoundedRect(QRectF(8, 10, 8, 7), 2, 2);
        p.drawRect(QRectF(8.5, 16, 2.5, 6));
        p.drawRect(QRectF(13, 16, 2.5, 6));
        p.drawRect(QRectF(5, 10.5, 3, 2));
        p.drawRect(QRectF(16, 10.5, 3, 2));
        break;
    case RowIcon::Baby:
        p.drawEllipse(QPointF(12, 7), 5, 5);
        p.drawEllipse(QRectF(6, 13, 12, 9));
        break;
    // Memo and timer are outlines, so they swap the filled brush set above for a pen.
    case RowIcon::Memo: {
        QPainterPath page;
        page.moveTo(5, 2);
        page.lineTo(14, 2);
        page.lineTo(19, 7);
        page.lineTo(19, 22);
        page.lineTo(5, 22);
        page.closeSubpath();
        p.setPen(QPen(color, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(page);
        p.drawLine(QPointF(8, 11), QPointF(16, 11));
        p.drawLine(QPointF(8, 15), QPointF(16, 15));
        p.drawLine(QPointF(8, 19), QPointF(13, 19));
        break;
    }
    case RowIcon::Timer:
        p.setPen(QPen(color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 13.5), 8, 8);
        p.drawLine(QPointF(12, 13.5), QPointF(12, 8.5));
        p.drawLine(QPointF(9, 2.5), QPointF(15, 2.5));
        p.drawLine(QPointF(18.5, 5.5), QPointF(20, 7));
        break;
    }
    p.restore();
}

QPixmap rowIconPixmap(RowIcon icon, const QColor &color, int side)
{
    // Twice the pixels at a device ratio of 2 keeps the symbol sharp on dense screens, while
    // drawing still uses logical units: a side of 25 gives a 50 by 50 pixmap painted in 0 to 25.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawRowIcon(p, icon, QRectF(0, 0, side, side), color);
    return pixmap;
}

// The width of the name column: 0.4 of the info column's.
int nameColumnWidth(int total)
{
    // The share equals 2 of 7, the same as the heading's stretches of 2 and 5. A row 390 wide gets
    // a name column of 111. Layout and painting both call this, so the names stay left of the
    // dividing line.
    return int(total * 0.4 / 1.4);
}

QFont rowFont(int size, int weight = 400)
{
    return NotoSansText::font(size, weight);
}

} // namespace

ReservationRow::ReservationRow(Reservation reservation, QWidget *parent)
    : QAbstractButton(parent), m_reservation(std::move(reservation))
{
    setObjectName(QStringLiteral("reservationRow"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // The colour is taken once for the child widgets. A row is never updated in place:
    // ReservationList builds new rows for a new state, so the two cannot drift apart.
    const QColor color = reservation_row::tColor(m_reservation).textColor;
    // The table names, whole: a long list wraps after its commas and the row grows to hold it.
    const QStringList names = nameLines();
    // Entry 0 is the reservation service's table line and entry 1 the POS one, in the order of
    // nameLines(). A zero-width space after each comma gives the wrapping a place to break in a
    // list without spaces.
    for (int i = 0; i < 2; ++i) {
        auto *text = new TextElement(
            QString(names.value(i)).replace(QLatin1Char(','), QStringLiteral(",\u200B")), this);
        text->setObjectName(i == 0 ? QStringLiteral("reservationTablesTC")
                                   : QStringLiteral("reservationTablesPOS"));
        text->setTextFont(i == 0 ? rowFont(13, 500) : rowFont(12));
        text->setColor(color);
        text->setMaxLines(0);
        // Taps on the names fall through to the row, which then counts them as its own click.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_names[i] = text;
    }
    // A button of its own on top of the row, so tapping it opens the memo without also opening the
    // reservation.
    m_memo = new QToolButton(this);
    m_memo->setObjectName(QStringLiteral("reservationMemoButton"));
    m_memo->setAutoRaise(true);
    m_memo->setIcon(QIcon(rowIconPixmap(RowIcon::Memo, color, 25)));
    m_memo->setIconSize(QSize(25, 25));
    m_memo->setFixedSize(30, 30);
    m_memo->setCursor(Qt::PointingHandCursor);
    connect(m_memo, &QToolButton::clicked, this,
            [this] { showDataAlert(this, m_reservation.memo); });
}

QStringList ReservationRow::nameLines() const
{
    return {reservation_row::tableTC(m_reservation), reservation_row::tablePOS(m_reservation)};
}

QString ReservationRow::customerLine() const
{
    return QStringLiteral("[") + m_reservation.getPhoneNumber() + QStringLiteral("] ") +
           m_reservation.getFullNameCustomer();
}

QString ReservationRow::timeLine() const
{
    return m_reservation.getStartTime() + QStringLiteral(" - ") +
           m_reservation.getEndTime(m_reservation.duration) + QLatin1Char(' ');
}

ReservationRow::Party ReservationRow::party() const
{
    // A negative count becomes 0, which paintEvent() treats as nobody of that kind.
    return {std::max<qint64>(m_reservation.numPeopleAdult, 0),
            std::max<qint64>(m_reservation.numPeopleChild, 0),
            std::max<qint64>(m_reservation.numPeopleBaby, 0)};
}

void ReservationRow::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The button is pinned to the top right corner; paintEvent() ends the customer line short of
    // it by the same width.
    m_memo->move(width() - m_memo->width() - 4, 4);
    // The name cell: the marker, then the two table lines one under the other.
    const int left = kNameLeft;
    // At a width of 390 the names get 111 - 28 - 2 = 81. The lower bound of 1 keeps the width
    // positive in a very narrow row, such as before the first real layout.
    const int room = std::max(1, nameColumnWidth(width()) - left - 2);
    int y = 8;
    for (int i = 0; i < 2; ++i) {
        // The first line takes at least 24 and the second at least 20, so short or empty names
        // still leave the usual spacing.
        const int lines = std::max(m_names[i]->heightForWidth(room), 24 - (i == 0 ? 0 : 4));
        m_names[i]->setGeometry(left, y, room, lines);
        y += lines + 2;
    }
    // With both lines at their minimum, `y` goes from 8 to 34 to 56 and 62 is needed; the row
    // grows past kHeight only when wrapped names ask for more.
    const int needed = std::max(kHeight, y + 6);
    // A new fixed height triggers this event again. The width is then the same, so the result
    // repeats and the comparison stops the recursion.
    if (height() != needed)
        setFixedHeight(needed);
}

void ReservationRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const RColor colors = reservation_row::tColor(m_reservation);
    p.fillRect(rect(), isDown() ? QColor(CommonColor::grey300) : QColor(CommonColor::white));
    const int nameWidth = nameColumnWidth(width());
    p.setPen(QColor(CommonColor::grey400));
    p.drawLine(0, height() - 1, width(), height() - 1);
    p.drawLine(nameWidth, 0, nameWidth, height());

    // The name cell: the marker, then the two table lines.
    p.save();
    // The marker is centred on the current height, so it stays in the middle of a row that has
    // grown for long names.
    p.translate(4, (height() - kMarkerWidth) / 2.0);
    DrawTriangleShape(colors.markerColor).paint(p, QSizeF(kMarkerWidth, kMarkerWidth));
    p.restore();
    p.setPen(colors.textColor);

    // The info cell: the customer, the time and the party.
    const int left = nameWidth + 8;
    // Ends the customer line before the memo button. At a width of 390 the text runs from 119 to
    // 352, which leaves it 233.
    const int right = width() - m_memo->width() - 8;
    // Set before the text is shortened, because the elision measures with the painter's current
    // font.
    p.setFont(rowFont(13, 500));
    const QString customer =
        p.fontMetrics().elidedText(customerLine(), Qt::ElideRight, right - left);
    p.drawText(QRect(left, 2, right - left, 20), Qt::AlignLeft | Qt::AlignVCenter, customer);
    p.setFont(rowFont(12));
    p.drawText(QRect(left, 22, width() - left - 4, 20), Qt::AlignLeft | Qt::AlignVCenter,
               timeLine());
    const Party people = party();
    int x = left;
    // Draws one symbol with its number and moves `x` past them. A count of zero draws nothing and
    // takes no room, so the next kind moves left: with no adults, the children start at `left`.
    const auto count = [&](RowIcon icon, const QColor &iconColor, qint64 n) {
        if (n <= 0)
            return;
        drawRowIcon(p, icon, QRectF(x, 45, 15, 15), iconColor);
        x += 17;
        p.setPen(colors.textColor);
        const QString text = QString::number(n);
        p.drawText(QRect(x, 42, 30, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
        // The advance depends on the measured number, so a two-digit count pushes the following
        // symbols along instead of running into them.
        x += p.fontMetrics().horizontalAdvance(text) + 10;
    };
    count(RowIcon::Person, QColor(CommonColor::blue500), people.adults);
    count(RowIcon::Child, colors.textColor, people.children);
    count(RowIcon::Baby, colors.textColor, people.babies);
}

// The text colour that reads on a chip of `fill` (drawn over the dialog's white): white on the
// darker colours, the text colour on the light ones ("Noshow" is a light grey).
static QColor chipTextColour(const QColor &fill)
{
    const qreal alpha = fill.alphaF();
    // Blends the channel with the white behind the chip, because a transparent fill looks lighter
    // than its stored value: a channel of 0 at half alpha counts as 0.5.
    const auto onWhite = [alpha](qreal channel) { return channel * alpha + (1 - alpha); };
    const qreal luminance = 0.2126 * onWhite(fill.redF()) + 0.7152 * onWhite(fill.greenF()) +
                            0.0722 * onWhite(fill.blueF());
    // The weights add up to 1, so a grey keeps its own value. An opaque mid grey gives 0.5 and
    // white text; the same grey at half alpha gives 0.75 and the dark text.
    return luminance > 0.6 ? QColor(CommonColor::textColor) : QColor(CommonColor::white);
}

// A chip of the filter dialog: the status name on its colour, in a colour that reads on it.
class FilterChip : public QAbstractButton
{
public:
    FilterChip(ActorEntry entry, QWidget *parent) : QAbstractButton(parent), m_entry(entry)
    {
        setObjectName(QStringLiteral("reservationFilterChip"));
        setText(m_entry.name);
        // A click flips the check mark by itself before any handler runs; the dialog puts it back
        // to what its bloc says.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    const ActorEntry &entry() const { return m_entry; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 2; }
    QSize sizeHint() const override { return {100, 50}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset provides the space between neighbouring chips, since the dialog's grid has
        // none.
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        p.setBrush(m_entry.color);
        p.setPen(QPen(QColor(isChecked() ? CommonColor::blue500 : CommonColor::kTextColor), 1));
        p.drawRoundedRect(box, 4, 4);
        p.setPen(chipTextColour(m_entry.color));
        p.setFont(NotoSansText::font(12, 500));
        p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
        if (isChecked()) {
            const QPixmap mark =
                VectorIcon::pixmap(VectorIconKind::Check, QColor(CommonColor::red500), 15);
            // The mark is 15 wide and starts 16 from the box's right edge, so it sits just inside
            // the corner.
            p.drawPixmap(QPointF(box.right() - 16, box.top() + 1), mark);
        }
    }

private:
    ActorEntry m_entry;
};

} // namespace reservation_screen

using reservation_screen::ReservationRow;

// ---- ReservationList ----

ReservationList::ReservationList(Refresh refresh, QWidget *parent)
    : QWidget(parent), m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("ReservationList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("reservationHeading"));
    heading->setFixedHeight(reservation_screen::kHeadingHeight);
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::yellowOrange));
    heading->setPalette(palette);
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(8, 0, 8, 0);
    headingRow->setSpacing(0);
    const auto headingText = [heading](const char *key) {
        TextElement *text = NotoSansText::createBoldText(brevane::tr(QString::fromLatin1(key)), 14);
        text->setParent(heading);
        return text;
    };
    // These stretches mirror nameColumnWidth(); change both together or the titles no longer stand
    // over their columns.
    headingRow->addWidget(headingText("reservationScreen.table.name"), 2);
    headingRow->addWidget(headingText("reservationScreen.table.info"), 5);
    column->addWidget(heading);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reservationScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsHost = new QWidget;
    m_rowsHost->setObjectName(QStringLiteral("reservationRows"));
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_noData = new QLabel(brevane::tr(QStringLiteral("noData.noDataToDisplay")), m_rowsHost);
    m_noData->setTextFormat(Qt::PlainText);
    m_noData->setObjectName(QStringLiteral("reservationNoData"));
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setWordWrap(true);
    m_noData->setContentsMargins(0, 50, 0, 0);
    // Rows are inserted from index 0, so the message and the stretch stay behind them however many
    // there are.
    m_rowsLayout->addWidget(m_noData);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHost);
    column->addWidget(m_scroll, 1);

    // It belongs to no layout: it floats over the list, and resizeEvent() places it. That lets it
    // show while the old rows stay readable beneath it.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("reservationRefreshProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(120, 12);
    m_progress->raise();

    connect(&App::instance().tablecheckBloc(), &BlocBase::stateChanged, this,
            &ReservationList::onState);
    // The first fill uses the members' starting values and not the bloc's present state;
    // reservations appear with the next state change.
    rebuild();
}

QList<Reservation> ReservationList::visible(const QList<Reservation> &reservations)
{
    QList<Reservation> kept;
    for (const Reservation &reservation : reservations) {
        // A reservation that is no longer waiting to be seated stays only while its start lies
        // ahead; one still waiting stays even when its start has passed.
        if (reservation.seatedStatus() == SeatedStatus::BeforeSeated ||
            reservation.isFutureStartTime())
            kept.append(reservation);
    }
    // A stable sort keeps reservations with the same start in the order they arrived, so rows do
    // not swap places between refreshes.
    std::stable_sort(kept.begin(), kept.end(), [](const Reservation &a, const Reservation &b) {
        return a.startAt < b.startAt;
    });
    return kept;
}

void ReservationList::onState()
{
    const TablecheckState &state = App::instance().tablecheckBloc().state();
    // Only the loaded state carries reservations; it replaces the list, the failure flag and the
    // loading flag together, so rebuild() sees one consistent set.
    if (const auto *loaded = get_if<STablecheckLoaded>(&state)) {
        m_shown = visible(loaded->reservations);
        m_readFailed = loaded->readFailed;
        m_loading = false;
        rebuild();
        return;
    }
    // Any other state counts as loading. The rows are left alone, so the last known list remains
    // usable until the next answer.
    m_loading = true;
    m_progress->show();
}

void ReservationList::rebuild()
{
    // A row may be in the middle of its own click when a state arrives, so it is hidden now and
    // deleted later from the event loop.
    for (ReservationRow *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    int index = 0;
    for (const Reservation &reservation : std::as_const(m_shown)) {
        auto *row = new ReservationRow(reservation, m_rowsHost);
        connect(row, &QAbstractButton::clicked, this,
                [this, row] { Q_EMIT reservationTapped(row->reservation()); });
        // Hidden old rows can still be in the layout; inserting from 0 puts the new ones before
        // them, in sorted order.
        m_rowsLayout->insertWidget(index++, row);
        m_rows.append(row);
    }
    // A search that failed is not a day without reservations (its alert told why).
    m_noData->setText(brevane::tr(m_readFailed ? QStringLiteral("clientError.reservationLoadFailed")
                                               : QStringLiteral("noData.noDataToDisplay")));
    // The message shows only without rows, so a failed read that still brought reservations shows
    // those and not the failure text.
    m_noData->setVisible(m_shown.isEmpty());
    m_progress->setVisible(m_loading);
    m_progress->raise();
}

void ReservationList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centred across, with its top at the middle of the area under the heading: in a list 640 high
    // that is 40 + 300 = 340.
    m_progress->move((width() - m_progress->width()) / 2,
                     reservation_screen::kHeadingHeight +
                         (height() - reservation_screen::kHeadingHeight) / 2);
}

// ---- the filter dialog ----

namespace ReservationListFilter {

// Keeps "all" and single statuses apart. From ["all"], choosing "x" gives ["x"]; choosing "all"
// after that gives ["all"] again. Choosing something already chosen removes it, so ["x"] with "x"
// ends as an empty list.
QStringList toggled(QStringList chosen, const QString &status)
{
    const QString all = QStringLiteral("all");
    if (chosen.contains(status)) {
        chosen.removeAll(status);
    } else if (status == all) {
        chosen = {all};
    } else {
        chosen.removeAll(all);
        chosen.append(status);
    }
    return chosen;
}

QDialog *showDialogList(QWidget *context, ReservationListFilterBloc &filterBloc)
{
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new OverlayDialog(window, true);
    dialog->setObjectName(QStringLiteral("reservationFilterDialog"));
    dialog->setCardBorder(QColor(), 0, 4);
    // Without a window to measure, a width of 390 is assumed.
    const int width = window ? window->width() : 390;
    dialog->card()->setFixedWidth(width - 16);
    QVBoxLayout *card = dialog->cardLayout();
    card->setSpacing(10);
    TextElement *title = NotoSansText::createBoldText(QStringLiteral("Choose order status"), 18);
    title->setParent(dialog->card());
    card->addWidget(title);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    // Three equal columns from what is left after the dialog's 16 and 24 on each side: a window of
    // 390 gives 326 / 3 = 108, and chips of 108 by 54.
    const int cellWidth = (width - 16 - 2 * 24) / 3;
    QList<reservation_screen::FilterChip *> chips;
    const QList<ActorEntry> entries = reservationFilterEntries();
    for (int i = 0; i < entries.size(); ++i) {
        auto *chip = new reservation_screen::FilterChip(entries[i], dialog->card());
        chip->setFixedSize(cellWidth, cellWidth / 2);
        // Fills row by row: entry 4 lands in row 1, column 1.
        grid->addWidget(chip, i / 3, i % 3);
        chips.append(chip);
    }
    card->addLayout(grid);

    QPushButton *close = commonButton(QStringLiteral("Close"), dialog->card());
    close->setObjectName(QStringLiteral("reservationFilterClose"));
    close->setFixedSize(100, 40);
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    card->addWidget(close, 0, Qt::AlignRight);

    // The chips follow the holder: each state's choice becomes the working list.
    QPointer<ReservationListFilterBloc> holder(&filterBloc);
    // Sets every chip from the bloc's state, so the checks cannot differ from the filter in force.
    // The list is captured by value because the function returns while the dialog is still open.
    const auto follow = [chips, holder] {
        if (!holder)
            return;
        const QStringList chosen = statusesOf(holder->state());
        for (reservation_screen::FilterChip *chip : chips)
            chip->setChecked(chosen.contains(chip->entry().status));
    };
    follow();
    // The dialog is the connection's context, so the updates end when it is destroyed and the
    // captured chips are not used after that.
    QObject::connect(&filterBloc, &BlocBase::stateChanged, dialog, follow);
    for (reservation_screen::FilterChip *chip : std::as_const(chips)) {
        QObject::connect(chip, &QAbstractButton::clicked, dialog, [chip, holder, follow] {
            if (!holder)
                return;
            // The next choice is worked out from the bloc's statuses and not from the chips,
            // because the click has already flipped this chip's own check.
            const QStringList next = toggled(statusesOf(holder->state()), chip->entry().status);
            // The holder's state decides what the chip shows.
            follow();
            // The follow() call before this undid the flip; the check changes for good when the
            // new state arrives. If the bloc keeps its state, the chip stays as it was.
            holder->add(EReservationListFilterAdd{next});
        });
    }
    dialog->present();
    return dialog;
}

} // namespace ReservationListFilter

// ---- the memo ----

QDialog *showDataAlert(QWidget *context, const QString &memo)
{
    // Without a window the sizes fall back to 390 by 844.
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new OverlayDialog(window, true);
    dialog->setObjectName(QStringLiteral("reservationMemoDialog"));
    dialog->setCardBorder(QColor(), 0, 4);
    const int width = window ? window->width() : 390;
    const int height = window ? window->height() : 844;
    dialog->card()->setFixedWidth(width - 48);
    QVBoxLayout *card = dialog->cardLayout();
    TextElement *title = NotoSansText::createBoldText(QStringLiteral("Memo"), 20);
    title->setParent(dialog->card());
    card->addWidget(title);
    auto *scroll = new QScrollArea(dialog->card());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *text = new QLabel(memo);
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("reservationMemoText"));
    text->setWordWrap(true);
    // Lets staff select text in the memo, for example to copy a number from it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(NotoSansText::font(15));
    text->setAutoFillBackground(true);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::white));
    text->setPalette(palette);
    scroll->setWidget(text);
    const int textWidth = width - 48 - 2 * 24;
    // Measured after font and word wrap are set, since both change the height. For a window 390
    // wide the text gets 390 - 48 - 48 = 294.
    const int needed = text->heightForWidth(textWidth);
    // A short memo gets just the height it needs and a long one scrolls. In a window 844 high, a
    // text of 100 gives 104 and one of 600 stops at 422.
    scroll->setFixedHeight(std::clamp(needed + 4, 30, height / 2));
    card->addWidget(scroll);
    dialog->present();
    return dialog;
}

// ---- ReservationScreen ----

const QList<int> &ReservationScreen::windowChoices()
{
    // In minutes, ascending. setTimeFilter() starts its search at the first entry, so the list
    // must not be empty.
    static const QList<int> minutes = {30, 60, 90, 120, 150, 180, 210, 240};
    return minutes;
}

ReservationScreen::ReservationScreen(QWidget *parent)
    : QWidget(parent), m_filterBloc(makeBloc<ReservationListFilterBloc>())
{
    setObjectName(QStringLiteral("ReservationScreen"));
    setAutoFillBackground(true);
    const MobileSettingData &settings = App::instance().mobileSettingBloc().data();
    // The window has to be in place before the first fetch below, which sends it along.
    m_before = double(settings.beforeMinus);
    m_after = double(settings.afterMinus);
    fetchReservations();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.reservationScreen")), false, this);
    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    const auto barButton = [actions](const char *name, const QIcon &icon, const QString &tip) {
        auto *button = new QToolButton(actions);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icon);
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setFixedSize(40, 44);
        button->setToolTip(tip);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    m_filterButton =
        barButton("reservationFilterButton",
                  VectorIcon::icon(VectorIconKind::Filter, QColor(CommonColor::white), 24),
                  brevane::tr(QStringLiteral("placeholder.filterOrderList")));
    m_timeButton =
        barButton("reservationTimeButton",
                  QIcon(reservation_screen::rowIconPixmap(reservation_screen::RowIcon::Timer,
                                                          QColor(CommonColor::white), 24)),
                  QStringLiteral("Time"));
    actionRow->addWidget(m_filterButton);
    actionRow->addWidget(m_timeButton);
    m_bar->setAction(actions);
    layout->addWidget(m_bar);
    connect(m_filterButton, &QToolButton::clicked, this, [this] { openFilterDialog(); });
    connect(m_timeButton, &QToolButton::clicked, this, [this] { setTimeFilter(); });

    // The body: the list, the refresh button under it.
    m_list = new ReservationList([this] { handleRefresh(); }, this);
    layout->addWidget(m_list, 1);
    connect(m_list, &ReservationList::reservationTapped, this,
            &ReservationScreen::navigateToOrderDetail);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    m_refreshButton = commonButton(brevane::tr(QStringLiteral("action.refresh")), this);
    m_refreshButton->setObjectName(QStringLiteral("reservationRefreshButton"));
    m_refreshButton->setFixedSize(120, 43);
    buttons->addStretch(1);
    buttons->addWidget(m_refreshButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_refreshButton, &QPushButton::clicked, this, [this] { handleRefresh(); });

    // The filter's choice goes to the list holder now and after each change of it.
    connect(m_filterBloc.get(), &BlocBase::stateChanged, this, &ReservationScreen::followFilter);
    // The filter bloc signals changes only, so its starting choice is passed on by hand; otherwise
    // the app-wide bloc would keep the statuses of an earlier visit until a chip is tapped.
    followFilter();
    // A read that failed (its sign-in refused among others) is made again by the staff member
    // signed in now.
    watchSignIns(App::instance().authenticationBloc(), this, [this] {
        // Skips the read when the last one succeeded, so a change of staff does not reload a good
        // list.
        if (App::instance().tablecheckBloc().lastFetchFailed())
            fetchReservations();
    });
}

ReservationScreen::~ReservationScreen() = default;

void ReservationScreen::fetchReservations()
{
    // Reads with the window as it stands, cut to whole minutes, and leaves the saved settings
    // alone; handleRefresh() is the variant that also stores them.
    App::instance().tablecheckBloc().add(
        ETablecheckGet{std::nullopt, qint64(m_before), qint64(m_after)});
}

void ReservationScreen::followFilter()
{
    App::instance().tablecheckBloc().add(ETablecheckListFilter{statusesOf(m_filterBloc->state())});
}

void ReservationScreen::handleRefresh()
{
    const qint64 before = qint64(m_before);
    const qint64 after = qint64(m_after);
    // Every refresh stores the window, also one made on the way back from another page. A limit
    // changed in the time dialog and then cancelled is already in the member, so it is saved here
    // the next time.
    App::instance().mobileSettingBloc().add(
        EMobileSettingChange{Json{{"beforeMinus", before}, {"afterMinus", after}}});
    fetchReservations();
}

QDialog *ReservationScreen::openFilterDialog()
{
    return ReservationListFilter::showDialogList(this, *m_filterBloc);
}

QDialog *ReservationScreen::setTimeFilter()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reservationTimeContent"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    // The dialog's callbacks can run after the screen is gone, so they reach it through a weak
    // pointer.
    QPointer<ReservationScreen> self(this);
    // The member pointer lets one helper serve both limits: each row reads its current value and
    // writes back to the field it was given.
    const auto addRow = [&](int row, const QString &label, const char *name, double current,
                            double ReservationScreen::*field) {
        auto *text = new QLabel(label, content);
        text->setTextFormat(Qt::PlainText);
        text->setFont(NotoSansText::font(15));
        auto *choice = new QComboBox(content);
        choice->setObjectName(QString::fromLatin1(name));
        int index = 0;
        for (int i = 0; i < windowChoices().size(); ++i) {
            const int minutes = windowChoices()[i];
            // Shown in hours with one decimal and stored in minutes: 90 reads "1.5 h".
            choice->addItem(QString::number(minutes / 60.0, 'f', 1) + QStringLiteral(" h"),
                            minutes);
            // Picks the choice nearest to the current value, since a stored one need not be in the
            // list. 100 selects 90, and 105, equally far from 90 and 120, also stays at 90 because
            // only a smaller distance wins.
            if (std::abs(minutes - current) < std::abs(windowChoices()[index] - current))
                index = i;
        }
        // Selected before the signal is connected, so opening the dialog does not write the
        // rounded choice back: a stored 100 stays 100 until staff pick something.
        choice->setCurrentIndex(index);
        // A choice is kept at once, also when the dialog is then cancelled.
        connect(choice, &QComboBox::currentIndexChanged, content, [self, choice, field] {
            if (self)
                (*self).*field = choice->currentData().toDouble();
        });
        grid->addWidget(text, row, 0);
        grid->addWidget(choice, row, 1);
    };
    addRow(0, QStringLiteral("Before limit time"), "reservationBeforeChoice", m_before,
           &ReservationScreen::m_before);
    addRow(1, QStringLiteral("After limit time"), "reservationAfterChoice", m_after,
           &ReservationScreen::m_after);
    ConfirmDialogOptions options;
    options.content = content;
    options.enableIcon = false;
    return DialogService::showConfirmDialog(
        this,
        [self] {
            // The fields already hold the choices, so OK only has to save them and read the list
            // again.
            if (self)
                self->handleRefresh();
        },
        options);
}

// Takes one of three ways: a reservation not in use starts a new order, a paid one opens its
// receipt, and the rest open the running order. Each page gets the same return callback.
void ReservationScreen::navigateToOrderDetail(const Reservation &reservation)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ReservationScreen> self(this);
    // Refreshes whatever the page returned, since an order may have been started or paid there.
    const auto refreshOnReturn = [self](const QVariant &) {
        if (self)
            self->handleRefresh();
    };
    const PosCodes codes = currentPosCodes();
    if (!reservation.isUsing) {
        openCreateOrderScreen(*navigator, reservation, refreshOnReturn);
        return;
    }
    // Stands in as an empty object when no table is in use, so the lookups below have something to
    // read from.
    const Json firstTable =
        reservation.usedPosTables.isEmpty() ? Json::object() : reservation.usedPosTables.first();
    const auto tableText = [&firstTable](const char *key) {
        return json::optString(firstTable, key);
    };
    // Accepts the sequence as a number or as text: 12, 12.0 and "12" all give 12. Text that is not
    // a number, a null or another type gives 0.
    const auto sequenceOf = [](const Json &value) -> qint64 {
        if (value.is_number_integer())
            return value.get<qint64>();
        if (value.is_number())
            return qint64(value.get<double>());
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>()).toLongLong();
        return 0;
    };
    if (reservation.posTablesIsPaid) {
        // The receipt is found through the first POS table in use: without one there is no
        // receipt to open, and the list is read again instead.
        if (reservation.usedPosTables.isEmpty()) {
            handleRefresh();
            return;
        }
        OrderKey key;
        key.storeCode = codes.storeCode;
        key.posId = codes.posCode;
        key.tableCode = tableText("table_code");
        key.tableName = tableText("table_name");
        key.openDate = tableText("open_date");
        // A missing key becomes a null value, which sequenceOf() turns into 0.
        key.orderCode = sequenceOf(firstTable.value("order_sequence", Json()));
        // The check number comes from the reservation itself, whereas table, open date and
        // sequence come from its first table in use.
        key.checkNumber = reservation.checkNumber;
        navigator->push(new ReceiptDetailScreen(key), {}, refreshOnReturn);
        return;
    }
    // For a running order the open date and order code are the reservation's own; only the table's
    // code and name come from the first table in use.
    OrderDetailRequest request;
    request.key.storeCode = codes.storeCode;
    request.key.tableCode = tableText("table_code");
    request.key.tableName = tableText("table_name");
    request.key.openDate = reservation.openDate;
    request.key.orderCode = sequenceOf(reservation.orderCode);
    request.isCleaning = false;
    openOrderDetail(*navigator, request, false, refreshOnReturn);
}

namespace {

// Registered during static initialisation; each opening of the route builds a new screen, which
// reads the saved window again.
const RouteRegistration reservationRoute(Routes::reservation,
                                         [](const RouteSettings &) -> QWidget * {
                                             return new ReservationScreen;
                                         });

} // namespace

} // namespace brevane::mobile
