#include "app/view_mobile/screens/recommend/recommended_lines.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <qcoro/qcorotimer.h>

#include <QLabel>

#include <chrono>
#include <memory>

namespace brevane::mobile {

namespace {

using namespace std::chrono_literals;

// How often a wait below looks again. A handler may end without a new state, and a signal
// awaited with a time limit may resume a coroutine that already went on, so the waits look.
constexpr auto kLookAgain = 20ms;

// Waits until `bloc` runs no handler any more (its states arrive meanwhile); false when it went
// away.
QCoro::Task<bool> settled(QPointer<BlocBase> bloc)
{
    while (bloc && bloc->runningHandlers() > 0)
        co_await QCoro::sleepFor(kLookAgain);
    co_return !bloc.isNull();
}

// Why `pick` cannot be ordered from this catalog, or "" when it can.
QString refusal(const CatalogBloc &catalog, const ProductRecommend &pick)
{
    const Product *product = catalog.findProduct(pick.menucd);
    const bool soldOut =
        !product || product->isSoldOut ||
        (product->remainingQuantity && *product->remainingQuantity < pick.quantity);
    if (!soldOut)
        return QString();
    return pick.menunm + QStringLiteral(": ") +
           brevane::tr(QStringLiteral("clientNotification.itemSoldOut"));
}

} // namespace

RecommendedLines::RecommendedLines(QWidget *page) : QObject(page), m_page(page) {}

RecommendedLines::~RecommendedLines() = default;

bool RecommendedLines::start(QList<ProductRecommend> picks)
{
    if (m_running)
        return false;
    m_running = true;
    keepWhileAlive(this, run(QPointer<RecommendedLines>(this), std::move(picks)));
    return true;
}

void RecommendedLines::finish(const std::optional<QList<OrderItem>> &lines)
{
    m_running = false;
    if (lines)
        Q_EMIT ready(*lines);
    else
        Q_EMIT stopped();
}

QCoro::Task<> RecommendedLines::run(QPointer<RecommendedLines> self, QList<ProductRecommend> picks)
{
    picks.removeIf([](const ProductRecommend &pick) { return pick.quantity < 1; });

    // The catalog as it stands now: stock may have run out since the screen opened.
    self->m_catalog = makeBloc<CatalogBloc>();
    QPointer<CatalogBloc> catalog(self->m_catalog.get());
    catalog->add(FetchingAllCategoriesRequested{});
    const bool catalogRead = co_await settled(catalog.data());
    if (!catalogRead || !self)
        co_return;
    // The read ends in the catalog's success, or in the state of what the holder does next
    // with it (choosing the first category).
    if (holds_alternative<CatalogFetchFailure>(catalog->state())) {
        // The failed read was shown by the REST client.
        self->finish(std::nullopt);
        co_return;
    }
    for (const ProductRecommend &pick : std::as_const(picks)) {
        if (const QString refused = refusal(*catalog, pick); !refused.isEmpty()) {
            // It names the pick that stops the whole add, so it stays until the staff close it.
            if (self->m_page) {
                auto *text = new QLabel(refused);
                text->setTextFormat(Qt::PlainText);
                text->setObjectName(QStringLiteral("recommendSoldOut"));
                text->setWordWrap(true);
                text->setFont(NotoSansText::font(15));
                DialogService::showAlertDialog(text, self->m_page);
            }
            self->finish(std::nullopt);
            co_return;
        }
    }

    // A basket of the recommendation's own makes the lines, as the order-add screen's does.
    const Pos pos = App::instance().posBloc().pos();
    self->m_basket = makeBloc<PurchaseProductBloc>(pos);
    QPointer<PurchaseProductBloc> basket(self->m_basket.get());
    auto optionsAsked = std::make_shared<bool>(false);
    connect(basket.data(), &BlocBase::stateChanged, self.data(), [basket, optionsAsked] {
        if (basket && holds_alternative<purchase_product::NavigativeToTopping>(basket->state()))
            *optionsAsked = true;
    });
    for (const ProductRecommend &pick : std::as_const(picks)) {
        const Product product = *catalog->findProduct(pick.menucd);
        *optionsAsked = false;
        basket->add(purchase_product::AddOrderItem{product});
        const bool added = co_await settled(basket.data());
        if (!added || !self)
            co_return;
        if (*optionsAsked) {
            QPointer<Navigator> navigator = self->m_page ? Navigator::of(self->m_page) : nullptr;
            if (!navigator) {
                self->finish(std::nullopt);
                co_return;
            }
            auto chosen = std::make_shared<std::optional<QVariant>>();
            QPointer<QWidget> options =
                navigator->push(new ToppingScreen(pos.storeId.value_or(QString()), product.code,
                                                  product.name, false, 0, 0, *basket),
                                {}, [chosen](const QVariant &result) { *chosen = result; });
            while (!*chosen && options && self)
                co_await QCoro::sleepFor(kLookAgain);
            if (!self || !basket)
                co_return;
            if (!*chosen || !(*chosen)->isValid()) {
                // Left without a choice: the product is not added, nor is anything else.
                self->finish(std::nullopt);
                co_return;
            }
            basket->add(purchase_product::ResumePurchaseProductList{});
        }
        for (qint64 more = 1; more < pick.quantity; ++more)
            basket->add(purchase_product::IncreaseQtyOrderItem{});
        const bool counted = co_await settled(basket.data());
        if (!counted || !self)
            co_return;
    }
    const auto *made = get_if<purchase_product::Loaded>(&basket->state());
    self->finish(made ? std::optional<QList<OrderItem>>(made->order.items) : std::nullopt);
}

} // namespace brevane::mobile
