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

    bool operator==(const TCTable &other) const;
};

size_t qHash(const TCTable &r, size_t seed = 0);

} // namespace brevane
