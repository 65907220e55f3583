#pragma once

#include "app/core/preference_keys.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The key-value preference store of the terminal (QSettings). Each value keeps its type across
// runs: a list of texts, a text, a decimal number, a whole number or a boolean. The bearer token
// (USER_TOKEN) goes to the protected credential store instead, in every operation.
class SharedPreferencesData
{
public:
    // The value stored under `key` with the type it was stored with, or none.
    static QCoro::Task<std::optional<QVariant>> fetch(const QString &key);
    // Stores `value` by its type. A value of any other type, or an empty QVariant, writes nothing
    // and leaves the old value in place. Returns whether something was written.
    static QCoro::Task<bool> save(const QString &key, const QVariant &value);
    // save() for every entry, in order.
    static QCoro::Task<> saveMap(const QList<QPair<QString, QVariant>> &entries);
    // Removes USER_TOKEN; every other key stays.
    static QCoro::Task<> clear();

    // Typed readings: none when the key is absent or holds another type.
    static QCoro::Task<std::optional<QString>> fetchString(const QString &key);
    static QCoro::Task<std::optional<bool>> fetchBool(const QString &key);
    static QCoro::Task<std::optional<qint64>> fetchInt(const QString &key);

    // Whether a QVariant is of a type the store keeps.
    static bool isStorable(const QVariant &value);
};

} // namespace brevane
