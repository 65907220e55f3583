/*
 * Lets staff settle an open bill at this POS after a manager's authorisation. A tap on the button
 * goes through ask to the authorisation dialog, and its success leads to openDialog, which shows
 * the receipts read, the payments and a preview of the bill left to pay. Each tick box recomputes
 * that preview on a scratch order. Nothing here changes the real order: confirming only hands the
 * choice to the callback given at construction. m_asking and m_dialog together keep a second
 * question from opening.
 */
#include "app/widgets/payment/settle_here.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/screen_role_required.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/window_helper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

QString moneyText(double value, int decimalDigits)
{
    return Pipe::currencyFormat(value, decimalDigits);
}

QString kindText(const QString &kind)
{
    // A lookup that returns the key itself counts as untranslated, and the raw kind is shown in
    // its place.
    const QString key = QStringLiteral("payment.") + kind;
    const QString text = brevane::tr(key);
    return text == key ? kind : text;
}

QString paymentText(const PaidBefore::OpenPayment &p, int decimalDigits)
{
    // The name is looked at before the kind: a cash payment with a name keeps its kind text, and
    // only a nameless one reads as cash handed over.
    QString what = kindText(p.kind);
    if (p.name == QLatin1String("tip"))
        what += QLatin1Char(' ') + brevane::tr(QStringLiteral("settleHere.tip"));
    else if (!p.name.isEmpty())
        what += QStringLiteral(" (") + p.name + QLatin1Char(')');
    else if (p.kind == toWire(PaymentType::Cash))
        what = brevane::tr(QStringLiteral("settleHere.cashHandedOver"));
    return what + QStringLiteral("  ") + moneyText(p.amount, decimalDigits);
}

void addItems(QStringList &out, const QList<ReceiptMainItem> &items)
{
    for (const ReceiptMainItem &item : items)
        out.append(QStringLiteral("   %1 x%2").arg(item.menuName).arg(item.quantity));
}

// Every receipt read: its POS, check number, whether it stands, its lines and its payments.
QString receiptsText(const PaidBefore &paid, int decimalDigits)
{
    if (paid.facts.read.isEmpty())
        return brevane::tr(QStringLiteral("settleHere.noneRead"));
    QStringList out;
    for (const Receipt &r : paid.facts.read) {
        // Deletion outranks the status, so a deleted receipt shows as voided even when its status
        // is Normal.
        const QString how = r.isDeleted ? brevane::tr(QStringLiteral("settleHere.voided"))
                            : r.status == ReceiptStatus::Normal
                                ? brevane::tr(QStringLiteral("settleHere.standing"))
                                : brevane::tr(QStringLiteral("settleHere.checkWaiting"));
        // The last two texts go in through one arg call, so a percent sign in the first is not
        // taken for a placeholder of the second.
        out.append(QStringLiteral("POS %1  No %2  %3  %4")
                       .arg(r.posno)
                       .arg(r.checkNumber)
                       .arg(how, moneyText(r.totalAmount, decimalDigits)));
        addItems(out, r.items);
        for (const ReceiptItemDiscount &row : r.promotions) {
            // The promotions list can also hold rows that are not payments; those are left out
            // here.
            if (!PaidBefore::isPayment(row))
                continue;
            out.append(QStringLiteral("   %1 %2  %3")
                           .arg(kindText(row.paymentType), row.paymentName,
                                moneyText(row.monetaryValue, decimalDigits)));
        }
        // Cash is kept in a field of the receipt, apart from the rows above; at zero it gets no
        // line.
        if (r.cashReceived > 0)
            out.append(QStringLiteral("   %1  %2")
                           .arg(brevane::tr(QStringLiteral("settleHere.cashHandedOver")),
                                moneyText(r.cashReceived, decimalDigits)));
    }
    return out.join(QLatin1Char('\n'));
}

QLabel *heading(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(brevane::tr(key), parent);
    label->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14), 700));
    label->setWordWrap(true);
    return label;
}

QLabel *body(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(13), 400));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

QString settleHereBillText(const PaidBefore &paid, const QList<bool> &paidOnAnotherBill,
                           int decimalDigits)
{
    // The preview leaves the authoriser out of the choice; the confirm handler adds it. The marks
    // follow the order of facts.payments.
    PaidBefore::SettledHere choice;
    choice.key = paid.facts.key;
    choice.paidOnAnotherBill = paidOnAnotherBill;
    Order bill;
    paid.settle(choice, bill, decimalDigits);
    // The estimate must come after settle has filled the scratch order and before totalAmount is
    // read for the amount due.
    bill.estimatePro(decimalDigits);
    QStringList out;
    for (const OrderItem &line : bill.items)
        out.append(QStringLiteral("%1 x%2").arg(line.menuName).arg(line.quantity));
    out.append(brevane::tr(QStringLiteral("settleHere.due")) + QStringLiteral("  ") +
               moneyText(bill.totalAmount, decimalDigits));
    return out.join(QLatin1Char('\n'));
}

// The facts and the decimal digits come in as functions and are called only once the authorisation
// succeeds, so the dialog shows the state of that moment and not of the button's creation.
SettleHereButton::SettleHereButton(const QString &name, Facts facts,
                                   std::function<int()> decimalDigits, Confirmed onConfirmed,
                                   QWidget *parent)
    : QPushButton(brevane::tr(QStringLiteral("action.settleHere")), parent),
      m_facts(std::move(facts)), m_decimalDigits(std::move(decimalDigits)),
      m_onConfirmed(std::move(onConfirmed))
{
    setObjectName(name);
    setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    setMinimumHeight(WindowHelper::adaptiveSize(60));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &SettleHereButton::ask);
}

