#pragma once

#include "app/domain/order/order_item.h"

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRgb>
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

    // Everything a row draws and which parts of it open the line menu, worked out from the line
    // and the options without making any widget: two rows of equal looks show the same.
    struct SubRowLook
    {
        QString label;
        QRgb color = 0;
        int depth = 1;
        QStringList comments;
        bool opensMenu = false;
        bool operator==(const SubRowLook &) const = default;
    };
    struct Look
    {
        QString time;
        QString quantity;
        QString name;
        QStringList tags;
        QList<SubRowLook> subRows;
        QStringList comments;
        bool hasPromotions = false;
        QString promotions;
        bool showPrices = true;
        QString amount;
        QString unitAmount;
        bool hasDiscount = false;
        QString discount;
        QRgb lineColor = 0;
        QRgb priceColor = 0;
        QRgb stripColor = 0;
        bool selected = false;
        bool operator==(const Look &) const = default;
    };
    static Look lookOf(const OrderItem &line, qsizetype index, const MenuRowOptions &options);

    MenuRow(OrderItem line, qsizetype index, MenuRowOptions options, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    // Takes `line` in place of the row's line when it looks the same (its menu acts on it from
    // then on); false, changing nothing, when the row would draw it differently.
    bool takeLine(const OrderItem &line, const MenuRowOptions &options);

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
    void addSubRow(QVBoxLayout *column, const SubRowLook &look);
    void addComments(QVBoxLayout *column, const QStringList &comments, int indent);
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
    Look m_look;
    QList<QWidget *> m_subRows;
    QPointer<QMenu> m_menu;
};

} // namespace brevane::mobile
