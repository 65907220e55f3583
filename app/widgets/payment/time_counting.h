#pragma once

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/promotion.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace brevane {

class Ticker;

// The time left of an open e-payment, above which it says what the time is for. Every second it
// shows the minutes and seconds left, asks the holder for the payment's status, keeps the staff
// signed in, and reports the expiry once less than a second is left. The ticks end when the
// element is removed.
class TimeCounting : public QWidget
{
public:
    TimeCounting(PaymentBloc *paymentBloc, PromotionPtr promotion, EPaymentInformation information,
                 AuthenticationBloc *authenticationBloc, QWidget *parent = nullptr);
    // The same for any holder: `onExpire` is told the expiry, `onPoll` asks for the status with
    // the request type (2 for a terminal payment, else 1).
    TimeCounting(std::function<void()> onExpire, std::function<void(int type)> onPoll,
                 PromotionPtr promotion, EPaymentInformation information,
                 AuthenticationBloc *authenticationBloc, QWidget *parent = nullptr);
    ~TimeCounting() override;

    // Ends the ticks now, also while the element itself waits to be deleted.
    void stop();
    bool isTicking() const;

    // Empty until the first tick.
    QString timeText() const { return m_timeText; }
    // Minutes (not capped at 59) and seconds of `seconds`, each at least two digits; a time
    // already past shows as 00:00.
    static QString formatRemaining(qint64 seconds);

private:
    void tick();

    std::function<void()> m_onExpire;
    std::function<void(int type)> m_onPoll;
    PromotionPtr m_promotion;
    EPaymentInformation m_information;
    QPointer<AuthenticationBloc> m_authenticationBloc;
    QString m_timeText;
    QLabel *m_timeLabel = nullptr;
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace brevane