void SettleHereButton::ask()
{
    // One question at a time: a second tap while the authorisation or the dialog is up does
    // nothing.
    if (m_asking || m_dialog)
        return;
    // Set before the request goes out. It is released either at the start of openDialog or by the
    // callback below that only clears it; a path that skipped both would leave the button dead.
    m_asking = true;
    // The callbacks run later and the button may be gone by then, so they hold a guarded pointer.
    QPointer<SettleHereButton> self(this);
    AuthorizationDialogs::showRequestManagerAuthorizeDialog(
        nullptr, this, false, [] {},
        [self] {
            if (self)
                self->openDialog(self->m_facts(), self->m_decimalDigits());
        },
        [self] {
            if (self)
                self->m_asking = false;
        },
        {}, requiredLevel(ScreenRoleRequiredName::settleHere));
}

void SettleHereButton::openDialog(const PaidBefore &paid, int decimalDigits)
{
    // Cleared before the early return, so facts that cannot be settled leave the button usable.
    // Once the dialog exists, m_dialog does the blocking.
    m_asking = false;
    if (!paid.settleable() || m_dialog)
        return;
    // Taken now and kept by value, so an authorisation given elsewhere while the dialog is open
    // does not change who is named in the choice.
    const AuthorizationDialogs::Authorizer by = AuthorizationDialogs::lastAuthorizer();
    // Not dismissible: a tap beside the card or Escape does nothing, which leaves the two buttons
    // as the staff's ways out.
    auto *dialog = new OverlayDialog(window(), false);
    dialog->setObjectName(QStringLiteral("settle_here_dialog"));
    m_dialog = dialog;
    QVBoxLayout *card = dialog->cardLayout();
    card->addWidget(heading(QStringLiteral("settleHere.title"), dialog->card()));
    card->addWidget(body(paid.alert(), dialog->card()));

    auto *scroll = new QScrollArea(dialog->card());
    // The content takes the width of the viewport, so its long texts wrap.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->addWidget(heading(QStringLiteral("settleHere.read"), content));
    QLabel *receipts = body(receiptsText(paid, decimalDigits), content);
    receipts->setObjectName(QStringLiteral("settle_here_receipts"));
    column->addWidget(receipts);
    column->addWidget(heading(QStringLiteral("settleHere.payments"), content));
    QList<QCheckBox *> boxes;
    if (paid.facts.payments.isEmpty())
        column->addWidget(body(brevane::tr(QStringLiteral("settleHere.noPayments")), content));
    for (qsizetype i = 0; i < paid.facts.payments.size(); ++i) {
        const PaidBefore::OpenPayment &p = paid.facts.payments[i];
        column->addWidget(body(paymentText(p, decimalDigits), content));
        // Paid on another bill takes off the units no receipt holds: offered where there are.
        auto *box =
            new QCheckBox(brevane::tr(QStringLiteral("settleHere.paidOnAnotherBill")), content);
        box->setObjectName(QStringLiteral("settle_here_paid_elsewhere_%1").arg(i));
        box->setEnabled(!paid.facts.unheld.isEmpty());
        column->addWidget(box);
        // A disabled box is added too, which keeps box i with payment i. With three payments and
        // only the second ticked, the marks are false, true, false.
        boxes.append(box);
    }
    if (!paid.facts.payments.isEmpty())
        column->addWidget(body(brevane::tr(QStringLiteral("settleHere.goes")), content));
    column->addWidget(heading(QStringLiteral("settleHere.bill"), content));
    QLabel *bill = body(QString(), content);
    bill->setObjectName(QStringLiteral("settle_here_bill"));
    column->addWidget(bill);
    column->addStretch();
    scroll->setWidget(content);
    scroll->setMinimumHeight(WindowHelper::adaptiveSize(260));
    card->addWidget(scroll, 1);

    // Reads the boxes when called, so the preview and the confirmation both see the current ticks.
    const auto choices = [boxes] {
        QList<bool> marks;
        for (QCheckBox *box : boxes)
            marks.append(box->isChecked());
        return marks;
    };
    // The closure holds its own copy of paid: openDialog has returned, and its argument is gone,
    // by the time a box is toggled.
    const auto showBill = [bill, paid, decimalDigits, choices] {
        bill->setText(settleHereBillText(paid, choices(), decimalDigits));
    };
    // Fills the label for the opening state, with no box ticked; later changes come through the
    // toggled signal.
    showBill();
    for (QCheckBox *box : std::as_const(boxes))
        connect(box, &QCheckBox::toggled, bill, showBill);

    auto *buttons = new QHBoxLayout;
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("settle_here_cancel"));
    auto *confirm = new DialogButton(brevane::tr(QStringLiteral("action.settleHereConfirm")),
                                     DialogButton::Kind::Primary, dialog->card());
    confirm->setObjectName(QStringLiteral("settle_here_confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    card->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    QPointer<SettleHereButton> self(this);
    const QString key = paid.facts.key;
    // Shared, so the handler can set the flag through its captured copy.
    auto done = std::make_shared<bool>(false);
    connect(confirm, &QPushButton::clicked, dialog,
            [self, dialog, confirm, key, by, choices, done] {
                // One confirmation: a second tap before the dialog is gone does nothing.
                if (*done)
                    return;
                *done = true;
                confirm->setEnabled(false);
                // The ticks are read before the dialog closes. accept only schedules the dialog's
                // deletion, so the handler's captures still hold when the callback runs, and the
                // callback is skipped if the button is gone.
                PaidBefore::SettledHere choice{key, choices(), by.code, by.name};
                dialog->accept();
                if (self && self->m_onConfirmed)
                    self->m_onConfirmed(std::move(choice));
            });
    // Returns without waiting for an answer; the outcome arrives through the button handlers
    // above.
    dialog->present();
}

} // namespace brevane
