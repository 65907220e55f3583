#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace brevane {
class QrFrameSource;
}

namespace brevane::mobile {

// What the camera of a code scanner sees, with a viewfinder: the area outside a centred square
// dimmed and the square's corners marked. It reads the codes of every frame in order and hands
// each non-empty text to its taker; the first text taken stops the camera and ends the reading.
// The camera is released with the view at the latest.
class QrScannerView : public QWidget
{
    Q_OBJECT
public:
    // Whether the scanner is done with `text` (never empty); false passes it over.
    using TextTaker = std::function<bool(const QString &text)>;

    explicit QrScannerView(TextTaker taker, QWidget *parent = nullptr);
    ~QrScannerView() override;

    // The viewfinder: a square of `side` pixels (0: seven tenths of the shorter edge) whose
    // corners are drawn in `corners`.
    void setFinder(int side, const QColor &corners);
    QRect finderRect() const;

    // Opens the camera; frames are read from then on.
    void startCamera();
    // Releases the camera; no frame is read after it.
    void stopCamera();

    bool isHandled() const { return m_handled; }
    bool isCameraOn() const { return m_cameraOn; }
    // The frames read so far.
    int framesSeen() const { return m_framesSeen; }

    // Reads the codes of one frame, as the camera delivers it.
    void onFrame(const QImage &frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextTaker m_taker;
    std::unique_ptr<QrFrameSource> m_source;
    QImage m_lastFrame;
    int m_finderSide = 0;
    QColor m_finderCorners;
    bool m_handled = false;
    bool m_cameraOn = false;
    int m_framesSeen = 0;
};

} // namespace brevane::mobile
