/*
 * Builds the frame the promotion pickers share and runs it from the fetch to closing. A derived
 * constructor calls addPromotionList, adds its own parts to the column and ends with
 * addNextAndFetch, which connects the holders and sends the request. The page owns the holder of
 * the offered promotions, while choices and the confirmation go to the caller's order-detail
 * holder, kept in a QPointer that turns null if it is destroyed first.
 */
#include "app/view_mobile/screens/promotion/promotion_page.h"

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/promotion/promotion_screen.h"
#include "app/widgets/navigation/navigator.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

PromotionPage::PromotionPage(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                             const QString &title, QMargins bodyMargins, int spacing,
                             QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_type(std::move(type)), m_orderDetail(orderDetail),
      m_promotions(makeBloc<PromotionMbBloc>())
{
    fillWhite(this);
    const BarAndBody frame = addBarAndBody(this, title, bodyMargins, spacing);
    m_bar = frame.bar;
    m_body = frame.body;
    m_column = frame.column;
}

PromotionPage::~PromotionPage()
{
    // The derived part is already gone here, so a state change during the teardown would call
    // onOrder without an override. Cutting the connections first rules that out.
    if (m_orderDetail)
        disconnect(m_orderDetail, nullptr, this, nullptr);
    // The parts follow the holders; they go first.
    delete m_body;
}

void PromotionPage::addPromotionList(
    int listHeight, int progressHeight,
    std::function<void(OrderDetailBloc &, const Promotion &)> choose)
{
    QPointer<OrderDetailBloc> holder(m_orderDetail);
    m_list = new PromotionList(
        m_promotions.get(), m_orderDetail, listHeight,
        [holder, choose = std::move(choose)](const Promotion &promotion) {
            if (holder)
                choose(*holder, promotion);
        },
        m_body);
    m_column->addWidget(m_list);
    m_progress = new QProgressBar(m_body);
    m_progress->setObjectName(QStringLiteral("promotionProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(progressHeight);
    m_progress->hide();
    m_column->addWidget(m_progress);
}

void PromotionPage::addNextAndFetch(QMargins margins)
{
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(margins);
    bottom->addStretch(1);
    m_next = commonButton(brevane::tr(QStringLiteral("action.next")), m_body);
    m_next->setObjectName(QStringLiteral("action.next"));
    m_next->setMinimumSize(110, 44);
    bottom->addWidget(m_next);
    m_column->addLayout(bottom);
    connect(m_next, &QPushButton::clicked, this, [this] {
        // The tap only sends the event. The page closes later, when the holder's answer comes back
        // through onOrder.
        if (m_orderDetail)
            m_orderDetail->add(AddPromotionOrderSuccessEvent{});
    });

    connect(m_promotions.get(), &BlocBase::stateChanged, this, &PromotionPage::onPromotions);
    if (m_orderDetail)
        connect(m_orderDetail, &BlocBase::stateChanged, this, [this] { onOrder(); });
    // Sent after the connections so that the loading state is not missed. onPromotions uses the
    // grid and the busy bar unchecked, so addPromotionList must have run before.
    m_promotions->add(GetPromotionByNameMbEvent{m_type, orderCustomerPhone(m_orderDetail),
                                                ePromotionsOffered()});
}

void PromotionPage::onPromotions()
{
    const bool loading = holds_alternative<LoadingPromotionState>(m_promotions->state());
    m_list->setVisible(!loading);
    m_progress->setVisible(loading);
}

bool PromotionPage::isOnTop() const
{
    Navigator *navigator = Navigator::of(this);
    return navigator && navigator->currentPage() == this;
}

bool PromotionPage::closeIfConfirmed()
{
    // A pop takes the navigator's current page, so the page must be on top or another one would
    // close.
    if (m_closing || !m_orderDetail ||
        !holds_alternative<AddPromotionOrderSuccessState>(m_orderDetail->state()) || !isOnTop())
        return false;
    // Set before the pop, so that a further state arriving meanwhile cannot pop a second page.
    m_closing = true;
    Navigator::of(this)->pop();
    return true;
}

} // namespace brevane::mobile
