/*
 * Builds the panel of the order screen with the line actions and quantity box above, and the
 * keypad with note, send and pay below. Taps do not change the order here: they become events for
 * the table order and keyboard blocs, whose state changes come back to refresh the quantity box
 * and the controls. Typed digits stay in the keyboard bloc until applyQuantity() sends the number
 * to the order. Send and pay share one path that lets a single request run at a time: send() sets
 * m_sending, and onTableOrderState() clears it on the states that end the request.
 */
#include "app/view_desktop/screens/order/bottom/bottom_group_widget.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/order/lines/order_lines_context.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/keypad/math_action_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Shades of grey of the panel: its lines and the keypad's background.
constexpr QRgb kBottomGroupLine = CommonColor::grey400;
constexpr QRgb kBottomGroupKeypad = CommonColor::greyLight;
constexpr QRgb kBottomGroupBoxBorder = CommonColor::grey500;

// The row of line actions, between a grey line above and one below.
class BottomGroupActionRow : public QWidget
{
public:
    BottomGroupActionRow() { setObjectName(QStringLiteral("order_line_actions")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(kBottomGroupLine));
        p.drawLine(0, 0, width(), 0);
        // The last visible pixel row is height() - 1; a line drawn at height() would fall outside
        // the widget.
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// The quantity being typed: bold dark digits in a grey box.
class BottomGroupQuantityBox : public QLabel
{
public:
    BottomGroupQuantityBox()
    {
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The label paints first, so the border lies on top of its text and background.
        QLabel::paintEvent(event);
        QPainter p(this);
        p.setPen(QColor(kBottomGroupBoxBorder));
        // A pen 1 px wide is centred on the outline, so moving it in by half a pixel fills whole
        // pixels inside the box: at a width of 85 it runs from 0.5 to 84.5.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// A picture key of the line actions, as large as the row allows so it is easy to hit.
MathActionButton *bottomGroupActionKey(const QString &image, std::function<void()> onPressed)
{
    auto *key = new MathActionButton(image, std::move(onPressed));
    key->setKeySize(QSize(WindowHelper::adaptiveSize(64), WindowHelper::adaptiveSize(72)));
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return key;
}

// The object name goes to the wrapper and not to the control inside, since the wrapper is what the
// callers put into the layout.
QWidget *bottomGroupGuarded(QWidget *control, ScreenRoleRequiredName role,
                            AuthorizeWrapper::Options options, const QString &key)
{
    auto *wrapper = new AuthorizeWrapper(control, role, std::move(options));
    if (!key.isEmpty())
        wrapper->setObjectName(key);
    return wrapper;
}

} // namespace

// Either bloc may be null: the connections and handlers test for it, and the quantity then shows
// 0.
BottomGroupWidget::BottomGroupWidget(TableOrderBloc *tableOrder, KeyboardBloc *keyboardQuantity,
                                     QWidget *parent)
    : QWidget(parent), m_tableOrder(tableOrder), m_keyboard(keyboardQuantity)
{
    setObjectName(QStringLiteral("order_bottom_group"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildActionRow());
    column->addWidget(buildKeypad());

    if (m_tableOrder)
        connect(m_tableOrder, &BlocBase::stateChanged, this, &BottomGroupWidget::onTableOrderState);
    if (m_keyboard)
        connect(m_keyboard, &BlocBase::stateChanged, this, &BottomGroupWidget::refreshQuantity);
    // The print or hold control follows the store's switch, which may arrive after the panel.
    connect(&App::instance().appFeatureBloc(), &BlocBase::stateChanged, this,
            &BottomGroupWidget::refreshControls);
    // The first fill is done by hand, as no state change need follow. Both calls write to widgets
    // that the two build methods have to create first.
    refreshQuantity();
    refreshControls();
}

QWidget *BottomGroupWidget::buildActionRow()
{
    auto *rowWidget = new BottomGroupActionRow;
    rowWidget->setFixedHeight(WindowHelper::adaptiveSize(80));
    auto *row = new QHBoxLayout(rowWidget);
    // The margin of 1 px at top and bottom keeps the keys clear of the two lines painted along the
    // row's edges.
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(4);

    // The selected index is read at the tap and not when the row is built, so the event names the
    // line selected at that moment.
    AuthorizeWrapper::Options remove = AuthorizeWrapper::Options::tap([this] {
        if (m_tableOrder)
            m_tableOrder->add(PrepareDeleteOrderItemRequest{m_tableOrder->selectedIndex()});
    });
    // Typing the password must not be read as a barcode.
    remove.onBeforeDialog = [this] {
        if (m_tableOrder)
            m_tableOrder->add(PauseScanBarcodeRequest{});
    };
    // The counterpart of the pause above. Without it scanning would stay paused after the dialog
    // has gone.
    remove.onDialogClosed = [this] {
        if (m_tableOrder)
            m_tableOrder->add(CancelPauseScanBarcodeRequest{});
    };
    // The key itself gets an empty action because the tap belongs to the wrapper's options. An
    // action on the key would not be tied to the role.
    row->addWidget(bottomGroupGuarded(bottomGroupActionKey(QStringLiteral("cancel.png"), {}),
                                      ScreenRoleRequiredName::orderDetailItemDelete, remove,
                                      QStringLiteral("delete_order_item_button")),
                   1);

    // The cast holds because bottomGroupGuarded() creates an AuthorizeWrapper in every case; it
    // must be kept in step if that function ever returns something else.
    m_toggle = static_cast<AuthorizeWrapper *>(bottomGroupGuarded(
        bottomGroupActionKey(QStringLiteral("toggle.png"), {}), ScreenRoleRequiredName::orderDetail,
        AuthorizeWrapper::Options::tap([this] {
            if (m_tableOrder)
                m_tableOrder->add(TogglePrintOrderItemRequest{});
        }),
        QStringLiteral("toggle_order_item_button")));
    row->addWidget(m_toggle, 1);

    // Taking one off needs the same role as deleting the line, while plus below is wired without a
    // wrapper.
    row->addWidget(bottomGroupGuarded(bottomGroupActionKey(QStringLiteral("minus.png"), {}),
                                      ScreenRoleRequiredName::orderDetailItemDelete,
                                      AuthorizeWrapper::Options::tap([this] {
                                          if (m_tableOrder)
                                              m_tableOrder->add(PrepareMinusOrderItemRequested{
                                                  m_tableOrder->selectedIndex()});
                                      }),
                                      QStringLiteral("minus_order_item_button")),
                   1);

    auto *plus = bottomGroupActionKey(QStringLiteral("plus.png"), [this] {
        if (m_tableOrder)
            m_tableOrder->add(PlusQuantityOrderItemRequested{m_tableOrder->selectedIndex()});
    });
    plus->setObjectName(QStringLiteral("plus_order_item_button"));
    row->addWidget(plus, 1);

    m_quantity = new BottomGroupQuantityBox;
    m_quantity->setObjectName(QStringLiteral("order_quantity_display"));
    m_quantity->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20), 700));
    m_quantity->setFixedSize(WindowHelper::adaptiveSize(85), WindowHelper::adaptiveSize(45));
    QPalette textPalette = m_quantity->palette();
    textPalette.setColor(QPalette::WindowText, NotoSansText::defaultColor());
    m_quantity->setPalette(textPalette);
    row->addWidget(m_quantity);

    auto *apply = new QWidget;
    apply->setObjectName(QStringLiteral("quantity_apply_button"));
    apply->setFixedSize(WindowHelper::adaptiveSize(50), WindowHelper::adaptiveSize(45));
    m_apply = new QStackedLayout(apply);
    auto *active = new MathActionButton(QStringLiteral("check.png"), [this] { applyQuantity(); });
    active->setObjectName(QStringLiteral("quantity_apply_check"));
    auto *inactive = new MathActionButton(QStringLiteral("uncheck.png"), {});
    inactive->setObjectName(QStringLiteral("quantity_apply_uncheck"));
    inactive->setEnabled(false);
    // The order of this list fixes the page numbers: 0 is the working check key, 1 the disabled
    // picture. refreshControls() and isApplyActive() depend on it.
    for (MathActionButton *button : {active, inactive}) {
        button->setKeySize(apply->size());
        KeyButton::Look look = button->look();
        look.border = QColor(kBottomGroupBoxBorder);
        button->setLook(look);
        m_apply->addWidget(button);
    }
    row->addWidget(apply);
    return rowWidget;
}

QWidget *BottomGroupWidget::buildKeypad()
{
    auto *pad = new QWidget;
    pad->setObjectName(QStringLiteral("order_keypad"));
    pad->setAutoFillBackground(true);
    QPalette palette = pad->palette();
    palette.setColor(QPalette::Window, QColor(kBottomGroupKeypad));
    pad->setPalette(palette);
    auto *grid = new QGridLayout(pad);
    const int gap = WindowHelper::adaptiveSize(4);
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setSpacing(gap);
    const double keyHeight = 64;
    const double keyWidth = 56;
    const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int digit = digits[r][c];
            auto *key = new CalculatorButtonWidget(QString::number(digit), keyHeight, keyWidth,
                                                   [this, digit] { functionPressNumber(digit); });
            key->setObjectName(QStringLiteral("caculatorButton_%1").arg(digit));
            key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            grid->addWidget(key, r, c);
        }
    }
    // This key carries no text and is the one wired to backspace().
    auto *back =
        new CalculatorButtonWidget(QString(), keyHeight, keyWidth, [this] { backspace(); });
    back->setObjectName(QStringLiteral("caculatorButton_blank"));
    back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(back, 0, 3);
    // Zero spans rows 1 and 2, so its height is that of two keys and the gap between them: 64 * 2
    // + 4 = 132.
    auto *zero = new CalculatorButtonWidget(QStringLiteral("0"), keyHeight * 2 + 4, keyWidth,
                                            [this] { functionPressNumber(0); });
    zero->setObjectName(QStringLiteral("caculatorButton_0"));
    zero->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(zero, 1, 3, 2, 1);

    // The button and its wrapper are both kept as members, because refreshControls() has to switch
    // the two separately: the button for its look, the wrapper for its taps. Send is handled the
    // same way.
    m_noteButton = new CommonButtonWidget(brevane::tr(QStringLiteral("action.note")),
                                          QStringLiteral("note.png"), true);
    AuthorizeWrapper::Options note = AuthorizeWrapper::Options::tap([this] { openNote(); }, true);
    m_note = new AuthorizeWrapper(m_noteButton, ScreenRoleRequiredName::orderDetail, note);
    m_note->setObjectName(QStringLiteral("order_note_button"));
    grid->addWidget(m_note, 0, 4);

    m_sendButton = new CommonButtonWidget(brevane::tr(QStringLiteral("action.send")),
                                          QStringLiteral("send.png"), true);
    m_send = new AuthorizeWrapper(m_sendButton, ScreenRoleRequiredName::orderDetail,
                                  AuthorizeWrapper::Options::tap([this] { send(false); }, true));
    m_send->setObjectName(QStringLiteral("order_send_button"));
    grid->addWidget(m_send, 1, 4);

    m_payButton = new CommonButtonWidget(brevane::tr(QStringLiteral("action.pay")),
                                         QStringLiteral("payment.png"), true);
    // The pay control takes taps even while drawn disabled; the action checks again.
    auto *pay = new AuthorizeWrapper(m_payButton, ScreenRoleRequiredName::payment,
                                     AuthorizeWrapper::Options::tap([this] { send(true); }));
    pay->setObjectName(QStringLiteral("order_payment_button"));
    grid->addWidget(pay, 2, 4);

    // The four key columns get one part each and the action column two, so of 600 px, gaps aside,
    // the keys get 100 each and the actions 200.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    grid->setColumnStretch(4, 2);
    return pad;
}

