/*
 * Builds the tip entry, with a button and a value box for the amount, tip and total of both the
 * card side and the cash side. The constructor splits the receipt into these six numbers, and the
 * two amounts then stay fixed while a tip and its total move together. A press on a tip or total
 * button opens the keypad, whose result goes through applyEntry() and ends in refresh(), or in the
 * error dialog when a total is too low. Nothing leaves the widget until OK sends the request to
 * the bloc; OK and Cancel both end by emitting finished(), which open() turns into closing the
 * dialog.
 */
#include "app/view_desktop/screens/receipt_list/input_tip_widget.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/receipt/receipt_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// The order of the value boxes: row by row, card side first.
enum TipValueIndex {
    CreditAmountValue,
    CashAmountValue,
    CreditTipValue,
    CashTipValue,
    CreditTotalValue,
    CashTotalValue
};

// Plain text format keeps any markup characters in a translation from being read as rich text.
QLabel *tipDialogTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setTextFormat(Qt::PlainText);
    title->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(22), QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// The fixed size keeps the grid's columns still while the amounts change length, and right
// alignment lines the digits up under each other.
QLabel *tipValueBox(QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setTextFormat(Qt::PlainText);
    box->setFixedSize(WindowHelper::adaptiveSize(150), WindowHelper::adaptiveSize(40));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20)));
    box->setContentsMargins(0, 0, WindowHelper::adaptiveSize(8), 0);
    return box;
}

} // namespace

// The numbers are read from m_receipt, not from the parameter, which has been moved from by then;
// this works because m_receipt is declared before them in the class. The amount is the total less
// the tip already in it: credit 100, other 20 and a card tip of 15 give a total of 120 and an
// amount of 105.
InputTipWidget::InputTipWidget(Receipt receipt, ReceiptBloc &bloc, Pos pos, QWidget *parent)
    : QWidget(parent), m_receipt(std::move(receipt)), m_bloc(&bloc), m_pos(std::move(pos)),
      m_cashTip(m_receipt.cashtip), m_cashTotal(m_receipt.cash),
      m_cashAmount(m_receipt.cash - m_receipt.cashtip), m_creditTip(m_receipt.credittip),
      m_creditTotal(m_receipt.credit + m_receipt.other),
      m_creditAmount(m_receipt.credit + m_receipt.other - m_receipt.credittip)
{
    setObjectName(QStringLiteral("inputTipWidget"));
    setFixedWidth(WindowHelper::adaptiveSize(680));
    auto *column = new QVBoxLayout(this);
    column->addWidget(tipDialogTitle(brevane::tr(QStringLiteral("title.tipInput")), this));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(WindowHelper::adaptiveSize(10));
    grid->setVerticalSpacing(WindowHelper::adaptiveSize(16));
    // With less than 1 paid on the card side apart from the tip, neither the card tip nor the card
    // total can be entered. The cash side has no such limit.
    const bool noCredit = m_creditAmount < 1;
    // One button of the grid: the translation key of its caption, the suffix of the object names,
    // the field it enters (none for the two fixed amounts) and whether it is disabled.
    struct Cell
    {
        const char *key;
        const char *name;
        std::optional<Field> field;
        bool disabled;
    };
    // The position in this table decides the place in the grid and the index in m_values, so the
    // order must stay the same as that of the values in refresh().
    const Cell cells[6] = {
        {"title.creditAmount", "creditAmount", std::nullopt, true},
        {"title.cashAmount", "cashAmount", std::nullopt, true},
        {"title.creditTip", "creditTip", Field::CreditTip, noCredit},
        {"title.cashTip", "cashTip", Field::CashTip, false},
        {"title.creditTotal", "creditTotal", Field::CreditTotal, noCredit},
        {"title.cashTotal", "cashTotal", Field::CashTotal, false},
    };
    // The callbacks below hold this guarded pointer, which turns null when the widget is
    // destroyed, so a late call does nothing.
    QPointer<InputTipWidget> self(this);
    for (int i = 0; i < 6; ++i) {
        const Cell &cell = cells[i];
        const std::optional<Field> field = cell.field;
        QPushButton *button = createReceiptButton(
            brevane::tr(QString::fromLatin1(cell.key)),
            [self, field] {
                if (self && field)
                    self->openDialogInput(*field);
            },
            cell.disabled, this);
        button->setObjectName(QStringLiteral("tipButton_") + QString::fromLatin1(cell.name));
        m_values[i] = tipValueBox(this);
        m_values[i]->setObjectName(QStringLiteral("tipValue_") + QString::fromLatin1(cell.name));
        // Two entries share a row, and each takes two columns, button then value. Entry 3, the
        // cash tip, lands in row 1 with its button in column 2 and its box in column 3.
        const int row = i / 2;
        const int at = (i % 2) * 2;
        grid->addWidget(button, row, at);
        grid->addWidget(m_values[i], row, at + 1);
    }
    column->addLayout(grid);
    column->addStretch(1);
    auto *confirm = new QHBoxLayout;
    confirm->addStretch(1);
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, this);
    // Starts from the receipt as it was on opening and replaces only the two tips; the totals
    // worked out here are not written back. The request goes out even if nothing was entered, and
    // finished() follows even when the bloc is already gone, so the dialog still closes.
    connect(ok, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        Receipt receipt = self->m_receipt;
        receipt.credittip = self->m_creditTip;
        receipt.cashtip = self->m_cashTip;
        if (self->m_bloc)
            self->m_bloc->add(UpdateTipRequest{receipt});
        Q_EMIT self->finished();
    });
    ok->setObjectName(QStringLiteral("tipOkButton"));
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, this);
    // The entered numbers live only in this widget, so leaving without a request discards them.
    connect(cancel, &QPushButton::clicked, this, [self] {
        if (self)
            Q_EMIT self->finished();
    });
    cancel->setObjectName(QStringLiteral("tipCancelButton"));
    confirm->addWidget(ok);
    confirm->addSpacing(WindowHelper::adaptiveSize(10));
    confirm->addWidget(cancel);
    column->addLayout(confirm);
    refresh();
}

