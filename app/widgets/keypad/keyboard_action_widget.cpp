#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/application/keyboard/keyboard_amount.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane {

namespace {

// A key of the left column: quick fill, "x 1000" and clear.
KeyButton *actionKey(const QString &label, const QString &identifier, std::function<void()> action,
                     QWidget *parent)
{
    auto *key = new KeyButton(
        label, QString(), QSize(WindowHelper::adaptiveSize(128), WindowHelper::adaptiveSize(64)),
        std::move(action), parent);
    KeyButton::Look look;
    look.hover = QColor::fromRgba(CommonColor::hover);
    look.disabled = QColor::fromRgba(CommonColor::disabled);
    look.border = QColor(CommonColor::grey400);
    look.font = NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700);
    key->setLook(look);
    key->setObjectName(identifier);
    return key;
}

} // namespace

KeyboardActionWidget::KeyboardActionWidget(KeyboardBloc *bloc, std::function<void()> onQuickFill,
                                           std::function<void()> onApply, int decimalDigits,
                                           Qt::Alignment mainAxisAlignment,
                                           Qt::Alignment crossAxisAlignment, QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_decimalDigits(decimalDigits), m_onApply(onApply)
{
    setObjectName(QStringLiteral("number_control_keyboard"));
    setFocusPolicy(Qt::StrongFocus);
    const auto px = [](double size) { return WindowHelper::adaptiveSize(size); };
    auto add = [this](KeyboardEvent event) {
        if (m_bloc)
            m_bloc->add(std::move(event));
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(mainAxisAlignment | crossAxisAlignment);

    // The display row: the amount and the circular apply button, in a light blue frame.
    auto *displayRow = new QFrame(this);
    displayRow->setObjectName(QStringLiteral("number_display"));
    displayRow->setFixedSize(px(384), px(74));
    auto *displayLayout = new QHBoxLayout(displayRow);
    displayLayout->setContentsMargins(px(12), 0, px(7), 0);
    m_display = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(35),
                                             {.textAlign = Qt::AlignRight});
    m_display->setParent(displayRow);
    m_display->setObjectName(QStringLiteral("number_value"));
    m_display->setFixedWidth(px(280));
    displayLayout->addWidget(m_display, 0, Qt::AlignVCenter);
    displayLayout->addStretch(1);
    auto *apply = new KeyButton(QString(), QStringLiteral(":/images/check.png"),
                                QSize(px(60), px(60)), std::move(onApply), displayRow);
    KeyButton::Look applyLook;
    applyLook.background = QColor::fromRgba(CommonColor::greyLight);
    applyLook.hover = QColor::fromRgba(CommonColor::hover);
    applyLook.radius = px(60) / 2.0;
    apply->setLook(applyLook);
    apply->setObjectName(QStringLiteral("number_apply_button"));
    displayLayout->addWidget(apply, 0, Qt::AlignVCenter);
    column->addWidget(displayRow, 0, crossAxisAlignment);

    // The key row: action keys, digits, and backspace above a double-height 0.
    auto *keys = new QWidget(this);
    auto *keyRow = new QHBoxLayout(keys);
    keyRow->setContentsMargins(0, 0, 0, 0);
    keyRow->setSpacing(0);

    auto *actions = new QVBoxLayout;
    actions->setSpacing(0);
    const bool hasQuickFill = bool(onQuickFill);
    KeyButton *quickFill = actionKey(brevane::tr(QStringLiteral("action.quickFill")),
                                     QStringLiteral("quickfill_btn"), std::move(onQuickFill), keys);
    quickFill->setEnabled(hasQuickFill);
    actions->addWidget(quickFill);
    actions->addWidget(actionKey(
        QStringLiteral("x 1000"), QStringLiteral("thousand_mul_btn"),
        [add] { add(PowTripleRequest{true}); }, keys));
    actions->addWidget(actionKey(
        brevane::tr(QStringLiteral("action.clear")), QStringLiteral("clear_btn"),
        [add] {
            add(SetValue{true, qint64(0)});
        },
        keys));
    keyRow->addLayout(actions);

    auto *digits = new QGridLayout;
    digits->setSpacing(0);
    for (int digit = 1; digit <= 9; ++digit) {
        auto *key = new CalculatorButtonWidget(
            QString::number(digit), 64, 64,
            [add, digit] {
                add(PressNumber{true, qint64(digit)});
            },
            keys);
        key->setObjectName(QStringLiteral("caculatorButton_") + QString::number(digit));
        digits->addWidget(key, 2 - (digit - 1) / 3, (digit - 1) % 3);
    }
    keyRow->addLayout(digits);

    auto *last = new QVBoxLayout;
    last->setSpacing(0);
    auto *back = new CalculatorButtonWidget(
        QString(), 64, 64, [add] { add(BackSpace{true}); }, keys);
    back->setObjectName(QStringLiteral("caculatorButton_blank"));
    last->addWidget(back);
    auto *zero = new CalculatorButtonWidget(
        QStringLiteral("0"), 128, 64,
        [add] {
            add(PressNumber{true, qint64(0)});
        },
        keys);
    zero->setObjectName(QStringLiteral("caculatorButton_0"));
    last->addWidget(zero);
    keyRow->addLayout(last);
    column->addWidget(keys, 0, crossAxisAlignment);

    if (m_bloc)
        connect(m_bloc, &BlocBase::stateChanged, this, &KeyboardActionWidget::refresh);
    // A tapped tile or button beside the pad (a reason, a denomination) takes the keyboard as
    // Qt gives it; the amount is typed next, so the pad takes it back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != this && qobject_cast<QAbstractButton *>(now) && now->window() == window())
            QTimer::singleShot(0, this, &KeyboardActionWidget::takeKeyboardIfFree);
    });
    refresh();
}

void KeyboardActionWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_bloc && key >= Qt::Key_0 && key <= Qt::Key_9) {
        m_bloc->add(PressNumber{true, qint64(key - Qt::Key_0)});
    } else if (m_bloc && key == Qt::Key_Backspace) {
        m_bloc->add(BackSpace{true});
    } else if (m_bloc && key == Qt::Key_Delete) {
        m_bloc->add(SetValue{true, qint64(0)});
    } else if (m_onApply && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The owner may rebuild its panel, and this pad with it, while applying.
        const std::function<void()> apply = m_onApply;
        apply();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void KeyboardActionWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the page around has settled: a panel shown with the pad may give a field the focus.
    QTimer::singleShot(0, this, &KeyboardActionWidget::takeKeyboardIfFree);
}

void KeyboardActionWidget::takeKeyboardIfFree()
{
    if (!isVisible() || hasFocus())
        return;
    QWidget *top = window();
    // A button held down keeps the keyboard until it is let go: a button that loses the keyboard
    // while it is held lets go without a click, and the tap that gave it the keyboard would do
    // nothing (the back arrow beside the pad, say). The pad takes the keyboard after the release.
    if (auto *held = qobject_cast<QAbstractButton *>(top->focusWidget()); held && held->isDown()) {
        connect(
            held, &QAbstractButton::released, this,
            [this] { QTimer::singleShot(0, this, &KeyboardActionWidget::takeKeyboardIfFree); },
            Qt::SingleShotConnection);
        return;
    }
    if (QWidget *focused = top->focusWidget();
        focused && focused->isVisible() &&
        (qobject_cast<QLineEdit *>(focused) || qobject_cast<QAbstractSpinBox *>(focused) ||
         qobject_cast<QTextEdit *>(focused) || qobject_cast<QPlainTextEdit *>(focused) ||
         qobject_cast<KeyboardActionWidget *>(focused)))
        return;
    // A dialog over the page keeps the keyboard; a pad inside the dialog may take it.
    for (QDialog *dialog : top->findChildren<QDialog *>()) {
        if (dialog->isVisible() && !dialog->isAncestorOf(this))
            return;
    }
    setFocus(Qt::OtherFocusReason);
}

QString KeyboardActionWidget::displayedValue() const
{
    return m_display->text();
}

void KeyboardActionWidget::refresh()
{
    const double value = m_bloc ? keyboardAmount(m_bloc->value()) : 0.0;
    m_display->setText(Pipe::currencyFormat(value, m_decimalDigits));
}

} // namespace brevane
