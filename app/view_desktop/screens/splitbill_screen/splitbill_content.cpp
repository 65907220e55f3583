/*
 * Shows a bill being split into a main receipt and sub-receipts, and changes it only by adding
 * events to the split holder. Each state change of that holder runs onSplitState, which rebuilds
 * the receipts and the summary from the new state, so the widgets hold no receipt data to keep in
 * step. Row and card callbacks carry positions in the state they were built from, which is why the
 * panels are redrawn together. Moving a quantity also reads and clears the keypad's holder. Paying
 * passes the receipts to the payment route and reads the order again on return.
 */
#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/splitbill_screen/split_line_row.h"
#include "app/view_desktop/screens/splitbill_screen/split_quantity_keypad.h"
#include "app/view_desktop/screens/splitbill_screen/sub_receipt_card.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/buttons/retry_button.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "app/widgets/order/table_guest_dialog.h"
#include "app/widgets/payment/settle_here.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

const QString kSplitCrmFeature = QStringLiteral("CUSTOMER_CRM_BUTTON");
constexpr double kSplitRightColumnWidth = 260;

// Gives 0 when there is no currency or the currency has no origin; each is tested before it is
// read. The constructor asks once and gives the same number to the split holder and the rows.
int splitDecimalDigits()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

QString splitMoney(double amount, int decimalDigits)
{
    return Pipe::currencyFormat(amount, decimalDigits);
}

