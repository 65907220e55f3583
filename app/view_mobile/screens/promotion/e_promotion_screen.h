#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/promotion.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace brevane {
class CustomerBloc;
class OrderDetailBloc;
class PromotionMbBloc;
class TextElement;
} // namespace brevane

namespace brevane::mobile {

class AppBar;

// The card of the customer whose e-promotions are listed: the full name, the date of birth (or
// "customer.todayIsBirth" on the birthday), the membership level and the last visit (the
// customer's last sign-in time, empty when unknown).
class EPromotionCustomerInfo : public QWidget
{
    Q_OBJECT
public:
    explicit EPromotionCustomerInfo(const Customer &customer, QWidget *parent = nullptr);

    QString nameText() const;
    QString birthText() const;
    QString membershipText() const;
    QString lastVisitText() const;

    // The texts of the rows for `customer`, on the day `today`.
    static QString birthOf(const Customer &customer, const QDate &today);
    static QString lastVisitOf(const Customer &customer);

private:
    TextElement *m_name;
    QLabel *m_birth;
    QLabel *m_membership;
    QLabel *m_lastVisit;
};

// One e-promotion of the list: its name (bold, two lines at most) over its display value, both
// struck through when it is already applied.
class EPromotionItem : public QAbstractButton
{
    Q_OBJECT
public:
    EPromotionItem(Promotion promotion, bool applied, int decimalDigits, QWidget *parent = nullptr);

    const Promotion &promotion() const { return m_promotion; }
    bool isApplied() const { return m_applied; }
    QString valueText() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Promotion m_promotion;
    bool m_applied;
    QString m_value;
};

// The e-promotions the store server holds for one customer, found by phone number, applied to the
// whole order (empty menu code) or to the selected line of `menuCode`. Opened from a scanned code
// it offers a customer search; otherwise it lists the order's customer's e-promotions. Only those
// of `type` are listed; one already applied is struck through and refused.
class EPromotionScreen : public QWidget
{
    Q_OBJECT
public:
    EPromotionScreen(QString scannedCode, QString menuCode, QString type,
                     OrderDetailBloc *orderDetail, QWidget *parent = nullptr);
    ~EPromotionScreen() override;

    PromotionMbBloc &promotionBloc() const { return *m_promotions; }
    AppBar *appBar() const { return m_bar; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *suggestions() const { return m_suggestions; }
    const QList<Customer> &suggestedCustomers() const { return m_found; }
    EPromotionCustomerInfo *customerInfo() const { return m_info; }
    const std::optional<Customer> &selectedCustomer() const { return m_customer; }
    const QList<EPromotionItem *> &items() const { return m_items; }
    QProgressBar *progress() const { return m_progress; }
    // The text shown without e-promotions ("" otherwise).
    QString emptyText() const;

    void chooseCustomer(const Customer &customer);
    void choose(const Promotion &promotion, bool applied);

    // Whether a line of `order` whose first promotion comes from the CRM holds `promotion`.
    static bool isAppliedOn(const Promotion &promotion, const Order &order);

private:
    void start();
    void askPromotions();
    void search(const QString &text);
    void onCustomers();
    void showSuggestions(const QList<Customer> &customers);
    void onPromotions();
    void clearItems();

    QString m_scannedCode;
    QString m_menuCode;
    QString m_type;
    QPointer<OrderDetailBloc> m_orderDetail;
    BlocPtr<PromotionMbBloc> m_promotions;
    BlocPtr<CustomerBloc> m_customerSearch;
    std::optional<Customer> m_customer;
    QList<Customer> m_found;
    // Non-zero while the field is empty: answers still coming are not shown.
    quint64 m_searchTurn = 0;
    bool m_closing = false;
    AppBar *m_bar;
    QWidget *m_body;
    QLineEdit *m_search = nullptr;
    QListWidget *m_suggestions = nullptr;
    QVBoxLayout *m_infoSlot;
    EPromotionCustomerInfo *m_info = nullptr;
    QProgressBar *m_progress;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_listContent;
    QVBoxLayout *m_listLayout;
    QList<EPromotionItem *> m_items;
};

} // namespace brevane::mobile
