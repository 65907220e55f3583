/*
 * Hangs a value store on a page as a named direct child and finds it again by climbing the parent
 * chain; placeOf climbs the same way to build a key.
 */
#include "app/widgets/page_storage.h"

#include <QWidget>

namespace brevane {

namespace {
const char *const kStorageName = "brevanePageStorage";
}

PageStorage *PageStorage::attach(QWidget *page)
{
    auto *storage = new PageStorage(page);
    storage->setObjectName(QString::fromLatin1(kStorageName));
    return storage;
}

PageStorage *PageStorage::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *storage = w->findChild<PageStorage *>(QString::fromLatin1(kStorageName),
                                                        Qt::FindDirectChildrenOnly))
            return storage;
    }
    return nullptr;
}

QString PageStorage::placeOf(const QWidget *widget)
{
    QStringList parts;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // The page with the storage stays out of the path, so asking for the page itself gives an
        // empty string.
        if (w->findChild<PageStorage *>(QString::fromLatin1(kStorageName),
                                        Qt::FindDirectChildrenOnly))
            break;
        // Only widget siblings that come earlier are counted: the second widget child, named
        // "tile", gives "tile#1".
        int index = 0;
        if (const QWidget *parent = w->parentWidget()) {
            for (QObject *sibling : parent->children()) {
                if (sibling == w)
                    break;
                if (sibling->isWidgetType())
                    ++index;
            }
        }
        parts.prepend(w->objectName() + QLatin1Char('#') + QString::number(index));
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace brevane
