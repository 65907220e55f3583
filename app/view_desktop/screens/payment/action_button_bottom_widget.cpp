/*
 * Builds the payment screen's bottom buttons, for the check, the tip and the payment, and the
 * keypad dialog used to enter an amount. Each button is a guard that takes the taps around a
 * painted face that shows the state, so refresh has to switch both. A tap adds an event to the
 * payment holder or opens the tip dialog, whose amount comes back as an InputTipRequest. The owner
 * has to call refresh when the holder's state changes, because this widget does not subscribe to
 * it.
 */
#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/application/keyboard/keyboard_amount.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/printing/receipt_split_settings.h"
#include "app/ui_kit/face_picture.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// The face of an action button: the picture above its label (the label only on the desktop), on
// a white framed box; grey while disabled. The guard around it takes the taps.
class PaymentActionFace : public QWidget
{
public:
    PaymentActionFace(QString label, QString icon)
        : m_label(std::move(label)), m_icon(std::move(icon))
    {
        setMinimumHeight(WindowHelper::adaptiveSize(64));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The buttons turn grey and back with every loading state of the holder: each face is
        // drawn once per size and state and kept, and shared through the application's picture
        // cache with the same button of the next payment screen.
        const QString key = QStringLiteral("%1x%2/%3/%4")
                                .arg(width())
                                .arg(height())
                                .arg(devicePixelRatioF())
                                .arg(WindowHelper::adaptiveSizePro(100));
        // One slot per state, so going grey and back reuses both pictures; a new size, pixel ratio
        // or scale changes the key and has the slot drawn again.
        QPixmap &face = m_faces[isEnabled() ? 1 : 0];
        QString &faceKey = m_faceKeys[isEnabled() ? 1 : 0];
        if (face.isNull() || key != faceKey) {
            // This names the picture in the shared cache, so what paintFace draws from, apart from
            // the size, has to be in it: a new input left out could bring up another button's
            // picture. Icon and label go in with one arg call, so a percent sign in the icon name
            // is not taken for the label's place.
            const QString look = QStringLiteral("paymentAction/%1/%2/%3\n%4")
                                     .arg(isEnabled())
                                     .arg(WindowHelper::adaptiveSizePro(100))
                                     .arg(m_icon, m_label);
            face = cachedFacePicture(*this, look, [this](QPainter &p) { paintFace(p); });
            faceKey = key;
        }
        if (face.isNull())
            return;
        QPainter p(this);
        p.drawPixmap(0, 0, face);
    }

    void paintFace(QPainter &p) const
    {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = WindowHelper::adaptiveSizePro(8);
        p.setPen(QPen(QColor(CommonColor::greyBorder), 1));
        p.setBrush(isEnabled() ? QColor(Qt::white) : QColor(CommonColor::disabled));
        p.drawRoundedRect(box, radius, radius);
        const bool withLabel = !Platform::isAndroid() && !Platform::isIOS();
        const qreal iconSide = WindowHelper::adaptiveSizePro(32);
        const qreal labelHeight = withLabel ? WindowHelper::adaptiveSizePro(22) : 0;
        // Icon and label are centred as one block: with 32 and 22 it is 54 high and starts 27
        // above the middle; without a label it starts 16 above.
        const qreal top = box.center().y() - (iconSide + labelHeight) / 2;
        const QPixmap image = AssetImage::load(m_icon);
        if (!image.isNull()) {
            // Only the picture is faded; the opacity goes back to 1 before the label, which has
            // its own disabled colour.
            if (!isEnabled())
                p.setOpacity(0.45);
            p.drawPixmap(AssetImage::fitted(image, QRectF(box.center().x() - iconSide / 2, top,
                                                          iconSide, iconSide)),
                         image, image.rect());
            p.setOpacity(1);
        }
        if (withLabel) {
            const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(16));
            p.setFont(font);
            p.setPen(isEnabled() ? NotoSansText::defaultColor() : QColor(CommonColor::kTextColor));
            const QRectF field(box.left() + 4, top + iconSide, box.width() - 8, labelHeight);
            p.drawText(field, Qt::AlignCenter,
                       QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, field.width()));
        }
    }