// A scroll area whose content is replaced on every redraw; the old content goes once the tap
// that led to the redraw has returned.
QScrollArea *splitScroll(const QString &name, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the width of the viewport, and as the horizontal bar is off,
    // lines have to fit that width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// Returns the new content and, through `layout`, its empty column for the caller to fill. The
// scroll area owns the content and the content owns the column, so callers delete neither.
QWidget *splitReplaceContent(QScrollArea *scroll, QVBoxLayout **layout)
{
    // takeWidget hands the ownership over, so the old content has to be deleted here. Letting
    // setWidget replace it would delete it at once, under a button whose click is still being
    // handled.
    if (QWidget *old = scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    auto *content = new QWidget;
    *layout = new QVBoxLayout(content);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(WindowHelper::adaptiveSize(6));
    // QScrollArea wants the layout in place before the widget is set, so the column is created
    // first.
    scroll->setWidget(content);
    // setWidget switches the background fill on, so switching it off has to come after that call.
    content->setAutoFillBackground(false);
    return content;
}

QPushButton *splitGuestButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(14));
    font.setUnderline(true);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A thin dotted line closing a summary entry.
class SplitDottedLine : public QWidget
{
public:
    // The height of 3 leaves one pixel above and one below the line drawn at y 1.
    explicit SplitDottedLine(QWidget *parent) : QWidget(parent) { setFixedHeight(3); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen pen(QColor::fromRgba(CommonColor::greyBorder), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawLine(0, 1, width(), 1);
    }
};

} // namespace

SplitbillContent::SplitbillContent(QString orderSequence, QString openDate, Table table,
                                   QWidget *parent)
    : QWidget(parent), m_table(std::move(table)), m_decimalDigits(splitDecimalDigits())
{
    setObjectName(QStringLiteral("splitbillContent"));
    // The holder gets the member, since the `table` parameter has already been moved from.
    m_split = makeBloc<SplitbillBloc>(m_decimalDigits, m_table);
    // Connected before the request so that its answer is not missed. The handler uses buttons and
    // panels made further down, so they must all exist before the first state is delivered.
    connect(m_split.get(), &BlocBase::stateChanged, this, &SplitbillContent::onSplitState);
    // Kept because the retry, the settle button and the return from payment all send this same
    // request again.
    m_orderSequence = std::move(orderSequence);
    m_openDate = std::move(openDate);
    m_split->add(InitOrderRequest{m_orderSequence, m_openDate});
    m_keyboard = makeBloc<KeyboardBloc>(qint64(0), 3);

    auto *row = new QHBoxLayout(this);
    const int gap = WindowHelper::adaptiveSize(8);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);

    // Left: the header bar above the main receipt and the sub-receipts.
    auto *left = new QVBoxLayout;
    left->setSpacing(gap);
    left->addWidget(createMainHeader(QColor::fromRgba(CommonColor::cerulean),
                                     QStringLiteral("e-money.png"),
                                     QStringLiteral("decoration-1.png"),
                                     brevane::tr(QStringLiteral("title.splitScreen")), false));
    m_retry = new RetryButton(QStringLiteral("splitbill_retry_button"), this);
    // The result arrives through onSplitState, which hides the button again after a successful
    // read.
    connect(m_retry, &QAbstractButton::clicked, this, [this] {
        m_split->add(InitOrderRequest{m_orderSequence, m_openDate});
    });
    left->addWidget(m_retry);
    // Where no read can tell the bill, a manager may settle it here.
    m_settleHere = new SettleHereButton(
        QStringLiteral("splitbill_settle_here_button"), [this] { return m_split->paidBefore(); },
        [this] { return m_split->decimalPlaces(); },
        [this](PaidBefore::SettledHere choice) {
            // The choice is passed on before the bill is asked for again, so the new read starts
            // after it.
            PaidBefore::settledHere(std::move(choice));
            m_split->add(InitOrderRequest{m_orderSequence, m_openDate});
        },
        this);
    // The button received functions instead of values, so the holder is asked when the button
    // needs an answer and not here, where the order has only just been requested.
    left->addWidget(m_settleHere);
    m_receipts = new QWidget(this);
    auto *receipts = new QHBoxLayout(m_receipts);
    receipts->setContentsMargins(0, 0, 0, 0);
    receipts->setSpacing(gap);
    auto *mainScroll = splitScroll(QStringLiteral("splitMainReceipt"), m_receipts);
    // rebuildMain casts this panel back to QScrollArea, and rebuildSubs does the same with
    // m_subPanel, so both must stay scroll areas.
    m_mainPanel = mainScroll;
    receipts->addWidget(mainScroll, 1);
    auto *line = new QFrame(m_receipts);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    receipts->addWidget(line);
    auto *subScroll = splitScroll(QStringLiteral("splitSubReceipts"), m_receipts);
    m_subPanel = subScroll;
    receipts->addWidget(subScroll, 1);
    // Its factor of 1 against 0 for the plain stretch below gives the receipts all the free height
    // while they are visible.
    left->addWidget(m_receipts, 1);
    // Without receipts shown, the retry stands at the top.
    left->addStretch();
    row->addLayout(left, 1);

    // Right: staff and keys, the summary, the pay button and the keypad.
    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("splitRightColumn"));
    right->setFixedWidth(WindowHelper::adaptiveSize(kSplitRightColumnWidth));
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto *top = new QHBoxLayout;
    m_staffSlot = new QWidget(right);
    auto *staffLayout = new QHBoxLayout(m_staffSlot);
    staffLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_staffSlot, 1);
    const int side = WindowHelper::adaptiveSize(45);
    KeyButton::Look look;
    look.border = QColor::fromRgba(CommonColor::greyBorder);
    look.radius = WindowHelper::adaptiveSizePro(4);
    look.hover = QColor::fromRgba(CommonColor::greyLight);
    auto *back = new KeyButton(
        QString(), QStringLiteral(":/images/back.png"), QSize(side, side),
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop();
        },
        right);
    back->setObjectName(QStringLiteral("splitBackButton"));
    back->setLook(look);
    top->addWidget(back);
    // The settings key has no action of its own.
    auto *setting = new KeyButton(QString(), QStringLiteral(":/images/setting.png"),
                                  QSize(side, side), {}, right);
    setting->setLook(look);
    top->addWidget(setting);
    column->addLayout(top);

    m_summaryPanel = new QWidget(right);
    auto *summary = new QVBoxLayout(m_summaryPanel);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(gap);
    summary->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.summary")),
                                                    WindowHelper::adaptiveSizePro(16)));
    m_summaryScroll = splitScroll(QStringLiteral("splitSummary"), m_summaryPanel);
    summary->addWidget(m_summaryScroll, 1);
    column->addWidget(m_summaryPanel, 1);
    // Takes up the free height when the summary is hidden, so the pay button and the keypad stay
    // at the bottom.
    column->addStretch();

    m_pay = new CommonButtonWidget(brevane::tr(QStringLiteral("action.pay")),
                                   QStringLiteral("payment.png"), false);
    m_pay->setObjectName(QStringLiteral("orderPaymentButton"));
    // The pay action is given to the wrapper together with the payment role, and no click of the
    // button itself is connected here. That is why onSplitState switches both of them.
    m_payWrapper =
        new AuthorizeWrapper(m_pay, ScreenRoleRequiredName::payment,
                             AuthorizeWrapper::Options::tap([this] { pay(); }, true), right);
    column->addWidget(m_payWrapper);

    m_keypad = new SplitQuantityKeypad(*m_keyboard, right);
    column->addWidget(m_keypad);
    row->addWidget(right);

    // Draws the holder's starting state without waiting for the first answer. It has to come last,
    // as it touches the retry and settle buttons, the panels, the staff slot and the pay button.
    onSplitState();
}

