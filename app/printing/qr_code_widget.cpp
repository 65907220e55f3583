/*
 * Encodes a text into a QR grid once, in the constructor, and repaints from the stored copy of
 * that grid. If encoding fails, m_modules stays 0, a warning is logged and paintEvent() draws
 * nothing, while the widget keeps its size.
 */
#include "app/printing/qr_code_widget.h"
#include "app/printing/printing_log.h"

#include <QDebug>
#include <QPainter>

#include <qrencode.h>

namespace brevane {

namespace {

constexpr int kQuietZone = 10;

} // namespace

QrCodeWidget::QrCodeWidget(const QString &text, int side, int padding, QWidget *parent)
    : QWidget(parent), m_text(text), m_side(std::max(0, side)), m_padding(std::max(0, padding))
{
    // Padding lies outside the square, so side 200 with padding 20 gives a widget 240 pixels wide
    // and high.
    setFixedSize(m_side + 2 * m_padding, m_side + 2 * m_padding);
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library choose the symbol size; the final 1 keeps upper and lower case
    // apart.
    if (QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)) {
        m_modules = code->width;
        // A deep copy, because QRcode_free() releases the library's buffer.
        m_data = QByteArray(reinterpret_cast<const char *>(code->data),
                            qsizetype(code->width) * code->width);
        QRcode_free(code);
    } else {
        qCWarning(lcPrinting).noquote()
            << "printing: cannot encode a QR code of" << utf8.size() << "bytes";
    }
}

void QrCodeWidget::paintEvent(QPaintEvent *)
{
    if (m_modules <= 0)
        return;
    QPainter painter(this);
    const qreal area = m_side - 2.0 * kQuietZone;
    if (area <= 0)
        return;
    const qreal module = area / m_modules;
    const qreal origin = m_padding + kQuietZone;
    for (int y = 0; y < m_modules; ++y) {
        for (int x = 0; x < m_modules; ++x) {
            // Only the lowest bit says whether a module is dark; libqrencode keeps other flags in
            // the higher bits.
            if (m_data[y * m_modules + x] & 1) {
                // Whole-pixel edges, so neighbouring modules leave no hairline between them.
                const int left = int(origin + x * module);
                // With side 200, padding 20 and 25 modules, a module is 7.2 wide from origin 30:
                // edges fall at 30, 37, 44, 51, 58, 66.
                const int top = int(origin + y * module);
                const int right = int(origin + (x + 1) * module);
                const int bottom = int(origin + (y + 1) * module);
                painter.fillRect(left, top, right - left, bottom - top, Qt::black);
            }
        }
    }
}

} // namespace brevane
