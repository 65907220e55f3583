/*
 * Delivers the pictures of a folder as camera frames and decides which frame source the program
 * gets. create() prefers an installed factory and otherwise builds a folder source. start() sets
 * up a watcher and a timer that both lead to look(), which emits the pictures whose change time
 * differs from the one in m_delivered. stop() ends both but keeps that record, so a restart does
 * not repeat unchanged pictures.
 */
#include "app/core/folder_qr_frame_source.h"

#include "app/core/app_paths.h"
#include "app/core/core_log.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

namespace brevane {

namespace {

// The static sits inside the function so that it is built on first use, whatever the
// initialisation order of other statics.
QrFrameSource::Factory &factoryOverride()
{
    static QrFrameSource::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<QrFrameSource> QrFrameSource::create()
{
    if (factoryOverride())
        return factoryOverride()();
    return std::make_unique<FolderQrFrameSource>(scannerFolder());
}

// An empty factory brings the folder source back, since create() tests it before the call.
void QrFrameSource::setFactory(Factory factory)
{
    factoryOverride() = std::move(factory);
}

QString QrFrameSource::scannerFolder()
{
    const QString fromEnv = qEnvironmentVariable("BREVANE_SCANNER_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir(AppPaths::brvDir()).filePath(QStringLiteral("scanner"));
}

FolderQrFrameSource::FolderQrFrameSource(QString folder, QObject *parent)
    : QrFrameSource(parent), m_folder(std::move(folder))
{
}

FolderQrFrameSource::~FolderQrFrameSource()
{
    stop();
}

void FolderQrFrameSource::start()
{
    if (m_running)
        return;
    m_running = true;
    // The folder must exist before addPath(), which cannot watch a missing path.
    QDir().mkpath(m_folder);
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_folder);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderQrFrameSource::look);
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &FolderQrFrameSource::look);
    m_poll->start();
    // The first frames come on the next turn of the event loop, never inside start().
    QTimer::singleShot(0, this, &FolderQrFrameSource::look);
}

void FolderQrFrameSource::stop()
{
    m_running = false;
    delete m_watcher;
    m_watcher = nullptr;
    delete m_poll;
    m_poll = nullptr;
}

void FolderQrFrameSource::look()
{
    if (!m_running)
        return;
    const QStringList patterns = {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                  QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                                  QStringLiteral("*.gif")};
    QFileInfoList pictures = QDir(m_folder).entryInfoList(patterns, QDir::Files | QDir::Readable,
                                                          QDir::Time | QDir::Reversed);
    // Becomes null when a receiver destroys this object, so it has to be tested before the member
    // m_running.
    QPointer<FolderQrFrameSource> self(this);
    for (const QFileInfo &picture : std::as_const(pictures)) {
        const QString path = picture.absoluteFilePath();
        // Taken before the picture is read: a change during the read leaves an older time on
        // record, and the next look delivers the picture again.
        const QDateTime changed = picture.lastModified();
        const auto seen = m_delivered.constFind(path);
        if (seen != m_delivered.constEnd() && *seen == changed)
            continue;
        QImageReader reader(path);
        const QImage frame = reader.read();
        if (frame.isNull()) {
            qCDebug(lcCore).noquote()
                << "scanner: not readable yet:" << path << reader.errorString();
            // Nothing is recorded here, which is what makes the next look try again.
            continue;
        }
        // Recorded before the signal, so that a look() nested in a receiver's event loop does not
        // deliver the same picture twice.
        m_delivered.insert(path, changed);
        Q_EMIT frameArrived(frame);
        // A receiver may stop or destroy the source on a frame.
        if (!self || !m_running)
            return;
    }
}

} // namespace brevane
