#pragma once

#include "app/application/user_register/user_register_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevane::mobile {

class AppBar;

// One choice of the gender drop-down.
struct Gender
{
    QString value;
    QString label;
};
// "" ("----"), "f" (female) and "m" (male), in this order.
QList<Gender> genderList();

// The fields of the registration form: each a label, a text field and the message of a refused
// entry under it. The other forms have fields of these names too.
namespace user_register {

class TextFieldWidget : public QWidget
{
    Q_OBJECT
public:
    TextFieldWidget(const QString &labelKey, const QString &text,
                    std::function<void(const QString &)> onChanged, bool readOnly,
                    QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }
    QLabel *message() const { return m_message; }
    // Replaces the content, as a new initial value does.
    void setText(const QString &text);
    // Shows `key`'s translation under the field; an empty key hides the message.
    void setMessage(const QString &key);

private:
    QLineEdit *m_field;
    QLabel *m_message;
};

class PhoneWidget : public TextFieldWidget
{
    Q_OBJECT
public:
    PhoneWidget(const QString &text, std::function<void(const QString &)> onChanged, bool readOnly,
                QWidget *parent = nullptr);
};

class FullNameWidget : public TextFieldWidget
{
    Q_OBJECT
public:
    FullNameWidget(const QString &text, std::function<void(const QString &)> onChanged,
                   bool readOnly, QWidget *parent = nullptr);
};

class EmailWidget : public TextFieldWidget
{
    Q_OBJECT
public:
    EmailWidget(const QString &text, std::function<void(const QString &)> onChanged, bool readOnly,
                QWidget *parent = nullptr);
};

// "customer.gender", ": " and the drop-down of genderList(), on the given value in lower case
// (no choice for a value outside the list).
class GenderWidget : public QWidget
{
    Q_OBJECT
public:
    GenderWidget(const QString &gender, std::function<void(const QString &)> onChanged,
                 QWidget *parent = nullptr);
    QComboBox *comboBox() const { return m_box; }
    void setGender(const QString &gender);

private:
    QComboBox *m_box;
};

// One record of the comparison dialog, read only; drawn highlighted when chosen.
class InfoCard : public QWidget
{
    Q_OBJECT
public:
    InfoCard(const Customer &customer, QWidget *parent = nullptr);
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_chosen = false;
};

} // namespace user_register

// The form on which a waiter confirms a customer's phone number, full name, e-mail and gender
// before a new order takes the customer. With a second record it first asks, once, which record
// to start from. OK validates and hands a copy of `customer` with the form's four values to
// `onDone`, then closes; cancel closes without a result. It sends no request.
class UserRegisterScreen : public QWidget
{
    Q_OBJECT
public:
    UserRegisterScreen(Customer customer, std::optional<Customer> tcCustomer, bool needRegisterCrm,
                       std::function<void(const Customer &)> onDone, QWidget *parent = nullptr);
    ~UserRegisterScreen() override;

    // The message key of a refused value, or empty when the value is valid.
    static QString validatePhone(const QString &phone);
    static QString validateFullName(const QString &fullName);
    static QString validateEmail(const QString &email);

    UserRegisterBloc &holder() const { return *m_holder; }
    QString title() const;
    user_register::PhoneWidget *phone() const { return m_phone; }
    user_register::FullNameWidget *fullName() const { return m_fullName; }
    user_register::EmailWidget *email() const { return m_email; }
    user_register::GenderWidget *gender() const { return m_gender; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The comparison dialog while it is open.
    QDialog *comparisonDialog() const { return m_dialog; }
    const QList<user_register::InfoCard *> &comparisonCards() const { return m_cards; }
    // The form's values: phone, full name, e-mail, gender.
    QStringList values() const;

    void confirm();
    void cancel();

private:
    void onState();
    void showComparison();
    void setValues(const Customer &from);

    Customer m_customer;
    std::optional<Customer> m_tcCustomer;
    std::function<void(const Customer &)> m_onDone;
    BlocPtr<UserRegisterBloc> m_holder;
    QString m_phoneText;
    QString m_fullNameText;
    QString m_emailText;
    QString m_genderText;
    int m_chosenCard = 0;
    AppBar *m_bar;
    user_register::PhoneWidget *m_phone;
    user_register::FullNameWidget *m_fullName;
    user_register::EmailWidget *m_email;
    user_register::GenderWidget *m_gender;
    QPushButton *m_cancel;
    QPushButton *m_ok;
    QPointer<QDialog> m_dialog;
    QList<user_register::InfoCard *> m_cards;
};

} // namespace brevane::mobile