private:
    QString m_label;
    QString m_icon;
    // The face disabled and enabled, with the size and scale each was drawn for.
    QPixmap m_faces[2];
    QString m_faceKeys[2];
};

// Returns the guard and hands out the face through the last parameter, since refresh needs both to
// switch a button.
AuthorizeWrapper *paymentActionButton(const QString &label, const QString &icon, const QString &key,
                                      std::function<void()> action, QWidget **face = nullptr)
{
    // The wrapper takes the taps; the face only shows the button.
    auto *button = new PaymentActionFace(label, icon);
    auto *wrapper = new AuthorizeWrapper(button, ScreenRoleRequiredName::payment,
                                         AuthorizeWrapper::Options::tap(std::move(action)));
    if (!key.isEmpty())
        wrapper->setObjectName(key);
    if (face)
        *face = button;
    return wrapper;
}

// The input dialog's content, which owns the dialog's keypad holder for the dialog's lifetime.
class InputDialogContent : public QWidget
{
public:
    InputDialogContent(KeyboardValue initialValue, QWidget *parent)
        : QWidget(parent), keyboard(makeBloc<KeyboardBloc>(std::move(initialValue), 10))
    {
    }
    // The holder is a member, so it lives as long as this widget; the keypad in the dialog uses it
    // by raw pointer.
    BlocPtr<KeyboardBloc> keyboard;
};

} // namespace

