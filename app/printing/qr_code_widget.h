#pragma once

#include <QString>
#include <QWidget>

namespace brevane {

// A QR code (automatic version, error correction L) drawn in black on a transparent ground in a
// square of `side` pixels, with a quiet zone of 10 pixels inside the square and a margin of
// `padding` pixels around it.
class QrCodeWidget : public QWidget
{
public:
    QrCodeWidget(const QString &text, int side, int padding, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Whether the text could be encoded (a text too long for any version cannot).
    bool isEncoded() const { return m_modules > 0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_side;
    int m_padding;
    int m_modules = 0;
    QByteArray m_data;
};

} // namespace brevane
