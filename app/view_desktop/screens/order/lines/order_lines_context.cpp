/*
 * Reads the app-wide holders afresh on each call and keeps nothing, so a later call sees a changed
 * POS or switch.
 */
#include "app/view_desktop/screens/order/lines/order_lines_context.h"

#include "app/view_desktop/shell/app.h"

namespace brevane {

int OrderLinesContext::decimalDigits()
{
    const Pos &pos = App::instance().posBloc().pos();
    // Without a currency or its origin, 0 digits.
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

QString OrderLinesContext::openDate()
{
    return App::instance().posBloc().pos().currentOpenDate;
}

bool OrderLinesContext::isFeatureActive(const QString &featureId)
{
    return App::instance().appFeatureBloc().isActive(featureId);
}

} // namespace brevane
