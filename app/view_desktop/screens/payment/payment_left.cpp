/*
 * Keeps the payment screen's left column in step with the payment holder. A refresh looks at the
 * holder's state and either requests the opening data, shows a retry button, or shows one tile per
 * category followed by the detail tile. If the tiles already match the categories, only their
 * selection is updated; otherwise the column is emptied and filled again. Clicks only add events
 * to the holder; the column changes with the next refresh.
 */
#include "app/view_desktop/screens/payment/payment_left.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/translator.h"
#include "app/widgets/buttons/retry_button.h"
#include "app/widgets/payment/settle_here.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace brevane {

namespace {
// The category type that marks the detail tile as selected. It is compared with the holder's value
// and is separate from the translated label on the tile.
const QString kDetailType = QStringLiteral("Detail");
} // namespace

PaymentLeft::PaymentLeft(PaymentBloc &payment, QWidget *parent)
    : QWidget(parent), m_payment(payment)
{
    setObjectName(QStringLiteral("paymentLeft"));
    setFixedWidth(WindowHelper::adaptiveSize(kWidth));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column is dragged when the categories outgrow it; a scroll bar would cover the tiles.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    m_content = new QWidget(scroll);
    m_column = new QVBoxLayout(m_content);
    const int gap = WindowHelper::adaptiveSize(3);
    m_column->setContentsMargins(gap, gap, gap, gap);
    m_column->setSpacing(gap);
    // This stretch stays the last item for good: widgets are inserted before it, which packs them
    // at the top, and clear() leaves it in place.
    m_column->addStretch();
    scroll->setWidget(m_content);
    outer->addWidget(scroll);
}

// Drops the kept pointers along with the widgets, so none is left to a tile about to go. Deletion
// is deferred so that a refresh started from a button's own click does not destroy that button
// while its handler still runs.
void PaymentLeft::clear()
{
    m_tiles.clear();
    m_tileIcons.clear();
    m_retry = nullptr;
    // Stops at one item, the stretch. Each item taken out belongs to the caller, hence the delete
    // beside the widget's own.
    while (m_column->count() > 1) {
        QLayoutItem *item = m_column->takeAt(0);
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

void PaymentLeft::requestOpening()
{
    m_payment.add(FetchCategoryPromotionsRequest{m_payment.decimalPlaces()});
}

void PaymentLeft::refresh()
{
    const PaymentState &state = m_payment.state();
    if (holds_alternative<PaymentInitial>(state)) {
        clear();
        requestOpening();
        return;
    }
    if (holds_alternative<FetchCategoryPromotionsFailure>(state)) {
        clear();
        // The opening's alert has been shown; the cashier may try again or go back.
        m_retry = new RetryButton(QStringLiteral("payment_retry_button"), m_content);
        connect(m_retry, &QPushButton::clicked, this, [this] { requestOpening(); });
        m_column->insertWidget(0, m_retry);
        // Where no read can tell the bill, a manager may settle it here.
        if (m_payment.paidBefore().settleable()) {
            // Both values are read through callbacks, so the button gets what the holder has when
            // it asks, not what it had when the button was made.
            auto *settle = new SettleHereButton(
                QStringLiteral("payment_settle_here_button"),
                [this] { return m_payment.paidBefore(); },
                [this] { return m_payment.decimalPlaces(); },
                [this](PaidBefore::SettledHere choice) {
                    // The choice is recorded before the opening is requested again, so the new
                    // attempt starts with it in place.
                    PaidBefore::settledHere(std::move(choice));
                    requestOpening();
                },
                m_content);
            m_column->insertWidget(1, settle);
        }
        return;
    }
    const QList<Promotion> &categories = visit(
        [](const auto &s) -> const QList<Promotion> & { return s.categoryPromotions; }, state);
    const QString &selected = m_payment.selectedCategoryType();
    // With 4 categories, tiles 0 to 3 are theirs and tile 4, the last, is the detail tile, which
    // is why it is set apart from the loop.
    if (showsTilesOf(categories)) {
        // The same tiles: only the selection may have moved, so nothing else is made again.
        for (qsizetype i = 0; i < categories.size(); ++i)
            m_tiles[i]->setSelected(categories[i].type == selected);
        m_tiles.last()->setSelected(selected == kDetailType);
        return;
    }
    clear();
    if (categories.isEmpty())
        return;
    int at = 0;
    for (const Promotion &category : categories) {
        // Copied for the click handler, since the category belongs to a state that may be replaced
        // before the click.
        const QString type = category.type;
        auto *tile = new CategoryPromotionWidget(
            type, [this, type] { m_payment.add(FetchPromotionsRequest{type}); }, type == selected,
            category.nameIconDisplay(), m_content);
        m_tiles.append(tile);
        m_tileIcons.append(category.nameIconDisplay());
        m_column->insertWidget(at++, tile);
    }
    auto *detail = new CategoryPromotionWidget(
        brevane::tr(QStringLiteral("action.detail")),
        [this] { m_payment.add(SplitBillScreenRequest{}); }, selected == kDetailType,
        QStringLiteral("open-quantity-dialog.png"), m_content);
    detail->setObjectName(QStringLiteral("category_promotion_widget_detail"));
    m_tiles.append(detail);
    m_column->insertWidget(at, detail);
}

// Compares by position, so the same categories in another order count as different. The detail
// tile explains the extra one in the size check; it has no entry in m_tileIcons. Icons are
// compared too, because a changed icon under the same type needs a new tile. An empty list gives
// false, which sends refresh() on to clear the column.
bool PaymentLeft::showsTilesOf(const QList<Promotion> &categories) const
{
    if (categories.isEmpty() || m_tiles.size() != categories.size() + 1)
        return false;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        if (m_tiles[i]->title() != categories[i].type ||
            m_tileIcons[i] != categories[i].nameIconDisplay())
            return false;
    }
    return true;
}

} // namespace brevane
