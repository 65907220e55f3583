/*
 * Builds the cash panel from the payment holder's state at that moment and turns clicks and keypad
 * changes into events for the holder. The panel never updates its own numbers: mode, cash, total
 * and denominations stay as they were when it was built. lookOf() puts those values into one
 * string, so that an unchanged string means the panel can be kept. Since a kept panel can outlive
 * the promotion objects it was made from, denomination taps look them up again, and followKeypad()
 * can be called repeatedly to renew the keypad link.
 */
#include "app/view_desktop/screens/payment/payment_by_cash_widget.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// Makes a square, flat icon button for the quantity bar and the cash card. The side is given
// before scaling, and the parent owns the button.
QToolButton *cashImageButton(const QString &image, const QString &name, double side,
                             std::function<void()> action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(AssetImage::load(image)));
    const int size = WindowHelper::adaptiveSize(side);
    // Multiplying before dividing matters with whole numbers: a size of 50 gives 50 * 3 / 5 = 30,
    // while 3 / 5 first would give 0.
    button->setIconSize(QSize(size * 3 / 5, size * 3 / 5));
    button->setFixedSize(size, size);
    // The button is also the connection's context, so the action is dropped together with it.
    QObject::connect(button, &QToolButton::clicked, button, std::move(action));
    return button;
}

} // namespace

