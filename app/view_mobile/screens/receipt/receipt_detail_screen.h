#pragma once

#include "app/application/receipt/receipt_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"
#include "app/domain/receipt/receipt.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevane::mobile {

class AppBar;

// The receipt detail's own line and totals: the order detail has a MenuRow and a Bottom too.
namespace receipt_detail {

// One line of a receipt, read only: the quantity in a box, the name with its toppings (two levels
// when a topping has its own) and item discounts, and the line amount, the unit amount and the
// line's discount total. A line of negative quantity shows its quantity, name and amounts in red.
class MenuRow : public QWidget
{
    Q_OBJECT
public:
    MenuRow(const ReceiptMainItem &line, int decimalDigits, QWidget *parent = nullptr);

    QLabel *quantity() const { return m_quantity; }
    QLabel *name() const { return m_name; }
    // One text per topping line ("  >Cheese (x1)", "    >>Chili (x1)").
    const QList<QLabel *> &toppings() const { return m_toppings; }
    // The item discounts, or null when the line has none.
    QLabel *discounts() const { return m_discounts; }
    QLabel *lineAmount() const { return m_lineAmount; }
    QLabel *unitAmount() const { return m_unitAmount; }
    // The line's discount total, or null when it is 0.
    QLabel *discountAmount() const { return m_discountAmount; }

    // The topping texts of `line` as the row shows them.
    static QStringList toppingTexts(const ReceiptMainItem &line);
    // The item discounts of `line` in one text ("x1 (Happy hour [10.0%]),x1 ( [2,000])").
    static QString discountText(const ReceiptMainItem &line, int decimalDigits);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_quantity;
    QLabel *m_name;
    QList<QLabel *> m_toppings;
    QLabel *m_discounts = nullptr;
    QLabel *m_lineAmount;
    QLabel *m_unitAmount;
    QLabel *m_discountAmount = nullptr;
};

// The totals of a receipt: subtotal, bill discount, VAT, total, then each means of payment and the
// tip, a row each, every row but the subtotal and the total only when its amount is not 0.
class Bottom : public QWidget
{
    Q_OBJECT
public:
    // One row: its label (translated), amount, weight and the entries listed under it.
    struct Row
    {
        QString label;
        double amount = 0;
        bool bold = false;
        QList<ReceiptItemDiscount> entries;
    };
    // The rows of `receipt`, in order.
    static QList<Row> rows(const Receipt &receipt);

    explicit Bottom(const Receipt &receipt, QWidget *parent = nullptr);
    const QList<Row> &shownRows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

} // namespace receipt_detail

// The lines of the receipt (a MenuRow each, in order) and its totals, scrolling together.
class ReceiptDetailList : public QWidget
{
    Q_OBJECT
public:
    ReceiptDetailList(const Receipt &receipt, int decimalDigits, QWidget *parent = nullptr);

    const QList<receipt_detail::MenuRow *> &rows() const { return m_rows; }
    receipt_detail::Bottom *bottom() const { return m_bottom; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll;
    QList<receipt_detail::MenuRow *> m_rows;
    receipt_detail::Bottom *m_bottom;
};

// The receipt of one paid order, read only: the order header and the receipt's lines and totals,
// loaded by check number through a receipt holder of its own. No action is offered.
class ReceiptDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptDetailScreen(OrderKey key, QWidget *parent = nullptr);
    ~ReceiptDetailScreen() override;

    ReceiptBloc &receiptBloc() const { return *m_receiptBloc; }
    const OrderKey &orderKey() const { return m_key; }
    QString title() const;
    QToolButton *backButton() const { return m_back; }
    // What the body shows now.
    QWidget *progress() const { return m_progress; }
    QLabel *failure() const { return m_failure; }
    QWidget *header() const { return m_header; }
    ReceiptDetailList *list() const { return m_list; }
    void back();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fetch();
    void onState();
    void clearBody();

    OrderKey m_key;
    BlocPtr<ReceiptBloc> m_receiptBloc;
    AppBar *m_bar;
    QToolButton *m_back;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QWidget *m_progress = nullptr;
    QLabel *m_failure = nullptr;
    QWidget *m_header = nullptr;
    ReceiptDetailList *m_list = nullptr;
};

} // namespace brevane::mobile