// The holders are closed in the body, while the child widgets and their callbacks still exist; the
// QWidget base deletes those later. The explicit resets also make the order independent of how the
// members are declared.
SplitbillContent::~SplitbillContent()
{
    // The keypad holder closes first, then the split holder.
    m_keyboard.reset();
    m_split.reset();
}

// Needs a successful read, a loaded order with an order code, no empty sub-receipt and at least
// one line in total. A main receipt of 2 lines with a sub-receipt of 1 gives 3 and can be paid;
// adding a new, still empty sub-receipt blocks payment. A main receipt without lines does not
// block it as long as the sub-receipts have some.
bool SplitbillContent::canPay() const
{
    const SplitbillState &state = m_split->state();
    if (state.readFailed || !m_split->isOrderLoaded() || state.mainOrder.orderCode.is_null())
        return false;
    qsizetype lines = state.mainOrder.items.size();
    for (const Order &sub : state.subOrders) {
        // An empty sub-receipt has nothing to pay.
        if (sub.items.isEmpty())
            return false;
        lines += sub.items.size();
    }
    return lines > 0;
}

void SplitbillContent::onSplitState()
{
    // Bills not read are not shown: no sub-total, guests or lines of them.
    const bool read = !m_split->state().readFailed;
    m_retry->setVisible(!read);
    // The settle button needs both a failed read and an earlier payment that can be settled; the
    // retry needs only the failed read.
    m_settleHere->setVisible(!read && m_split->paidBefore().settleable());
    m_receipts->setVisible(read);
    m_summaryPanel->setVisible(read);
    // The panels are rebuilt even while hidden, so they do not keep lines or callbacks from the
    // state before the failed read.
    rebuildMain();
    rebuildSubs();
    rebuildSummary();
    rebuildStaff();
    const bool payable = canPay();
    m_pay->setEnabled(payable);
    m_payWrapper->setDisable(!payable);
}

// The caption is the only thing here that depends on the state, so the widget is kept until that
// text changes. Testing m_staff as well makes the first call build it even when the caption is
// empty and so equals the initial one.
void SplitbillContent::rebuildStaff()
{
    const QString caption = m_split->state().mainOrder.displayStartTime();
    if (m_staff && caption == m_staffCaption)
        return;
    m_staffCaption = caption;
    StaffInfoWithTime::Options options;
    options.caption = caption;
    options.timeFontSize = 16;
    auto *staff = new StaffInfoWithTime(options, m_staffSlot);
    // The old widget leaves the layout at once, as its deletion is deferred and it would otherwise
    // share the slot with the new one until then.
    if (m_staff) {
        m_staffSlot->layout()->removeWidget(m_staff);
        m_staff->hide();
        m_staff->deleteLater();
    }
    m_staff = staff;
    m_staffSlot->layout()->addWidget(staff);
}

