#pragma once

#include "app/application/recommend/recommend_category_bloc.h"
#include "app/application/recommend/recommend_product_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/product_recommend.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace brevane::mobile {

class AppBar;

// The four recommendation holders of one recommendation screen.
struct RecommendHolders
{
    QPointer<RecommendCategoryBloc> category;
    QPointer<RecommendCategoryForCustomerBloc> categoryForCustomer;
    QPointer<RecommendProductBloc> product;
    QPointer<RecommendProductForCustomerBloc> productForCustomer;
};

namespace recommend_screen {

// One recommended product: its name, minus (only while picked), the quantity and plus.
template <class Kind> class ItemRow : public QWidget
{
public:
    ItemRow(ProductRecommend product, RecommendProductHolder<Kind> &holder,
            QWidget *parent = nullptr);
    const ProductRecommend &product() const { return m_product; }
    QLabel *name() const { return m_name; }
    QLabel *quantity() const { return m_quantity; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }

private:
    ProductRecommend m_product;
    QLabel *m_name;
    QLabel *m_quantity;
    QToolButton *m_minus;
    QToolButton *m_plus;
};

using RecommandationItem = ItemRow<recommend::General>;
using RecommandationForCustomerItem = ItemRow<recommend::ForCustomer>;

// A category of the category column: its picture in a circle, green when chosen, and the number
// of its products at the circle's right edge.
class CategoryIcon : public QAbstractButton
{
public:
    static constexpr int kSide = 54;

    CategoryIcon(QString code, int count, bool selected, QWidget *parent = nullptr);
    const QString &code() const { return m_code; }
    int count() const { return m_count; }
    bool isSelected() const { return m_selected; }
    // The picture, or a null one while it loads or when it could not be had.
    const QPixmap &picture() const { return m_picture; }
    bool isPictureMissing() const { return m_missing; }
    void setPicture(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_code;
    int m_count;
    bool m_selected;
    QPixmap m_picture;
    bool m_missing = false;
};

// The bottom buttons: "action.noRecommend" and "action.addToOrder" with the number of picks.
class ButtonsWidget : public QWidget
{
public:
    using HandOver = std::function<void(const QList<ProductRecommend> &picked)>;

    ButtonsWidget(const RecommendHolders &holders, std::function<void()> onNoRecommend,
                  HandOver onAdd, QWidget *parent = nullptr);

    QPushButton *noRecommendButton() const { return m_noRecommend; }
    QPushButton *addToOrderButton() const { return m_addToOrder; }
    // The picks in the order they are handed over: the general ones, then the customer's.
    QList<ProductRecommend> picked() const;
    qint64 total() const { return m_generalTotal + m_customerTotal; }

private:
    template <class Kind>
    void follow(RecommendProductHolder<Kind> *holder, bool &picked, qint64 &total,
                QList<ProductRecommend> &list);
    void refresh();

    QPushButton *m_noRecommend;
    QPushButton *m_addToOrder;
    bool m_generalPicked = false;
    bool m_customerPicked = false;
    qint64 m_generalTotal = 0;
    qint64 m_customerTotal = 0;
    QList<ProductRecommend> m_generalList;
    QList<ProductRecommend> m_customerList;
};

} // namespace recommend_screen

// The category column of a recommendation tab, 70 wide: the categories of its holder (the
// customer's when `isCustomer`) as circles; the first is chosen by itself after each fetch, and a
// tap chooses another, which the product list then shows.
class CustomerProfileCategory : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 70;

    CustomerProfileCategory(bool isCustomer, const RecommendHolders &holders,
                            QWidget *parent = nullptr);

    bool isCustomer() const { return m_isCustomer; }
    const QString &selectedCode() const { return m_selected; }
    const QList<recommend_screen::CategoryIcon *> &icons() const { return m_icons; }
    // Chooses the category `code` in the tab's two holders.
    void select(const QString &code);
    // The picture of the category `code` (a null one when it could not be had).
    void setPicture(const QString &code, const QPixmap &picture);

private:
    template <class Kind> void followState(RecommendCategoryHolder<Kind> &holder);
    void loadPicture(recommend_screen::CategoryIcon *icon);

