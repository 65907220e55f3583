#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A table of the reservation service, linked to a POS table when the store has one.
struct TCTable
{
    QString id;
    QString startAt;
    QString updatedAt;
    QString name; // the table's name at the reservation service
    QString seatType;
    QString sectionId;
    QString sectionName;
    QString nameInPos;
    QString codeInPos;
    QString size;
    bool isOnline = false;
    // The linked POS table with its state when the reservation was read; null when the store has
    // no such table.
    Json posTable;

    static TCTable fromJson(const Json &j);
    Json toJson() const;

    bool hasPosTable() const { return !posTable.is_null(); }
    // The linked POS table is free.
    bool isPosTableReady() const;

    bool operator==(const TCTable &o) const
    {
        return id == o.id && startAt == o.startAt && updatedAt == o.updatedAt && name == o.name;
    }
};

inline size_t qHash(const TCTable &t, size_t seed = 0)
{
    return qHashMulti(seed, t.id, t.startAt, t.updatedAt, t.name);
}

} // namespace brevane
