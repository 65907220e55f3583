#include "app/view_desktop/screens/payment/e_payment_dialog.h"

#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/core/common_color.h"
#include "app/core/hex_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/qr_code_widget.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/screens/payment/time_counting.h"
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
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

namespace {

// Design sizes of the dialog (divided by the device pixel ratio).
constexpr double kEPaymentDialogWidth = 1200;
constexpr double kEPaymentDialogHeight = 800;
constexpr double kEPaymentTabWidth = 148;
constexpr double kEPaymentTabHeight = 49;
constexpr double kEPaymentSummaryHeight = 150;
constexpr double kEPaymentQrBlockHeight = 330;
constexpr double kEPaymentDrawnQrSide = 235;
constexpr double kEPaymentDrawnQrBox = 225;
constexpr double kEPaymentFallbackQrSide = 200;
constexpr double kEPaymentStoreNameSize = 30;
constexpr double kEPaymentThanksSize = 16;
constexpr double kEPaymentLabelSize = 20;
constexpr double kEPaymentTabTextSize = 16;
constexpr double kEPaymentTickSide = 20;
constexpr int kEPaymentPageMs = 200;
constexpr int kEPaymentQrAnimationMs = 500;

int ePaymentUnits(double size)
{
    return qMax(1, qRound(WindowHelper::adaptiveSizePro(size)));
}

QColor ePaymentTextColour(const Promotion &promotion)
{
    return HexColor::label(promotion.btnfColor);
}

QColor ePaymentFillColour(const Promotion &promotion, double opacity)
{
    QColor colour = HexColor::button(promotion.btnbColor);
    colour.setAlphaF(float(opacity));
    return colour;
}

// The information the holder shows now, when it is that of a started e-payment.
std::optional<EPaymentInformation> ePaymentShownInformation(const EPaymentHolder &holder)
{
    if (holder.kind() != EPaymentHolder::Kind::InformationShown)
        return std::nullopt;
    return holder.information();
}

// The payment holder's states and events in the dialog's terms.
class PaymentEPaymentHolder : public EPaymentHolder
{
public:
    explicit PaymentEPaymentHolder(PaymentBloc *bloc) : m_bloc(bloc) {}