ActionButtonBottomWidget::ActionButtonBottomWidget(PaymentBloc &payment, QWidget *parent)
    : QWidget(parent), m_payment(payment)
{
    setObjectName(QStringLiteral("actionButtonBottom"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The minimum height below reads this spacing back: with buttons of 64 and a gap of 6 it is
    // twice 64 plus 6, so 134.
    grid->setSpacing(WindowHelper::adaptiveSize(6));
    QPointer<PaymentBloc> holder(&payment);
    QPointer<ActionButtonBottomWidget> self(this);
    // The mode is read once, here: either button sits in m_check, but one adds a
    // HandlePaymentRequest and the other a PrintCheckRequest.
    if (isCheckBillMode()) {
        m_check = paymentActionButton(
            brevane::tr(QStringLiteral("action.billCheck")), QStringLiteral("print-check.png"),
            QStringLiteral("bill_check_button"),
            [self] {
                // Busy is tested again at the tap, because the guard's disabled state is only as
                // fresh as the last refresh.
                if (self && !self->isBusy())
                    self->m_payment.add(HandlePaymentRequest{true});
            },
            &m_checkFace);
    } else {
        m_check = paymentActionButton(
            brevane::tr(QStringLiteral("action.printCheck")), QStringLiteral("print-check.png"),
            QStringLiteral("print_check_button"),
            [self] {
                if (self && !self->isBusy())
                    self->m_payment.add(PrintCheckRequest{});
            },
            &m_checkFace);
    }
    m_tip = paymentActionButton(
        brevane::tr(QStringLiteral("action.inputTip")), QStringLiteral("tip.png"),
        QStringLiteral("input_tip_button"),
        [self] {
            if (self && !self->isBusy())
                self->openTipDialog();
        },
        &m_tipFace);
    m_pay = paymentActionButton(
        brevane::tr(QStringLiteral("action.payment")), QStringLiteral("payment-2.png"),
        QStringLiteral("paymentButton"),
        [self] {
            if (self && !self->isBusy())
                self->m_payment.add(PaymentRequest{});
        },
        &m_payFace);
    // The guards report no size of their own: the two stacked buttons set the height.
    setMinimumHeight(2 * WindowHelper::adaptiveSize(64) + grid->spacing());
    grid->addWidget(m_check, 0, 0);
    grid->addWidget(m_tip, 1, 0);
    grid->addWidget(m_pay, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Sets the first look from the holder's present state, after all three buttons and faces
    // exist.
    refresh();
}

// Covers a loading state and a check being saved, which the holder reports apart from its state. A
// failed opening does not count as busy: refresh adds that case itself.
bool ActionButtonBottomWidget::isBusy() const
{
    return holds_alternative<PaymentLoading>(m_payment.state()) || m_payment.isSavingCheck();
}

// A held payment turns off the payment button alone, while a busy holder or a failed opening turns
// off all three.
void ActionButtonBottomWidget::refresh(bool held)
{
    // The buttons take no tap while the holder works, nor while it holds no bill as read: they
    // show it.
    const bool busy = isBusy() || m_payment.openingFailed();
    const std::pair<AuthorizeWrapper *, QWidget *> buttons[] = {
        {m_check, m_checkFace}, {m_tip, m_tipFace}, {m_pay, m_payFace}};
    for (const auto &[button, face] : buttons) {
        const bool disabled = busy || (held && button == m_pay);
        // The guard stops the taps and the face shows grey; switching one without the other would
        // leave a live button looking dead or the reverse.
        button->setDisable(disabled);
        face->setEnabled(!disabled);
    }
}

void ActionButtonBottomWidget::openTipDialog()
{
    // The dialog starts from the tip already entered, else from the current order's change, else
    // from 0: no tip and a change of 3.5 start at 3.5, a tip of 2 starts at 2. The orders are
    // checked for emptiness before the current one is read.
    double initial = 0;
    if (m_payment.tip() > 0)
        initial = m_payment.tip();
    else if (!m_payment.orders().isEmpty() && m_payment.currentOrder().change > 0)
        initial = m_payment.currentOrder().change;
    QPointer<PaymentBloc> holder(&m_payment);
    openDialogInput(
        this, initial, m_payment.decimalPlaces(),
        [holder](double value) {
            if (holder)
                holder->add(InputTipRequest{value});
        },
        brevane::tr(QStringLiteral("action.inputTip")));
}

// Builds and shows the dialog and returns it without waiting for an answer; the amount comes
// through onApply, which is not called when the user cancels.
QDialog *ActionButtonBottomWidget::openDialogInput(QWidget *context, double initialValue,
                                                   int decimalDigits,
                                                   std::function<void(double)> onApply,
                                                   const QString &title)
{
    auto *dialog = new BarrierDialog(context, true);
    dialog->setObjectName(QStringLiteral("inputDialog"));
    // An amount with a fraction starts as it is: taken unchanged it keeps its cents.
    auto *content = new InputDialogContent(keyboardPreset(initialValue), dialog->card());
    content->setFixedSize(WindowHelper::adaptiveSize(550), WindowHelper::adaptiveSize(400));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createNormalText(title, WindowHelper::adaptiveSizePro(30)));
    KeyboardBloc *keyboard = content->keyboard.get();
    QPointer<QDialog> guard(dialog);
    auto *keypad = new KeyboardActionWidget(
        keyboard, {},
        [guard, keyboard, onApply] {
            // Read before accept, because closing may destroy the content and with it the keypad
            // holder; onApply runs after the dialog is accepted.
            const double value = keyboardAmount(keyboard->value());
            if (guard)
                guard->accept();
            if (onApply)
                onApply(value);
        },
        decimalDigits, Qt::AlignTop, Qt::AlignHCenter, content);
    column->addWidget(keypad, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, content);
    QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
        if (guard)
            guard->reject();
    });
    cancel->setObjectName(QStringLiteral("inputDialogCancel"));
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    dialog->cardLayout()->addWidget(content);
    DialogService::track(dialog);
    dialog->present();
    return dialog;
}

} // namespace brevane
