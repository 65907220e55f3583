/*
 * Builds and runs the panel that collects one payment by QR code or terminal. A tick goes through
 * toggleScanToPayment or toggleUsePax, which set the flags, ask the holder for information and
 * turn the animations. The answer comes back as a holder state: onState decides whether a code may
 * show, showCode fills the code area, and rebuild sets ticks and visibility. m_code names what the
 * code area holds and has to change together with the layout's item. m_imageRequest numbers the
 * fills, so that a download which ends late can tell it is outdated.
 */
#include "app/view_desktop/screens/payment/qr_content_dialog.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/screens/payment/e_payment_busy_indicator.h"
#include "app/view_desktop/screens/payment/e_payment_done_button.h"
#include "app/view_desktop/screens/payment/e_payment_panel.h"
#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/view_desktop/screens/payment/e_payment_tab.h"
#include "app/view_desktop/screens/payment/e_payment_tap_area.h"
#include "app/view_desktop/screens/payment/e_payment_tick_box.h"
#include "app/view_desktop/screens/payment/payment_e_payment_holder.h"

#include "app/application/payment/e_payment_code_image.h"
#include "app/core/common_color.h"
#include "app/core/hex_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/qr_code_widget.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/widgets/payment/time_counting.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/animation_controller.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/payment/vertical_form_field_layout.h"
#include "app/widgets/window_helper.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brevane {