    BlocBase *bloc() const override { return m_bloc; }
    const Order &currentOrder() const override { return m_bloc->currentOrder(); }
    Pos pos() const override { return m_bloc ? m_bloc->posInformation() : Pos{}; }
    Kind kind() const override
    {
        if (!m_bloc)
            return Kind::Other;
        const PaymentState &state = m_bloc->state();
        if (std::holds_alternative<PaymentLoading>(state))
            return Kind::Loading;
        if (std::holds_alternative<GetEPaymentInformationSuccess>(state))
            return Kind::InformationShown;
        if (std::holds_alternative<GetEPaymentInformationfailed>(state))
            return Kind::InformationFailed;
        if (std::holds_alternative<EPaymentQRCodeExpired>(state))
            return Kind::Expired;
        if (std::holds_alternative<SuccessPaymentEmoneyState>(state))
            return Kind::Paid;
        if (std::holds_alternative<SelectEMoneyPaymentRequestSuccess>(state))
            return Kind::PageSelected;
        if (std::holds_alternative<CloseEPaymentDialogRequestSuccess>(state))
            return Kind::Closed;
        return Kind::Other;
    }
    std::optional<EPaymentInformation> information() const override
    {
        const auto *shown =
            m_bloc ? std::get_if<GetEPaymentInformationSuccess>(&m_bloc->state()) : nullptr;
        return shown ? shown->information : std::nullopt;
    }
    bool isSuccess() const override
    {
        const auto *closed =
            m_bloc ? std::get_if<CloseEPaymentDialogRequestSuccess>(&m_bloc->state()) : nullptr;
        return closed && closed->isSuccess;
    }
    void selectPage(int index) override { send(SelectEmoneyPaymentRequest{index}); }
    void requestInformation(const PromotionPtr &promotion, int type) override
    {
        send(GetEPaymentInformationRequest{promotion, type});
    }
    void resetInformation() override { send(ResetEPaymentInformationRequest{}); }
    void pollStatus(const PromotionPtr &promotion, int type) override
    {
        send(CheckEPaymentStatusRequest{promotion, type});
    }
    void confirm(const PromotionPtr &promotion) override
    {
        send(EPaymentRequestSuccess{promotion});
    }
    void close(bool isSuccess) override { send(CloseEPaymentDialogRequest{isSuccess}); }
    void expire() override { send(ExpireEPaymentQRCodeRequest{}); }

private:
    template <class E> void send(E event)
    {
        if (m_bloc)
            m_bloc->add(std::move(event));
    }
    QPointer<PaymentBloc> m_bloc;
};

// The POS's main currency, when it has one.
std::optional<Currency> ePaymentCurrency(const Pos &pos)
{
    return pos.currency ? pos.currency->origin : std::nullopt;
}

QString ePaymentMoney(double amount, const Pos &pos)
{
    const std::optional<Currency> origin = ePaymentCurrency(pos);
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

// A plain area that paints one colour: the panels take their payment's colours.
class EPaymentPanel : public QWidget
{
public:
    EPaymentPanel(const QColor &fill, QWidget *parent = nullptr) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

private:
    QColor m_fill;
};

// A tab of the dialog: the payment's name in its colours; the chosen one casts a shadow.
class EPaymentTab : public QWidget
{
public:
    EPaymentTab(const Promotion &promotion, std::function<void()> onPressed, QWidget *parent)
        : QWidget(parent), m_fill(ePaymentFillColour(promotion, 1)),
          m_text(ePaymentTextColour(promotion)), m_name(promotion.name),
          m_onPressed(std::move(onPressed))
    {
        setFixedSize(ePaymentUnits(kEPaymentTabWidth), ePaymentUnits(kEPaymentTabHeight));
        setCursor(Qt::PointingHandCursor);
        m_shadow = new QGraphicsDropShadowEffect(this);
        QColor shadow = m_fill;
        shadow.setAlphaF(0.6f);
        m_shadow->setColor(shadow);
        m_shadow->setBlurRadius(ePaymentUnits(12));
        m_shadow->setOffset(0, ePaymentUnits(3));
        setGraphicsEffect(m_shadow);
        setSelected(false);
    }
    void setSelected(bool selected) { m_shadow->setEnabled(selected); }
    bool isSelected() const { return m_shadow->isEnabled(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        const double radius = WindowHelper::adaptiveSizePro(6);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(m_text);
        painter.setFont(
            NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentTabTextSize), 700));
        const QString shown =
            painter.fontMetrics().elidedText(m_name, Qt::ElideRight, width() - ePaymentUnits(8));
        painter.drawText(rect(), Qt::AlignCenter, shown);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onPressed)
            m_onPressed();
    }

private:
    QColor m_fill;
    QColor m_text;
    QString m_name;
    std::function<void()> m_onPressed;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

// A tick box drawn twice the usual size, green when ticked, with its label. Taps go to the role
// guard around it, never to the box itself.
class EPaymentTickBox : public QWidget
{
public:
    EPaymentTickBox(const QString &label, const QColor &text, QWidget *parent = nullptr)
        : QWidget(parent), m_label(label), m_text(text)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentLabelSize));
        const int side = ePaymentUnits(kEPaymentTickSide * 2);
        setFixedHeight(std::max(side, QFontMetrics(font).height()) + ePaymentUnits(8));
        setMinimumWidth(side + ePaymentUnits(12) + QFontMetrics(font).horizontalAdvance(label));
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
    void setTicked(bool ticked)
    {
        m_ticked = ticked;
        update();
    }
    bool isTicked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = ePaymentUnits(kEPaymentTickSide * 2);
        const QRectF box(ePaymentUnits(2), (height() - side) / 2.0, side - ePaymentUnits(4),
                         side - ePaymentUnits(4));
        const QColor green = QColor::fromRgba(CommonColor::malachite);
        painter.setPen(QPen(m_ticked ? green : m_text, WindowHelper::adaptiveSizePro(3)));
        painter.setBrush(m_ticked ? green : Qt::transparent);
        painter.drawRoundedRect(box, side / 8.0, side / 8.0);
        if (m_ticked) {
            QPainterPath tick;
            tick.moveTo(box.left() + box.width() * 0.22, box.center().y());
            tick.lineTo(box.left() + box.width() * 0.43, box.bottom() - box.height() * 0.25);
            tick.lineTo(box.right() - box.width() * 0.2, box.top() + box.height() * 0.27);
            painter.setPen(QPen(Qt::white, WindowHelper::adaptiveSizePro(4), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
        painter.setPen(m_text);
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentLabelSize)));
        painter.drawText(QRect(side + ePaymentUnits(12), 0, width(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

private:
    QString m_label;
    QColor m_text;
    bool m_ticked = false;
};

// The amount waits on the payment terminal.
class EPaymentBusyIndicator : public QWidget
{
public:
    explicit EPaymentBusyIndicator(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(ePaymentUnits(64), ePaymentUnits(64));
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1000);
        m_spin->setLoopCount(-1);
        QObject::connect(m_spin, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant &angle) {
                             m_angle = angle.toDouble();
                             update();
                         });
        m_spin->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double pen = WindowHelper::adaptiveSizePro(6);
        painter.setPen(
            QPen(QColor::fromRgba(CommonColor::cerulean), pen, Qt::SolidLine, Qt::RoundCap));
        const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
        painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
    }

private:
    QVariantAnimation *m_spin = nullptr;
    double m_angle = 0;
};

