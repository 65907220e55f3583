/*
 * Turns a promotion, a POS and the holder's state into the sizes, colours and texts that the
 * dialog's widgets draw. The functions keep no state between calls. Both money texts take their
 * decimals and unit from the same currency lookup, so they fall back alike when the POS has no
 * main currency.
 */
#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/view_desktop/screens/payment/e_payment_holder.h"
#include "app/view_desktop/screens/payment/payment_display.h"

#include "app/core/hex_color.h"
#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>
#include <QWidget>

namespace brevane {

int ePaymentUnits(double size)
{
    // Rounded to whole pixels and never below 1, so a small margin or line does not vanish: a
    // scaled 0.4 rounds to 0 and comes back as 1.
    return qMax(1, qRound(WindowHelper::adaptiveSizePro(size)));
}

QColor ePaymentTextColour(const Promotion &promotion)
{
    return HexColor::label(promotion.btnfColor);
}

QColor ePaymentFillColour(const Promotion &promotion, double opacity)
{
    QColor colour = HexColor::button(promotion.btnbColor);
    // The opacity replaces whatever alpha the parsed colour had; the two are not multiplied.
    colour.setAlphaF(float(opacity));
    return colour;
}

std::optional<EPaymentInformation> ePaymentShownInformation(const EPaymentHolder &holder)
{
    // The kind is checked first because the information belongs to this state alone. The result
    // can still be empty, when the state hides the information.
    if (holder.kind() != EPaymentHolder::Kind::InformationShown)
        return std::nullopt;
    return holder.information();
}

std::optional<Currency> ePaymentCurrency(const Pos &pos)
{
    return pos.currency ? pos.currency->origin : std::nullopt;
}

QString ePaymentMoney(double amount, const Pos &pos)
{
    const std::optional<Currency> origin = ePaymentCurrency(pos);
    // Without a currency the amount is written with no decimals and no unit.
    return Pipe::currencyFormat(amount, origin ? origin->decimalDigit : 0, true,
                                origin ? std::optional<QString>(origin->unit) : std::nullopt,
                                PaymentDisplay::currencyPosition());
}

QString ePaymentApplied(Promotion &promotion, const Pos &pos)
{
    const std::optional<Currency> origin = ePaymentCurrency(pos);
    return promotion.applyDisplayValue(origin ? origin->decimalDigit : 0,
                                       origin ? origin->unit : QString(),
                                       PaymentDisplay::currencyPosition());
}

QWidget *ePaymentSummaryTile(const QString &name, const QString &amount, bool boldName,
                             QWidget *parent)
{
    auto *tile = new QWidget(parent);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(ePaymentUnits(16), ePaymentUnits(8), ePaymentUnits(16),
                               ePaymentUnits(8));
    column->setSpacing(ePaymentUnits(6));
    const qreal size = WindowHelper::adaptiveSizePro(kEPaymentLabelSize);
    column->addStretch();
    // The cast gives both branches one pointer type. The texts are created without a parent and
    // become the tile's children when its layout takes them.
    column->addWidget(boldName ? static_cast<QWidget *>(NotoSansText::createBoldText(name, size))
                               : NotoSansText::createNormalText(name, size));
    column->addWidget(NotoSansText::createBoldText(amount, WindowHelper::adaptiveSizePro(28)));
    column->addStretch();
    return tile;
}


} // namespace brevane
