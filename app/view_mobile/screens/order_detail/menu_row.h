#pragma once

#include "app/domain/order/order_item.h"

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// What a line action acts on: always the whole line (a sub-row's menu too).
struct MenuRowAction
{
    bool isTopping = false;
    OrderItem itemClick;
    OrderItem itemParent;
};

// The inputs of one row. An action callback gets the row's index and the action; an entry whose
// callback is missing does nothing.
struct MenuRowOptions
{
    std::optional<qsizetype> selectedIndex;
    std::function<void(qsizetype index)> onTap;
    bool editable = false;
    bool showPrices = true;
    std::function<void(qsizetype index, const MenuRowAction &action)> onDelete;
    std::function<void(qsizetype index, const MenuRowAction &action)> onIncrease;
    std::function<void(qsizetype index, const MenuRowAction &action)> onDecrease;
};

// One order line on the handheld, left to right: a box with the order time ("HH:MM") and the
// quantity; the tags ("NEW" for an unsent line, "RE-SEND" when its print choice was toggled), the
// name, the nested options or topping lines (three levels at most, each with its prefix), the
// comments and the promotions; with prices the line amount, the unit amount and the item
// discount; a strip in the colour of the print state. A line that takes quantity back is red; the
// selected line has a blue border. An editable row whose quantity is above 0 opens the line menu
// (add, remove, delete, and a disabled hold entry) when tapped; reducing a sent line asks for the
// line-deletion level first (or a manager's password).
class MenuRow : public QWidget
{
    Q_OBJECT
public:
    // The values of the line menu's entries.
    enum MenuValue { Increase = 0, Decrease = 1, Delete = 2, Hold = 3 };

    MenuRow(OrderItem line, qsizetype index, MenuRowOptions options, QWidget *parent = nullptr);

    const OrderItem &line() const { return m_line; }
    qsizetype index() const { return m_index; }
    bool isSelectedLine() const;
    QColor lineColor() const;
    // The texts as drawn.
    QString timeText() const;
    QString quantityText() const;
    QString nameText() const;
    QStringList subRowTexts() const;
    QStringList commentTexts() const;
    QString promotionText() const;
    QString amountText() const;     // "" without prices
    QString unitAmountText() const; // "" without prices
    QString discountText() const;   // "" without a promotion or prices
    QStringList tags() const;
    QColor printStripColor() const;
    QColor amountColor() const;
    // The sub-row widgets, top to bottom, and the line menu while it is open.
    const QList<QWidget *> &subRows() const { return m_subRows; }
    QMenu *menu() const { return m_menu; }

    // The action map of a line: the line as both the line clicked and its parent.
    static MenuRowAction dataCheck(const OrderItem &line);
    // The "RE-SEND" tag: small black text on light blue.
    static QWidget *createReSendTagWidget(QWidget *parent = nullptr);
    // The time shown for an order time: "HH:MM" from its first four characters, "" when it has
    // fewer.
    static QString timeOf(const QString &orderTime);
    // The prefix of a sub-row at `depth` (1 to 3).
    static QString prefixOf(int depth);

    // Opens the line menu at `globalPos`.
    QMenu *openMenu(QPoint globalPos);
    // A tap at `pos` (in the row): on a sub-row or elsewhere on the row.
    void tapAt(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildSubRows(QVBoxLayout *column);
    void addOptionItems(QVBoxLayout *column, const QList<ProductOption> &groups, int depth);
    void addToppingLines(QVBoxLayout *column, const QList<OrderItem> &lines, int depth);
    void addSubRow(QVBoxLayout *column, const QString &name, qint64 quantity,
                   const QList<Comment> &comments, int depth);
    void addComments(QVBoxLayout *column, const QList<Comment> &comments, int indent);
    void runEntry(MenuValue value);

    OrderItem m_line;
    qsizetype m_index;
    MenuRowOptions m_options;
    TextElement *m_time = nullptr;
    TextElement *m_quantity = nullptr;
    TextElement *m_name = nullptr;
    TextElement *m_promotions = nullptr;
    TextElement *m_amount = nullptr;
    TextElement *m_unitAmount = nullptr;
    TextElement *m_discount = nullptr;
    QWidget *m_strip = nullptr;
    QStringList m_tags;
    QStringList m_subRowTexts;
    QStringList m_commentTexts;
    QList<QWidget *> m_subRows;
    QList<bool> m_subRowMenus;
    QPointer<QMenu> m_menu;
};

} // namespace brevane::mobile