// A control of the dialog that reacts to a tap (the back control).
class EPaymentTapArea : public QWidget
{
public:
    EPaymentTapArea(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// A "done" button in the payment's colours.
class EPaymentDoneButton : public QWidget
{
public:
    EPaymentDoneButton(const Promotion &promotion, QWidget *parent)
        : QWidget(parent), m_fill(ePaymentFillColour(promotion, 0.8)),
          m_text(ePaymentTextColour(promotion))
    {
        setFixedSize(ePaymentUnits(220), ePaymentUnits(60));
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Outlined, so that it still reads as a button on a payment drawn in white.
        const double line = WindowHelper::adaptiveSizePro(2);
        painter.setPen(QPen(QColor::fromRgba(CommonColor::greyBorder), line));
        painter.setBrush(m_fill);
        const double radius = WindowHelper::adaptiveSizePro(8);
        painter.drawRoundedRect(QRectF(rect()).adjusted(line, line, -line, -line), radius, radius);
        painter.setPen(m_text);
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(22), 700));
        painter.drawText(rect(), Qt::AlignCenter, brevane::tr(QStringLiteral("action.done")));
    }

private:
    QColor m_fill;
    QColor m_text;
};

// One tile of the summary strip: a payment's name over its amount.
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
    column->addWidget(boldName ? static_cast<QWidget *>(NotoSansText::createBoldText(name, size))
                               : NotoSansText::createNormalText(name, size));
    column->addWidget(NotoSansText::createBoldText(amount, WindowHelper::adaptiveSizePro(28)));
    column->addStretch();
    return tile;
}

} // namespace

// ---- QR panel ----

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
    const int checkSide = ePaymentUnits(48);
    const QPixmap checkImage = AssetImage::load(QStringLiteral("check.png"));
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
            const double grow = QEasingCurve(QEasingCurve::InQuad).valueForProgress(value);
            const double shrink =
                1.0 - 0.2 * QEasingCurve(QEasingCurve::InBack).valueForProgress(value);
            static_cast<TextElement *>(m_storeName)
                ->setTextFont(NotoSansText::font(
                    WindowHelper::adaptiveSizePro(kEPaymentStoreNameSize * shrink), 700));
            QFont italic =
                NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentThanksSize * shrink));
            italic.setItalic(true);
            static_cast<TextElement *>(m_thanks)->setTextFont(italic);
            if (m_code == Code::DrawnQr && m_codeLayout->count() > 0) {
                if (QWidget *box = m_codeLayout->itemAt(0)->widget())
                    box->setFixedWidth(
                        qMax(0, qRound(WindowHelper::adaptiveSizePro(kEPaymentDrawnQrBox * grow))));
            }
        });
    if (BlocBase *bloc = m_holder->bloc())
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    rebuild();
}

QRContentDialog::~QRContentDialog() = default;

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

QString QRContentDialog::codeText() const
{
    if (m_codeLayout->count() == 0)
        return QString();
    const QWidget *shown = m_codeLayout->itemAt(0)->widget();
    const auto *qr = shown ? shown->findChild<QrCodeWidget *>() : nullptr;
    if (!qr)
        qr = dynamic_cast<const QrCodeWidget *>(shown);
    return qr ? qr->text() : QString();
}

