#pragma once

#include "app/view_desktop/screens/payment/e_payment_dialog.h"

namespace brevane {

class CheckBillBloc;

// The check-bill holder as the e-payment dialog sees it.
EPaymentHolderPtr checkBillEPaymentHolder(CheckBillBloc *checkBillBloc);

} // namespace brevane
