#pragma once

#include "app/core/file_reader.h"
#include "app/core/json_support.h"
#include "app/core/uuid.h"
#include "app/domain/catalog/product.h"
#include "app/domain/order/order_item.h"
#include "app/domain/order/product_recommend.h"

#include <QList>

#include <memory>
#include <string>

namespace brevane::test {

// The first `count` recommendations for `customerKey` in a recommendation document (the demo's
// "recommendations"), picked with quantities 1, 2, ..., as the recommendation screen hands them
// over: new lines of the catalog's products, each at the recommendation's price with the 10 %
// tax included (the demo's food and the tax its catalog gives it), ordered from the handheld.
inline QList<OrderItem> recommendedLines(const Json &document, const std::string &customerKey,
                                         int count)
{
    QList<OrderItem> lines;
    qint64 quantity = 1;
    for (const Json &picked : document["products"][customerKey]) {
        if (lines.size() == count)
            break;
        const ProductRecommend recommendation = ProductRecommend::fromJson(picked);
        auto product = std::make_shared<Product>();
        product->code = recommendation.menucd;
        product->name = recommendation.menunm;
        product->price = recommendation.baika;
        product->taxType = QStringLiteral("price_after_tax");
        product->taxCode = QStringLiteral("10");
        product->taxName = QStringLiteral("VAT 10%");
        product->taxValue = 10;
        OrderItem line;
        line.id = Uuid::timeBased();
        line.menuCode = product->code;
        line.menuName = product->name;
        line.quantity = quantity++;
        line.price = product->price;
        line.priceExcludeVat = product->price;
        line.totalPrice = product->price * double(line.quantity);
        line.totalPriceExcludeVat = line.totalPrice;
        line.isNew = true;
        line.isHalf = false;
        line.taxType = product->taxType;
        line.taxCode = product->taxCode;
        line.taxName = product->taxName;
        line.taxValue = product->taxValue;
        line.orderBy = FileReader::settings()->orderByHandy;
        line.product = std::move(product);
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace brevane::test