void QRContentDialog::setCurrent(bool current)
{
    m_isCurrent = current;
}

void QRContentDialog::reset()
{
    m_isScanQR = false;
    m_isUsePax = false;
    m_qrAnimationController->setValue(0);
    m_textAnimationController->setValue(0);
    Q_EMIT m_qrAnimationController->valueChanged(0);
    m_code = Code::None;
    ++m_imageRequest;
    while (QLayoutItem *item = m_codeLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rebuild();
}

void QRContentDialog::toggleScanToPayment()
{
    const bool ticked = !m_isScanQR;
    m_isScanQR = ticked;
    m_isUsePax = false;
    rebuild();
    if (ticked)
        m_holder->requestInformation(m_promotion, 1);
    else
        m_holder->resetInformation();
    turnAnimations();
}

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

void QRContentDialog::onState()
{
    const EPaymentHolder::Kind kind = m_holder->kind();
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

void QRContentDialog::showCode(const EPaymentInformation &information)
{
    ++m_imageRequest;
    while (QLayoutItem *item = m_codeLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_code = Code::None;
    switch (information.dataReturnType) {
    case EPaymentInformation::qrcodeImageUrl: {
        // Drawn from the text, in a box that grows with the QR animation.
        auto *box = new QWidget(m_codeBox);
        box->setFixedHeight(ePaymentUnits(kEPaymentDrawnQrBox));
        const double grow =
            QEasingCurve(QEasingCurve::InQuad).valueForProgress(m_qrAnimationController->value());
        box->setFixedWidth(
            qMax(0, qRound(WindowHelper::adaptiveSizePro(kEPaymentDrawnQrBox * grow))));
        auto *qr =
            new QrCodeWidget(information.qrCodeUrl, ePaymentUnits(kEPaymentDrawnQrSide), 0, box);
        qr->move((ePaymentUnits(kEPaymentDrawnQrBox) - qr->width()) / 2,
                 (ePaymentUnits(kEPaymentDrawnQrBox) - qr->height()) / 2);
        m_codeLayout->addWidget(box, 0, Qt::AlignCenter);
        m_code = Code::DrawnQr;
        break;
    }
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
    m_code = Code::FallbackQr;
    const quint64 request = ++m_imageRequest;
    auto *network = new QNetworkAccessManager(this);
    QNetworkReply *reply = network->get(QNetworkRequest(QUrl(url)));
    QPointer<QRContentDialog> self(this);
    QObject::connect(reply, &QNetworkReply::finished, this, [self, reply, network, request] {
        reply->deleteLater();
        network->deleteLater();
        if (!self || request != self->m_imageRequest)
            return;
        QPixmap image;
        if (reply->error() != QNetworkReply::NoError || !image.loadFromData(reply->readAll())) {
            qCInfo(lcViewDesktop).noquote()
                << "e-payment code image not loaded; drawn from its text instead";
            return;
        }
        while (QLayoutItem *item = self->m_codeLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        auto *shown = new QLabel(self->m_codeBox);
        const int side = ePaymentUnits(kEPaymentDrawnQrBox);
        shown->setPixmap(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        self->m_codeLayout->addWidget(shown, 0, Qt::AlignCenter);
        self->m_code = Code::Image;
    });
}

void QRContentDialog::rebuild()
{
    const bool paid = m_promotion->isPaid;
    m_controls->setVisible(!paid);
    static_cast<EPaymentTickBox *>(m_scan->child())->setTicked(m_isScanQR);
    static_cast<EPaymentTickBox *>(m_pax->child())->setTicked(m_isUsePax);
    m_paid->setVisible(paid);
    m_done->setVisible(!m_isScanQR && !paid);
}

// ---- Content dialog ----

struct EPaymentContentDialog::Page
{
    QWidget *widget = nullptr;
    PromotionPtr promotion;
    QVBoxLayout *countdownSlot = nullptr;
    TimeCounting *countdown = nullptr;
    QStackedLayout *right = nullptr;
    QRContentDialog *qr = nullptr;
    QWidget *back = nullptr;
};

EPaymentContentDialog::EPaymentContentDialog(EPaymentHolderPtr holder,
                                             AuthenticationBloc *authenticationBloc,
                                             QWidget *parent)
    : QWidget(parent), m_holder(std::move(holder)), m_authenticationBloc(authenticationBloc)
{
    if (m_holder->bloc()) {
        m_order = m_holder->currentOrder();
        m_pos = m_holder->pos();
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QList<PromotionPtr> eMoney = m_order.emoneyPromotions();
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(ePaymentUnits(8), ePaymentUnits(8), ePaymentUnits(8),
                              ePaymentUnits(8));
    strip->setSpacing(ePaymentUnits(16));
    for (int i = 0; i < eMoney.size(); ++i) {
        auto *tab = new EPaymentTab(
            *eMoney[i], [this, i] { selectTab(i); }, this);
        tab->setObjectName(QStringLiteral("e_payment_tab_%1").arg(i));
        m_tabs.append(tab);
        strip->addWidget(tab);
    }
    strip->addStretch();
    column->addLayout(strip);

    m_viewport = new QWidget(this);
    m_viewport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_viewport->installEventFilter(this);
    column->addWidget(m_viewport, 1);

    for (int i = 0; i < eMoney.size(); ++i) {
        auto *page = new Page;
        page->promotion = eMoney[i];
        const Promotion &promotion = *eMoney[i];
        const QColor text = ePaymentTextColour(promotion);
        page->widget = new QWidget(m_viewport);
        auto *row = new QHBoxLayout(page->widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);

        // Left: back, the countdown and the payment's details.
        auto *leftScroll = new QScrollArea(page->widget);
        leftScroll->setFrameShape(QFrame::NoFrame);
        leftScroll->setWidgetResizable(true);
        leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *left = new EPaymentPanel(ePaymentFillColour(promotion, 0.6));
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(ePaymentUnits(24), ePaymentUnits(16), ePaymentUnits(24),
                                       ePaymentUnits(16));
        leftColumn->setSpacing(ePaymentUnits(12));
        page->back = new EPaymentTapArea([this] { m_holder->close(false); }, left);
        page->back->setObjectName(QStringLiteral("e_payment_back"));
        auto *backRow = new QHBoxLayout(page->back);
        backRow->setContentsMargins(0, 0, 0, 0);
        backRow->setSpacing(ePaymentUnits(8));
        auto *backIcon = new QLabel(page->back);
        const QPixmap backImage = AssetImage::load(QStringLiteral("back.png"));
        if (!backImage.isNull())
            backIcon->setPixmap(backImage.scaled(ePaymentUnits(32), ePaymentUnits(32),
                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            backIcon->setText(QStringLiteral("\u2190"));
        backIcon->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(30), 700));
        QPalette iconPalette = backIcon->palette();
        iconPalette.setColor(QPalette::WindowText, text);
        backIcon->setPalette(iconPalette);
        backRow->addWidget(backIcon);
        NormalTextOptions backOptions;
        backOptions.color = text;
        backRow->addWidget(
            NotoSansText::createNormalText(brevane::tr(QStringLiteral("action.back")),
                                           WindowHelper::adaptiveSizePro(24), backOptions));
        backRow->addStretch();
        page->back->setMinimumHeight(ePaymentUnits(48));
        leftColumn->addWidget(page->back);
        auto *divider = new QFrame(left);
        divider->setFrameShape(QFrame::HLine);
        QPalette dividerPalette = divider->palette();
        dividerPalette.setColor(QPalette::WindowText, text);
        divider->setPalette(dividerPalette);
        leftColumn->addWidget(divider);
        page->countdownSlot = new QVBoxLayout;
        leftColumn->addLayout(page->countdownSlot);
        const std::optional<Currency> origin = ePaymentCurrency(m_pos);
        const QString colour = promotion.btnfColor;
        leftColumn->addWidget(
            new VerticalFormFieldLayout(brevane::tr(QStringLiteral("title.paymentPhone")),
                                        m_pos.storePhone, QPixmap(), colour, false, left));
        leftColumn->addWidget(new VerticalFormFieldLayout(
            brevane::tr(QStringLiteral("title.amount")),
            page->promotion->applyDisplayValue(origin ? origin->decimalDigit : 0,
                                               origin ? origin->unit : QString(),
                                               PaymentDisplay::currencyPosition()),
            AssetImage::load(QStringLiteral("cash.png")), colour, true, left));
        leftColumn->addWidget(new VerticalFormFieldLayout(
            brevane::tr(QStringLiteral("title.table")), m_order.tableName,
            AssetImage::load(QStringLiteral("table.png")), colour, true, left));
        const QString sequence =
            m_order.orderCode.is_null()
                ? QString()
                : QString::fromStdString(m_order.orderCode.is_string()
                                             ? m_order.orderCode.get<std::string>()
                                             : m_order.orderCode.dump());
        leftColumn->addWidget(new VerticalFormFieldLayout(
            brevane::tr(QStringLiteral("title.order")), sequence,
            AssetImage::load(QStringLiteral("voucher.png")), colour, true, left));
        leftColumn->addStretch();
        leftScroll->setWidget(left);
        row->addWidget(leftScroll, 1);

        // Right: the payments of the bill and the QR panel, or nothing for a redirect.
        auto *rightHost = new EPaymentPanel(Qt::white, page->widget);
        page->right = new QStackedLayout(rightHost);
        auto *content = new QWidget(rightHost);
        auto *contentColumn = new QVBoxLayout(content);
        contentColumn->setContentsMargins(0, 0, 0, 0);
        contentColumn->setSpacing(0);
        auto *summaryScroll = new QScrollArea(content);
        summaryScroll->setFrameShape(QFrame::NoFrame);
        summaryScroll->setFixedHeight(ePaymentUnits(kEPaymentSummaryHeight));
        summaryScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        summaryScroll->setWidgetResizable(true);
        auto *summary = new QWidget;
        auto *summaryRow = new QHBoxLayout(summary);
        summaryRow->setContentsMargins(ePaymentUnits(8), 0, ePaymentUnits(8), 0);
        summaryRow->addWidget(ePaymentSummaryTile(brevane::tr(QStringLiteral("title.totalAmount")),
                                                  ePaymentMoney(m_order.totalAmount, m_pos), false,
                                                  summary));
        for (const PromotionPtr &cash : m_order.cashPromotions())
            summaryRow->addWidget(
                ePaymentSummaryTile(cash->name, ePaymentMoney(cash->value, m_pos), false, summary));
        for (const PromotionPtr &each : m_order.emoneyPromotions())
            summaryRow->addWidget(
                ePaymentSummaryTile(each->name, ePaymentApplied(*each, m_pos), false, summary));
        for (const PromotionPtr &credit : m_order.creditPromotions())
            summaryRow->addWidget(
                ePaymentSummaryTile(credit->name, ePaymentApplied(*credit, m_pos), true, summary));
        summaryRow->addStretch();
        summaryScroll->setWidget(summary);
        contentColumn->addWidget(summaryScroll);
        page->qr = new QRContentDialog(m_holder, page->promotion, authenticationBloc, content);
        contentColumn->addWidget(page->qr, 1);
        page->right->addWidget(content);
        page->right->addWidget(new QWidget(rightHost)); // a redirect: an empty area
        row->addWidget(rightHost, 2);
        m_pages.append(page);
    }
    if (!m_pages.isEmpty())
        m_pages.first()->qr->setCurrent(true);
    if (!m_tabs.isEmpty())
        static_cast<EPaymentTab *>(m_tabs.first())->setSelected(true);

    m_pageAnimation = new QVariantAnimation(this);
    m_pageAnimation->setDuration(kEPaymentPageMs);
    m_pageAnimation->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(m_pageAnimation, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant &offset) { placePages(offset.toDouble()); });
    QObject::connect(m_pageAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_announcePage)
            onPageChanged(m_currentPage);
    });
    // Drags begin on whatever the page shows (buttons, texts, scroll areas): the dialog watches
    // the mouse for as long as it is open.
    qApp->installEventFilter(this);
    if (BlocBase *bloc = m_holder->bloc())
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { onState(); });
}

EPaymentContentDialog::~EPaymentContentDialog()
{
    qDeleteAll(m_pages);
}

QRContentDialog *EPaymentContentDialog::qrPanel(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page]->qr : nullptr;
}

TimeCounting *EPaymentContentDialog::countdown(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page]->countdown : nullptr;
}

QWidget *EPaymentContentDialog::tab(int index) const
{
    return m_tabs.value(index);
}

QWidget *EPaymentContentDialog::backControl(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page]->back : nullptr;
}

