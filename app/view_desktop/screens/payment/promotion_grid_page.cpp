/*
 * Arranges promotion tiles into carousel pages in two ways, one page for each entry of the page
 * map, with the tiles made by the caller's makeTile. Promotion pages derive everything from their
 * width: the column count, then the tile size, then the height, worked out again at each resize.
 * Denomination pages get their column count and greatest tile height once, from the width passed
 * to the builder, and afterwards only fit the tile height to the room they are given.
 */
#include "app/view_desktop/screens/payment/promotion_grid_page.h"

#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QScrollArea>

#include <algorithm>

#include <cmath>

namespace brevane {

namespace {
double promotionGridGap()
{
    return WindowHelper::adaptiveSizePro(8);
}

constexpr double kDenominationLeastHeight = 40;

// One page of denominations. Its tiles take the height the page is given, up to the height of
// their width to height ratio and down to a least height, so that every denomination of the
// page stays in view and none covers another.
class DenominationPage : public QWidget
{
public:
    // `columns` must be at least 1, because it divides the tile index; buildDenominationCarousel
    // ensures this.
    DenominationPage(int columns, int tileHeight) : m_columns(columns), m_tileHeight(tileHeight)
    {
        m_grid = new QGridLayout(this);
        m_grid->setSpacing(WindowHelper::adaptiveSize(8));
    }
    void add(QWidget *tile)
    {
        // The count before the append is the new tile's index: with 3 columns the fifth tile has
        // index 4 and lands in row 1, column 1.
        m_grid->addWidget(tile, int(m_tiles.size() / m_columns), int(m_tiles.size() % m_columns));
        m_tiles.append(tile);
        fitTiles();
    }
    // Call after the last add(): rowCount() is then the index just past the tiles, and stretching
    // that empty row takes up the spare height so the tiles stay together at the top.
    void finish() { m_grid->setRowStretch(m_grid->rowCount(), 1); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fitTiles();
    }

private:
    void fitTiles()
    {
        // Rounds up so a partly filled row counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
        const int rows = int((m_tiles.size() + m_columns - 1) / m_columns);
        if (rows == 0)
            return;
        const QMargins margins = m_grid->contentsMargins();
        const int room =
            height() - margins.top() - margins.bottom() - (rows - 1) * m_grid->verticalSpacing();
        const int least = WindowHelper::adaptiveSize(kDenominationLeastHeight);
        const int fitted =
            height() > 0 ? std::clamp(room / rows, least, m_tileHeight) : m_tileHeight;
        for (QWidget *tile : std::as_const(m_tiles)) {
            tile->setMinimumHeight(0);
            tile->setFixedHeight(fitted);
        }
    }

    int m_columns;
    int m_tileHeight;
    QGridLayout *m_grid;
    QList<QWidget *> m_tiles;
};
} // namespace

// The page becomes the parent, and so the owner, of the tiles. No layout manages them;
// resizeEvent() places them.
PromotionGridPage::PromotionGridPage(QList<QWidget *> tiles, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles))
{
    for (QWidget *tile : m_tiles)
        tile->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

int PromotionGridPage::columnsFor(double width)
{
    // Rounding up keeps tiles under the greatest width. With a scaled maximum of 200, a gap of 8
    // and a width of 700, 692 / 200 gives 4 columns of (700 - 40) / 4 = 165. The lower bound of 1
    // protects the callers' divisions when the width is zero or tiny.
    const double maxTile = WindowHelper::adaptiveSizePro(kMaxTileWidth);
    return std::max(1, static_cast<int>(std::ceil((width - promotionGridGap()) / maxTile)));
}

int PromotionGridPage::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const double gap = promotionGridGap();
    const int columns = columnsFor(width);
    // There is a gap on both outer edges as well as between tiles, hence columns + 1.
    // resizeEvent() repeats this arithmetic, so change both together or the reported height no
    // longer matches the placed rows.
    const double tileWidth = (width - gap * (columns + 1)) / columns;
    const double tileHeight = tileWidth / kAspectRatio;
    const int rows = (int(m_tiles.size()) + columns - 1) / columns;
    return static_cast<int>(std::ceil(rows * tileHeight + (rows + 1) * gap));
}

QSize PromotionGridPage::sizeHint() const
{
    // The floor gives a usable hint while the page is still narrow or not yet laid out.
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
        // Positions stay fractional until toRect(), so rounding errors do not add up across
        // columns and rows.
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
            // A null promotion leaves no hole, since tiles are placed by their index in this list.
            if (promotion)
                tiles.append(makeTile(promotion));
        }
        // A page taller than the carousel scrolls within it.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the page follow the viewport's width, from which it works out its columns.
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        // Like the carousel, it leaves the keyboard with the keypad beside it when a tile is
        // tapped.
        scroll->setFocusPolicy(Qt::NoFocus);
        auto *page = new PromotionGridPage(std::move(tiles));
        page->setObjectName(QStringLiteral("promotion_page_%1").arg(it.key()));
        // The scroll area takes ownership of the page.
        scroll->setWidget(page);
        carouselPages.append(scroll);
    }
    return new CarouselWidget(std::move(carouselPages));
}

CarouselWidget *
buildDenominationCarousel(const PromotionPageMap &pages, int width,
                          const std::function<QWidget *(const PromotionPtr &)> &makeTile)
{
    const int maxWidth = WindowHelper::adaptiveSize(PromotionGridPage::kMaxTileWidth);
    const int available = std::max(1, width - 2 * WindowHelper::adaptiveSize(8));
    // With a scaled margin of 8, a maximum of 200 and a width of 616, 600 is available and makes 3
    // columns; the tile height is then 200 / kAspectRatio. A later resize does not change the
    // column count.
    const int columns = std::max(1, int(std::ceil(double(available) / maxWidth)));
    const int tileHeight = int((available / columns) / PromotionGridPage::kAspectRatio);
    QList<QWidget *> carouselPages;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        auto *page = new DenominationPage(columns, tileHeight);
        page->setObjectName(QStringLiteral("denomination_page_%1").arg(it.key()));
        for (const PromotionPtr &promotion : it.value()) {
            if (promotion)
                page->add(makeTile(promotion));
        }
        page->finish();
        carouselPages.append(page);
    }
    auto *carousel = new CarouselWidget(std::move(carouselPages));
    carousel->setMinimumHeight(0);
    carousel->setMaximumHeight(QWIDGETSIZE_MAX);
    // Ignoring the size hint lets the surrounding layout set the height freely, and
    // DenominationPage then fits its tiles to it.
    carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return carousel;
}

} // namespace brevane
