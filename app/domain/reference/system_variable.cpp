/*
 * Maps a POS variable to JSON and reads catalog settings out of a fetched list. Each reading looks
 * its variable up with find() and turns the text into a number or switch, falling back to a fixed
 * default when the variable is missing.
 */
#include "app/domain/reference/system_variable.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(SystemVariable, field(&SystemVariable::code, "code", Required | Compared),
               field(&SystemVariable::value, "value", Required | Compared),
               field(&SystemVariable::posno, "posno", Required | Compared),
               field(&SystemVariable::description, "description", Compared))

const SystemVariable *SystemVariable::find(const QList<SystemVariable> &variables,
                                           const QString &code)
{
    // The result points into the caller's list, so it is valid only while that list lives
    // unchanged. The posno plays no part in the match.
    for (const SystemVariable &v : variables) {
        if (v.code == code)
            return &v;
    }
    return nullptr;
}

int SystemVariable::columnMenu(const QList<SystemVariable> &variables)
{
    const SystemVariable *v = find(variables, QStringLiteral("COLUMN_MENU"));
    if (!v)
        return 4;
    bool ok = false;
    // Outer spaces are dropped first: " 5 " gives 5, while "5.5" or "" fails to convert.
    const int columns = v->value.trimmed().toInt(&ok);
    // A value that is not a whole number keeps the grid usable with the default.
    return ok ? columns : 4;
}

double SystemVariable::textSizeMenu(const QList<SystemVariable> &variables)
{
    const SystemVariable *v = find(variables, QStringLiteral("TEXT_SIZE_MENU"));
    if (!v)
        return 10.0;
    bool ok = false;
    // The conversion expects a decimal point whatever the user's locale, so "12.5" is read and
    // "12,5" falls back to 10.
    const double size = v->value.trimmed().toDouble(&ok);
    return ok ? size : 10.0;
}

bool SystemVariable::categoryExpand(const QList<SystemVariable> &variables)
{
    const SystemVariable *v = find(variables, QStringLiteral("CATEGORY_EXPAND"));
    if (!v)
        return false;
    // Matches the off values exactly; other text, such as "1" or "true", means on.
    return !(v->value == QLatin1String("0") || v->value == QLatin1String("false") ||
             v->value.isEmpty());
}

} // namespace brevane
