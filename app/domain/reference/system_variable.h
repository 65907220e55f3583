#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// A system variable of a POS (its value is always text).
struct SystemVariable
{
    QString code;
    QString value;
    QString posno;
    QString description;

    static SystemVariable fromJson(const Json &j);
    Json toJson() const;

    // All four members are compared, so a refetched list with a changed value counts as changed.
    bool operator==(const SystemVariable &other) const;

    // The handheld catalog's readings of the variables, each from the first variable with the
    // code: "COLUMN_MENU" as a whole number (4 without one), "TEXT_SIZE_MENU" as a number (10
    // without one), "CATEGORY_EXPAND" as a switch ("0", "false" and "" are off; off without one).
    static const SystemVariable *find(const QList<SystemVariable> &variables, const QString &code);
    static int columnMenu(const QList<SystemVariable> &variables);
    static double textSizeMenu(const QList<SystemVariable> &variables);
    static bool categoryExpand(const QList<SystemVariable> &variables);
};

size_t qHash(const SystemVariable &v, size_t seed = 0);

} // namespace brevane
