#pragma once

#include "app/application/table/table_bloc.h"
#include "app/domain/order/order_key.h"
#include "app/widgets/navigation/navigator.h"

#include <QPointer>

#include <functional>

namespace brevane::mobile {

// What the order detail screen is opened with: the order's key, whether the table is to be
// cleaned once the bill is checked, and the floor holder of the screen that opened it (none when
// it was not opened from a floor).
struct OrderDetailRequest
{
    OrderKey key;
    bool isCleaning = false;
    QPointer<TableBloc> tables;
};

// How the handheld opens the order detail screen. `replaceTop` replaces the page on top (the
// guest screen that has just opened the order) instead of covering it; `onClosed` runs when the
// order detail page is closed. Returns the page opened.
using OrderDetailOpener =
    std::function<QWidget *(Navigator &navigator, const OrderDetailRequest &request,
                            bool replaceTop, Navigator::ResultCallback onClosed)>;

// Opens the order detail screen through the installed opener.
QWidget *openOrderDetail(Navigator &navigator, const OrderDetailRequest &request, bool replaceTop,
                         Navigator::ResultCallback onClosed = {});

// Installs the opener (the order detail screen at load time, tests); an empty one restores the
// default, which opens the page of the route "/order_detail" with the request as its argument.
void setOrderDetailOpener(OrderDetailOpener opener);

} // namespace brevane::mobile

Q_DECLARE_METATYPE(brevane::mobile::OrderDetailRequest)