void EPaymentContentDialog::selectTab(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= m_pages.size())
        return;
    m_selectedIndex = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        static_cast<EPaymentTab *>(m_tabs[i])->setSelected(i == m_selectedIndex);
    m_holder->selectPage(index);
    animateToPage(index);
}

void EPaymentContentDialog::animateToPage(int page)
{
    if (page < 0 || page >= m_pages.size())
        return;
    m_currentPage = page;
    m_announcePage = true;
    m_pageAnimation->stop();
    m_pageAnimation->setStartValue(m_offset);
    m_pageAnimation->setEndValue(double(page));
    m_pageAnimation->start();
}

void EPaymentContentDialog::onPageChanged(int page)
{
    for (int i = 0; i < m_pages.size(); ++i) {
        Page &each = *m_pages[i];
        if (i != page && each.qr) {
            // A page left starts afresh when it comes back, without its code or countdown.
            each.qr->setCurrent(false);
            each.qr->reset();
            if (each.countdown) {
                delete each.countdown;
                each.countdown = nullptr;
            }
        }
    }
    m_pages[page]->qr->setCurrent(true);
    m_selectedIndex = page;
    for (int i = 0; i < m_tabs.size(); ++i)
        static_cast<EPaymentTab *>(m_tabs[i])->setSelected(i == m_selectedIndex);
    m_holder->selectPage(page);
}

