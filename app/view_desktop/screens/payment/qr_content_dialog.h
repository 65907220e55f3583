#pragma once

#include "app/application/authentication/authentication_bloc.h"
#include "app/view_desktop/screens/payment/e_payment_holder.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace brevane {

class AnimationController;
class AuthorizeWrapper;

// The QR panel of one e-money payment: the two ways to collect it (a QR code the customer scans,
// or the payment terminal), the store's name, the code or the terminal's busy indicator, and the
// "done" button that confirms a payment by hand. Every control sits behind the payment role.
class QRContentDialog : public QWidget
{
    Q_OBJECT
public:
    // What the code area shows.
    enum class Code { None, DrawnQr, Image, FallbackQr, Terminal };

    QRContentDialog(EPaymentHolderPtr holder, PromotionPtr promotion,
                    AuthenticationBloc *authenticationBloc, QWidget *parent = nullptr);
    ~QRContentDialog() override;

    bool isScanQR() const { return m_isScanQR; }
    bool isUsePax() const { return m_isUsePax; }
    Code code() const { return m_code; }
    // The text a drawn code carries ("" when none is drawn).
    QString codeText() const;
    // The two tick boxes and the "done" button; none while the payment is paid (or, for the
    // button, while the QR code is chosen).
    AuthorizeWrapper *scanToPaymentControl() const;
    AuthorizeWrapper *usePaxControl() const;
    AuthorizeWrapper *doneControl() const;
    // Whether this panel's page is the one shown: only that page shows a code.
    void setCurrent(bool current);
    // Back to its start (both boxes unticked, no code): the page was left.
    void reset();

private:
    void toggleScanToPayment();
    void toggleUsePax();
    void turnAnimations();
    void onState();
    void rebuild();
    void showCode(const EPaymentInformation &information);
    void loadCodeImage(const QString &url);

    EPaymentHolderPtr m_holder;
    PromotionPtr m_promotion;
    QPointer<AuthenticationBloc> m_authenticationBloc;
    bool m_isScanQR = false;
    bool m_isUsePax = false;
    bool m_isCurrent = false;
    Code m_code = Code::None;
    AnimationController *m_qrAnimationController = nullptr;
    AnimationController *m_textAnimationController = nullptr;
    QWidget *m_controls = nullptr;
    AuthorizeWrapper *m_scan = nullptr;
    AuthorizeWrapper *m_pax = nullptr;
    AuthorizeWrapper *m_done = nullptr;
    QWidget *m_storeName = nullptr;
    QWidget *m_thanks = nullptr;
    QWidget *m_codeBox = nullptr;
    QVBoxLayout *m_codeLayout = nullptr;
    QWidget *m_paid = nullptr;
    quint64 m_imageRequest = 0;
};

} // namespace brevane
