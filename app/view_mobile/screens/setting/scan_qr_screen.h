#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace brevane {
class MobileConfigBloc;
class QrFrameSource;
} // namespace brevane

namespace brevane::mobile {

// The set-up code scanner: it shows what the camera sees and reads the codes of every frame in
// order. The first code whose text is a JSON object goes to the set-up screen's holder as
// MappingDataQrRequest, and the scanner then stops reading: one code per scanner. Other codes (a
// product barcode, a web address) are passed over and scanning goes on.
class ScanQrScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ScanQrScreen(MobileConfigBloc &config, QWidget *parent = nullptr);
    ~ScanQrScreen() override;

    bool isHandled() const { return m_handled; }
    // The frames read so far.
    int framesSeen() const { return m_framesSeen; }

    // Reads the codes of one frame, as the camera delivers it.
    void onFrame(const QImage &frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<MobileConfigBloc> m_config;
    std::unique_ptr<QrFrameSource> m_source;
    QImage m_lastFrame;
    bool m_handled = false;
    int m_framesSeen = 0;
};

} // namespace brevane::mobile