void EPaymentContentDialog::placePages(double offset)
{
    m_offset = offset;
    const QSize size = m_viewport->size();
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->widget->setGeometry(qRound((i - offset) * size.width()), 0, size.width(),
                                        size.height());
}

bool EPaymentContentDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        placePages(m_offset);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (auto *target = qobject_cast<QWidget *>(watched);
            target && (target == m_viewport || m_viewport->isAncestorOf(target)) &&
            followSwipe(target, event))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool EPaymentContentDialog::followSwipe(QWidget *target, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (m_pages.size() < 2 || m_closeRequested)
        return false;
    const QPointF at = mouse->globalPosition();
    if (event->type() == QEvent::MouseButtonPress) {
        // A scroll bar's handle is dragged for its own band, not for the pages.
        if (mouse->button() != Qt::LeftButton || qobject_cast<QAbstractSlider *>(target))
            return false;
        m_swipe = Swipe{true, false, at, m_offset, at, mouse->timestamp(), 0};
        return false;
    }
    if (!m_swipe.pressed)
        return false;
    const QPointF moved = at - m_swipe.start;
    if (event->type() == QEvent::MouseMove) {
        if (!m_swipe.dragging) {
            // A tap that wobbles stays a tap; only a mostly sideways move is a drag.
            if (std::abs(moved.x()) < QApplication::startDragDistance() ||
                std::abs(moved.x()) <= std::abs(moved.y()))
                return false;
            m_swipe.dragging = true;
            m_pageAnimation->stop();
            // The control under the finger lets go: the drag is not a tap on it.
            if (auto *button = qobject_cast<QAbstractButton *>(target))
                button->setDown(false);
        }
        const quint64 now = mouse->timestamp();
        if (now > m_swipe.lastTime)
            m_swipe.velocity = (at.x() - m_swipe.last.x()) / qreal(now - m_swipe.lastTime);
        m_swipe.last = at;
        m_swipe.lastTime = now;
        const double width = std::max(1, m_viewport->width());
        placePages(
            std::clamp(m_swipe.startOffset - moved.x() / width, 0.0, double(m_pages.size() - 1)));
        return true;
    }
    // Let go.
    const bool dragging = m_swipe.dragging;
    m_swipe.pressed = false;
    m_swipe.dragging = false;
    if (!dragging)
        return false;
    settleSwipe(m_swipe.velocity);
    return true;
}

