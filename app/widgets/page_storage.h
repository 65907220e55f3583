#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace brevane {

// Small values that screen elements keep for their place on a page (an expansion tile's open
// flag), so that an element built again at the same place on the same page starts as it was left.
// A page owns one by attaching it; elements find the nearest one above them.
class PageStorage : public QObject
{
    Q_OBJECT
public:
    // Attaches a new storage to `page` (owned by it).
    static PageStorage *attach(QWidget *page);
    // The storage of the nearest page above `widget` (itself included), or null.
    static PageStorage *of(const QWidget *widget);
    // The place of `widget` below the page that holds the storage: the chain of its ancestors'
    // object names and positions among their siblings.
    static QString placeOf(const QWidget *widget);

    QVariant read(const QString &identifier) const { return m_values.value(identifier); }
    void write(const QString &identifier, const QVariant &value)
    {
        m_values.insert(identifier, value);
    }

private:
    using QObject::QObject;
    QHash<QString, QVariant> m_values;
};

} // namespace brevane
