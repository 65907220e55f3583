#include "app/view_mobile/screens/promotion/discount_item_screen.h"

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/promotion/e_promotion_button.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/promotion/promotion_screen.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kItemDiscountPageHeight = 170;

} // namespace

DiscountItemScreen::DiscountItemScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                                       QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_type(std::move(type)), m_orderDetail(orderDetail),
      m_promotions(makeBloc<PromotionMbBloc>())
{
    setObjectName(QStringLiteral("DiscountItemScreen"));
    fillWhite(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.discountItem")), false, this);
    column->addWidget(m_bar);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    column->addWidget(m_body, 1);

    QPointer<OrderDetailBloc> holder(orderDetail);
    MenuListOptions options;
    options.editable = false;
    options.showPrices = true;
    options.onTap = [holder](qsizetype index) {
        if (holder)
            holder->add(SelectOrderItemEvent{index});
    };
    m_lines = new MenuList(orderDetail, options, m_body);
    body->addWidget(m_lines, 1);

    m_list = new PromotionList(
        m_promotions.get(), orderDetail, kItemDiscountPageHeight,
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(AddPromotionOrderItemEvent{promotion});
        },
        m_body);
    body->addWidget(m_list);
    m_progress = new QProgressBar(m_body);
    m_progress->setObjectName(QStringLiteral("promotionProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(kItemDiscountPageHeight);
    m_progress->hide();
    body->addWidget(m_progress);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 8);
    bottom->addStretch(1);
    m_next = commonButton(brevane::tr(QStringLiteral("action.next")), m_body);
    m_next->setObjectName(QStringLiteral("action.next"));
    m_next->setMinimumSize(110, 44);
    bottom->addWidget(m_next);
    body->addLayout(bottom);
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_orderDetail)
            m_orderDetail->add(AddPromotionOrderSuccessEvent{});
    });

    connect(m_promotions.get(), &BlocBase::stateChanged, this, &DiscountItemScreen::onPromotions);
    if (m_orderDetail)
        connect(m_orderDetail, &BlocBase::stateChanged, this, &DiscountItemScreen::onOrder);
    followSelection();
    m_promotions->add(
        GetPromotionByNameMbEvent{m_type, orderCustomerPhone(orderDetail), ePromotionsOffered()});
}

DiscountItemScreen::~DiscountItemScreen()
{
    if (m_orderDetail)
        disconnect(m_orderDetail, nullptr, this, nullptr);
    delete m_fab;
    delete m_body;
}

void DiscountItemScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fab) {
        m_fab->setGeometry(rect());
        m_fab->raise();
    }
}

void DiscountItemScreen::onPromotions()
{
    const bool loading = std::holds_alternative<LoadingPromotionState>(m_promotions->state());
    m_list->setVisible(!loading);
    m_progress->setVisible(loading);
}

void DiscountItemScreen::followSelection()
{
    // The menu belongs to the line the holder names as selected, and goes with it.
    std::optional<QString> menuCode;
    if (m_orderDetail) {
        const auto &base =
            std::visit([](const auto &s) -> const OrderDetailListState & { return s; },
                       m_orderDetail->state());
        const QList<OrderItem> &items = m_orderDetail->order().items;
        if (base.selectedIndex >= 0 && base.selectedIndex < items.size())
            menuCode = items[base.selectedIndex].menuCode;
    }
    if (menuCode == m_fabMenuCode && (m_fab != nullptr) == menuCode.has_value())
        return;
    delete m_fab;
    m_fabMenuCode = menuCode;
    if (!menuCode)
        return;
    m_fab = new EPromotionButton(*menuCode, m_type, m_orderDetail, this);
    m_fab->setGeometry(rect());
    m_fab->raise();
}

void DiscountItemScreen::onOrder()
{
    if (!m_orderDetail || m_closing)
        return;
    const OrderDetailState &state = m_orderDetail->state();
    if (std::holds_alternative<order_detail::Loaded>(state)) {
        followSelection();
        return;
    }
    Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    if (std::holds_alternative<AddPromotionOrderSuccessState>(state)) {
        m_closing = true;
        navigator->pop();
    } else if (const auto *error = std::get_if<order_detail::Error>(&state)) {
        SnackBar::hideCurrent(window());
        SnackBarUtil::createSnackBar(error->message.isEmpty()
                                         ? brevane::tr(QStringLiteral("clientError.errorOccured"))
                                         : error->message)
            ->showOn(window());
    }
}

} // namespace brevane::mobile
