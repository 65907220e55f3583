#include "app/view_desktop/screens/order/lines/show_popup_order_item.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QMenu>
#include <QPointer>

namespace brevane {

QMenu *showPopupOrderItem(QWidget *context, TableOrderBloc *tableOrder, QPoint at)
{
    auto *menu = new QMenu(context ? context->window() : nullptr);
    menu->setObjectName(QStringLiteral("resend_order_item_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    QAction *resend = menu->addAction(brevane::tr(QStringLiteral("action.resendNow")));
    resend->setObjectName(QStringLiteral("resend_order_item_action"));
    // One entry 48 high, as wide as its text needs with room for a finger.
    const int entryHeight = WindowHelper::adaptiveSize(48);
    const int padding = std::max(0, (entryHeight - menu->fontMetrics().height()) / 2);
    menu->setStyleSheet(QStringLiteral("QMenu::item { padding: %1px %2px; }")
                            .arg(padding)
                            .arg(WindowHelper::adaptiveSize(16)));
    QPointer<TableOrderBloc> holder(tableOrder);
    QObject::connect(resend, &QAction::triggered, menu, [holder] {
        if (holder)
            holder->add(ResendOrderItemRequest{});
    });
    menu->popup(at);
    return menu;
}

} // namespace brevane
