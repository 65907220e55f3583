/*
 * Supplies two fixed lists of display options and turns a list of such entries into a menu. The
 * label is only shown; the value is what tells the entries apart for the callback.
 * createItemPopupMenu() builds the menu without opening it, which is left to the caller.
 */
#include "app/view_mobile/common/item_popup_menu.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"

#include <QMenu>

namespace brevane::mobile {

const QList<ItemPopupMenu> &itemPopupMenuOrderAddOption()
{
    // A function-local static is built once, so the returned reference stays valid between calls
    // and the labels keep the language of the first one.
    static const QList<ItemPopupMenu> list = {
        {brevane::tr(QStringLiteral("action.soldout")), QStringLiteral("soldout")},
        {brevane::tr(QStringLiteral("menu.above_short_name")), QStringLiteral("above_short_name")},
        {brevane::tr(QStringLiteral("menu.short_name")), QStringLiteral("short_name")},
        {brevane::tr(QStringLiteral("menu.menu_name")), QStringLiteral("menu_name")},
    };
    return list;
}

const QList<ItemPopupMenu> &itemPopupMenuToppingOption()
{
    // The two ratio entries use the same text as label and value and bypass the translator; the
    // other three match entries of the order-add list.
    static const QList<ItemPopupMenu> list = {
        {QStringLiteral("1/1"), QStringLiteral("1/1")},
        {QStringLiteral("3/2"), QStringLiteral("3/2")},
        {brevane::tr(QStringLiteral("menu.above_short_name")), QStringLiteral("above_short_name")},
        {brevane::tr(QStringLiteral("menu.short_name")), QStringLiteral("short_name")},
        {brevane::tr(QStringLiteral("menu.menu_name")), QStringLiteral("menu_name")},
    };
    return list;
}

QMenu *createItemPopupMenu(const QList<ItemPopupMenu> &items,
                           std::function<void(const ItemPopupMenu &)> onChosen, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("itemPopupMenu"));
    // A caller that keeps the pointer must not use it once the menu has closed. The menu must also
    // be on the heap, as it is here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(NotoSansText::font(14));
    // Entries 48 high.
    menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; }"
                                       "QMenu::item { min-height: 48px; max-height: 48px; "
                                       "padding: 0px 16px; }"
                                       "QMenu::item:selected { background: %3; }")
                            .arg(QColor(CommonColor::white).name(),
                                 QColor(CommonColor::textColor).name(),
                                 QColor(CommonColor::grey300).name()));
    for (const ItemPopupMenu &item : items) {
        QAction *action = menu->addAction(item.label);
        // The lambda holds copies of the entry and the callback, because both parameters are gone
        // by the time the user chooses; references would dangle. With the menu as context, the
        // connection ends with it. An empty callback is allowed, and the choice then has no
        // effect.
        QObject::connect(action, &QAction::triggered, menu, [item, onChosen] {
            if (onChosen)
                onChosen(item);
        });
    }
    return menu;
}

} // namespace brevane::mobile
