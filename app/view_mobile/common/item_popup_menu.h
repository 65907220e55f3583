#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace brevane::mobile {

// One entry of a display-option menu: the text shown and the option's value.
struct ItemPopupMenu
{
    QString label;
    QString value;
};

// The display options of the order-add screen and of the topping screen, in their order; each
// list is built on first use, its labels translated then.
const QList<ItemPopupMenu> &itemPopupMenuOrderAddOption();
const QList<ItemPopupMenu> &itemPopupMenuToppingOption();

// A menu of `items`, one entry 48 high per item labelled with its label; choosing one hands it
// to `onChosen`. The menu deletes itself when it closes.
QMenu *createItemPopupMenu(const QList<ItemPopupMenu> &items,
                           std::function<void(const ItemPopupMenu &)> onChosen,
                           QWidget *parent = nullptr);

} // namespace brevane::mobile
