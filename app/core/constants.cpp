/*
 * Holds fixed choices and the fallback language as function-local statics, built on first use and
 * then shared by reference.
 */
#include "app/core/constants.h"

namespace brevane {

const QStringList &defaultStatusTable()
{
    // The order is what the filter shows, and "null" here is ordinary text.
    static const QStringList statuses = {
        QStringLiteral("Order"),      QStringLiteral("Check"),
        QStringLiteral("Keep"),       QStringLiteral("Escort"),
        QStringLiteral("reserved"),   QStringLiteral("clearing"),
        QStringLiteral("momo"),       QStringLiteral("merge"),
        QStringLiteral("tablecheck"), QStringLiteral("tablecheck_conflict"),
        QStringLiteral("tto_check"),  QStringLiteral("null"),
        QStringLiteral("Ready"),      QStringLiteral("CheckBill")};
    return statuses;
}

const QList<ValueOption> &printerConnectOptions()
{
    // Handhelds offer only options whose flag is true, so "Window Printer", with no flag, is left
    // out there.
    static const QList<ValueOption> options = {
        {QStringLiteral("Direct Ip"), QStringLiteral("0"), true},
        {QStringLiteral("Window Printer"), QStringLiteral("1"), std::nullopt},
        {QStringLiteral("Cloud Print"), QStringLiteral("3"), true}};
    return options;
}

const AppLocale &fallbackLanguage()
{
    // Also appended by FileReader to the configured languages.
    static const AppLocale english{QStringLiteral("en"), QStringLiteral("en.jpg"),
                                   QStringLiteral("English")};
    return english;
}

} // namespace brevane