void EPaymentContentDialog::settleSwipe(qreal velocity)
{
    // A quick flick turns the page whatever its length; a slow drag must carry the page a fifth
    // of the way. Either way the pages move one at a time.
    constexpr qreal kFlickPixelsPerMs = 0.5;
    constexpr double kTurnShare = 0.2;
    const int from = m_currentPage;
    const double moved = m_offset - double(from);
    int to = from;
    if (velocity <= -kFlickPixelsPerMs || (velocity < kFlickPixelsPerMs && moved >= kTurnShare))
        to = from + 1;
    else if (velocity >= kFlickPixelsPerMs || moved <= -kTurnShare)
        to = from - 1;
    to = std::clamp(to, 0, int(m_pages.size()) - 1);
    if (to != from) {
        animateToPage(to);
        return;
    }
    // Back to where it was, without choosing that page again.
    m_pageAnimation->stop();
    m_announcePage = false;
    m_pageAnimation->setStartValue(m_offset);
    m_pageAnimation->setEndValue(double(from));
    m_pageAnimation->start();
}

void EPaymentContentDialog::updateCountdown(Page &page)
{
    const std::optional<EPaymentInformation> information = ePaymentShownInformation(*m_holder);
    const bool redirect =
        information && information->dataReturnType == EPaymentInformation::redirect;
    page.right->setCurrentIndex(redirect ? 1 : 0);
    if (information && !redirect) {
        // Kept while the same payment stays open; a new one starts after the old is gone.
        if (!page.countdown) {
            const EPaymentHolderPtr holder = m_holder;
            const PromotionPtr promotion = page.promotion;
            page.countdown = new TimeCounting(
                [holder] { holder->expire(); },
                [holder, promotion](int type) { holder->pollStatus(promotion, type); }, promotion,
                *information, m_authenticationBloc);
            page.countdownSlot->addWidget(page.countdown);
        }
    } else if (page.countdown) {
        delete page.countdown;
        page.countdown = nullptr;
    }
}

