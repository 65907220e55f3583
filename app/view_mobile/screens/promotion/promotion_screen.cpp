#include "app/view_mobile/screens/promotion/promotion_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kPromotionPageHeight = 220;
constexpr int kPromotionProgressHeight = 170;

} // namespace

std::optional<QString> orderCustomerPhone(const OrderDetailBloc *orderDetail)
{
    if (!orderDetail || !orderDetail->order().customer)
        return std::nullopt;
    return orderDetail->order().customer->phoneNumber;
}

bool ePromotionsOffered()
{
    return App::instance().appFeatureBloc().isActive(QStringLiteral("E_PROMOTION_BUTTON"));
}

PromotionScreen::PromotionScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                                 QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_type(std::move(type)), m_orderDetail(orderDetail),
      m_promotions(makeBloc<PromotionMbBloc>())
{
    setObjectName(QStringLiteral("PromotionScreen"));
    fillWhite(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.promotionScreen")), false, this);
    column->addWidget(m_bar);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(8, 8, 8, 0);
    body->setSpacing(8);
    column->addWidget(m_body, 1);

    QPointer<OrderDetailBloc> holder(orderDetail);
    m_list = new PromotionList(
        m_promotions.get(), orderDetail, kPromotionPageHeight,
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(AddPromotionOrderEvent{promotion});
        },
        m_body);
    body->addWidget(m_list);
    m_progress = new QProgressBar(m_body);
    m_progress->setObjectName(QStringLiteral("promotionProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(kPromotionProgressHeight);
    m_progress->hide();
    body->addWidget(m_progress);

    m_applied = new PromotionApply(
        orderDetail,
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(RemovePromotionOrderEvent{promotion});
        },
        kPromotionProgressHeight, m_body);
    m_applied->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    body->addWidget(m_applied, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 4, 0, 8);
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

    connect(m_promotions.get(), &BlocBase::stateChanged, this, &PromotionScreen::onPromotions);
    if (m_orderDetail)
        connect(m_orderDetail, &BlocBase::stateChanged, this, &PromotionScreen::onOrder);
    m_promotions->add(
        GetPromotionByNameMbEvent{m_type, orderCustomerPhone(orderDetail), ePromotionsOffered()});
}

PromotionScreen::~PromotionScreen()
{
    if (m_orderDetail)
        disconnect(m_orderDetail, nullptr, this, nullptr);
    delete m_body;
}

void PromotionScreen::onPromotions()
{
    const bool loading = std::holds_alternative<LoadingPromotionState>(m_promotions->state());
    m_list->setVisible(!loading);
    m_progress->setVisible(loading);
}

void PromotionScreen::onOrder()
{
    if (m_closing || !m_orderDetail ||
        !std::holds_alternative<AddPromotionOrderSuccessState>(m_orderDetail->state()))
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    m_closing = true;
    navigator->pop();
}

} // namespace brevane::mobile
