/*
 * Checks the way from a widget to the bytes of a print job. A renderer lays its widget out 550
 * pixels wide and gives the picture whole, by region or as strips, and the encoder turns strips
 * into raster commands. Splitting, rendering and encoding are tested apart, the encoder on small
 * hand-made strips, so a failure points at one step.
 */
#include "app/printing/document_renderer.h"
#include "app/printing/esc_pos_encoder.h"
#include "app/printing/printer_util.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// A document of a given height that paints a black bar at its very top and bottom rows, so a
// document cut off or shifted shows.
class Block : public QWidget
{
public:
    explicit Block(int height)
    {
        setFixedHeight(height);
        // Expanding lets the width follow the paper, while the fixed height has to come through
        // layout unchanged.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width(), 2, Qt::black);
        painter.fillRect(0, height() - 2, width(), 2, Qt::black);
    }
};

bool rowIsBlack(const QImage &image, int y)
{
    // One pixel in the middle column stands for the row, which is enough because the bars span the
    // full width.
    return qGray(image.pixel(image.width() / 2, y)) < 50;
}

} // namespace

TEST(SplitImage, StripsAreAtMost500RowsAndNeverRepeatTheLastRow)
{
    struct Case
    {
        int height;
        QList<int> strips;
    };
    // 1234 rows give 500 + 500 + 234, and an exact multiple such as 1000 must not leave an empty
    // third strip.
    const Case cases[] = {
        {1234, {500, 500, 234}}, {1000, {500, 500}}, {500, {500}}, {499, {499}}, {1, {1}}, {0, {}}};
    for (const Case &c : cases) {
        // The height is raised to 1 only to build a valid image; the zero case then swaps in a
        // null image, which must give no strips.
        QImage image(550, std::max(c.height, 1), QImage::Format_RGB32);
        if (c.height == 0)
            image = QImage();
        else
            image.fill(Qt::white);
        QList<int> heights;
        for (const QImage &strip : PrinterUtil::splitImage(image)) {
            EXPECT_EQ(strip.width(), 550);
            heights.push_back(strip.height());
        }
        EXPECT_EQ(heights, c.strips) << "height " << c.height;
    }
    // A picture narrower than the paper keeps its own width: 700 rows become two strips, still 440
    // wide.
    QImage narrow(440, 700, QImage::Format_RGB32);
    narrow.fill(Qt::white);
    const auto strips = PrinterUtil::splitImage(narrow);
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0].width(), 440);
}

TEST(DocumentRenderer, LaysOutAtThePaperWidthAndTheDocumentsOwnHeight)
{
    DocumentRenderer renderer(std::make_unique<Block>(1234));
    EXPECT_EQ(renderer.size(), QSize(550, 1234));
    const QImage image = renderer.image();
    EXPECT_EQ(image.size(), QSize(550, 1234));
    EXPECT_TRUE(rowIsBlack(image, 0));
    EXPECT_TRUE(rowIsBlack(image, 1233));
    EXPECT_FALSE(rowIsBlack(image, 600));
    // Strips painted one by one are the rows of the whole picture.
    const auto strips = renderer.strips();
    ASSERT_EQ(strips.size(), 3);
    EXPECT_EQ(strips[2].height(), 234);
    EXPECT_EQ(strips[1], image.copy(0, 500, 550, 500));
    EXPECT_EQ(strips[2], image.copy(0, 1000, 550, 234));
}

TEST(DocumentRenderer, DocumentTallerThanAHundredThousandRowsIsRenderedWhole)
{
    auto column = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(column.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With no margins or spacing the blocks start at rows 0, 40000 and 80000, and their black
    // edges mark those places.
    for (int i = 0; i < 3; ++i)
        layout->addWidget(new Block(40000));
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    DocumentRenderer renderer(std::move(column));
    ASSERT_EQ(renderer.size().height(), 120000);
    // Rows 119500 to 119999, so row 499 of the region is row 119999 of the document.
    const QImage last = renderer.region(119500, 500);
    ASSERT_EQ(last.height(), 500);
    EXPECT_TRUE(rowIsBlack(last, 499)); // the very last row of the document
    EXPECT_TRUE(rowIsBlack(renderer.region(80000, 10), 0));
}

TEST(EscPosEncoder, BytesOfAJobAndOfTheDrawerPulse)
{
    EXPECT_EQ(EscPosEncoder::drawerPulse(), QByteArray("\x1b\x70\x30\x33\x30", 5));

    QImage strip(10, 2, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(0, 0, qRgb(0, 0, 0));
    strip.setPixel(9, 1, qRgb(100, 100, 100)); // dark enough to print
    strip.setPixel(8, 1, qRgb(200, 200, 200)); // too light
    const QByteArray job = EscPosEncoder::encodeDocument({strip, strip});
    // Ten pixels need two bytes a row, hence the 02 00 for width and 02 00 for the two rows. Pixel
    // 0 is the top bit of the first byte (0x80), pixel 9 the second bit of the next (0x40). The
    // explicit lengths keep the zero bytes, which would otherwise end the string.
    const QByteArray raster = QByteArray("\x1c\x2e\x1d\x76\x30\x00\x02\x00\x02\x00", 10) +
                              QByteArray("\x80\x00\x00\x40", 4);
    // Alignment, feed and cut appear once per job, while the raster header is repeated for each
    // strip.
    const QByteArray expected = QByteArray("\x1b\x61\x01", 3) + raster + raster +
                                QByteArray("\x1b\x64\x02", 3) + QByteArray(5, '\n') +
                                QByteArray("\x1d\x56\x30", 3);
    EXPECT_EQ(job.toHex(' '), expected.toHex(' '));
}
