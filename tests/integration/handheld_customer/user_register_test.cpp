// The handheld customer registration form, opened through its installed opener as the new-order
// screen opens it: validation, the result handed back and the comparison dialog.

#include "tests/integration/handheld_customer/customer_fixture.h"

#include "app/core/translator.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/user_register/user_register_screen.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brevane::test {
namespace {

using mobile::UserRegisterScreen;

// Checks customer registration at two levels: the static validators are called directly with
// tables of values, and the form is opened through openUserRegisterScreen() on a signed-in
// handheld. The validators return a message key, empty when the value is valid, and the form shows
// it translated. OK hands a corrected copy to `results` and closes the form only when the values
// pass; Cancel closes it and hands back nothing. When a second record is given, a comparison
// dialog comes first and its chosen card fills the fields.
TEST(UserRegisterValidation, PhoneNumbers)
{
    struct Case
    {
        const char *phone;
        const char *message; // "" when valid
    };
    // Digits are read as groups of three, three and the rest: 090123456789 leaves 456789 and
    // passes, 0901234567890 leaves seven digits and 09012345 leaves two, and both fail. A doubled
    // hyphen is refused, though a blank may follow a closing bracket.
    const Case cases[] = {
        {"0901234567", ""},
        {"090-123-4567", ""},
        {"090.123.4567", ""},
        {"090 123 4567", ""}, // blanks separate
        {"090\t123 4567", ""},
        {"+090-123-4567", ""},
        {"(090) 123-4567", ""},
        {"(090)1234567", ""},
        {"090123456789", ""},                          // a last group of six
        {"090s123s4567", "clientError.invalidPhone"},  // the letter s is no separator
        {"09012345", "clientError.invalidPhone"},      // eight digits
        {"0901234567890", "clientError.invalidPhone"}, // a last group of seven
        {"090--123-4567", "clientError.invalidPhone"},
        {"090-123-4567 ext", "clientError.invalidPhone"},
        {"", "clientError.enterPhone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phone);
        // QString treats null and empty as equal, so a validator may return either for a valid
        // number.
        EXPECT_EQ(UserRegisterScreen::validatePhone(QString::fromUtf8(c.phone)),
                  QString::fromLatin1(c.message));
    }
}

// An email may be left out, so the empty text is valid; a full name may not.
TEST(UserRegisterValidation, EmailsAndNames)
{
    struct Case
    {
        const char *email;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"mai.tanaka@example.com", true},
        {"mai+table_3@example.co", true},
        {"mai@example.com and more", false}, // the whole text must match
        {"mai@example.com.", false},
        {"mai@example", false}, // without the dot and the last word
        {"mai.example.com", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(UserRegisterScreen::validateEmail(QString::fromUtf8(c.email)),
                  c.valid ? QString() : QStringLiteral("clientError.invalidEmail"));
    }
    EXPECT_EQ(UserRegisterScreen::validateFullName(QString()),
              QStringLiteral("clientError.enterFullName"));
    EXPECT_EQ(UserRegisterScreen::validateFullName(QStringLiteral("Mai")), QString());
}

class HandheldUserRegister : public HandheldCustomer
{
protected:
    // After sign-in the top screen is the only page, so a navigator depth of 1 later means that
    // the form is gone.
    void SetUp() override { signIn(); }

    // Opens the form as the new-order screen does; `results` records what it hands back.
    UserRegisterScreen *open(const Customer &customer, std::optional<Customer> tcCustomer)
    {
        // The two callbacks tell the ways out apart: onDone runs for OK only, the last one
        // whenever the form closes. The value passed on closing is ignored.
        mobile::openUserRegisterScreen(
            navigator(),
            {.customer = customer,
             .tcCustomer = std::move(tcCustomer),
             .needRegisterCrm = false,
             .onDone = [this](const Customer &corrected) { results.push_back(corrected); }},
            [this](const QVariant &) { ++closed; });
        return waitForPage<UserRegisterScreen>();
    }

    // The id, unique code and points have no field on the form, so they show whether the copy
    // handed back keeps what the user cannot edit.
    static Customer crmRecord()
    {
        Customer c;
        c.id = QStringLiteral("C1001");
        c.uniqueCode = QStringLiteral("UC-1001");
        c.fullName = QStringLiteral("Mai Tanaka");
        c.phoneNumber = QStringLiteral("0901234567");
        c.email = QStringLiteral("mai.tanaka@example.com");
        c.gender = QStringLiteral("F");
        c.totalPoints = 1250;
        return c;
    }
    // Differs from crmRecord() in every field the form shows and has no email or id, so each value
    // reveals which record it came from.
    static Customer reservationRecord()
    {
        Customer c;
        c.fullName = QStringLiteral("Tanaka Mai");
        c.phoneNumber = QStringLiteral("090-123-4567");
        c.gender = QStringLiteral("M");
        return c;
    }

    std::vector<Customer> results;
    // Goes up for OK and Cancel alike, while `results` grows with OK only.
    int closed = 0;
};

TEST_F(HandheldUserRegister, OkValidatesAndHandsBackTheCorrectedCopyCancelNothing)
{
    UserRegisterScreen *form = open(crmRecord(), std::nullopt);
    ASSERT_TRUE(form);
    pumpEvents(20);
    // Without a second record there is nothing to compare, so no dialog may appear.
    EXPECT_TRUE(openDialogs().isEmpty());
    EXPECT_EQ(form->title(), brevane::tr(QStringLiteral("title.customerEditScreen")));
    EXPECT_EQ(form->values(),
              QStringList({QStringLiteral("0901234567"), QStringLiteral("Mai Tanaka"),
                           QStringLiteral("mai.tanaka@example.com"), QStringLiteral("F")}));
    // The record's capital F is kept in values(), while the list's entries hold lower-case data;
    // the match ignores case.
    EXPECT_EQ(form->gender()->comboBox()->currentData().toString(), QStringLiteral("f"));

    // Refused values show their messages and keep the form.
    form->phone()->field()->clear();
    form->fullName()->field()->clear();
    keyClicks(form->email()->field(), QStringLiteral(" x"));
    // One press shows the messages of all three fields; the check does not stop at the first
    // refused value.
    click(form->okButton());
    EXPECT_EQ(form->phone()->message()->text(),
              brevane::tr(QStringLiteral("clientError.enterPhone")));
    EXPECT_EQ(form->fullName()->message()->text(),
              brevane::tr(QStringLiteral("clientError.enterFullName")));
    EXPECT_EQ(form->email()->message()->text(),
              brevane::tr(QStringLiteral("clientError.invalidEmail")));
    EXPECT_TRUE(form->email()->message()->isVisible());
    saveCustomerShot(*frame, QStringLiteral("user_register_messages"));
    EXPECT_EQ(page(), form);
    EXPECT_TRUE(results.empty());

    keyClicks(form->phone()->field(), QStringLiteral("090.555.1234"));
    keyClicks(form->fullName()->field(), QStringLiteral("Mai T."));
    form->email()->field()->clear();
    form->gender()->comboBox()->setCurrentIndex(2);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test sends it itself.
    Q_EMIT form->gender()->comboBox()->activated(2);
    click(form->okButton());
    ASSERT_EQ(results.size(), 1u);
    const Customer &corrected = results[0];
    // The number comes back as typed, dots included: validation does not rewrite it.
    EXPECT_EQ(corrected.phoneNumber, QStringLiteral("090.555.1234"));
    EXPECT_EQ(corrected.fullName, QStringLiteral("Mai T."));
    // A cleared email may come back unset or empty, and value_or() accepts both.
    EXPECT_EQ(corrected.email.value_or(QString()), QString());
    EXPECT_EQ(corrected.gender, QStringLiteral("m"));
    EXPECT_EQ(corrected.id, QStringLiteral("C1001"));
    EXPECT_EQ(corrected.uniqueCode, QStringLiteral("UC-1001"));
    EXPECT_EQ(corrected.totalPoints, 1250);
    EXPECT_TRUE(waitUntil([&] { return closed == 1 && navigator().depth() == 1; }));

    form = open(crmRecord(), std::nullopt);
    ASSERT_TRUE(form);
    click(form->cancelButton());
    EXPECT_TRUE(waitUntil([&] { return closed == 2; }));
    // Still the one result from the OK before.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HandheldUserRegister, AGenderOutsideTheListShowsNoChoice)
{
    Customer unknown = crmRecord();
    unknown.gender = QStringLiteral("X");
    UserRegisterScreen *form = open(unknown, std::nullopt);
    ASSERT_TRUE(form);
    // An index of -1 means nothing is selected, and the count of three shows that no entry was
    // added for the unknown value.
    EXPECT_EQ(form->gender()->comboBox()->currentIndex(), -1);
    EXPECT_EQ(form->gender()->comboBox()->count(), 3);
}

// The chosen card counts however the dialog is closed: rejecting it after picking the second card
// still fills the form from that card, and OK without a tap takes the first.
TEST_F(HandheldUserRegister, TheComparisonDialogFillsTheFormFromTheChosenRecord)
{
    struct Case
    {
        const char *name;
        bool chooseSecond;
        bool byOk;
        QStringList values;
    };
    const std::vector<Case> cases = {
        {"second card, closed outside",
         true,
         false,
         {QStringLiteral("090-123-4567"), QStringLiteral("Tanaka Mai"), QString(),
          QStringLiteral("M")}},
        {"untouched, OK",
         false,
         true,
         {QStringLiteral("0901234567"), QStringLiteral("Mai Tanaka"),
          QStringLiteral("mai.tanaka@example.com"), QStringLiteral("F")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture object is shared by both passes, so the first pass's result has to go before
        // the size is checked again.
        results.clear();
        UserRegisterScreen *form = open(crmRecord(), reservationRecord());
        ASSERT_TRUE(form);
        ASSERT_TRUE(waitUntil([&] { return form->comparisonDialog() != nullptr; }));
        QDialog *dialog = form->comparisonDialog();
        ASSERT_EQ(form->comparisonCards().size(), 2);
        EXPECT_TRUE(form->comparisonCards()[0]->isChosen());
        if (c.chooseSecond) {
            click(form->comparisonCards()[1]);
            // Choosing one card releases the other, so exactly one of the two is chosen.
            EXPECT_TRUE(form->comparisonCards()[1]->isChosen());
            EXPECT_FALSE(form->comparisonCards()[0]->isChosen());
            saveCustomerShot(*frame, QStringLiteral("user_register_comparison"));
        }
        if (c.byOk) {
            QPushButton *ok = nullptr;
            for (QPushButton *button : buttonsOf(dialog))
                if (button->text() == brevane::tr(QStringLiteral("action.ok")))
                    ok = button;
            ASSERT_TRUE(ok);
            click(ok);
        } else {
            // Stands for closing the dialog without its buttons.
            dialog->reject();
        }
        // The form is read only after the dialog is gone, when the chosen record has been taken
        // over.
        ASSERT_TRUE(waitUntil([&] { return form->comparisonDialog() == nullptr; }));
        EXPECT_EQ(form->values(), c.values);
        // values() and the widgets are checked separately, so the record's values and the fields
        // the user sees must agree.
        EXPECT_EQ(form->phone()->field()->text(), c.values[0]);
        EXPECT_EQ(form->fullName()->field()->text(), c.values[1]);
        EXPECT_EQ(form->email()->field()->text(), c.values[2]);
        EXPECT_EQ(form->gender()->comboBox()->currentData().toString(), c.values[3].toLower());
        // Shown once per opening.
        pumpEvents(20);
        EXPECT_TRUE(openDialogs().isEmpty());
        saveCustomerShot(*frame, QStringLiteral("user_register_form"));
        click(form->okButton());
        ASSERT_EQ(results.size(), 1u);
        // The second record has no id, yet the result has C1001 in both cases: the chosen record
        // supplies the form's fields, and the rest stays that of the customer the form was opened
        // for.
        EXPECT_EQ(results[0].id, QStringLiteral("C1001"));
        EXPECT_EQ(results[0].fullName, c.values[1]);
        // The form has to be gone before the next pass opens another.
        EXPECT_TRUE(waitUntil([&] { return navigator().depth() == 1; }));
    }
}

} // namespace
} // namespace brevane::test
