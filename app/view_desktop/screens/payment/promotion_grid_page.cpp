#include "app/view_desktop/screens/payment/promotion_grid_page.h"

#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/window_helper.h"

#include <QScrollArea>

#include <cmath>

namespace brevane {

namespace {
double promotionGridGap()
{
    return WindowHelper::adaptiveSizePro(8);
}
} // namespace

PromotionGridPage::PromotionGridPage(QList<QWidget *> tiles, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles))
{
    for (QWidget *tile : m_tiles)
        tile->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

int PromotionGridPage::columnsFor(double width)
{
    const double maxTile = WindowHelper::adaptiveSizePro(kMaxTileWidth);
    return std::max(1, static_cast<int>(std::ceil((width - promotionGridGap()) / maxTile)));
}

int PromotionGridPage::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const double gap = promotionGridGap();
    const int columns = columnsFor(width);
    const double tileWidth = (width - gap * (columns + 1)) / columns;
    const double tileHeight = tileWidth / kAspectRatio;
    const int rows = (int(m_tiles.size()) + columns - 1) / columns;
    return static_cast<int>(std::ceil(rows * tileHeight + (rows + 1) * gap));
}

QSize PromotionGridPage::sizeHint() const
{
    const int w = std::max(width(), WindowHelper::adaptiveSize(600));
    return {w, heightForWidth(w)};
}

void PromotionGridPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double gap = promotionGridGap();
    const int columns = columnsFor(width());
    const double tileWidth = (width() - gap * (columns + 1)) / columns;
    const double tileHeight = tileWidth / kAspectRatio;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(QRectF(gap + column * (tileWidth + gap),
                                       gap + row * (tileHeight + gap), tileWidth, tileHeight)
                                    .toRect());
    }
}

CarouselWidget *
buildPromotionCarousel(const PromotionPageMap &pages,
                       const std::function<QWidget *(const PromotionPtr &)> &makeTile)
{
    QList<QWidget *> carouselPages;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        QList<QWidget *> tiles;
        for (const PromotionPtr &promotion : it.value()) {
            if (promotion)
                tiles.append(makeTile(promotion));
        }
        // A page taller than the carousel scrolls within it.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        // Like the carousel, it leaves the keyboard with the keypad beside it when a tile is
        // tapped.
        scroll->setFocusPolicy(Qt::NoFocus);
        auto *page = new PromotionGridPage(std::move(tiles));
        page->setObjectName(QStringLiteral("promotion_page_%1").arg(it.key()));
        scroll->setWidget(page);
        carouselPages.append(scroll);
    }
    return new CarouselWidget(std::move(carouselPages));
}

} // namespace brevane