void EPaymentContentDialog::onState()
{
    if (m_pages.isEmpty())
        return;
    updateCountdown(*m_pages[m_currentPage]);
    const EPaymentHolder::Kind kind = m_holder->kind();
    if (kind == EPaymentHolder::Kind::Paid) {
        if (m_closeRequested)
            return; // closing: no page turns any more
        if (m_order.isPaymentSucess()) {
            m_closeRequested = true;
            m_holder->close(true);
        } else {
            animateToPage(m_currentPage == m_pages.size() - 1 ? 0 : m_currentPage + 1);
        }
    } else if (kind == EPaymentHolder::Kind::PageSelected) {
        const QList<PromotionPtr> eMoney = m_order.emoneyPromotions();
        for (int i = 0; i < eMoney.size(); ++i) {
            if (eMoney[i]->isPaymentSelected.value_or(false)) {
                m_selectedIndex = i;
                break;
            }
        }
    }
}

// ---- Opening ----

EPaymentHolderPtr ePaymentHolderOf(PaymentBloc *paymentBloc)
{
    return std::make_shared<PaymentEPaymentHolder>(paymentBloc);
}

QCoro::Task<bool> openEPaymentDialog(QWidget *context, PaymentBloc *paymentBloc,
                                     AuthenticationBloc *authenticationBloc)
{
    co_return co_await openEPaymentDialog(context, ePaymentHolderOf(paymentBloc),
                                          authenticationBloc);
}

QCoro::Task<bool> openEPaymentDialog(QWidget *context, EPaymentHolderPtr holder,
                                     AuthenticationBloc *authenticationBloc)
{
    QPointer<BarrierDialog> dialog = new BarrierDialog(context, false);
    dialog->card()->setStyleSheet(
        QStringLiteral("QFrame#dialogCard { background: transparent; border: none; }"));
    dialog->cardLayout()->setContentsMargins(0, 0, 0, 0);
    auto *content = new EPaymentContentDialog(holder, authenticationBloc, dialog->card());
    // The design size, kept inside the window it covers.
    QSize size(ePaymentUnits(kEPaymentDialogWidth), ePaymentUnits(kEPaymentDialogHeight));
    if (const QWidget *window = dialog->coveredWindow()) {
        const int margin = ePaymentUnits(16);
        size = size.boundedTo(window->size() - QSize(2 * margin, 2 * margin));
    }
    content->setFixedSize(size);
    dialog->cardLayout()->addWidget(content);
    auto result = std::make_shared<bool>(false);
    if (BlocBase *bloc = holder->bloc()) {
        QObject::connect(bloc, &BlocBase::stateChanged, dialog, [dialog, holder, result] {
            // It closes once: a later close request finds it gone.
            if (holder->kind() != EPaymentHolder::Kind::Closed || !dialog || !dialog->isVisible())
                return;
            *result = holder->isSuccess();
            dialog->done(*result ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    dialog->present();
    co_await qCoro(dialog.data(), &QDialog::finished);
    co_return *result;
}

} // namespace brevane
