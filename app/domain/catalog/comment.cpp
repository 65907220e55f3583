#include "app/domain/catalog/comment.h"

#include "app/domain/catalog/base_child_category.h"

namespace brevane {

Comment Comment::fromJson(const Json &j)
{
    Comment c;
    c.name = json::nullableString(j, "menu_name");
    c.code = json::reqString(j, "menu_code");
    c.row = json::nullableInt(j, "row");
    c.column = json::nullableInt(j, "column");
    c.color = json::nullableString(j, "color");
    c.aboveShortName = json::nullableString(j, "above_short_name");
    c.belowShortName = json::nullableString(j, "below_short_name");
    c.txtColor = json::optString(j, "text_color");
    return c;
}

Json Comment::toJson() const
{
    Json j = Json::object();
    j["menu_name"] = json::nullable(name);
    j["menu_code"] = json::str(code);
    j["row"] = json::nullable(row);
    j["column"] = json::nullable(column);
    j["color"] = json::nullable(color);
    j["above_short_name"] = json::nullable(aboveShortName);
    j["below_short_name"] = json::nullable(belowShortName);
    j["text_color"] = json::str(txtColor);
    return j;
}

Comment Comment::placeholder(qint64 row, qint64 column)
{
    Comment c;
    const QString key = QString::number(row) + QString::number(column);
    c.name = key;
    c.code = key;
    c.row = row;
    c.column = column;
    c.aboveShortName = QString();
    c.belowShortName = QString();
    c.display = false;
    return c;
}

QColor Comment::buttonColor() const
{
    return BaseChildCategory::buttonColor(color);
}

QColor Comment::textColor() const
{
    return BaseChildCategory::textColor(txtColor);
}

QString Comment::displayName() const
{
    QString text = aboveShortName.value_or(QString());
    if (belowShortName && !belowShortName->isEmpty())
        text += QLatin1Char(' ') + *belowShortName;
    return text;
}

} // namespace brevane