PaymentByCashWidget::PaymentByCashWidget(KeyboardBloc &keyboard, PaymentBloc &payment,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentByCash"));
    // Guarded pointers, because neither bloc is owned here: they turn null if the bloc is
    // destroyed first, and the handlers then do nothing.
    QPointer<PaymentBloc> holder(&payment);
    QPointer<KeyboardBloc> keys(&keyboard);
    // Both members must be set before followKeypad() runs, as it returns without connecting when
    // m_keyboard is null.
    m_payment = holder;
    m_keyboard = keys;
    auto send = [holder](PaymentEvent event) {
        if (holder)
            holder->add(std::move(event));
    };
    // The keypad speaks to the holder while this panel is shown.
    followKeypad();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));
    column->addWidget(createMainHeader(QColor(CommonColor::cerulean), QStringLiteral("cash.png"),
                                       QStringLiteral("decoration-1.png"),
                                       payment.selectedCategoryType(), false));

    auto *modeRow = new QHBoxLayout;
    modeRow->addStretch();
    // Read once for the whole build, so the toggle's icon, its colour and the quantity bar agree.
    // The click below only sends a request; the new mode shows in a panel built after it.
    const bool byDenomination = payment.useCashType();
    m_useCashType = new QPushButton(brevane::tr(QStringLiteral("action.useCashType")), this);
    m_useCashType->setObjectName(QStringLiteral("useCashType"));
    m_useCashType->setFixedSize(WindowHelper::adaptiveSize(200), WindowHelper::adaptiveSize(45));
    m_useCashType->setCursor(Qt::PointingHandCursor);
    m_useCashType->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(18), 700));
    m_useCashType->setIcon(QIcon(AssetImage::load(
        byDenomination ? QStringLiteral("toggle-on.png") : QStringLiteral("rectangle-white.png"))));
    const int iconSide = WindowHelper::adaptiveSize(24);
    m_useCashType->setIconSize(QSize(iconSide, iconSide));
    m_useCashType->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;}")
            .arg(byDenomination ? QColor(CommonColor::pictonBlue).name() : QColor(Qt::black).name(),
                 QColor(Qt::white).name())
            .arg(WindowHelper::adaptiveSize(4)));
    connect(m_useCashType, &QPushButton::clicked, this,
            [send] { send(PressUseCashTypeRequest{}); });
    modeRow->addWidget(m_useCashType);
    column->addLayout(modeRow);

    // The denominations are shown in both modes; the holder only counts them in denomination
    // mode. When every one has a sub-type, the pages the holder holds are the chosen ones.
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
              payment.state());
    if (!pages.isEmpty()) {
        // A tap acts on the denomination the holder holds at that place when it comes: a panel
        // kept out of sight and shown again for the same look outlives the pages it was made
        // from (every opening of the category reads them again).
        const auto current = [holder](int page, qsizetype at, const QString &code) {
            if (!holder)
                return PromotionPtr();
            const PromotionPageMap &shown =
                visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
                      holder->state());
            // value() returns an empty list for an unknown page and a null pointer for a position
            // out of range, so no bounds check is needed.
            const PromotionPtr found = shown.value(page).value(at);
            return found && found->code == code ? found : PromotionPtr();
        };
        // The centre's width: this panel is not laid out yet.
        const QWidget *centre = parentWidget();
        // A parent 100 wide or less counts as not laid out: 60 leads to the scaled 850, while 1000
        // is used as it is. Having no parent leads to the scaled 850 too.
        const int width =
            centre && centre->width() > 100 ? centre->width() : WindowHelper::adaptiveSize(850);
        CarouselWidget *carousel =
            buildDenominationCarousel(pages, width, [&](const PromotionPtr &promotion) {
                auto *button = new MoneyButtonWidget(promotion->name, promotion->quantity,
                                                     promotion->isSelected);
                // Finds where this denomination stands, since the builder passes only the
                // promotion. If no page holds it, at ends as -1 and current() gives null for it.
                int page = 0;
                qsizetype at = 0;
                for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
                    at = it.value().indexOf(promotion);
                    if (at >= 0) {
                        page = it.key();
                        break;
                    }
                }
                // The handlers below keep the code, not the promotion, so they cannot send an
                // object the holder has since replaced.
                const QString code = promotion->code;
                connect(button, &MoneyButtonWidget::tapped, this, [send, current, page, at, code] {
                    if (const PromotionPtr promotion = current(page, at, code))
                        send(MultipleQuantityCashRequest{promotion});
                });
                // A tap on the quantity selects the denomination through SelectCashRequest, while
                // a tap on the button sends MultipleQuantityCashRequest; both use the same lookup.
                connect(button, &MoneyButtonWidget::quantityTapped, this,
                        [send, current, page, at, code] {
                            if (const PromotionPtr promotion = current(page, at, code))
                                send(SelectCashRequest{promotion});
                        });
                button->setObjectName(QStringLiteral("moneyButton_") + promotion->code);
                m_moneyButtons.append(button);
                return button;
            });
        // The keypad keeps its height; the notes take what is left, all of them in view.
        carousel->setParent(this);
        column->addWidget(carousel, 1);
    } else {
        // Takes the place of the carousel, so the keypad row stays at the bottom when there are no
        // denominations.
        column->addStretch();
    }

    auto *lower = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_quantityBar = new QWidget(this);
    m_quantityBar->setObjectName(QStringLiteral("cashQuantityBar"));
    // The size is set in both modes, while the grey look and the buttons are added only in
    // denomination mode.
    m_quantityBar->setFixedSize(WindowHelper::adaptiveSize(190), WindowHelper::adaptiveSize(76));
    if (byDenomination) {
        m_quantityBar->setAttribute(Qt::WA_StyledBackground);
        m_quantityBar->setProperty("look", QStringLiteral("greyBar"));
        auto *bar = new QHBoxLayout(m_quantityBar);
        bar->addWidget(cashImageButton(
            QStringLiteral("cancel.png"), QStringLiteral("cash_delete"), 50,
            [send] { send(DeleteQuantityCashRequest{}); }, m_quantityBar));
        bar->addWidget(cashImageButton(
            QStringLiteral("minus.png"), QStringLiteral("cash_minus"), 50,
            [send] { send(DecreQuantityCashRequest{}); }, m_quantityBar));
        bar->addWidget(cashImageButton(
            QStringLiteral("plus.png"), QStringLiteral("cash_plus"), 50,
            [send] { send(IncreQuantityCashRequest{}); }, m_quantityBar));
    }
    left->addWidget(m_quantityBar);

    // The cash received on a coloured band.
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("cashBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("QWidget#cashBand{background:%1;border-radius:%2px;}")
                            .arg(QColor(CommonColor::salomie).name())
                            .arg(WindowHelper::adaptiveSize(6)));
    auto *bandLayout = new QVBoxLayout(band);
    const int pad = WindowHelper::adaptiveSize(10);
    bandLayout->setContentsMargins(pad, pad, pad, pad);
    // The card itself has no action; only its clear button sends an event.
    auto *card = new DashedCard({}, Qt::white, false, band);
    m_cashCard = card;
    card->setObjectName(QStringLiteral("cashCard"));
    card->setMinimumWidth(WindowHelper::adaptiveSize(280));
    auto *cardRow = new QHBoxLayout(card);
    auto *texts = new QVBoxLayout;
    texts->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.cash")),
                                                  WindowHelper::adaptiveSizePro(25)));
    TextElement *cash =
        NotoSansText::createNormalText(payment.displayCash(), WindowHelper::adaptiveSizePro(24));
    cash->setObjectName(QStringLiteral("cashReceived"));
    texts->addWidget(cash);
    cardRow->addLayout(texts, 1);
    // Clears the cash received through DeleteCashRequest; the similar button in the bar sends
    // DeleteQuantityCashRequest for the denomination count.
    cardRow->addWidget(cashImageButton(
                           QStringLiteral("cancel-3.png"), QStringLiteral("cash_clear"), 44,
                           [send] { send(DeleteCashRequest{}); }, card),
                       0, Qt::AlignTop);
    bandLayout->addWidget(card);
    left->addWidget(band);
    left->addStretch();
    lower->addLayout(left);
    lower->addStretch();

    // Copied into the keypad's action, so the key enters the total from build time; lookOf()
    // includes the total for this reason. A total of 12.5 goes on the keypad as 13.
    const double total = payment.total();
    auto *keypad = new KeyboardActionWidget(
        &keyboard,
        [keys, total] {
            // The keypad holds whole numbers: the total goes on it rounded, halves away from 0.
            if (keys)
                keys->add(SetValue{true, KeyboardValue(static_cast<qint64>(std::llround(total)))});
        },
        [keys] {
            if (keys)
                keys->add(ApplyValue{});
        },
        payment.decimalPlaces(), Qt::AlignBottom, Qt::AlignRight, this);
    lower->addWidget(keypad);
    column->addLayout(lower);
}