void BottomGroupWidget::onTableOrderState()
{
    if (!m_tableOrder)
        return;
    const TableOrderState &state = m_tableOrder->state();
    // The table order bloc has no hold on the keypad, so it asks for the typed number to be
    // cleared by way of this state, which is passed on here.
    if (holds_alternative<ClearValueKeyboardBloc>(state) && m_keyboard)
        m_keyboard->add(ClearValue{});
    // These states end the request begun in send(), whether it succeeded or failed. A new state
    // that ends a request has to be added here, or send and pay would both stay blocked.
    if (holds_alternative<UpdateProductToTableRequestSuccess>(state) ||
        holds_alternative<TableOrderActionFailure>(state) ||
        holds_alternative<LostSendingUnknown>(state) ||
        holds_alternative<OpenTableRequestFailure>(state))
        m_sending = false;
    refreshControls();
}

void BottomGroupWidget::refreshQuantity()
{
    // Uses the same conversion as applyQuantity(), so the number shown is the number that will be
    // sent.
    m_quantity->setText(
        QString::number(m_keyboard ? keyboardWholeNumber(m_keyboard->value()) : qint64(0)));
}

void BottomGroupWidget::refreshControls()
{
    // Decided afresh at each refresh, because the store's feature switch can change while the
    // panel is open.
    m_toggle->setVisible(
        OrderLinesContext::isFeatureActive(QLatin1String(OrderLinesContext::kSendToKitchen)));
    m_apply->setCurrentIndex(hasSelection() ? 0 : 1);

    bool selectedIsNew = false;
    bool hasOrder = false;
    if (m_tableOrder) {
        const std::optional<Order> &order = m_tableOrder->order();
        const qsizetype index = m_tableOrder->selectedIndex();
        // The index is tested against the list before use: it is negative when nothing is
        // selected, and an order with fewer lines could leave it past the end.
        selectedIsNew =
            order && index >= 0 && index < order->items.size() && order->items[index].isNew;
        // An order held by the bloc counts, and so does one attached to the current table while
        // the bloc itself holds none.
        hasOrder = order.has_value() ||
                   (m_tableOrder->currentTable() && m_tableOrder->currentTable()->order);
        // An order paid already, or shown as last read because the read after failed, has
        // nothing to send.
        if (m_tableOrder->orderPaid() || m_tableOrder->orderReadFailed())
            hasOrder = false;
    }
    // A note can be opened only for a selected line that is still new, so this follows the
    // selection as well as the order.
    m_noteButton->setEnabled(selectedIsNew);
    m_note->setDisable(!selectedIsNew);
    m_sendButton->setEnabled(hasOrder);
    m_send->setDisable(!hasOrder);
    m_payButton->setEnabled(canPay());
}

