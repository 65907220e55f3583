#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class AuthorizeWrapper;
class OrderActionButtonBloc;
class SoldOutButtonWidget;
class TableOrderBloc;

// The header above the order screen's catalog: sold-out mode and price change on the left,
// resend and order check on the right. Price change needs a selected line whose product allows
// it; order check needs a line that was already sent. A disabled control asks for no password.
class LeftHeaderGroupButtonWidget : public QWidget
{
    Q_OBJECT
public:
    LeftHeaderGroupButtonWidget(OrderActionButtonBloc &mode, TableOrderBloc &order,
                                QWidget *parent = nullptr);

    SoldOutButtonWidget *soldOutButton() const { return m_soldOut; }
    AuthorizeWrapper *priceChangeButton() const { return m_priceChange; }
    AuthorizeWrapper *resendButton() const { return m_resend; }
    AuthorizeWrapper *orderCheckButton() const { return m_orderCheck; }

    // Whether the holder's order allows each action now.
    static bool canChangePrice(const TableOrderBloc &order);
    static bool canPrintCheck(const TableOrderBloc &order);

private:
    void follow();
    void changePrice();

    QPointer<OrderActionButtonBloc> m_mode;
    QPointer<TableOrderBloc> m_order;
    SoldOutButtonWidget *m_soldOut;
    AuthorizeWrapper *m_priceChange;
    AuthorizeWrapper *m_resend;
    AuthorizeWrapper *m_orderCheck;
};

} // namespace brevane