void SplitbillContent::rebuildMain()
{
    const SplitbillState &state = m_split->state();
    const Order &main = state.mainOrder;
    QVBoxLayout *layout = nullptr;
    QWidget *content = splitReplaceContent(static_cast<QScrollArea *>(m_mainPanel), &layout);
    // The cells belong to the content that was just scheduled for deletion, so the list must not
    // keep pointers to them.
    m_mainMoveCells.clear();

    auto *head = new QHBoxLayout;
    head->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("title.mainReceipt")),
                                                 WindowHelper::adaptiveSizePro(18)),
                    1);
    head->addWidget(NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("payment.subTotal")) + QStringLiteral(": ") +
            splitMoney(main.subTotalAmount, m_decimalDigits),
        WindowHelper::adaptiveSizePro(15), {.textAlign = Qt::AlignRight}));
    layout->addLayout(head);
    auto *guest = splitGuestButton(splitGuestText(main), content);
    guest->setObjectName(QStringLiteral("mainReceiptGuest"));
    // Before an order is loaded there are no guests to edit.
    guest->setEnabled(m_split->isOrderLoaded());
    connect(guest, &QPushButton::clicked, this, [this] { openMainGuests(); });
    m_mainGuest = guest;
    layout->addWidget(guest, 0, Qt::AlignLeft);

    // An index outside the list counts as no selection: -1 fails the first test, and 0 with no
    // sub-receipts fails the second.
    const bool selected = state.indexSelected >= 0 && state.indexSelected < state.subOrders.size();
    // With a single unit on the main receipt no arrows are drawn at all. One line of 2 units gets
    // its arrows, but only the single one can work, because the double arrow also needs a second
    // line.
    const bool movable = main.totalQuantity() > 1;
    for (int i = 0; i < main.items.size(); ++i) {
        OrderItemControlButtonWidnget *move = nullptr;
        if (movable) {
            // Without a selected sub-receipt both arrows are grey and do nothing; the double
            // arrow also needs a second line on the main receipt.
            std::function<void()> oneStep;
            std::function<void()> all;
            if (selected) {
                // The line index is captured by value and fits this state only; the next state
                // change replaces the row along with its callback.
                oneStep = [this, i] { moveQuantity(true, i); };
                if (main.items.size() >= 2)
                    all = [this, i] { m_split->add(AddAllQuantityOrderItemRequest{i}); };
            }
            move = new OrderItemControlButtonWidnget(oneStep, all,
                                                     OrderItemControlButtonType::forward);
            m_mainMoveCells << move;
        }
        layout->addWidget(new SplitLineRow(main.items[i], m_decimalDigits, move, false, content));
    }
    layout->addStretch();
}

void SplitbillContent::rebuildSubs()
{
    const SplitbillState &state = m_split->state();
    const Order &main = state.mainOrder;
    QVBoxLayout *layout = nullptr;
    QWidget *content = splitReplaceContent(static_cast<QScrollArea *>(m_subPanel), &layout);
    // The cards go with the old content, and the button is not created on every redraw, so both
    // are reset before anything new is stored.
    m_cards.clear();
    m_newButton = nullptr;

    auto *head = new QHBoxLayout;
    head->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("title.subReceipts")),
                                                 WindowHelper::adaptiveSizePro(18)),
                    1);
    // A further sub-receipt is offered only while the main receipt has more than one unit and more
    // than one guest. With 3 guests and 4 units the button is there; with 3 guests and 1 unit, or
    // 1 guest and 4 units, it is not.
    if (main.totalQuantity() > 1 && main.guest > 1) {
        auto *create = new QPushButton(
            QStringLiteral("+ ") + brevane::tr(QStringLiteral("action.new")).toUpper(), content);
        create->setObjectName(QStringLiteral("splitNewButton"));
        create->setMinimumHeight(WindowHelper::adaptiveSize(44));
        create->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(15), 700));
        QPalette palette = create->palette();
        palette.setColor(QPalette::Button, QColor::fromRgba(CommonColor::malachite));
        palette.setColor(QPalette::ButtonText, Qt::white);
        create->setPalette(palette);
        // Most styles leave out the background of a flat button, so the green of the palette shows
        // only because of the auto fill.
        create->setAutoFillBackground(true);
        create->setFlat(true);
        create->setCursor(Qt::PointingHandCursor);
        connect(create, &QPushButton::clicked, this,
                [this] { m_split->add(CreateNewSubBillRequest{}); });
        m_newButton = create;
        head->addWidget(create);
    }
    layout->addLayout(head);

    // The count also numbers the cards below: with 3 sub-receipts, positions 0, 1 and 2 become 4,
    // 3 and 2.
    const int count = static_cast<int>(state.subOrders.size());
    for (int position = 0; position < count; ++position) {
        SubReceiptCard::Actions actions;
        actions.select = [this, position] { m_split->add(SelectSubBillRequest{position}); };
        actions.remove = [this, position] { m_split->add(DeleteSubBillRequest{position}); };
        // This action and the two return actions pass no card position. They work on the selected
        // sub-receipt, whereas select and remove name the card they belong to.
        actions.editGuests = [this] { openSubGuests(); };
        actions.returnQuantity = [this](int index) { moveQuantity(false, index); };
        actions.returnAll = [this](int index) {
            m_split->add(ReturnAllQuantityOrderItemRequest{index});
        };
        // The first sub-receipt made is 2 and keeps its number as newer ones come in front.
        auto *card = new SubReceiptCard(state.subOrders[position], count - position + 1,
                                        position == state.indexSelected, m_decimalDigits,
                                        std::move(actions), content);
        layout->addWidget(card);
        m_cards << card;
    }
    layout->addStretch();
}

