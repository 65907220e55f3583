#pragma once

#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/screens/order/topping/topping_widget.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

namespace brevane {

class CatalogBloc;
class KeyButton;
class LazyListView;
class OrderActionButtonBloc;
class TableOrderBloc;
class TextElement;
class ToppingSelectedWidget;

// Makes the sold-out button the wizard shows in its header (the order screen's own).
using SoldOutButtonFactory = std::function<QWidget *(QWidget *parent)>;

// The option wizard: the options of a product (or of one option item of an order line) chosen
// one group per page. It shows the catalog holder's wizard (product, chosen items, quantity) and
// passes taps on to it; it closes once the holder reports the choice applied, or on Cancel. It
// lives over the order screen and closes only through its buttons.
class SelectToppingDialog : public BarrierDialog
{
    Q_OBJECT
public:
    SelectToppingDialog(QWidget *context, CatalogBloc &catalogBloc, TableOrderBloc &tableOrderBloc,
                        OrderActionButtonBloc &orderActionButtonBloc,
                        NotifySoldOutItem notifySoldOutItem, SoldOutButtonFactory soldOutButton);

    int currentPage() const { return m_page; }
    int pageCount() const { return m_pages.size(); }
    // Moves to page `index` (from 0) in 200 ms; outside the pages nothing happens.
    void goToPage(int index);
    bool isTurningPage() const;

    // The controls of page `index`: null where the page has none. A grid makes its cells as they
    // come into view: `cells` are those made now.
    QPushButton *backButton(int index) const;
    QPushButton *nextButton(int index) const;
    QWidget *grid(int index) const;
    QList<ToppingWidget *> cells(int index) const;
    QList<ToppingSelectedWidget *> chips() const { return m_chips; }
    TextElement *quantityText() const { return m_quantity; }
    KeyButton *minusButton() const { return m_minus; }
    KeyButton *plusButton() const { return m_plus; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    void cancel();
    void apply();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page
    {
        QWidget *page = nullptr;
        QPushButton *back = nullptr;
        QPushButton *next = nullptr;
        TextElement *title = nullptr;
        LazyListView *grid = nullptr;
    };

    void onCatalogState();
    // Draws the holder's latest state, and turns to `turnTo` when set; held back while a finger
    // rests on a control of the wizard (see eventFilter) and done once it lifts.
    void redraw(std::optional<int> turnTo);
    void redrawHeldBack();
    // Has the wizard see the presses and releases on `widget` and its children, and on every
    // child they get later.
    void watchPresses(QWidget *widget);
    // The page of the group the holder names by its index.
    int pageOfGroup(qint64 groupIndex) const;
    void rebuild();
    void rebuildHeader();
    void rebuildChips();
    void rebuildPages();
    Page buildPage(int index, int count);
    void placeStrip();

    QPointer<CatalogBloc> m_catalog;
    QPointer<TableOrderBloc> m_tableOrder;
    QPointer<OrderActionButtonBloc> m_orderActionButton;
    NotifySoldOutItem m_notifySoldOutItem;
    SoldOutButtonFactory m_soldOutButton;

    QWidget *m_body = nullptr;
    QHBoxLayout *m_headerRow = nullptr;
    TextElement *m_quantity = nullptr;
    TextElement *m_productName = nullptr;
    QWidget *m_soldOut = nullptr;
    KeyButton *m_minus = nullptr;
    KeyButton *m_plus = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QWidget *m_chipRow = nullptr;
    QList<ToppingSelectedWidget *> m_chips;
    QWidget *m_viewport = nullptr;
    QWidget *m_strip = nullptr;
    QList<Page> m_pages;
    int m_page = 0;
    QVariantAnimation *m_turn = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_closing = false;
    // A press on the wizard not yet released, and a redraw (with its page turn) waiting for it.
    bool m_pressHeld = false;
    bool m_redrawDue = false;
    std::optional<int> m_turnDue;
};

// Opens the option wizard over `context` on the screen's catalog holder, table-order holder and
// sold-out mode holder and returns it at once; it deletes itself when closed. `notifySoldOutItem`
// tells that a tapped item is sold out (a notification dialog when none is given);
// `soldOutButton` makes the header's sold-out button (none is shown when it is empty).
SelectToppingDialog *openDialogSelectTopping(QWidget *context, CatalogBloc &catalogBloc,
                                             TableOrderBloc &tableOrderBloc,
                                             OrderActionButtonBloc &orderActionButtonBloc,
                                             NotifySoldOutItem notifySoldOutItem = {},
                                             SoldOutButtonFactory soldOutButton = {});

} // namespace brevane
