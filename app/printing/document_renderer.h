#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace brevane {

// Renders a printed document off screen. The document (a widget tree) is placed, centred, in a
// white box as wide as the paper and laid out at its own full height, however tall; it is then
// painted with one pixel per dot. A tall document is painted strip by strip, so its size costs no
// memory beyond one strip.
class DocumentRenderer
{
public:
    static constexpr int kPaperWidth = 550; // dots of an 80 mm receipt printer
    static constexpr int kStripRows = 500;

    // Takes ownership of the document.
    explicit DocumentRenderer(std::unique_ptr<QWidget> document, int paperWidth = kPaperWidth);
    ~DocumentRenderer();
    DocumentRenderer(const DocumentRenderer &) = delete;
    DocumentRenderer &operator=(const DocumentRenderer &) = delete;

    // Width and height of the laid-out document in dots.
    QSize size() const;
    // The whole document; prefer strips() for printing.
    QImage image() const;
    // The rows [top, top + rows) of the document.
    QImage region(int top, int rows) const;
    // Paints the rows starting at `top` into `target` (as many as it is high), reusing its
    // memory: printing paints strip after strip into one buffer.
    void paintInto(QImage &target, int top) const;
    // The document cut into strips of at most `rows` rows, top to bottom.
    QList<QImage> strips(int rows = kStripRows) const;
    QByteArray png() const;

    // Makes the font family names of the documents ("printer") and of the screens ("NotoSans")
    // resolve to the installed fonts. Called by the renderer; harmless to call again.
    static void installFontFamilies();

private:
    std::unique_ptr<QWidget> m_box;
};

// The document wrapped in its white box, rendered and encoded as PNG; none when it cannot be
// rendered (an empty document included). The failure goes to the log.
QCoro::Task<std::optional<QByteArray>> generateImageFromWidget(std::unique_ptr<QWidget> document);

} // namespace brevane
