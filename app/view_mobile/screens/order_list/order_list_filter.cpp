/*
 * Lets the user choose which order statuses the list shows, through a dialog of toggle chips. The
 * choice lives in OrderListFilterBloc, not in the dialog: a tap computes a new list from the
 * holder's current one and sends it, and the holder's next state repaints the chips. An empty
 * choice stands for the default list throughout, so the first tap edits the defaults rather than
 * starting from nothing.
 */
#include "app/view_mobile/screens/order_list/order_list_filter.h"

#include "app/application/order_list_filter/order_list_filter_bloc.h"
#include "app/core/common_color.h"
#include "app/core/constants.h"
#include "app/view_mobile/common/common_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile::order_list {

namespace {

constexpr qreal kChipRadius = 4;
constexpr int kChipColumns = 3;

// The working copy the chips show: the holder's choice, else the default list.
QStringList filterWorkingCopy(const OrderListFilterBloc &filter)
{
    // An empty list can't be told apart from "nothing chosen yet"; both give the defaults.
    const QStringList chosen = filter.conditions();
    return chosen.isEmpty() ? defaultStatusTable() : chosen;
}

} // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Only the name is shown; the status is what gets compared and sent, and the two can
// differ, as in "tto check" and "tto_check". The last chip's status is the text "null", not an
// empty string.
const QList<ActorEntry> &statusFilterChips()
{
    static const QList<ActorEntry> chips = [] {
        const auto chip = [](const char *name, QRgb color, const char *status) {
            return ActorEntry{QString::fromLatin1(name), QColor(color),
                              QString::fromLatin1(status)};
        };
        return QList<ActorEntry>{
            chip("ALL", OrderStatusColor::other, "all"),
            chip("Ready", OrderStatusColor::ready, "Ready"),
            chip("reserved", OrderStatusColor::reserved, "reserved"),
            chip("Order", OrderStatusColor::order, "Order"),
            chip("Check", OrderStatusColor::check, "Check"),
            chip("clearing", OrderStatusColor::clearing, "clearing"),
            chip("Keep", OrderStatusColor::keep, "Keep"),
            chip("momo", OrderStatusColor::momo, "momo"),
            chip("tto check", OrderStatusColor::ttoCheck, "tto_check"),
            chip("Escort", OrderStatusColor::escort, "Escort"),
            chip("merge", OrderStatusColor::merge, "merge"),
            chip("Paid", OrderStatusColor::paid, "Paid"),
            chip("Table Check", OrderStatusColor::isMappingTC, "tablecheck"),
            chip("Table Check Conflict", OrderStatusColor::isConflictTC, "tablecheck_conflict"),
            chip("CheckBill", OrderStatusColor::checkBill, "CheckBill"),
            chip("Other", OrderStatusColor::other, "null"),
        };
    }();
    return chips;
}

// Works on its own copy, so the caller's list is untouched. ["Ready", "Order"] with "Ready" gives
// ["Order"]; ["all"] with "Paid" gives ["Paid"]; ["Ready", "Order"] with "all" gives ["all"].
QStringList toggledStatuses(QStringList chosen, const QString &status)
{
    if (chosen.contains(status)) {
        // Taking out the last status leaves an empty list, which filterWorkingCopy reads as the
        // default list.
        chosen.removeAll(status);
        return chosen;
    }
    // Keeps "all" and single statuses from standing in the list together.
    if (status == QLatin1String("all"))
        chosen.clear();
    else
        chosen.removeAll(QStringLiteral("all"));
    chosen.append(status);
    return chosen;
}