void SplitbillContent::rebuildSummary()
{
    const SplitbillState &state = m_split->state();
    QVBoxLayout *layout = nullptr;
    QWidget *content = splitReplaceContent(m_summaryScroll, &layout);
    // Room for the scroll bar, so the values at the right edge stay whole.
    layout->setContentsMargins(0, 0, WindowHelper::adaptiveSize(14), 0);
    m_summaryHeads.clear();
    // Points into the holder's state instead of copying the receipts, so the list is good only
    // within this call.
    QList<const Order *> receipts{&state.mainOrder};
    for (const Order &sub : state.subOrders)
        receipts << &sub;
    const qreal size = WindowHelper::adaptiveSizePro(13);
    for (int i = 0; i < receipts.size(); ++i) {
        const Order &order = *receipts[i];
        // The main receipt is 1; the sub-receipts follow by position, the newest as 2.
        const QString head = QStringLiteral("- ") + brevane::tr(QStringLiteral("title.no")) +
                             QString::number(i + 1) + QStringLiteral(": ") +
                             brevane::tr(QStringLiteral("title.mainReceiptSummary"));
        m_summaryHeads << head;
        layout->addWidget(NotoSansText::createBoldText(head, size));
        // Captures by reference, which is fine because it is called only inside this turn of the
        // loop and never stored.
        auto addRow = [&](const QString &key, const QString &value) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(WindowHelper::adaptiveSize(10), 0, 0, 0);
            row->addWidget(
                NotoSansText::createNormalText(QStringLiteral("• ") + brevane::tr(key), size), 1);
            row->addWidget(
                NotoSansText::createNormalText(value, size, {.textAlign = Qt::AlignRight}));
            layout->addLayout(row);
        };
        // Without a customer the row is left out, so the blocks can differ in height.
        if (order.customer)
            addRow(QStringLiteral("title.customer"), order.customer->fullName);
        addRow(QStringLiteral("payment.subTotal"),
               splitMoney(order.subTotalAmount, m_decimalDigits));
        addRow(QStringLiteral("guest"), QString::number(order.guest));
        addRow(QStringLiteral("title.quantity"), QString::number(order.totalQuantity()));
        // Counts the lines of the receipt, however many units each line has.
        addRow(QStringLiteral("title.menuCount"), QString::number(order.items.size()));
        layout->addWidget(new SplitDottedLine(content));
    }
    layout->addStretch();
}

