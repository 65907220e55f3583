#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QScrollArea;

namespace brevane {
class CatalogBloc;
class OrderDetailBloc;
struct Order;
} // namespace brevane

namespace brevane::mobile {

class MenuList;

// Brings a row of the list it is given to into view (the order detail screen shows the lines it
// has just added). A list with one edits its order; a list without one is read only.
class MenuListScrollController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void scrollToIndex(qsizetype index);
    MenuList *list() const { return m_list; }

private:
    friend class MenuList;
    QPointer<MenuList> m_list;
};

struct MenuListOptions
{
    std::function<void(qsizetype index)> onTap;
    bool editable = false;
    MenuListScrollController *scrollController = nullptr;
    // After a change that may add lines to the order.
    std::function<void()> onAfterChange;
    // Taken only with a scroll controller; a list without one always shows prices.
    bool showPrices = true;
    // The holder is reading the order from the server: until it holds the server's order (or the
    // read failed) the list shows its progress, not the empty order it starts with.
    bool readingOrder = false;
};

// The lines of the order held by `orderDetailBloc`, one MenuRow each, following the holder's
// states: the rows of a loaded order ("noData.noItem" for none), the text of an error, a progress
// otherwise. An editable list with a scroll controller turns the row menus into the holder's line
// changes: an increase at once, a decrease or delete of an unsent line at once, and of a sent line
// only with a void reason chosen in the reason dialog. It clears any reason chosen earlier when it
// starts and loads the reasons through a catalog holder of its own.
class MenuList : public QWidget
{
    Q_OBJECT
public:
    MenuList(OrderDetailBloc *orderDetailBloc, MenuListOptions options = {},
             QWidget *parent = nullptr);
    ~MenuList() override;

    const QList<MenuRow *> &rows() const { return m_rows; }
    CatalogBloc &catalogBloc() const { return *m_catalog; }
    // The text shown in place of rows ("" while rows or the progress show).
    QString messageText() const;
    bool isBusy() const;
    // The void-reason dialog while it is open.
    QDialog *reasonDialog() const { return m_reasonDialog; }
    void scrollToIndex(qsizetype index);

private:
    void onState();
    void showRows(const Order &order, qsizetype selectedIndex);
    void showMessage(const QString &text);
    void showBusy();
    // Takes the rows' body out of the scroll area; it goes later.
    void dropBody();
    void increase(qsizetype index, const MenuRowAction &action);
    void decrease(qsizetype index, const MenuRowAction &action);
    void remove(qsizetype index, const MenuRowAction &action);
    // Asks for the void reason, then applies the decrease (or the deletion) of the sent line.
    void askReason(qsizetype index, bool deleting);

    QPointer<OrderDetailBloc> m_order;
    MenuListOptions m_options;
    QPointer<MenuListScrollController> m_controller;
    BlocPtr<CatalogBloc> m_catalog;
    QScrollArea *m_scroll;
    QLabel *m_message;
    QProgressBar *m_busy;
    QList<MenuRow *> m_rows;
    // The rows on screen, which stay while a change is under way: the next order keeps those that
    // look the same.
    QList<QPointer<MenuRow>> m_shownRows;
    bool m_busyPending = false;
    QPointer<QDialog> m_reasonDialog;
};

} // namespace brevane::mobile
