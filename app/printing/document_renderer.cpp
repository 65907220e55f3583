/*
 * Lays a widget tree out in a hidden white box and paints parts of it into images. The constructor
 * does all the layout, so the size is settled before the first read and the painting methods leave
 * it alone. Painting ends in paintInto: region sizes a buffer and calls it, image and strips go
 * through region, and png encodes the result of image.
 */
#include "app/printing/document_renderer.h"
#include "app/printing/printing_log.h"

#include <QBuffer>
#include <QDebug>
#include <QFont>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

void DocumentRenderer::installFontFamilies()
{
    // The static initialiser runs the lambda once per process, so later calls add no duplicate
    // substitutions.
    static const bool installed = [] {
        // Latin first, then the CJK family for second-language item names.
        const QStringList fallbacks{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK JP"),
                                    QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("printer"), fallbacks);
        QFont::insertSubstitutions(QStringLiteral("NotoSans"), fallbacks);
        return true;
    }();
    Q_UNUSED(installed);
}

DocumentRenderer::DocumentRenderer(std::unique_ptr<QWidget> document, int paperWidth)
    : m_box(std::make_unique<QWidget>())
{
    installFontFamilies();
    // Lets show() below polish and lay out the widgets without a window appearing on screen.
    m_box->setAttribute(Qt::WA_DontShowOnScreen);
    m_box->setAutoFillBackground(true);
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_box->setPalette(palette);
    m_box->setFixedWidth(paperWidth);
    auto *layout = new QVBoxLayout(m_box.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (document) {
        // addWidget reparents the child to the box, which then deletes it; releasing the pointer
        // here avoids a second delete.
        QWidget *child = document.release();
        // Without an alignment the document takes the paper's width, or is centred when it has a
        // narrower fixed width.
        layout->addWidget(child);
    }
    // No height limit: the box is exactly as tall as the document needs at the paper's width.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(paperWidth)
                                                   : layout->totalSizeHint().height();
    m_box->setMinimumHeight(0);
    m_box->setMaximumHeight(QWIDGETSIZE_MAX);
    m_box->resize(paperWidth, std::max(0, height));
    m_box->show();
    layout->activate();
    // Showing the box and activating the layout may change its size, so the computed height is
    // applied again.
    m_box->resize(paperWidth, std::max(0, height));
}

DocumentRenderer::~DocumentRenderer() = default;

QSize DocumentRenderer::size() const
{
    return m_box->size();
}

QImage DocumentRenderer::region(int top, int rows) const
{
    const int width = m_box->width();
    // Cuts the request at the document's end: with a height of 1200, top 1000 and rows 500 give
    // 200 rows, and a top of 1200 or more gives a null image.
    rows = std::clamp(rows, 0, std::max(0, m_box->height() - top));
    if (rows == 0 || width == 0)
        return {};
    QImage image(width, rows, QImage::Format_RGB32);
    paintInto(image, top);
    return image;
}

void DocumentRenderer::paintInto(QImage &target, int top) const
{
    // Clears what an earlier strip left in a reused buffer; rows past the document's end stay
    // white.
    target.fill(Qt::white);
    QPainter painter(&target);
    m_box->render(&painter, QPoint(0, 0), QRegion(0, top, target.width(), target.height()));
}

QImage DocumentRenderer::image() const
{
    return region(0, m_box->height());
}

QList<QImage> DocumentRenderer::strips(int rows) const
{
    QList<QImage> out;
    // A step of zero would never move the loop on. With a height of 1200 and rows 500 the tops are
    // 0, 500 and 1000, and the last strip is 200 rows high.
    if (rows <= 0)
        return out;
    for (int top = 0; top < m_box->height(); top += rows)
        out.push_back(region(top, rows));
    return out;
}

QByteArray DocumentRenderer::png() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image().save(&buffer, "PNG"))
        return {};
    return bytes;
}

QCoro::Task<std::optional<QByteArray>> generateImageFromWidget(std::unique_ptr<QWidget> document)
{
    if (!document) {
        qCWarning(lcPrinting) << "printing: no document to render";
        co_return std::nullopt;
    }
    DocumentRenderer renderer(std::move(document));
    if (renderer.size().isEmpty()) {
        qCWarning(lcPrinting) << "printing: the document is empty";
        co_return std::nullopt;
    }
    QByteArray bytes = renderer.png();
    if (bytes.isEmpty()) {
        qCWarning(lcPrinting) << "printing: the document could not be encoded";
        co_return std::nullopt;
    }
    co_return bytes;
}

} // namespace brevane
