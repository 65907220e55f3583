/*
 * Builds the denomination grid with its quantity keys, total and keypad, and turns key presses
 * into events for the cash and keyboard holders. The widget keeps no counts itself: the quantity
 * keys send events for the line selected in the cash holder. The keypad's apply key takes a longer
 * way, through the keyboard holder, whose state change brings the value back to onKeyboard(), and
 * that passes it on to the cash holder. The total is not worked out here either; the owner
 * supplies it through the constructor and setTotal().
 */
#include "app/widgets/summary/master_payment_widget.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/summary/payment_grid_list_widget.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Decides whether the action area gets the total box. The comparison is exact, so an empty or
// differently cased status gives false.
bool isCountedCashStatus(const QString &status)
{
    return status == QLatin1String("Cash") || status == QLatin1String("CashIn") ||
           status == QLatin1String("CashOut");
}

// Makes a square white key. The font size depends on the label's length: a sign such as "+" is
// drawn at 28, while a label of three or more characters, such as a word, gets 16 so that it has a
// better chance of fitting the same square.
KeyButton *masterPaymentKey(const QString &label, const QString &name, int side,
                            std::function<void()> action)
{
    auto *key = new KeyButton(label, QString(), QSize(side, side), std::move(action));
    KeyButton::Look look;
    look.background = Qt::white;
    look.hover = QColor::fromRgba(CommonColor::hover);
    look.border = QColor::fromRgba(CommonColor::greyBorder);
    look.radius = WindowHelper::adaptiveSizePro(8);
    look.font = NotoSansText::font(WindowHelper::adaptiveSizePro(label.size() > 2 ? 16 : 28), 700);
    key->setLook(look);
    key->setObjectName(name);
    return key;
}

} // namespace

MasterPaymentWidget::MasterPaymentWidget(QString screenStatus, double total, Holders holders,
                                         QWidget *parent)
    : QWidget(parent), m_screenStatus(std::move(screenStatus)),
      m_paymentMaster(holders.paymentMaster), m_cashInOut(holders.cashInOut),
      m_keyboard(holders.keyboard), m_pos(holders.pos)
{
    setObjectName(QStringLiteral("masterPaymentWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_grid = new PaymentGridListWidget(m_screenStatus, holders.paymentMaster, holders.cashInOut);
    column->addWidget(m_grid, 1);
    // With no type shown the widget ends here as a bare grid: the action area and the total stay
    // null, and the keyboard holder is not listened to. Code that uses m_actionArea or m_total
    // must allow for null.
    if (m_screenStatus.isEmpty())
        return;

    const auto px = [](double size) { return WindowHelper::adaptiveSize(size); };
    m_actionArea = new QWidget;
    m_actionArea->setObjectName(QStringLiteral("paymentAction"));
    m_actionArea->setFixedHeight(px(kActionHeight));
    auto *row = new QHBoxLayout(m_actionArea);
    row->setContentsMargins(px(8), px(6), px(8), px(6));
    row->setSpacing(px(12));

    // The quantity keys act on the selected line; with none selected the code is empty and no
    // line changes.
    auto *quantity = new QVBoxLayout;
    quantity->setSpacing(px(8));
    const int side = px(64);
    // The key actions capture this guarded pointer by value, so a key pressed after the holder is
    // gone does nothing.
    QPointer<CashInOutBloc> bloc = m_cashInOut;
    // The selection is read when a key is pressed, not when the keys are built, so the keys follow
    // later selections without being rebuilt.
    const auto selected = [bloc] { return bloc ? bloc->selectedCode() : QString(); };
    quantity->addWidget(masterPaymentKey(
        QStringLiteral("\u00D7"), QStringLiteral("cancelQuantityButton"), side, [bloc, selected] {
            if (bloc)
                bloc->add(UpdateQuantityCashInOutItemEvent{selected(), 0});
        }));
    quantity->addWidget(masterPaymentKey(
        QStringLiteral("\u2212"), QStringLiteral("minusQuantityButton"), side, [bloc, selected] {
            if (bloc)
                bloc->add(AutoDecreaseQuantityCashInOutItemEvent{selected()});
        }));
    quantity->addWidget(masterPaymentKey(
        QStringLiteral("+"), QStringLiteral("plusQuantityButton"), side, [bloc, selected] {
            if (bloc)
                bloc->add(AutoIncreaseQuantityCashInOutItemEvent{selected()});
        }));
    quantity->addStretch(1);
    row->addLayout(quantity);

    if (isCountedCashStatus(m_screenStatus)) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("cashTotalBox"));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(px(12), px(12), px(12), px(12));
        // The category may be unknown, or the holder absent; the box is then built with an empty
        // title. The name is read once, so a later change of the category does not reach this
        // label.
        const Promotion *category =
            m_paymentMaster ? m_paymentMaster->categoryOfType(m_screenStatus) : nullptr;
        boxColumn->addWidget(NotoSansText::createBoldText(category ? category->name : QString(),
                                                          WindowHelper::adaptiveSizePro(18)));
        m_total = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(28),
                                               {.textAlign = Qt::AlignRight});
        m_total->setObjectName(QStringLiteral("cashTotalValue"));
        boxColumn->addWidget(m_total);
        boxColumn->addStretch(1);
        const QString status = m_screenStatus;
        boxColumn->addWidget(masterPaymentKey(brevane::tr(QStringLiteral("action.clear")),
                                              QStringLiteral("resetCashButton"), side,
                                              [bloc, status] {
                                                  if (bloc)
                                                      bloc->add(ResetCashInOutListEvent{status});
                                              }),
                             0, Qt::AlignRight);
        row->addWidget(box, 1);
    } else {
        // Other types get an empty stretch in place of the total box, which keeps the keypad at
        // the right edge. m_total stays null for them.
        row->addStretch(1);
    }

    QPointer<KeyboardBloc> keyboard = m_keyboard;
    // The number of decimal digits is read once here, so the keypad keeps the currency known at
    // construction. The apply action does not touch the cash lines; it asks the keyboard holder to
    // apply, and the outcome arrives in onKeyboard().
    auto *keypad = new KeyboardActionWidget(
        m_keyboard, {},
        [keyboard] {
            if (keyboard)
                keyboard->add(ApplyValue{true});
        },
        decimalDigits());
    row->addWidget(keypad, 0, Qt::AlignTop);
    column->addWidget(m_actionArea);
    if (m_keyboard)
        connect(m_keyboard, &BlocBase::stateChanged, this, &MasterPaymentWidget::onKeyboard);
    // Comes last because it writes to the total label, which exists only once the box above has
    // been built.
    setTotal(total);
}

