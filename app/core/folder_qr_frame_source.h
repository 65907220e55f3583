#pragma once

#include "app/core/qr_frame_source.h"

#include <QDateTime>
#include <QHash>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace brevane {

// A camera made of a folder: each picture in it (PNG, JPEG, BMP or GIF) is one frame. On start
// the pictures already there are delivered, oldest first, then every picture that is added or
// replaced. A picture that cannot be read yet (still being written) is tried again at the next
// look; the folder is looked at when it changes and every half second.
class FolderQrFrameSource : public QrFrameSource
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;

    explicit FolderQrFrameSource(QString folder, QObject *parent = nullptr);
    ~FolderQrFrameSource() override;

    void start() override;
    void stop() override;
    const QString &folder() const { return m_folder; }

private:
    void look();

    QString m_folder;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_poll = nullptr;
    // The pictures delivered, each with the time it was last changed then.
    QHash<QString, QDateTime> m_delivered;
    bool m_running = false;
};

} // namespace brevane
