#include "app/view_desktop/dialogs/price_change_panel.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr int kMaxDigits = 10;

QPushButton *key(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(WindowHelper::adaptiveSize(56));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #F5F5F5; color: #212121; "
                                         "border: 1px solid #E0E0E0; border-radius: 6px; "
                                         "font-size: %1px; font-weight: 600; } "
                                         "QPushButton:pressed { background: #80D6FF; }")
                              .arg(WindowHelper::adaptiveSize(22)));
    return button;
}

} // namespace

PriceChangePanel::PriceChangePanel(QWidget *parent)
    : QWidget(parent), m_keyboard(makeBloc<KeyboardBloc>(QStringLiteral("0"), kMaxDigits)),
      m_amount(new QLabel(this))
{
    setObjectName(QStringLiteral("priceChangePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(WindowHelper::adaptiveSize(12));

    auto *prompt =
        new QLabel(brevane::tr(QStringLiteral("clientNotification.enterPriceChange")), this);
    prompt->setWordWrap(true);
    prompt->setStyleSheet(QStringLiteral("QLabel { color: #424242; font-size: %1px; }")
                              .arg(WindowHelper::adaptiveSize(16)));
    layout->addWidget(prompt);

    m_amount->setObjectName(QStringLiteral("priceChangeAmount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setMinimumHeight(WindowHelper::adaptiveSize(56));
    m_amount->setStyleSheet(QStringLiteral("QLabel { background: white; color: #212121; "
                                           "border: 2px solid #42A5F5; border-radius: 6px; "
                                           "padding: 0 12px; font-size: %1px; font-weight: bold; }")
                                .arg(WindowHelper::adaptiveSize(28)));
    layout->addWidget(m_amount);

    auto *grid = new QGridLayout;
    grid->setSpacing(WindowHelper::adaptiveSize(8));
    for (int digit = 1; digit <= 9; ++digit) {
        auto *button = key(QString::number(digit), QStringLiteral("key_%1").arg(digit), this);
        grid->addWidget(button, (digit - 1) / 3, (digit - 1) % 3);
        connect(button, &QPushButton::clicked, this, [this, digit] {
            m_keyboard->add(PressNumber{false, QString::number(digit)});
        });
    }
    auto *clear = key(QStringLiteral("C"), QStringLiteral("key_clear"), this);
    auto *zero = key(QStringLiteral("0"), QStringLiteral("key_0"), this);
    auto *back = key(QStringLiteral("\u232B"), QStringLiteral("key_backspace"), this);
    grid->addWidget(clear, 3, 0);
    grid->addWidget(zero, 3, 1);
    grid->addWidget(back, 3, 2);
    connect(clear, &QPushButton::clicked, this, [this] { m_keyboard->add(ClearValue{false}); });
    connect(zero, &QPushButton::clicked, this, [this] {
        m_keyboard->add(PressNumber{false, QStringLiteral("0")});
    });
    connect(back, &QPushButton::clicked, this, [this] { m_keyboard->add(BackSpace{false}); });
    layout->addLayout(grid);

    connect(m_keyboard.get(), &BlocBase::stateChanged, this, &PriceChangePanel::refresh);
    refresh();
}

QString PriceChangePanel::valueText() const
{
    const KeyboardValue &value = m_keyboard->value();
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return QString::number(std::get<qint64>(value));
}

QString PriceChangePanel::displayedAmount() const
{
    return m_amount->text();
}

void PriceChangePanel::refresh()
{
    m_amount->setText(Pipe::currencyFormat(double(keyboardWholeNumber(m_keyboard->value()))));
}

} // namespace brevane
