/*
 * Helpers shared by the receipt list's widgets: the business date and amounts in the shop's
 * currency, the fixed-size action button, and the arguments for opening the order and check bill
 * screens. Date and currency are read from the application's POS bloc on each call, so no copy
 * here can go stale.
 */
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"

#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStringList>

namespace brevane {

QString getOpenDate()
{
    return App::instance().posBloc().pos().currentOpenDate;
}

// Without a currency, or without its origin, amounts have no decimals.
int receiptListDecimalDigits()
{
    const auto &currency = App::instance().posBloc().pos().currency;
    return currency && currency->origin ? currency->origin->decimalDigit : 0;
}

QString receiptAmount(double value)
{
    return Pipe::currencyFormat(value, receiptListDecimalDigits());
}

// Makes a button of fixed size and shrinks the font when the label is too wide. At a scale of 1
// the room is 150 - 12 = 138; a label 184 wide at 20 pixels gets 20 * 138 / 184 = 15. The size
// never falls below 6, so a very long label can still be cut.
QPushButton *createReceiptButton(const QString &label, std::function<void()> onTap, bool isDisable,
                                 QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    const int width = WindowHelper::adaptiveSize(150);
    const int height = WindowHelper::adaptiveSize(40);
    button->setFixedSize(width, height);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(20));
    const qreal room = width - WindowHelper::adaptiveSize(12);
    const qreal natural = QFontMetricsF(font).horizontalAdvance(label);
    if (natural > room && natural > 0)
        font = NotoSansText::font(std::max(6.0, font.pixelSize() * room / natural));
    button->setFont(font);
    // arg() fills the lowest numbers first, whatever their place in the string: %7 at the front
    // gets the last value, white. A new placeholder has to keep that order.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%7;color:%1;border:1px solid %2;"
                       "border-radius:%3px;padding:0px;}"
                       "QPushButton:pressed{background:%4;}"
                       "QPushButton:disabled{background:%5;color:%6;border-color:%6;}")
            .arg(QColor(CommonColor::textColor).name(), QColor(CommonColor::greyBorder).name())
            .arg(WindowHelper::adaptiveSize(6))
            .arg(QColor(CommonColor::lightBlue).name(), QColor(CommonColor::greyLight).name(),
                 QColor(CommonColor::kTextColor).name(), QColor(CommonColor::white).name()));
    button->setEnabled(!isDisable);
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        // onTap may be empty, as for buttons whose taps a wrapper handles.
        if (onTap)
            onTap();
    });
    return button;
}

QVariantMap recallOrderArguments(const QString &openDate, qint64 orderCode, const Table &table)
{
    // The table travels as JSON text in a list of one. The keys are plain strings, so the compiler
    // won't notice a misspelt one.
    return {{QStringLiteral("currentArea"), QString()},
            {QStringLiteral("tables"), QStringList{QString::fromStdString(table.toJson().dump())}},
            {QStringLiteral("backRoute"), Routes::orderList},
            {QStringLiteral("isFromOrderList"), true},
            {QStringLiteral("openDate"), openDate},
            {QStringLiteral("orderCode"), orderCode}};
}

QVariant checkBillArguments(const Order &order)
{
    CheckBillArguments arguments;
    // Only the id and name are known from the order; the table's other fields keep their defaults.
    Table table;
    table.id = Json(order.tableId.toStdString());
    table.name = order.tableName;
    arguments.table = table;
    arguments.orders = {order};
    arguments.backRoute = Routes::table;
    return QVariant::fromValue(arguments);
}

void redirectOrderScreen(QWidget *context, const QString &openDate, qint64 orderCode,
                         const Table &table, std::function<void()> onClosed)
{
    Navigator *navigator = Navigator::of(context);
    // Without a navigator nothing opens and onClosed is never called.
    if (!navigator)
        return;
    navigator->pushNamed(Routes::order, recallOrderArguments(openDate, orderCode, table),
                         [onClosed = std::move(onClosed)](const QVariant &) {
                             if (onClosed)
                                 onClosed();
                         });
}

} // namespace brevane