// Builds the widget tree once; later changes touch visibility, ticks, fonts and the code area. The
// holder and the promotion are both dereferenced here, so neither may be null.
QRContentDialog::QRContentDialog(EPaymentHolderPtr holder, PromotionPtr promotion,
                                 AuthenticationBloc *authenticationBloc, QWidget *parent)
    : QWidget(parent), m_holder(std::move(holder)), m_promotion(std::move(promotion)),
      m_authenticationBloc(authenticationBloc),
      m_qrAnimationController(new AnimationController(kEPaymentQrAnimationMs, this)),
      m_textAnimationController(new AnimationController(kEPaymentQrAnimationMs, this))
{
    const Pos pos = m_holder->pos();
    const QColor text = ePaymentTextColour(*m_promotion);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ePaymentUnits(24), ePaymentUnits(12), ePaymentUnits(24),
                               ePaymentUnits(12));
    column->setSpacing(ePaymentUnits(8));

    // The two ways to collect the payment, each behind the payment role.
    m_controls = new QWidget(this);
    auto *controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(ePaymentUnits(32));
    // Wraps a control so that its action runs behind the payment role. The wrapper, not the tick
    // box, ends up in m_scan and m_pax, which is why rebuild reaches the box through child().
    const auto guarded = [this](QWidget *control, std::function<void()> action) {
        AuthorizeWrapper::Options options = AuthorizeWrapper::Options::tap(std::move(action));
        options.authenticationBloc = m_authenticationBloc;
        return new AuthorizeWrapper(control, ScreenRoleRequiredName::payment, options, m_controls);
    };
    m_scan = guarded(new EPaymentTickBox(brevane::tr(QStringLiteral("title.scanToPayment")), text),
                     [this] { toggleScanToPayment(); });
    m_scan->setObjectName(QStringLiteral("e_payment_scan_to_payment"));
    m_pax = guarded(new EPaymentTickBox(brevane::tr(QStringLiteral("title.usePAX")), text),
                    [this] { toggleUsePax(); });
    m_pax->setObjectName(QStringLiteral("e_payment_use_pax"));
    controls->addStretch();
    controls->addWidget(m_scan);
    controls->addWidget(m_pax);
    controls->addStretch();
    column->addWidget(m_controls);

    // The store, the thanks and the code, in a block of fixed height.
    auto *block = new QWidget(this);
    // The fixed height keeps the "done" button below from moving when a code appears, grows or
    // goes. The code box has the stretch, so it gets what the two texts leave of this height.
    block->setFixedHeight(ePaymentUnits(kEPaymentQrBlockHeight));
    auto *blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(ePaymentUnits(6));
    BoldTextOptions nameOptions;
    nameOptions.maxLines = 5;
    nameOptions.textAlign = Qt::AlignHCenter;
    nameOptions.color = text;
    auto *storeName = NotoSansText::createBoldText(
        pos.storeName, WindowHelper::adaptiveSizePro(kEPaymentStoreNameSize), nameOptions);
    // Stored as a plain QWidget and cast back to TextElement by the animation handler, so this and
    // m_thanks must stay text elements.
    m_storeName = storeName;
    ItalicTextOptions thanksOptions;
    thanksOptions.color = text;
    auto *thanks = NotoSansText::createItalicText(
        brevane::tr(QStringLiteral("title.thanksForUsing")),
        WindowHelper::adaptiveSizePro(kEPaymentThanksSize), thanksOptions);
    thanks->setTextAlignment(Qt::AlignHCenter);
    m_thanks = thanks;
    blockColumn->addWidget(m_storeName);
    blockColumn->addWidget(m_thanks);
    m_codeBox = new QWidget(block);
    m_codeLayout = new QVBoxLayout(m_codeBox);
    m_codeLayout->setContentsMargins(0, 0, 0, 0);
    m_codeLayout->setAlignment(Qt::AlignCenter);
    blockColumn->addWidget(m_codeBox, 1);
    column->addWidget(block);

    // Paid: a check mark and the notice, in place of every control.
    m_paid = new QWidget(this);
    auto *paid = new QHBoxLayout(m_paid);
    paid->setContentsMargins(0, 0, 0, 0);
    paid->addStretch();
    auto *check = new QLabel(m_paid);
    check->setTextFormat(Qt::PlainText);
    const int checkSide = ePaymentUnits(48);
    const QPixmap checkImage = AssetImage::load(QStringLiteral("check.png"));
    // Without the image the label stays empty and the notice stands alone; a null pixmap cannot be
    // scaled.
    if (!checkImage.isNull())
        check->setPixmap(
            checkImage.scaled(checkSide, checkSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    paid->addWidget(check);
    BoldTextOptions paidOptions;
    paidOptions.color = text;
    paid->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("clientNotification.paymentSuccess")),
        WindowHelper::adaptiveSizePro(26), paidOptions));
    paid->addStretch();
    column->addWidget(m_paid);

    // Confirming changes nothing in the panel itself. It turns to its paid look when a later
    // rebuild reads isPaid from the promotion.
    AuthorizeWrapper::Options doneOptions =
        AuthorizeWrapper::Options::tap([this] { m_holder->confirm(m_promotion); });
    doneOptions.authenticationBloc = m_authenticationBloc;
    m_done = new AuthorizeWrapper(new EPaymentDoneButton(*m_promotion, nullptr),
                                  ScreenRoleRequiredName::payment, doneOptions, this);
    m_done->setObjectName(QStringLiteral("e_payment_done"));
    column->addWidget(m_done, 0, Qt::AlignHCenter);
    column->addStretch();

    // The QR grows and the texts shrink as the QR animation runs.
    QObject::connect(
        m_qrAnimationController, &AnimationController::valueChanged, this, [this](double value) {
            // InQuad squares the progress: at 0.5 the box has a quarter of its full width, at 0 it
            // has none.
            const double grow = QEasingCurve(QEasingCurve::InQuad).valueForProgress(value);
            // InBack first dips below zero, so the texts swell a little before they shrink: at 0.5
            // it gives about -0.088 and a factor of about 1.018, at 1 it gives 1 and a factor of
            // 0.8.
            const double shrink =
                1.0 - 0.2 * QEasingCurve(QEasingCurve::InBack).valueForProgress(value);
            static_cast<TextElement *>(m_storeName)
                ->setTextFont(NotoSansText::font(
                    WindowHelper::adaptiveSizePro(kEPaymentStoreNameSize * shrink), 700));
            QFont italic =
                NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentThanksSize * shrink));
            italic.setItalic(true);
            static_cast<TextElement *>(m_thanks)->setTextFont(italic);
            // Just the box of a drawn QR follows the animation; the fallback, the served image and
            // the busy indicator keep their size. The layout check covers a moment when the area
            // is empty.
            if (m_code == Code::DrawnQr && m_codeLayout->count() > 0) {
                if (QWidget *box = m_codeLayout->itemAt(0)->widget())
                    box->setFixedWidth(
                        qMax(0, qRound(WindowHelper::adaptiveSizePro(kEPaymentDrawnQrBox * grow))));
            }
        });
    // A holder without a bloc sends no states, and the panel then changes through its own controls
    // alone. With `this` as context the connection ends with the panel.
    if (BlocBase *bloc = m_holder->bloc())
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    // Has to come last, since it uses the controls, the paid notice and the "done" button built
    // above.
    rebuild();
}

QRContentDialog::~QRContentDialog() = default;

// isVisibleTo asks whether the control would show if the panel did, so the answer also holds while
// the panel's own page is hidden.
AuthorizeWrapper *QRContentDialog::scanToPaymentControl() const
{
    return m_controls->isVisibleTo(this) ? m_scan : nullptr;
}

AuthorizeWrapper *QRContentDialog::usePaxControl() const
{
    return m_controls->isVisibleTo(this) ? m_pax : nullptr;
}