// The dialog's card is the parent of the content, and the caller gets the dialog back already
// presented. Since OK and Cancel both arrive here as finished(), both end in accept(), and the
// dialog's result doesn't tell them apart.
QDialog *InputTipWidget::open(const Receipt &receipt, ReceiptBloc &bloc, const Pos &pos,
                              QWidget *context)
{
    auto *dialog = new BarrierDialog(context, true);
    dialog->setObjectName(QStringLiteral("inputTipDialog"));
    dialog->setCardBorder(QColor(), 0, 16);
    auto *content = new InputTipWidget(receipt, bloc, pos, dialog->card());
    content->setMinimumHeight(WindowHelper::adaptiveSize(400) - WindowHelper::adaptiveSize(24));
    dialog->cardLayout()->addWidget(content);
    QPointer<QDialog> guard(dialog);
    connect(content, &InputTipWidget::finished, dialog, [guard] {
        if (guard)
            guard->accept();
    });
    dialog->present();
    return dialog;
}

// Decimals come from the currency's origin; when the currency or its origin is missing, amounts
// are shown without decimals.
QString InputTipWidget::formatAmount(double value) const
{
    const auto &currency = m_pos.currency;
    return Pipe::currencyFormat(value,
                                currency && currency->origin ? currency->origin->decimalDigit : 0);
}

// Rewrites all six boxes from the members. The order must match the table in the constructor, or
// amounts would appear beside the wrong buttons.
void InputTipWidget::refresh()
{
    const double values[6] = {m_creditAmount, m_cashAmount,  m_creditTip,
                              m_cashTip,      m_creditTotal, m_cashTotal};
    for (int i = 0; i < 6; ++i)
        m_values[i]->setText(formatAmount(values[i]));
}

// Gives the entry dialog the same caption as the button that opened it.
QString InputTipWidget::labelKey(Field field)
{
    switch (field) {
    case Field::CreditTip:
        return QStringLiteral("title.creditTip");
    case Field::CashTip:
        return QStringLiteral("title.cashTip");
    case Field::CreditTotal:
        return QStringLiteral("title.creditTotal");
    case Field::CashTotal:
        return QStringLiteral("title.cashTotal");
    }
    // Reached only by a value outside the enum, as the switch covers each field.
    return QString();
}

// Supplies the number the keypad starts from.
double InputTipWidget::shownAmount(Field field) const
{
    switch (field) {
    case Field::CreditTip:
        return m_creditTip;
    case Field::CashTip:
        return m_cashTip;
    case Field::CreditTotal:
        return m_creditTotal;
    case Field::CashTotal:
        return m_cashTotal;
    }
    return 0;
}

