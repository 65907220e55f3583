/*
 * Builds the order header's row and keeps it in step with the table-order holder and the guest
 * keypad. The texts on the buttons come from m_arguments: the setter and the state slots change
 * it, then put a freshly built widget in place of the old one, so a pointer taken from an accessor
 * such as guestButton() goes stale at the next rebuild. A table move runs from openTableChooser()
 * through a shared list of picks to moveTo(), and the header changes when the holder answers.
 * Dialog and holder callbacks can come late, so they reach the header and the holder through
 * QPointer guards.
 */
#include "app/view_desktop/screens/order/header/right_header_group_button_widget.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/order/order_sequence.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/header/content_dialog_choose_table_widget.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollArea>

namespace brevane {

namespace {

const QString kHeaderCrmFeature = QStringLiteral("CUSTOMER_CRM_BUTTON");

// The order's sequence, none without a loaded order that has one.
std::optional<qint64> headerOrderSequence(const TableOrderBloc &tableOrder)
{
    // The loaded order is tested first, so a sequence the holder keeps by itself does not count
    // without one.
    if (!tableOrder.order())
        return std::nullopt;
    // The number from the order code wins. The holder's own sequence stands in when the code gives
    // none, and it may be empty too, so callers must test the result.
    if (const std::optional<qint64> sequence = orderSequenceNumber(tableOrder.order()->orderCode))
        return sequence;
    return tableOrder.orderSequence();
}

KeyButton *headerIconKey(const QString &image, const QString &name, QWidget *parent)
{
    const int side = WindowHelper::adaptiveSize(45);
    auto *key = new KeyButton(QString(), QStringLiteral(":/images/") + image, QSize(side, side), {},
                              parent);
    key->setObjectName(name);
    KeyButton::Look look;
    // fromRgba keeps the alpha part of the colour value, which the plain QColor constructor for a
    // QRgb drops.
    look.border = QColor::fromRgba(CommonColor::greyBorder);
    look.radius = WindowHelper::adaptiveSizePro(4);
    look.hover = QColor::fromRgba(CommonColor::greyLight);
    key->setLook(look);
    return key;
}

} // namespace

RightHeaderGroupButtonWidget::RightHeaderGroupButtonWidget(Arguments arguments,
                                                           TableOrderBloc &tableOrder,
                                                           KeyboardBloc &guestKeyboard,
                                                           QWidget *parent)
    : QWidget(parent), m_arguments(std::move(arguments)), m_tableOrder(&tableOrder),
      m_guestKeyboard(&guestKeyboard)
{
    setObjectName(QStringLiteral("rightHeaderGroup"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(WindowHelper::adaptiveSize(6));

    // The two slots keep their place in the row while the guests button, its spinner and the staff
    // info are replaced inside them.
    m_guestSlot = new QWidget(this);
    auto *guestLayout = new QHBoxLayout(m_guestSlot);
    guestLayout->setContentsMargins(0, 0, 0, 0);
    m_staffSlot = new QWidget(this);
    auto *staffLayout = new QHBoxLayout(m_staffSlot);
    staffLayout->setContentsMargins(0, 0, 0, 0);

    // Puts the table button at the front with stretch 1. The guests slot has the same stretch, so
    // the two share the spare width while the staff slot and the keys get none of it by stretch.
    rebuildTableButton();
    m_row->addWidget(m_guestSlot, 1);
    m_row->addWidget(m_staffSlot);
    m_back = headerIconKey(QStringLiteral("back.png"), QStringLiteral("orderBackButton"), this);
    m_back->setOnPressed([this] { goBack(); });
    m_row->addWidget(m_back);
    // The settings button has no action of its own.
    m_setting =
        headerIconKey(QStringLiteral("setting.png"), QStringLiteral("orderSettingButton"), this);
    m_row->addWidget(m_setting);

    // The guest keypad's first state already counts.
    onGuestKeyboardState();
    // Comes after the keypad state has been read into m_arguments, so the first guests button
    // already carries that count.
    rebuildGuestButton();
    rebuildStaff();
    connect(m_tableOrder, &BlocBase::stateChanged, this,
            &RightHeaderGroupButtonWidget::onTableOrderState);
    connect(m_guestKeyboard, &BlocBase::stateChanged, this, [this] {
        onGuestKeyboardState();
        rebuildGuestButton();
    });
}

void RightHeaderGroupButtonWidget::setArguments(Arguments arguments)
{
    // Compare before the move below, which overwrites the old values. Going from guest text "2" to
    // "3" with the same table and start time rebuilds the guests button alone. The count, region,
    // area and callbacks need no rebuild, since they are read when an action runs.
    const bool tableChanged = arguments.tableName != m_arguments.tableName;
    const bool guestChanged = arguments.guestText != m_arguments.guestText;
    const bool startChanged = arguments.startTime != m_arguments.startTime;
    // This also replaces a guest text and count that the keypad applied earlier, so the caller has
    // to pass its current ones.
    m_arguments = std::move(arguments);
    if (tableChanged)
        rebuildTableButton();
    if (guestChanged)
        rebuildGuestButton();
    if (startChanged)
        rebuildStaff();
}

void RightHeaderGroupButtonWidget::onTableOrderState()
{
    if (!m_tableOrder)
        return;
    const TableOrderState &state = m_tableOrder->state();
    // Starts from the present flag, so a state that is neither of the two loading states leaves
    // the button as it is.
    bool loading = m_loading;
    if (holds_alternative<EmitLoadingScreen>(state))
        loading = true;
    else if (holds_alternative<EmitSuccessLoadingScreen>(state))
        loading = false;
    // A rebuild throws the current widget away, so it is kept for a real change of the flag.
    if (loading == m_loading)
        return;
    m_loading = loading;
    rebuildGuestButton();
}

void RightHeaderGroupButtonWidget::onGuestKeyboardState()
{
    if (!m_guestKeyboard)
        return;
    const KeyboardState &state = m_guestKeyboard->state();
    // The initial state just fills gaps. With an empty text and a count of 0, a value of 4 gives
    // "4" and 4; a text of "3" with a count of 3 stays.
    if (const auto *initial = get_if<KeyboardInitial>(&state)) {
        const qint64 value = keyboardWholeNumber(initial->value);
        if (m_arguments.guestText.isEmpty())
            m_arguments.guestText = QString::number(value);
        if (m_arguments.guestCount < 1)
            m_arguments.guestCount = value;
    } else if (const auto *applied = get_if<KeyboardApply>(&state)) {
        // An applied value replaces text and count together, so the label and the number the guest
        // dialog starts from agree.
        m_arguments.guestText = QString::number(applied->appliedValue);
        m_arguments.guestCount = applied->appliedValue;
    }
}

void RightHeaderGroupButtonWidget::rebuildTableButton()
{
    auto *button =
        new HeaderButtonWidget(QStringLiteral("table.png"), m_arguments.tableName, 0, this);
    connect(button, &HeaderButtonWidget::pressed, this,
            &RightHeaderGroupButtonWidget::openTableChooser);
    button->setObjectName(QStringLiteral("orderTableButton"));
    if (m_tableButton) {
        m_row->replaceWidget(m_tableButton, button);
        // A tap on the old button may be what led here.
        m_tableButton->hide();
        m_tableButton->deleteLater();
    } else {
        // First build: index 0 keeps the button ahead of whatever the row holds.
        m_row->insertWidget(0, button, 1);
    }
    m_tableButton = button;
}

void RightHeaderGroupButtonWidget::rebuildGuestButton()
{
    QLayout *layout = m_guestSlot->layout();
    // At most one of the two is set, the button or the spinner, and neither is on the first call.
    for (QWidget *old : {static_cast<QWidget *>(m_guestButton), m_guestSpinner}) {
        if (!old)
            continue;
        // deleteLater() waits for the event loop, so the old widget leaves the layout and is
        // hidden first; otherwise it would stand beside its successor until then. The delay also
        // matters when a tap on that very widget led here.
        layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Cleared at once, because the accessors would otherwise hand out widgets that are about to be
    // deleted.
    m_guestButton = nullptr;
    m_guestSpinner = nullptr;
    if (m_loading) {
        // The customer of the order is loading: the button takes no tap until it is there.
        auto *spinner = new QProgressBar(m_guestSlot);
        spinner->setObjectName(QStringLiteral("orderGuestSpinner"));
        // A range from 0 to 0 makes Qt show a busy bar without a percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setEnabled(false);
        // The same 45 as the back and settings keys, so the row keeps its height while loading.
        spinner->setFixedHeight(WindowHelper::adaptiveSize(45));
        m_guestSpinner = spinner;
        layout->addWidget(spinner);
        return;
    }
    m_guestButton = new HeaderButtonWidget(QStringLiteral("guests.png"), m_arguments.guestText, 0,
                                           m_guestSlot);
    // openGuestInformation() is a coroutine that goes on after the click has returned, so its task
    // is handed over together with the header instead of being dropped.
    connect(m_guestButton, &HeaderButtonWidget::pressed, this,
            [this] { keepWhileAlive(this, openGuestInformation()); });
    m_guestButton->setObjectName(QStringLiteral("orderGuestButton"));
    layout->addWidget(m_guestButton);
}

void RightHeaderGroupButtonWidget::rebuildStaff()
{
    // The callbacks below capture this guard and not the header, so they still reach the holder
    // after the header has gone.
    QPointer<TableOrderBloc> tableOrder = m_tableOrder;
    StaffInfoWithTime::Options options;
    options.caption = m_arguments.startTime;
    options.nameFontSize = 14;
    options.timeFontSize = 16;
    // The tap pauses scanning before the staff dialog; one of the two outcomes set below has to
    // resume it.
    options.onTap = [tableOrder] {
        if (tableOrder)
            tableOrder->add(PauseScanBarcodeRequest{});
    };
    // Scanning resumes however the switch-staff dialog ends.
    const auto resume = [tableOrder] {
        if (tableOrder)
            tableOrder->add(CancelPauseScanBarcodeRequest{});
    };
    options.onSwitchStaffSuccess = resume;
    options.onSwitchStaffFailed = resume;
    auto *staff = new StaffInfoWithTime(options, m_staffSlot);
    if (m_staff) {
        m_staffSlot->layout()->removeWidget(m_staff);
        m_staff->hide();
        m_staff->deleteLater();
    }
    m_staff = staff;
    m_staffSlot->layout()->addWidget(staff);
}

void RightHeaderGroupButtonWidget::goBack()
{
    // Without a navigator above the header the tap does nothing.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(m_arguments.currentArea);
}

QCoro::Task<> RightHeaderGroupButtonWidget::openGuestInformation()
{
    if (!m_tableOrder)
        co_return;
    // Header and holder can both go while the dialog is open. Code that runs later must use these
    // guards and not the members.
    QPointer<RightHeaderGroupButtonWidget> self(this);
    QPointer<TableOrderBloc> tableOrder = m_tableOrder;
    tableOrder->add(PauseScanBarcodeRequest{});
    const QString region =
        tableOrder->regionCode().isEmpty() ? m_arguments.regionCode : tableOrder->regionCode();
    const bool showCustomerSearch = App::instance().appFeatureBloc().isActive(kHeaderCrmFeature);
    // The callback may outlive the header: it goes through a guard of its own.
    TableGuestConfirm onConfirm = [self](const TableGuestResult &result, QWidget *context) {
        // The callback is optional, and calling an empty std::function would throw.
        if (self && self->m_arguments.onGuestInformationChanged)
            self->m_arguments.onGuestInformationChanged(result, context);
    };
    co_await openTableGuestDialog(this, m_arguments.guestCount, region, showCustomerSearch,
                                  std::move(onConfirm), tableOrder->order());
    // Ends the pause requested before the dialog, on OK and on cancel alike. It touches the local
    // guard alone, so no member is read after the wait.
    if (tableOrder)
        tableOrder->add(CancelPauseScanBarcodeRequest{});
}

void RightHeaderGroupButtonWidget::openTableChooser()
{
    if (!m_tableOrder)
        return;
    // Without a loaded order there is nothing to move and nothing to filter the chooser by.
    const std::optional<qint64> sequence = headerOrderSequence(*m_tableOrder);
    if (!sequence) {
        qCInfo(lcViewDesktop) << "table chooser: no order loaded";
        return;
    }
    // The chooser fills this list and the confirm callback reads it; shared ownership keeps it
    // alive for whichever lasts longer.
    auto chosen = std::make_shared<TableList>();
    // The chooser's floor holder lives as long as its dialog.
    auto *holder = makeBloc<TableBloc>(App::instance().httpErrorBloc()).release();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("chooseTableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(WindowHelper::adaptiveSize(420));
    auto *content = new ContentDialogChooseTableWidget(*sequence, chosen, *holder);
    scroll->setWidget(content);
    // Sent after the chooser's body has been built on the holder, so the body is there before the
    // floor's states arrive.
    holder->add(FetchingAllTableRequestedForDesktop{});

    QPointer<RightHeaderGroupButtonWidget> self(this);
    DialogService::ConfirmOptions options;
    // Qualified because a plain tr() inside a member function would find QObject's own.
    options.title = brevane::tr(QStringLiteral("title.chooseTable"));
    // Dividing by the scaled size of 1 turns pixels back into unscaled units: 800 pixels at a
    // scale of 1.25 give 640.
    options.dialogWidth =
        WindowHelper::parsePercentToWidth(this, 80) / WindowHelper::adaptiveSizePro(1);
    QDialog *dialog = DialogService::showConfirmDialog(
        scroll, this,
        [self, chosen] {
            // Confirming without a pick moves nothing. moveTo() relies on this test, as it takes
            // the first entry unchecked.
            if (self && !chosen->isEmpty())
                self->moveTo(*chosen);
        },
        options);
    // release() left the holder without an owner, so both branches hand it to BlocDeleter: when
    // the dialog finishes, or right away if none was opened.
    if (dialog) {
        QObject::connect(dialog, &QDialog::finished, holder, [holder] { BlocDeleter()(holder); });
    } else {
        BlocDeleter()(holder);
    }
}

void RightHeaderGroupButtonWidget::moveTo(const TableList &chosen)
{
    if (!m_tableOrder)
        return;
    // Every pick goes into the request, but the first one names the header: picking A2 and then A1
    // sends both codes and shows A2.
    QStringList codes;
    for (const TableRef &t : chosen)
        codes << t->idText();
    // Copied out for the callback, since the answer may come after the list of picks has gone.
    const QString name = chosen.first()->name;
    const QString id = chosen.first()->idText();
    QPointer<RightHeaderGroupButtonWidget> self(this);
    // The header changes only once the server has taken the move; a refused move leaves it.
    m_tableOrder->add(SetTableOrderRequested{codes, [self, name, id](bool moved) {
                                                 if (!moved || !self)
                                                     return;
                                                 // The name is set before the rebuild, which reads
                                                 // it. When the order screen later passes the same
                                                 // name to setArguments(), no second rebuild follows.
                                                 self->m_arguments.tableName = name;
                                                 self->rebuildTableButton();
                                                 if (self->m_arguments.onTableChanged)
                                                     self->m_arguments.onTableChanged(name, id);
                                             }});
}

} // namespace brevane
