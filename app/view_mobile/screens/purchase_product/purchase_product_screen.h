#pragma once

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/send_order_item_param.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace brevane {
class IconButtonSP;
}

namespace brevane::mobile {

class AppBar;
class AutocompleteProduct;
class CategoryGroup;
class FeatureWrapper;
class ProductGroup;
class PurchaseMenuList;
class SubCategoryGroup;
class PurchaseProductScreen;

namespace purchase_product_screen {

// The bar under the basket: one less, one more, print or hold (with the kitchen-send feature),
// remove and search, and the running total at its right. It shows a progress while the basket
// changes and nothing while the option page owns the basket.
class ButtonActions : public QWidget
{
    Q_OBJECT
public:
    ButtonActions(PurchaseProductBloc &basket, std::function<void()> onSearch,
                  QWidget *parent = nullptr);

    IconButtonSP *minusButton() const { return m_minus; }
    IconButtonSP *plusButton() const { return m_plus; }
    IconButtonSP *holdButton() const { return m_hold; }
    FeatureWrapper *holdWrapper() const { return m_holdWrapper; }
    IconButtonSP *removeButton() const { return m_remove; }
    IconButtonSP *searchButton() const { return m_search; }
    QLabel *totalText() const { return m_total; }
    bool isBusy() const;
    bool isBarShown() const;

private:
    void onState();

    QPointer<PurchaseProductBloc> m_basket;
    QWidget *m_bar;
    QProgressBar *m_busy;
    IconButtonSP *m_minus;
    IconButtonSP *m_plus;
    IconButtonSP *m_hold;
    FeatureWrapper *m_holdWrapper;
    IconButtonSP *m_remove;
    IconButtonSP *m_search;
    QLabel *m_total;
};

// The product search sheet: a panel with curved top corners over the lower part of the window,
// holding the product search field; a tap above it or Escape closes it.
class SearchSheet : public QWidget
{
    Q_OBJECT
public:
    SearchSheet(QWidget *window, std::function<void(const Product &)> onProduct);

    AutocompleteProduct *field() const { return m_field; }
    QWidget *panel() const { return m_panel; }
    void close();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_panel;
    AutocompleteProduct *m_field;
    bool m_closing = false;
};

// The body of the order-add screen: the basket, its bar, the catalog and the option, comment
// and send buttons.
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(PurchaseProductScreen &screen, QWidget *parent = nullptr);
    ~Body() override;

    PurchaseMenuList *menuList() const { return m_menuList; }
    ButtonActions *buttonActions() const { return m_actions; }
    CategoryGroup *categoryGroup() const { return m_categories; }
    SubCategoryGroup *subCategoryGroup() const { return m_subCategories; }
    ProductGroup *productGroup() const { return m_products; }
    QPushButton *toppingButton() const { return m_topping; }
    QPushButton *commentButton() const { return m_comment; }
    QPushButton *sendButton() const { return m_send; }
    SearchSheet *searchSheet() const { return m_sheet; }
    // The product in focus: the last product tapped in the grid or the basket.
    QString focusCode() const { return m_focusCode; }
    QString focusName() const { return m_focusName; }

    void openSearchSheet();
    void navigateToToppingScreen();
    void navigateAndDisplayCommentScreen();
    void send();

private:
    void onBasketState();
    void onCatalogState();
    void refreshButtons();
    // Opens the option page for `code`, the product of the basket's selected line.
    void openToppingFor(const QString &code, const QString &name);

    PurchaseProductScreen *m_screen;
    PurchaseMenuList *m_menuList;
    ButtonActions *m_actions;
    CategoryGroup *m_categories;
    SubCategoryGroup *m_subCategories;
    ProductGroup *m_products;
    QPushButton *m_topping;
    QPushButton *m_comment;
    QPushButton *m_send;
    QPointer<SearchSheet> m_sheet;
    QString m_focusCode;
    QString m_focusName;
};

} // namespace purchase_product_screen

// The order-add screen: new lines picked from the catalog for one order, adjusted and sent in
// one go. It makes its catalog holder (loading at once) and its basket and closes both with
// itself; it is popped with true once the server took the lines, and without a result by back,
// the basket then dropped.
class PurchaseProductScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PurchaseProductScreen(SendOrderItemParam param, QWidget *parent = nullptr);
    ~PurchaseProductScreen() override;

    const SendOrderItemParam &param() const { return m_param; }
    CatalogBloc &catalogBloc() const { return *m_catalogBloc; }
    PurchaseProductBloc &purchaseProductBloc() const { return *m_basket; }
    purchase_product_screen::Body *body() const { return m_body; }
    AppBar *appBar() const { return m_bar; }
    QToolButton *menuButton() const { return m_menu; }

    // A value of the display menu: the sold-out list, or a product-name mode for every tile.
    void chooseMenu(const QString &value);

private:
    SendOrderItemParam m_param;
    BlocPtr<CatalogBloc> m_catalogBloc;
    BlocPtr<PurchaseProductBloc> m_basket;
    AppBar *m_bar;
    QToolButton *m_menu;
    purchase_product_screen::Body *m_body = nullptr;
};

} // namespace brevane::mobile
