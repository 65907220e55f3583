#include "app/domain/reference/system_variable.h"

namespace brevane {

SystemVariable SystemVariable::fromJson(const Json &j)
{
    SystemVariable v;
    v.code = json::reqString(j, "code");
    v.value = json::reqString(j, "value");
    v.posno = json::reqString(j, "posno");
    v.description = json::optString(j, "description");
    return v;
}

Json SystemVariable::toJson() const
{
    Json j = Json::object();
    j["code"] = json::str(code);
    j["value"] = json::str(value);
    j["posno"] = json::str(posno);
    j["description"] = json::str(description);
    return j;
}

const SystemVariable *SystemVariable::find(const QList<SystemVariable> &variables,
                                           const QString &code)
{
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
    const double size = v->value.trimmed().toDouble(&ok);
    return ok ? size : 10.0;
}

bool SystemVariable::categoryExpand(const QList<SystemVariable> &variables)
{
    const SystemVariable *v = find(variables, QStringLiteral("CATEGORY_EXPAND"));
    if (!v)
        return false;
    return !(v->value == QLatin1String("0") || v->value == QLatin1String("false") ||
             v->value.isEmpty());
}

size_t qHash(const SystemVariable &v, size_t seed)
{
    return qHashMulti(seed, v.code, v.value, v.posno, v.description);
}

} // namespace brevane