AuthorizeWrapper *QRContentDialog::doneControl() const
{
    return m_done->isVisibleTo(this) ? m_done : nullptr;
}

// Reads the text back from the widget in the code area rather than from a stored copy, so it
// matches what is drawn.
QString QRContentDialog::codeText() const
{
    if (m_codeLayout->count() == 0)
        return QString();
    const QWidget *shown = m_codeLayout->itemAt(0)->widget();
    // A drawn QR sits inside a box, where findChild meets it. The fallback QR is the layout's own
    // widget, which findChild does not consider, hence the cast below. A served image is a plain
    // label and gives an empty text.
    const auto *qr = shown ? shown->findChild<QrCodeWidget *>() : nullptr;
    if (!qr)
        qr = dynamic_cast<const QrCodeWidget *>(shown);
    return qr ? qr->text() : QString();
}

// Stores the flag and redraws nothing; onState reads it at the holder's next state.
void QRContentDialog::setCurrent(bool current)
{
    m_isCurrent = current;
}

// Clears the panel's own state without telling the holder: no information is requested or reset
// here.
void QRContentDialog::reset()
{
    m_isScanQR = false;
    m_isUsePax = false;
    m_qrAnimationController->setValue(0);
    m_textAnimationController->setValue(0);
    // Runs the size handler with 0 whatever setValue has sent, which puts both texts back to full
    // size.
    Q_EMIT m_qrAnimationController->valueChanged(0);
    m_code = Code::None;
    // Outdates a download still under way, so its image cannot land in the emptied area.
    ++m_imageRequest;
    // takeAt hands over the item and leaves its widget alive under m_codeBox, so both are deleted
    // by hand.
    while (QLayoutItem *item = m_codeLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rebuild();
}

// Ticking one way unticks the other: with the terminal chosen, a call here leaves the QR code
// chosen, and a second call leaves neither.
void QRContentDialog::toggleScanToPayment()
{
    const bool ticked = !m_isScanQR;
    m_isScanQR = ticked;
    m_isUsePax = false;
    // The flags and the view are settled before the holder is called. Should it send a failed
    // state during the call, onState can clear the tick without it being set again afterwards.
    rebuild();
    if (ticked)
        m_holder->requestInformation(m_promotion, 1);
    else
        m_holder->resetInformation();
    turnAnimations();
}

// Mirrors toggleScanToPayment with the flags swapped and 2 in the request; the "done" button stays
// in view here, because rebuild hides it for the QR choice.
void QRContentDialog::toggleUsePax()
{
    const bool ticked = !m_isUsePax;
    m_isUsePax = ticked;
    m_isScanQR = false;
    rebuild();
    if (ticked)
        m_holder->requestInformation(m_promotion, 2);
    else
        m_holder->resetInformation();
    turnAnimations();
}

// Both controllers are started and reversed together, so the status of the QR one decides for the
// two.
void QRContentDialog::turnAnimations()
{
    switch (m_qrAnimationController->status()) {
    case AnimationController::Status::Completed:
        m_qrAnimationController->reverse();
        m_textAnimationController->reverse();
        break;
    case AnimationController::Status::Dismissed:
        m_qrAnimationController->forward();
        m_textAnimationController->forward();
        break;
    default:
        break; // running: left as it goes
    }
}

// Handles each state of the holder in three steps: drop the choice on failure, bring the code area
// in line, then rebuild once from the result.
void QRContentDialog::onState()
{
    const EPaymentHolder::Kind kind = m_holder->kind();
    // The choice is dropped when the code has expired or could not be had, so the cashier can tick
    // again; the texts go back to full size as the animation reverses.
    if (kind == EPaymentHolder::Kind::Expired || kind == EPaymentHolder::Kind::InformationFailed) {
        m_isScanQR = false;
        m_isUsePax = false;
        m_qrAnimationController->reverse();
        m_textAnimationController->reverse();
    }
    // The code area follows every state: only a started payment of the page shown draws one.
    const std::optional<EPaymentInformation> information =
        m_isCurrent ? ePaymentShownInformation(*m_holder) : std::nullopt;
    if (!information) {
        // A pending download implies a fallback QR on show, so m_code is not None then and its
        // request gets outdated here.
        if (m_code != Code::None) {
            m_code = Code::None;
            ++m_imageRequest;
            while (QLayoutItem *item = m_codeLayout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
        }
    } else {
        showCode(*information);
    }
    rebuild();
}

// Replaces the content of the code area. It starts from empty for each state that carries
// information, so a repeated state builds the code anew and outdates an earlier download.
void QRContentDialog::showCode(const EPaymentInformation &information)
{
    ++m_imageRequest;
    while (QLayoutItem *item = m_codeLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Stays None unless a case below fills the area, so an unhandled return type leaves it empty.
    m_code = Code::None;
    switch (information.dataReturnType) {
    case EPaymentInformation::qrcodeImageUrl: {
        // Drawn from the text, in a box that grows with the QR animation.
        auto *box = new QWidget(m_codeBox);
        box->setFixedHeight(ePaymentUnits(kEPaymentDrawnQrBox));
        // The answer may come while the animation runs or after it has ended. Starting at width 0
        // would then leave the QR hidden, as no further value might come to widen the box.
        const double grow =
            QEasingCurve(QEasingCurve::InQuad).valueForProgress(m_qrAnimationController->value());
        box->setFixedWidth(
            qMax(0, qRound(WindowHelper::adaptiveSizePro(kEPaymentDrawnQrBox * grow))));
        auto *qr =
            new QrCodeWidget(information.qrCodeUrl, ePaymentUnits(kEPaymentDrawnQrSide), 0, box);
        // Centred for the full box and placed without a layout, so the widening box uncovers the
        // QR instead of moving it. A box of 200 and a QR of 180 give an offset of 10.
        qr->move((ePaymentUnits(kEPaymentDrawnQrBox) - qr->width()) / 2,
                 (ePaymentUnits(kEPaymentDrawnQrBox) - qr->height()) / 2);
        m_codeLayout->addWidget(box, 0, Qt::AlignCenter);
        m_code = Code::DrawnQr;
        break;
    }
    // Here the same field is the address of a ready image, which is fetched; the case above
    // encodes it as the QR's text.
    case EPaymentInformation::qrcodeUrl:
        loadCodeImage(information.qrCodeUrl);
        break;
    case EPaymentInformation::pax:
        m_codeLayout->addWidget(new EPaymentBusyIndicator(m_codeBox), 0, Qt::AlignCenter);
        m_code = Code::Terminal;
        break;
    default:
        break;
    }
}

void QRContentDialog::loadCodeImage(const QString &url)
{
    // The fallback shows at once; the served image takes its place when it has come.
    auto *fallback = new QrCodeWidget(url, ePaymentUnits(kEPaymentFallbackQrSide), 0, m_codeBox);
    m_codeLayout->addWidget(fallback, 0, Qt::AlignCenter);
    // Set before the download starts, so that a result at hand at once can still replace it with
    // Image.
    m_code = Code::FallbackQr;
    const quint64 request = ++m_imageRequest;
    QPointer<QRContentDialog> self(this);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine and outlive the wait, while captures would go with the lambda and `url` is a
    // reference of the caller.
    keepWhileAlive(
        this, [](QPointer<QRContentDialog> self, QString url, quint64 request) -> QCoro::Task<> {
            const std::optional<QByteArray> bytes = co_await fetchEPaymentCodeImage(url);
            // The panel may be gone or its code area refilled during the wait; in both cases the
            // image has no place any more.
            if (!self || request != self->m_imageRequest)
                co_return;
            QPixmap image;
            // No answer and bytes that are no image end alike: the fallback QR stays and m_code
            // remains FallbackQr.
            if (!bytes || !image.loadFromData(*bytes)) {
                qCInfo(lcViewDesktop).noquote()
                    << "e-payment code image not loaded; drawn from its text instead";
                co_return;
            }
            // The fallback goes first, because codeText and the size handler look at item 0 alone.
            while (QLayoutItem *item = self->m_codeLayout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            auto *shown = new QLabel(self->m_codeBox);
            shown->setTextFormat(Qt::PlainText);
            const int side = ePaymentUnits(kEPaymentDrawnQrBox);
            shown->setPixmap(
                image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            self->m_codeLayout->addWidget(shown, 0, Qt::AlignCenter);
            self->m_code = Code::Image;
        }(self, url, request));
}

// Derives ticks and visibility from isPaid and the two flags, so it can be called at any time
// after construction. It leaves the code area alone.
void QRContentDialog::rebuild()
{
    const bool paid = m_promotion->isPaid;
    m_controls->setVisible(!paid);
    // The cast is unchecked and relies on the constructor having wrapped an EPaymentTickBox.
    static_cast<EPaymentTickBox *>(m_scan->child())->setTicked(m_isScanQR);
    static_cast<EPaymentTickBox *>(m_pax->child())->setTicked(m_isUsePax);
    m_paid->setVisible(paid);
    m_done->setVisible(!m_isScanQR && !paid);
}

} // namespace brevane