    bool m_isCustomer;
    RecommendHolders m_holders;
    QString m_selected;
    QScrollArea *m_scroll;
    QWidget *m_host;
    QVBoxLayout *m_layout;
    QList<recommend_screen::CategoryIcon *> m_icons;
    // The pictures fetched so far by code (a null one: could not be had).
    QHash<QString, QPixmap> m_pictures;
    QSet<QString> m_requested;
};

namespace recommend_screen {

// One tab: the products of the chosen category on the left in a dotted frame, the category
// column on the right.
template <class Kind> class ItemSection : public QWidget
{
public:
    ItemSection(const RecommendHolders &holders, QWidget *parent = nullptr);

    const QList<ItemRow<Kind> *> &rows() const { return m_rows; }
    QProgressBar *progress() const { return m_progress; }
    CustomerProfileCategory *categories() const { return m_categories; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onState();

    QPointer<RecommendProductHolder<Kind>> m_holder;
    QScrollArea *m_scroll;
    QWidget *m_listHost;
    QVBoxLayout *m_listLayout;
    QProgressBar *m_progress;
    QList<ItemRow<Kind> *> m_rows;
    CustomerProfileCategory *m_categories;
};

} // namespace recommend_screen

using RecommendationItemSection = recommend_screen::ItemSection<recommend::General>;
using RecommendationForCustomerItemSection = recommend_screen::ItemSection<recommend::ForCustomer>;

// The tabs of the recommendation screen: the general recommendations, and with a customer a
// second tab with that customer's.
class RecommendTabs : public QWidget
{
    Q_OBJECT
public:
    RecommendTabs(std::optional<Customer> customer, const RecommendHolders &holders,
                  QWidget *parent = nullptr);

    int numberOfTabs() const { return m_numberOfTabs; }
    QTabBar *tabBar() const { return m_tabBar; }
    RecommendationItemSection *generalSection() const { return m_general; }
    // Null without a customer.
    RecommendationForCustomerItemSection *customerSection() const { return m_forCustomer; }

private:
    std::optional<Customer> m_customer;
    int m_numberOfTabs;
    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    RecommendationItemSection *m_general;
    RecommendationForCustomerItemSection *m_forCustomer = nullptr;
};

class RecommendedLines;

// The page on which staff add recommended products to an order, in general and, for an order
// with a customer, that customer's. "action.addToOrder" makes the picks into order lines from the
// catalog (a sold-out product refused, options chosen first), hands them to the callback and
// closes; "action.noRecommend" and the back action close without handing anything over.
class RecommendScreen : public QWidget
{
    Q_OBJECT
public:
    using OnAdd = std::function<void(const QList<OrderItem> &lines)>;

    RecommendScreen(OnAdd onAdd, std::optional<Customer> customer, QWidget *parent = nullptr);
    ~RecommendScreen() override;

    const RecommendHolders &holders() const { return m_holders; }
    AppBar *appBar() const { return m_bar; }
    RecommendTabs *tabs() const { return m_tabs; }
    recommend_screen::ButtonsWidget *buttons() const { return m_buttons; }
    RecommendedLines *lines() const { return m_lines; }

private:
    void close(const QVariant &result);

    OnAdd m_onAdd;
    std::optional<Customer> m_customer;
    BlocPtr<RecommendCategoryBloc> m_category;
    BlocPtr<RecommendCategoryForCustomerBloc> m_categoryForCustomer;
    BlocPtr<RecommendProductBloc> m_product;
    BlocPtr<RecommendProductForCustomerBloc> m_productForCustomer;
    RecommendHolders m_holders;
    AppBar *m_bar;
    RecommendTabs *m_tabs;
    recommend_screen::ButtonsWidget *m_buttons;
    RecommendedLines *m_lines;
};

} // namespace brevane::mobile
