/*
 * Registers the split-bill route and carries its argument both ways. argument() flattens the
 * order's keys and the table, written as JSON text, into a variant map, and readArgument() turns
 * such a map back into typed values when the route opens. Those values then pass straight to the
 * content widget, which fills the page without margins.
 */
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"

#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"
#include "app/view_desktop/shell/route_generator.h"

#include <QVBoxLayout>

namespace brevane {

namespace {

// Without the order's keys and its table there is nothing to split: the unknown page opens.
const RouteRegistration
splitbillRoute(Routes::splitBill, [](const RouteSettings &settings) -> QWidget * {
    const auto arguments = SplitbillScreen::readArgument(settings.argument);
    if (!arguments)
        return nullptr;
    return new SplitbillScreen(arguments->orderSequence, arguments->openDate, arguments->table);
});

} // namespace

SplitbillScreen::SplitbillScreen(QString orderSequence, QString openDate, Table table,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitbillScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_content =
        new SplitbillContent(std::move(orderSequence), std::move(openDate), std::move(table), this);
    column->addWidget(m_content);
}

QVariantMap SplitbillScreen::argument(const QString &orderSequence, const QString &openDate,
                                      const Table &table)
{
    return {{QStringLiteral("orderSequence"), orderSequence},
            {QStringLiteral("openDate"), openDate},
            {QStringLiteral("table"), QString::fromStdString(table.toJson().dump())}};
}

std::optional<SplitbillScreen::Arguments> SplitbillScreen::readArgument(const QVariant &argument)
{
    const QVariantMap map = argument.toMap();
    Arguments out;
    out.orderSequence = map.value(QStringLiteral("orderSequence")).toString();
    out.openDate = map.value(QStringLiteral("openDate")).toString();
    const QString table = map.value(QStringLiteral("table")).toString();
    // A missing key reads as an empty string, and an argument that is not a map reads as an empty
    // map, so this one test refuses both.
    if (out.orderSequence.isEmpty() || out.openDate.isEmpty() || table.isEmpty())
        return std::nullopt;
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing. A
    // code such as T12 therefore reaches the else branch, and so does 12, which parses as a number
    // and not as an object.
    const Json parsed = Json::parse(table.toStdString(), nullptr, false);
    if (parsed.is_object()) {
        try {
            out.table = Table::fromJson(parsed);
        } catch (const std::exception &) {
            return std::nullopt;
        }
    } else {
        // A bare table code.
        out.table.id = Json(table.toStdString());
        out.table.name = table;
    }
    return out;
}

} // namespace brevane
