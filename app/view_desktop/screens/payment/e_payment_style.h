#pragma once

#include "app/domain/pos.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/promotion.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace brevane {

class EPaymentHolder;

// Sizes, colours and texts the parts of the e-payment dialog share.

// Design sizes of the dialog (divided by the device pixel ratio).
inline constexpr double kEPaymentDialogWidth = 1200;
inline constexpr double kEPaymentDialogHeight = 800;
inline constexpr double kEPaymentTabWidth = 148;
inline constexpr double kEPaymentTabHeight = 49;
inline constexpr double kEPaymentSummaryHeight = 150;
inline constexpr double kEPaymentQrBlockHeight = 330;
inline constexpr double kEPaymentDrawnQrSide = 235;
inline constexpr double kEPaymentDrawnQrBox = 225;
inline constexpr double kEPaymentFallbackQrSide = 200;
inline constexpr double kEPaymentStoreNameSize = 30;
inline constexpr double kEPaymentThanksSize = 16;
inline constexpr double kEPaymentLabelSize = 20;
inline constexpr double kEPaymentTabTextSize = 16;
inline constexpr double kEPaymentTickSide = 20;
inline constexpr int kEPaymentPageMs = 200;
inline constexpr int kEPaymentQrAnimationMs = 500;

int ePaymentUnits(double size);

QColor ePaymentTextColour(const Promotion &promotion);

QColor ePaymentFillColour(const Promotion &promotion, double opacity);

// The information the holder shows now, when it is that of a started e-payment.
std::optional<EPaymentInformation> ePaymentShownInformation(const EPaymentHolder &holder);

// The POS's main currency, when it has one.
std::optional<Currency> ePaymentCurrency(const Pos &pos);

QString ePaymentMoney(double amount, const Pos &pos);

QString ePaymentApplied(Promotion &promotion, const Pos &pos);

// One tile of the summary strip: a payment's name over its amount.
QWidget *ePaymentSummaryTile(const QString &name, const QString &amount, bool boldName,
                             QWidget *parent);

} // namespace brevane
