#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_item.h"
#include "app/domain/order/product_recommend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace brevane {
class CatalogBloc;
class PurchaseProductBloc;
} // namespace brevane

namespace brevane::mobile {

// Makes the order lines of picked recommendations the way the order-add screen makes those of
// tapped products: each from the catalog's product (its price, tax and option kind) through a
// basket of its own. The catalog is read again for every run: a product it does not offer or has
// sold out (fewer left than picked) is refused with the catalog's message and nothing is made;
// a product whose options are chosen on the option pages gets them chosen there before its line
// exists, and leaving such a page makes nothing either. `page` is the recommendation screen:
// the option pages open over it and the messages show on its window.
class RecommendedLines : public QObject
{
    Q_OBJECT
public:
    explicit RecommendedLines(QWidget *page);
    ~RecommendedLines() override;

    // Starts a run for `picks`; false (nothing started) while one is on its way.
    bool start(QList<ProductRecommend> picks);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The lines of every pick, in the order picked.
    void ready(const QList<OrderItem> &lines);
    // Nothing was made: a product was refused (said on the page), the catalog could not be read
    // or an option page was left.
    void stopped();

private:
    static QCoro::Task<> run(QPointer<RecommendedLines> self, QList<ProductRecommend> picks);
    void finish(const std::optional<QList<OrderItem>> &lines);

    QPointer<QWidget> m_page;
    BlocPtr<CatalogBloc> m_catalog;
    BlocPtr<PurchaseProductBloc> m_basket;
    bool m_running = false;
};

} // namespace brevane::mobile