// Moves units of one line between the main receipt and the selected sub-receipt; `index` is a line
// of the receipt the units leave. With 3 units on the line, an empty keypad moves 1, a typed 2
// moves 2, and a typed 5 shows the alert and moves nothing.
void SplitbillContent::moveQuantity(bool toSub, int index)
{
    const SplitbillState &state = m_split->state();
    const bool selected = state.indexSelected >= 0 && state.indexSelected < state.subOrders.size();
    const Order *from =
        toSub ? &state.mainOrder : (selected ? &state.subOrders[state.indexSelected] : nullptr);
    // The number is read before the keypad is cleared, and the clearing comes before the returns
    // below, so a refused move also leaves an empty keypad for the next one.
    const qint64 typed = keyboardWholeNumber(m_keyboard->value());
    m_keyboard->add(ClearValue{true});
    // `from` is null when units are to be returned and nothing is selected. A move to a
    // sub-receipt needs the selection too, as its target. The index is checked against the current
    // lines before it is used.
    if (!from || !selected || index < 0 || index >= from->items.size())
        return;
    // An empty keypad moves one unit; more than the line holds moves nothing.
    const qint64 quantity = typed > 0 ? typed : 1;
    if (quantity > from->items[index].quantity) {
        DialogService::showAlertDialog(brevane::tr(QStringLiteral("clientError.quantityInvalid")),
                                       this);
        return;
    }
    // The event carries only the line and the quantity; the sub-receipt involved is the one
    // selected in the holder.
    if (toSub)
        m_split->add(AddQuantityOrderItemRequest{index, quantity});
    else
        m_split->add(ReturnQuantityOrderItemRequest{index, quantity});
}

void SplitbillContent::openMainGuests()
{
    // A copy, since the holder's state may be replaced while the dialog is open.
    const Order main = m_split->state().mainOrder;
    // The dialog's answer may come after this widget is gone; the pointer is null then and the
    // result is dropped.
    QPointer<SplitbillContent> self(this);
    openTableGuestDialog(
        this, main.guest, main.regionCode,
        App::instance().appFeatureBloc().isActive(kSplitCrmFeature),
        [self](const TableGuestResult &result, QWidget *) {
            if (self)
                self->m_split->add(UpdateGuestInformationMainOrderRequest{
                    result.numberOfGuest, result.regionCode, result.customer});
        },
        main);
}

void SplitbillContent::openSubGuests()
{
    const SplitbillState &state = m_split->state();
    // Nothing opens without a valid selection, which also protects the list access below.
    if (state.indexSelected < 0 || state.indexSelected >= state.subOrders.size())
        return;
    const Order sub = state.subOrders[state.indexSelected];
    QPointer<SplitbillContent> self(this);
    openTableGuestDialog(
        this, sub.guest, sub.regionCode,
        App::instance().appFeatureBloc().isActive(kSplitCrmFeature),
        [self](const TableGuestResult &result, QWidget *) {
            // The request contains the guest data but no position, so the holder has to apply it
            // to its own selection.
            if (self)
                self->m_split->add(UpdateGuestInformationSubOrderRequest{
                    result.numberOfGuest, result.regionCode, result.customer});
        },
        sub);
}

void SplitbillContent::pay()
{
    // Checked again on the tap instead of relying on how the button was last drawn.
    if (!canPay())
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    const SplitbillState &state = m_split->state();
    // The sub-receipts newest first, then the main receipt.
    QStringList orders;
    // Each receipt travels as JSON text, which fits into the route's variant map. dump returns
    // UTF-8 and fromStdString reads UTF-8, so names in any script survive.
    for (const Order &sub : state.subOrders)
        orders << QString::fromStdString(sub.toJson().dump());
    // The main receipt closes the list: two sub-receipts give three entries with the main one
    // last, and without sub-receipts it is the only entry.
    orders << QString::fromStdString(state.mainOrder.toJson().dump());
    // Back from the payment (another terminal may have changed the order meanwhile), the order
    // is read again.
    QPointer<SplitbillContent> self(this);
    navigator->pushNamed(
        Routes::payment,
        QVariantMap{{QStringLiteral("table"), m_table.idText()},
                    {QStringLiteral("orders"), orders},
                    {QStringLiteral("backRoute"), Routes::table}},
        [self](const QVariant &) {
            // The screen may have been closed while the payment was open, hence the check before
            // the holder is used.
            if (self)
                self->m_split->add(InitOrderRequest{self->m_orderSequence, self->m_openDate});
        });
}

} // namespace brevane
