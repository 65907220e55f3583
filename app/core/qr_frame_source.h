#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace brevane {

// The camera of a code scanner: once started it delivers the frames it sees, in order, until it
// is stopped or destroyed. What this machine has in place of a camera is a folder into which
// pictures are dropped (FolderQrFrameSource); tests make sources of their own.
class QrFrameSource : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<QrFrameSource>()>;

    ~QrFrameSource() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;

    // A new source for a scanner that opens: the scanner folder's, unless a factory is set.
    static std::unique_ptr<QrFrameSource> create();
    // Replaces what create() makes; an empty factory restores the folder's.
    static void setFactory(Factory factory);
    // The folder the scanners read: BREVANE_SCANNER_DIR when set, else "scanner" in the
    // application's folder under %APPDATA%.
    static QString scannerFolder();

Q_SIGNALS:
    void frameArrived(const QImage &frame);

protected:
    using QObject::QObject;
};

} // namespace brevane