// Links the keypad's state changes to the payment holder, replacing any earlier link of this
// panel. Without that replacement a second call would send each cash or quantity request twice. It
// does nothing once the keyboard bloc is gone.
void PaymentByCashWidget::followKeypad()
{
    if (!m_keyboard)
        return;
    // Once, however often the panel is shown again.
    disconnect(m_keyboard, &BlocBase::stateChanged, this, nullptr);
    QPointer<PaymentBloc> holder = m_payment;
    QPointer<KeyboardBloc> keys = m_keyboard;
    // The panel is the context object, so the link ends when the panel is destroyed.
    connect(m_keyboard, &BlocBase::stateChanged, this, [keys, holder] {
        if (!keys || !holder)
            return;
        const KeyboardState &state = keys->state();
        // An applied value and a plain key press are separate states and lead to different
        // requests; any other keypad state sends nothing.
        if (const auto *applied = get_if<KeyboardApply>(&state))
            holder->add(CashInRequest{applied->appliedValue});
        else if (holds_alternative<KeyboardPressSuccess>(state))
            holder->add(SetQuantityCashRequest{keyboardWholeNumber(keys->value())});
    });
}

// Joins the values the panel is built from into one string for comparison. A value newly used in
// the constructor has to be added here as well, or a kept panel could go on showing the old one.
QString PaymentByCashWidget::lookOf(const PaymentBloc &payment)
{
    // A control character between the values keeps neighbours apart: code "1" with name "12" would
    // otherwise read the same as "11" with "2".
    const QChar sep(0x1f);
    // The scale is sampled through the size that 100 becomes. The total is written with 17
    // significant digits so that different doubles give different text; with the default 6,
    // 1234567 and 1234568 would both read 1.23457e+06.
    QString look =
        Translator::instance().language() + sep +
        QString::number(WindowHelper::adaptiveSizePro(100)) + sep + payment.selectedCategoryType() +
        sep + QString::number(int(payment.useCashType())) + sep + payment.displayCash() + sep +
        QString::number(payment.total(), 'g', 17) + sep + QString::number(payment.decimalPlaces());
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
              payment.state());
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        // The page key is part of the look, so a denomination that moves to another page changes
        // the string even when its own values stay the same.
        look += sep + QStringLiteral("page ") + QString::number(it.key());
        for (const PromotionPtr &promotion : it.value()) {
            if (!promotion)
                continue;
            // Name, quantity and selection are what the money button is made from, and the code is
            // what a tap is checked against.
            look += sep + promotion->code + sep + promotion->name + sep +
                    QString::number(promotion->quantity) + sep +
                    QString::number(int(promotion->isSelected));
        }
    }
    return look;
}

} // namespace brevane