bool BottomGroupWidget::hasSelection() const
{
    // Index 0 is the first line and counts as a selection; a negative index means none.
    return m_tableOrder && m_tableOrder->selectedIndex() >= 0;
}

void BottomGroupWidget::functionPressNumber(int digit)
{
    // Digits are dropped while no line is selected, so no number builds up that has no line to go
    // to.
    if (!hasSelection() || !m_keyboard)
        return;
    m_keyboard->add(PressNumber{true, qint64(digit)});
}

void BottomGroupWidget::backspace()
{
    if (!hasSelection() || !m_keyboard)
        return;
    m_keyboard->add(BackSpace{true});
}

void BottomGroupWidget::applyQuantity()
{
    if (!hasSelection() || !m_keyboard)
        return;
    // Unlike plus and minus, this event carries no index. The typed number is not cleared here
    // either: that waits for the ClearValueKeyboardBloc state.
    m_tableOrder->add(ChangeQuantityOrderItemRequest{keyboardWholeNumber(m_keyboard->value())});
}

void BottomGroupWidget::openNote()
{
    if (!m_tableOrder || !isNoteEnabled())
        return;
    // Tested before scanning is paused. Returning after the pause would leave it on, as only the
    // opener's callback ends it.
    if (!m_noteOpener) {
        qCWarning(lcViewDesktop) << "order keypad: no kitchen note dialog to open";
        return;
    }
    m_tableOrder->add(PauseScanBarcodeRequest{});
    // The callback holds a guarded pointer to the bloc and not the panel, so it still works if the
    // panel has gone by the time the note dialog closes.
    QPointer<TableOrderBloc> holder = m_tableOrder;
    m_noteOpener([holder] {
        if (!holder)
            return;
        // The lines are refreshed first so that the new note shows, and only then may scanned
        // codes come in again.
        holder->add(RefreshOrderItemsRequest{});
        holder->add(CancelPauseScanBarcodeRequest{});
    });
}

