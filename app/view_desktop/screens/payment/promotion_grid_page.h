#pragma once

#include "app/application/payment/promotion_pages.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace brevane {

class CarouselWidget;

// One page of promotion tiles on the payment screen: as many columns as tiles of at most 250
// wide need, each tile three times as wide as high. A page taller than the carousel scrolls.
class PromotionGridPage : public QWidget
{
    Q_OBJECT
public:
    explicit PromotionGridPage(QList<QWidget *> tiles, QWidget *parent = nullptr);

    const QList<QWidget *> &tiles() const { return m_tiles; }
    // Columns for a page `width` wide.
    static int columnsFor(double width);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr double kMaxTileWidth = 250;
    static constexpr double kAspectRatio = 3;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_tiles;
};

// The carousel of a category's pages, one grid page per entry in the map's order; `makeTile`
// builds the tile of one promotion.
CarouselWidget *
buildPromotionCarousel(const PromotionPageMap &pages,
                       const std::function<QWidget *(const PromotionPtr &)> &makeTile);

// The carousel of the cash denominations of a panel `width` wide: as many columns as tiles of at
// most 250 wide need, and tiles that take the height the carousel is given, up to three times
// less than their width and down to a least height, so that every note of a page stays in view.
// The carousel takes the height the panel leaves it.
CarouselWidget *
buildDenominationCarousel(const PromotionPageMap &pages, int width,
                          const std::function<QWidget *(const PromotionPtr &)> &makeTile);

} // namespace brevane