// Keeps total = amount + tip on both sides by deriving one from the other. With a card amount of
// 105, a tip of 20 gives a total of 125, and a total of 130 gives a tip of 25.
bool InputTipWidget::applyEntry(Field field, qint64 entered)
{
    const double v = double(entered);
    switch (field) {
    case Field::CreditTip:
        m_creditTip = v;
        m_creditTotal = m_creditAmount + v;
        break;
    case Field::CashTip:
        m_cashTip = v;
        m_cashTotal = m_cashAmount + v;
        break;
    case Field::CreditTotal:
        // Checked before anything is assigned, so a refusal leaves tip and total as they were. A
        // total equal to the amount passes and sets the tip to 0; below it the tip would turn
        // negative.
        if (v < m_creditAmount) {
            openErrorDialog(brevane::tr(QStringLiteral("title.creditTotal")),
                            brevane::tr(QStringLiteral("title.creditAmount")));
            return false;
        }
        m_creditTotal = v;
        m_creditTip = v - m_creditAmount;
        break;
    case Field::CashTotal:
        if (v < m_cashAmount) {
            openErrorDialog(brevane::tr(QStringLiteral("title.cashTotal")),
                            brevane::tr(QStringLiteral("title.cashAmount")));
            return false;
        }
        m_cashTotal = v;
        m_cashTip = v - m_cashAmount;
        break;
    }
    refresh();
    return true;
}

// The keypad works on whole numbers, so a shown 12.75 starts as 12. Cancel rejects the dialog
// without calling applyEntry(), which leaves the field untouched.
QDialog *InputTipWidget::openDialogInput(Field field)
{
    auto *dialog = new BarrierDialog(this, true);
    dialog->setObjectName(QStringLiteral("tipAmountDialog"));
    dialog->setCardBorder(QColor(), 0, 16);
    dialog->card()->setFixedWidth(WindowHelper::adaptiveSize(550));
    dialog->cardLayout()->addWidget(tipDialogTitle(brevane::tr(labelKey(field)), dialog->card()));
    // The keypad's holder lives as long as the entry.
    auto *keypad = new KeyboardBloc(qint64(std::floor(shownAmount(field))), 10, dialog);
    QPointer<InputTipWidget> self(this);
    QPointer<QDialog> guard(dialog);
    const auto &currency = m_pos.currency;
    const int digits = currency && currency->origin ? currency->origin->decimalDigit : 0;
    auto *keys = new KeyboardActionWidget(
        keypad, {},
        [self, guard, keypad, field] {
            // The value is read before the dialog is accepted, because the keypad belongs to the
            // dialog and might not outlive its closing.
            const qint64 value = keyboardWholeNumber(keypad->value());
            if (guard)
                guard->accept();
            // Applied after the entry dialog has been accepted, so an error dialog opens over the
            // tip widget and not over the keypad.
            if (self)
                self->applyEntry(field, value);
        },
        digits, Qt::AlignTop, Qt::AlignHCenter, dialog->card());
    keys->setObjectName(QStringLiteral("tipKeypad"));
    dialog->cardLayout()->addWidget(keys, 1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard)
            guard->reject();
    });
    dialog->cardLayout()->addWidget(cancel, 0, Qt::AlignRight);
    dialog->present();
    return dialog;
}

// Both names arrive already translated and fill the message in the order given, the total first
// and the amount it may not fall below second. Closing the dialog leads back to the tip widget; to
// try again the user presses the field's button once more.
QDialog *InputTipWidget::openErrorDialog(const QString &field, const QString &below)
{
    auto *dialog = new BarrierDialog(this, true);
    dialog->setObjectName(QStringLiteral("tipErrorDialog"));
    dialog->setCardBorder(QColor(CommonColor::bittersweet), 1, 16);
    dialog->card()->setFixedWidth(WindowHelper::adaptiveSize(550));
    dialog->card()->setMinimumHeight(WindowHelper::adaptiveSize(200));
    dialog->cardLayout()->addWidget(
        tipDialogTitle(brevane::tr(QStringLiteral("title.error")), dialog->card()));
    auto *text = NotoSansText::createItalicText(
        brevane::tr(QStringLiteral("title.somethingGreaterThanSomething"), {field, below}),
        WindowHelper::adaptiveSizePro(18));
    text->setObjectName(QStringLiteral("tipErrorText"));
    text->setMaxLines(3);
    text->setTextAlignment(Qt::AlignHCenter);
    dialog->cardLayout()->addWidget(text, 1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPointer<QDialog> guard(dialog);
    connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard)
            guard->reject();
    });
    dialog->cardLayout()->addWidget(cancel, 0, Qt::AlignRight);
    dialog->present();
    return dialog;
}

} // namespace brevane