void BottomGroupWidget::send(bool isPayment)
{
    if (!m_tableOrder || m_sending)
        return;
    // The condition is tested again at the tap, since the pay control passes taps on even when it
    // is drawn disabled.
    if (isPayment ? !canPay() : !isSendEnabled())
        return;
    // Set before the event is added: if the bloc answered at once, setting it afterwards would
    // undo the clearing in onTableOrderState() and block further requests.
    m_sending = true;
    m_tableOrder->add(UpdateOrderTableRequested{isPayment, false});
}

bool BottomGroupWidget::canPay() const
{
    if (!m_tableOrder || !m_tableOrder->order() || m_tableOrder->order()->items.isEmpty())
        return false;
    // Paid already, or shown as last read because the read after failed: nothing to pay, but
    // for a payment this till posted whose outcome it has yet to learn (the payment screen
    // reads the server first and finishes what it recorded, posting nothing again).
    if ((m_tableOrder->orderPaid() || m_tableOrder->orderReadFailed()) &&
        !m_tableOrder->isPaymentOutcomeUnknown())
        return false;
    // The money engine works on a copy: the holder's order is only changed by its events.
    Order order = m_tableOrder->order()->copyWith();
    // Works the amounts out anew with the currency's decimal digits, so the test below does not
    // depend on sums left from an earlier state.
    order.estimatePro(OrderLinesContext::decimalDigits());
    // A subtotal of exactly 0 can still be paid; only a negative one is refused.
    return order.subTotalAmount >= 0;
}

QString BottomGroupWidget::quantityText() const
{
    return m_quantity->text();
}

bool BottomGroupWidget::isApplyActive() const
{
    return m_apply->currentIndex() == 0;
}

bool BottomGroupWidget::isToggleShown() const
{
    // isHidden() tells whether this control itself was hidden. isVisible() would also be false
    // while a parent is not shown yet.
    return !m_toggle->isHidden();
}

bool BottomGroupWidget::isNoteEnabled() const
{
    // Reads the wrapper's flag as the last refreshControls() left it; openNote() relies on it as
    // its own check.
    return !m_note->isDisable();
}

bool BottomGroupWidget::isSendEnabled() const
{
    return !m_send->isDisable();
}

bool BottomGroupWidget::isPayDrawnEnabled() const
{
    // Asks the button, because the pay wrapper is never disabled here. This tells only how the
    // control is drawn, while send() decides by calling canPay() again.
    return m_payButton->isEnabled();
}

} // namespace brevane
