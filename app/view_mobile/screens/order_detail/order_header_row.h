#pragma once

#include "app/domain/customer/customer.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace brevane::mobile {

class CustomerInfo;
class FeatureWrapper;
class ImageButton;
class StaffInfo;

// What the header row of an order shows.
struct OrderHeaderContent
{
    QString tableCaption;   // already translated when it is the no-table text
    bool tableImage = true; // "table.png" before the table's name
    QString guestCaption;   // the guest count, or the no-guest text
    QString time;           // under the staff member, "HHmm" or a date-time text
    std::optional<Customer> customer;
    // Shown without a tap action while the customer feature is off; the customer above when
    // none is given.
    std::optional<Customer> customerShownOnly;
};

// The header row of the handheld order screens, left to right, aligned at the top: the table
// and the guests as image buttons, the signed-in staff member with the time, the recommended
// products and the customer filling the rest. The table, guest, recommendation and customer items
// each show only while their store feature is active; without the customer feature a set
// customer is shown without a tap action. Taps are announced; the element using the row acts.
class OrderHeaderRow : public QWidget
{
    Q_OBJECT
public:
    explicit OrderHeaderRow(const OrderHeaderContent &content, QWidget *parent = nullptr);

    ImageButton *tableButton() const { return m_table; }
    ImageButton *guestButton() const { return m_guest; }
    StaffInfo *staffInfo() const { return m_staff; }
    QPushButton *recommendButton() const { return m_recommend; }
    // The customer with its tap action (feature on) and the one without (feature off; null
    // when no customer is set).
    CustomerInfo *customerInfo() const { return m_customer; }
    CustomerInfo *customerWithoutAction() const { return m_customerPlain; }
    FeatureWrapper *tableFeature() const { return m_tableFeature; }
    FeatureWrapper *guestFeature() const { return m_guestFeature; }
    FeatureWrapper *recommendFeature() const { return m_recommendFeature; }
    FeatureWrapper *customerFeature() const { return m_customerFeature; }

Q_SIGNALS:
    void tableTapped();
    void guestTapped();
    void staffTapped();
    void recommendTapped();
    void customerTapped();

private:
    ImageButton *m_table;
    ImageButton *m_guest;
    StaffInfo *m_staff;
    QPushButton *m_recommend;
    CustomerInfo *m_customer;
    CustomerInfo *m_customerPlain = nullptr;
    FeatureWrapper *m_tableFeature;
    FeatureWrapper *m_guestFeature;
    FeatureWrapper *m_recommendFeature;
    FeatureWrapper *m_customerFeature;
};

// Pushes the staff sign-in over the screen of `context`; it closes once a member has signed in
// (that member then works on the screen below).
void pushStaffSignIn(QWidget *context);

} // namespace brevane::mobile
