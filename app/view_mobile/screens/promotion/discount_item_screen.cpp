/*
 * Puts a promotion on one line of an order. A tapped line or promotion goes to the shared order
 * holder as an event, and onOrder reads the state that results: a loaded order moves the floating
 * menu to the selected line, a confirmed choice closes the page, an error is shown. The selection
 * lives in the holder, so the page reads it back each time.
 */
#include "app/view_mobile/screens/promotion/discount_item_screen.h"

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/promotion/e_promotion_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/snack_bar.h"

#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kItemDiscountPageHeight = 170;

} // namespace

DiscountItemScreen::DiscountItemScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                                       QWidget *parent)
    : PromotionPage(std::move(key), std::move(type), orderDetail,
                    brevane::tr(QStringLiteral("title.discountItem")), QMargins(), 4, parent)
{
    setObjectName(QStringLiteral("DiscountItemScreen"));

    QPointer<OrderDetailBloc> holder(orderDetail);
    MenuListOptions options;
    options.editable = false;
    options.showPrices = true;
    options.onTap = [holder](qsizetype index) {
        if (holder)
            holder->add(SelectOrderItemEvent{index});
    };
    m_lines = new MenuList(orderDetail, options, body());
    column()->addWidget(m_lines, 1);

    addPromotionList(kItemDiscountPageHeight, kItemDiscountPageHeight,
                     [](OrderDetailBloc &holder, const Promotion &promotion) {
                         holder.add(AddPromotionOrderItemEvent{promotion});
                     });
    // Needed once here because the holder may already have a selected line when the page opens.
    followSelection();
    addNextAndFetch(QMargins(8, 4, 8, 8));
}

DiscountItemScreen::~DiscountItemScreen()
{
    // Takes the menu down while this class's members still exist, ahead of Qt's own child cleanup.
    delete m_fab;
}

void DiscountItemScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fab) {
        m_fab->setGeometry(rect());
        m_fab->raise();
    }
}

void DiscountItemScreen::followSelection()
{
    // The menu belongs to the line the holder names as selected, and goes with it.
    std::optional<QString> menuCode;
    if (OrderDetailBloc *holder = orderDetail()) {
        // Each state converts to the same base, so the index can be read whatever state the holder
        // is in. The range test then rejects a negative index and one past the last item.
        const auto &base =
            visit([](const auto &s) -> const OrderDetailListState & { return s; }, holder->state());
        const QList<OrderItem> &items = holder->order().items;
        if (base.selectedIndex >= 0 && base.selectedIndex < items.size())
            menuCode = items[base.selectedIndex].menuCode;
    }
    // Moving between two lines with the same menu code keeps the menu as it is. The second test
    // rebuilds a menu that was destroyed elsewhere.
    if (menuCode == m_fabMenuCode && (m_fab != nullptr) == menuCode.has_value())
        return;
    delete m_fab;
    m_fabMenuCode = menuCode;
    if (!menuCode)
        return;
    m_fab = new EPromotionButton(*menuCode, type(), orderDetail(), this);
    m_fab->setGeometry(rect());
    m_fab->raise();
}

void DiscountItemScreen::onOrder()
{
    OrderDetailBloc *holder = orderDetail();
    if (!holder || closing())
        return;
    const OrderDetailState &state = holder->state();
    if (holds_alternative<order_detail::Loaded>(state)) {
        followSelection();
        return;
    }
    // A covered page stays silent, so the message appears only where the choice was made.
    if (closeIfConfirmed() || !isOnTop())
        return;
    if (const auto *error = get_if<order_detail::Error>(&state)) {
        SnackBar::hideCurrent(window());
        SnackBarUtil::createSnackBar(error->message.isEmpty()
                                         ? brevane::tr(QStringLiteral("clientError.errorOccured"))
                                         : error->message)
            ->showOn(window());
    }
}

} // namespace brevane::mobile
