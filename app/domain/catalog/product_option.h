#pragma once

#include "app/core/json_support.h"
#include "app/core/shared_enums.h"
#include "app/domain/catalog/comment.h"
#include "app/domain/catalog/product_option_item.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// One option (topping) group of a product or of an option item: the items to choose from and how
// many choices the group requires. A free-choice group (`isNotCheck`) has no required count and
// no upper limit.
struct ProductOption
{
    QString title;
    bool isNotCheck = false;
    qint64 count = 0;
    QString parentProductCode;
    QList<ProductOptionItem> items;
    qint64 index = -1;
    ProductOptionType toppingType = ProductOptionType::show;
    // Running number of checks made in the group; each checked item keeps the number it got.
    qint64 checkIndex = 0;
    QString orderBy;

    static ProductOption fromJson(const Json &j);
    Json toJson() const;

    // A new group with the same fields and its own copy of the items.
    ProductOption copyWith() const { return *this; }

    bool isEmptyItems() const { return items.isEmpty(); }
    bool isNotEmptyItems() const { return !items.isEmpty(); }

    // Handheld choices, counted in each item's `actualQuanlity`.
    QList<ProductOptionItem> selectedItems() const;
    qint64 totalSelectedOption() const;
    QString displayCount() const;
    bool isFinishChoose() const;

    // Desktop choices: the items marked `isSelected`, counted with their `quantity`.
    QList<ProductOptionItem> selectedItemsForDesktop() const;
    qint64 totalSelectedOptionDesktop() const;
    QString displayCountDesktop() const;
    bool isFinishChooseDesktop() const;

    // Checks or unchecks items[index] on the handheld. In a group of count 1 a new check replaces
    // the old one; a group whose count is reached refuses further checks silently.
    void onCheckOptionItem(qsizetype index, bool checked);
    void uncheckAllItem();
    // Sets the comments of items[index]: `comments` without its code-less entries (the list
    // itself is cleaned), followed by `comment` when it has a name.
    void onAddCommentOptionItem(qsizetype index, QList<Comment> &comments, const Comment &comment);

    bool operator==(const ProductOption &other) const;
};

size_t qHash(const ProductOption &r, size_t seed = 0);

} // namespace brevane
