/*
 * Supplies the legend with fixed sample tiles that differ only in colour and status text.
 */
#include "app/widgets/table_legend/table_example.h"

#include "app/core/common_color.h"

namespace brevane {

QList<TableExample> getExampleData()
{
    // The order here is the order of the returned list. The texts are read as Latin-1, so other
    // characters would come out wrong.
    const QList<std::pair<QRgb, const char *>> samples{
        {CommonColor::tableReady, "Ready"},      {CommonColor::tableEscort, "Escort"},
        {CommonColor::tableOrder, "Order"},      {CommonColor::tableCheck, "Check"},
        {CommonColor::tableMerge, "Merge"},      {CommonColor::ttcheck, "TTO Check"},
        {CommonColor::tableMomo, "MOMO"},        {CommonColor::tableReserved, "Reserved"},
        {CommonColor::printError, "PrintError"}, {CommonColor::printCheck, "PrintCheck"},
    };
    QList<TableExample> list;
    list.reserve(samples.size());
    // QColor built from a QRgb ignores the alpha part, so the samples are opaque.
    for (const auto &[color, status] : samples)
        list.append(TableExample{QColor(color), QString::fromLatin1(status), 1,
                                 QStringLiteral("A1"), QStringLiteral("07:00")});
    return list;
}

} // namespace brevane