FilterChip::FilterChip(ActorEntry entry, bool chosen, QWidget *parent)
    : QAbstractButton(parent), m_entry(std::move(entry)), m_chosen(chosen)
{
    setObjectName(QStringLiteral("filterChip"));
    // Read from m_entry because the parameter has been moved from.
    setText(m_entry.name);
    setCursor(Qt::PointingHandCursor);
    setFont(NotoSansText::font(13));
    // Lets a layout ask heightForWidth, which gives half the width; the dialog fixes each chip's
    // size itself.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FilterChip::setChosen(bool chosen)
{
    // Every holder state calls this on all chips; only those that changed are repainted.
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

QSize FilterChip::sizeHint() const
{
    return {96, 48};
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so the one-pixel border, centred on its path, stays
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, kChipRadius, kChipRadius);
    painter.fillPath(outline, isDown() ? m_entry.color.darker(110) : m_entry.color);
    const QColor border(m_chosen ? CommonColor::blue500 : CommonColor::kTextColor);
    painter.setPen(QPen(border, 1));
    painter.drawPath(outline);
    painter.setPen(QColor(CommonColor::textColor));
    painter.setFont(font());
    painter.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
    if (m_chosen) {
        // The tick in a small blue disc at the top right corner.
        const qreal size = 14;
        // Two pixels in from the border. On a chip of 96 by 48 the box ends at x = 95.5, so the
        // disc spans 79.5 to 93.5 across and 2.5 to 16.5 down.
        const QRectF disc(box.right() - size - 2, box.top() + 2, size, size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(border);
        painter.drawEllipse(disc);
        QPen tick(QColor(CommonColor::white), 1.8);
        tick.setCapStyle(Qt::RoundCap);
        painter.setPen(tick);
        // The points are fractions of the disc's size, so the tick scales with it.
        painter.drawPolyline(
            QPolygonF({QPointF(disc.left() + size * 0.25, disc.top() + size * 0.52),
                       QPointF(disc.left() + size * 0.43, disc.top() + size * 0.7),
                       QPointF(disc.left() + size * 0.76, disc.top() + size * 0.32)}));
    }
}

// Returns null without a holder, so callers must test the result before using it.
QDialog *OrderListFilter::showDialogList(OrderListFilterBloc *filter, QWidget *context)
{
    if (!filter)
        return nullptr;
    auto *dialog = new OverlayDialog(context ? context->window() : nullptr, true);
    dialog->setObjectName(QStringLiteral("orderListFilterDialog"));
    dialog->setCardBorder(QColor(), 0, 8);
    QFrame *card = dialog->card();
    // As wide as the screen, less the dialog's margins.
    const int width = (context ? context->window()->width() : 390) - 24;
    card->setFixedWidth(width);
    QVBoxLayout *layout = dialog->cardLayout();
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto *title = NotoSansText::createBoldText(QStringLiteral("Choose order status"), 18);
    title->setObjectName(QStringLiteral("orderListFilterTitle"));
    layout->addWidget(title);

    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    // What is left after both 12-pixel margins and the two gaps of 6, split by three. Without a
    // context the card is 366 wide: (366 - 24 - 12) / 3 = 110, so chips are 110 by 55.
    const int cellWidth = (width - 24 - (kChipColumns - 1) * 6) / kChipColumns;
    QList<FilterChip *> chips;
    const QStringList chosen = filterWorkingCopy(*filter);
    int index = 0;
    for (const ActorEntry &entry : statusFilterChips()) {
        auto *chip = new FilterChip(entry, chosen.contains(entry.status), card);
        chip->setFixedSize(cellWidth, cellWidth / 2);
        // Fills row by row: index 4 goes to row 1, column 1, and the sixteenth chip, index 15,
        // stands alone in row 5.
        grid->addWidget(chip, index / kChipColumns, index % kChipColumns);
        chips.append(chip);
        ++index;
        const QPointer<OrderListFilterBloc> holder(filter);
        // The list is read from the holder at tap time, not from the chosen list taken on opening,
        // so earlier taps count. The chip doesn't mark itself; it waits for the holder's state.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [holder, status = entry.status] {
            if (holder)
                holder->add(
                    EOrderListFilterChange{toggledStatuses(filterWorkingCopy(*holder), status)});
        });
    }
    layout->addLayout(grid);

    // Each state of the holder: the chips show its new working copy.
    QObject::connect(filter, &BlocBase::stateChanged, dialog, [filter, chips] {
        const QStringList now = filterWorkingCopy(*filter);
        for (FilterChip *chip : chips)
            chip->setChosen(now.contains(chip->entry().status));
    });

    QPushButton *close = commonButton(QStringLiteral("Close"), card);
    close->setObjectName(QStringLiteral("orderListFilterClose"));
    close->setMinimumSize(90, 40);
    // Each tap has already been sent, so closing has nothing to apply and undoes nothing.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog->present();
    return dialog;
}

} // namespace brevane::mobile::order_list