void MasterPaymentWidget::setTotal(double total)
{
    if (m_total)
        m_total->setText(Pipe::currencyFormat(total, decimalDigits()));
}

QString MasterPaymentWidget::totalText() const
{
    return m_total ? m_total->text() : QString();
}

// Gives 0 when the point-of-sale holder, its currency or the currency's origin is missing, so
// amounts are then formatted without decimals. setTotal() asks again on each call and so picks up
// a currency that arrived later.
int MasterPaymentWidget::decimalDigits() const
{
    if (!m_pos)
        return 0;
    const Pos &pos = m_pos->pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

void MasterPaymentWidget::onKeyboard()
{
    if (!m_keyboard || !m_cashInOut)
        return;
    const auto *applied = get_if<KeyboardApply>(&m_keyboard->state());
    // The holder reports other states as well; anything but an applied value is ignored, including
    // the states that follow from the SetValue events sent below.
    if (!applied)
        return;
    const QString code = m_cashInOut->selectedCode();
    if (m_screenStatus == QLatin1String("Cash")) {
        // With no line selected the typed count waits for one. Setting the same value again
        // keeps it on the keypad and lets the next apply, of the same value, be heard.
        if (code.isEmpty()) {
            m_keyboard->add(SetValue{true, qint64(applied->value)});
            return;
        }
        // The value is read from the keyboard's state before the keypad is reset, since the reset
        // may replace the state that `applied` points into. Applying 5 on a selected line thus
        // sets its count to 5 and leaves 0 on the keypad.
        m_cashInOut->add(UpdateQuantityCashInOutItemEvent{code, applied->value});
        m_keyboard->add(SetValue{true, qint64(0)});
    } else if (m_screenStatus == QLatin1String("CashIn") ||
               m_screenStatus == QLatin1String("CashOut")) {
        // For these two types the value is the line's amount, not its count. With no line selected
        // nothing is sent, but the keypad still goes back to 0.
        if (!code.isEmpty())
            m_cashInOut->add(UpdatePriceCashInOutItemEvent{code, double(applied->value)});
        m_keyboard->add(SetValue{true, qint64(0)});
    }
}

} // namespace brevane
