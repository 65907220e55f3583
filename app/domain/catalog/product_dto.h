#pragma once

#include "app/core/json_support.h"

#include <QColor>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brevane {

struct Product;

// One row of the sold-out list: a product out of stock for today ("today") or until changed
// ("everyday"), with the quantity still available. Rows are read from and written to the store
// server; the two flags live only on the screen.
struct ProductDTO
{
    QString checkType = QStringLiteral("today");
    std::optional<QString> openDate;
    qint64 quantity = 0;
    QString storeCode;
    QString menuCode;
    QString menuName;
    bool selected = false;
    // The row was taken off the list and is to be deleted on the server.
    bool markedForDelete = false;

    static ProductDTO fromJson(const Json &j);
    Json toJson() const;

    // The row the sold-out screen adds for a product of this store: sold out today, 1 left.
    static ProductDTO forProduct(const Product &product, const QString &storeCode);

    void toggleCheckType();
    void select() { selected = !selected; }
    // Takes the other row's check type and quantity into this row.
    void copyWith(const ProductDTO &other);

    QColor color() const;
    QString displayCheckType() const;

    bool operator==(const ProductDTO &other) const;
};

size_t qHash(const ProductDTO &r, size_t seed = 0);

} // namespace brevane
