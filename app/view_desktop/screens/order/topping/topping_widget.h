#pragma once

#include "app/domain/catalog/product_option.h"
#include "app/domain/catalog/product_option_item.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

class CatalogBloc;
class GradientButton;
class OrderActionButtonBloc;

// The sold-out notice of the order screen: shows `message` over `context`.
using NotifySoldOutItem = std::function<void(QWidget *context, const QString &message)>;

// One option item in its group's grid of the option wizard: a gradient key in the item's colour
// with its short names (struck through when it is sold out), in the selected look while it is
// chosen or its group is one whose items are always included. A tap chooses the item, toggles
// its sold-out mark in sold-out mode, or tells that it is sold out.
class ToppingWidget : public QWidget
{
    Q_OBJECT
public:
    ToppingWidget(ProductOptionItem item, ProductOption option, bool isShowAndChoose,
                  OrderActionButtonBloc &orderActionButtonBloc, CatalogBloc &catalogBloc,
                  NotifySoldOutItem notifySoldOutItem, QWidget *parent = nullptr);

    const ProductOptionItem &item() const { return m_item; }
    bool hasSelectedLook() const;
    bool hasSecondLine() const;
    GradientButton *button() const { return m_button; }

    // What a tap does.
    void tap();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProductOptionItem m_item;
    ProductOption m_option;
    bool m_isShowAndChoose;
    QPointer<OrderActionButtonBloc> m_orderActionButtonBloc;
    QPointer<CatalogBloc> m_catalogBloc;
    NotifySoldOutItem m_notifySoldOutItem;
    GradientButton *m_button;
};

// Whether a short name has anything but blanks.
bool hasVisibleText(const QString &text);

} // namespace brevane
