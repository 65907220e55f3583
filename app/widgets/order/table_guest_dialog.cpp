/*
 * Asks for region, customer and number of guests in a modal dialog and hands the answer to a
 * callback. openTableGuestDialog() creates the dialog, waits for its finished signal and passes on
 * result() only when the dialog was accepted. Inside, the keyboard bloc holds the number, the
 * customer bloc the customer and m_selectedRegion the region code; result() gathers the three. The
 * region buttons are added later, once the catalog bloc has a list. The customer widgets come from
 * a builder that has to be registered before the dialog is constructed.
 */
#include "app/widgets/order/table_guest_dialog.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/keypad/custom_calculator_size_of_guest.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/guest_dialog_scroll_area.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace brevane {

namespace {

// The static local is created on first use, so the setter works however early it is called. Until
// then the builder is empty and the constructor skips the customer part.
TableGuestCustomerPartBuilder &customerPartBuilder()
{
    static TableGuestCustomerPartBuilder builder;
    return builder;
}

} // namespace

// Affects only dialogs constructed afterwards, since the constructor is where the builder is
// called.
void setTableGuestCustomerPartBuilder(TableGuestCustomerPartBuilder builder)
{
    customerPartBuilder() = std::move(builder);
}

TableGuestDialog::TableGuestDialog(qint64 numberOfGuest, QString regionCode, bool showCustomer,
                                   std::optional<Order> order, QWidget *parent)
    : OverlayDialog(parent ? parent->window() : WindowHelper::window(), false),
      m_keyboard(makeBloc<KeyboardBloc>(KeyboardValue(qint64(0)), 2)),
      m_regionCode(std::move(regionCode))
{
    setObjectName(QStringLiteral("tableGuestDialog"));
    setModal(true);
    setWindowTitle(brevane::tr(QStringLiteral("title.guestInformation")));
    // The keypad starts on the current number of guests, even one above its two digits.
    m_keyboard->add(SetValue{true, KeyboardValue(numberOfGuest)});

    // Stays empty without an order or when the order has no customer, and the customer bloc then
    // starts with none.
    std::optional<Customer> customer;
    if (order && order->customer)
        customer = *order->customer;
    m_customer = makeBloc<CustomerBloc>(customer);
    m_catalog = makeBloc<CatalogBloc>();
    // Starts as the code passed in, so confirming without touching the buttons, or before the
    // regions have loaded, returns that same code.
    m_selectedRegion = m_regionCode;
    // The builder receives a plain pointer to the customer bloc, so the bloc must exist by now.
    // The search, card and panels it returns may each be null and are tested one by one below.
    if (customerPartBuilder())
        m_customerPart = customerPartBuilder()(m_customer.get(), showCustomer);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tableGuestContent"));
    auto *column = new QVBoxLayout(content);
    const int pad = WindowHelper::adaptiveSize(24);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(WindowHelper::adaptiveSize(12));

    TextElement *title = NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.guestInformation")), WindowHelper::adaptiveSizePro(28));
    column->addWidget(title);
    auto *line = new QFrame(content);
    line->setFixedHeight(1);
    line->setProperty("look", QStringLiteral("quietLine"));
    column->addWidget(line);
    if (m_customerPart.search)
        column->addWidget(m_customerPart.search);

    column->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("region")),
                                                   WindowHelper::adaptiveSizePro(18)));
    // Stays empty until showRegions() fills it; the minimum height keeps room for the buttons
    // meanwhile.
    auto *regionHolder = new QWidget(content);
    m_regionRow = new QVBoxLayout(regionHolder);
    m_regionRow->setContentsMargins(0, 0, 0, 0);
    regionHolder->setMinimumHeight(WindowHelper::adaptiveSize(40));
    column->addWidget(regionHolder);

    auto *keypadColumn = new QVBoxLayout;
    keypadColumn->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("number")),
                                                         WindowHelper::adaptiveSizePro(18)));
    auto *keypad = new CustomCalculatorSizeOfGuest(m_keyboard.get(), content);
    keypadColumn->addWidget(keypad);
    keypadColumn->addStretch(1);
    auto *keypadRow = new QHBoxLayout;
    keypadRow->addLayout(keypadColumn);
    keypadRow->addStretch(1);
    if (m_customerPart.card) {
        fitCardBesideKeypad(m_customerPart.card, keypad);
        keypadRow->addWidget(m_customerPart.card, 0, Qt::AlignBottom);
    }
    column->addLayout(keypadRow);
    if (m_customerPart.panels)
        column->addWidget(m_customerPart.panels);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, content);
    cancel->setObjectName(QStringLiteral("guestDialogCancel"));
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, content);
    ok->setObjectName(QStringLiteral("guestDialogOk"));
    buttons->addWidget(cancel);
    buttons->addSpacing(WindowHelper::adaptiveSize(10));
    buttons->addWidget(ok);
    // The answer buttons stay below the scrolling content, so they show on a small window too.
    buttons->setContentsMargins(pad, 0, pad, pad);
    cardLayout()->setContentsMargins(0, 0, 0, 0);
    cardLayout()->addWidget(new GuestDialogScrollArea(content, this));
    cardLayout()->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK goes through confirm() rather than straight to accept(), so that the keypad's value is
    // applied first.
    connect(ok, &QPushButton::clicked, this, &TableGuestDialog::confirm);
    // Connected before the region request at the end of the constructor, so that no state change
    // caused by it is missed.
    connect(m_catalog.get(), &BlocBase::stateChanged, this, &TableGuestDialog::showRegions);

    card()->setFixedWidth(WindowHelper::adaptiveSize(kWidth));
    m_catalog->add(GetListRegionRequested{});
}

TableGuestDialog::~TableGuestDialog() = default;

void TableGuestDialog::showRegions()
{
    const auto *loaded = get_if<RegionFetchSuccess>(&m_catalog->state());
    // Runs on every catalog state change but builds the buttons only once: other states, an empty
    // list and a repeated success all leave the row as it is.
    if (!loaded || loaded->regions.isEmpty() || m_regionButtons)
        return;
    // The two lists run in parallel: the name at an index is the label for the code at the same
    // index.
    QStringList names;
    QStringList codes;
    for (const Region &region : loaded->regions) {
        names.append(region.raceName);
        codes.append(region.race);
    }
    // No code at all shows the first region chosen; a code that matches none shows none.
    const std::optional<QString> selected =
        m_regionCode.isEmpty() ? std::nullopt : std::optional<QString>(m_regionCode);
    m_regionButtons = new SelectOneToggleButton(
        int(codes.size()), names, [this](const QString &code) { m_selectedRegion = code; }, codes,
        selected);
    m_regionButtons->setObjectName(QStringLiteral("toggle_nationality"));
    m_regionRow->addWidget(m_regionButtons);
}

// Reads the blocs as they are at the moment of the call, so it must be called while the dialog
// still exists.
TableGuestResult TableGuestDialog::result() const
{
    return TableGuestResult{m_selectedRegion, m_customer->customer(),
                            keyboardWholeNumber(m_keyboard->value())};
}

void TableGuestDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape; accepting the event here keeps the dialog open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

void TableGuestDialog::confirm()
{
    // Has to come before accept(), whose finished signal leads the waiting coroutine to read the
    // number.
    m_keyboard->add(ApplyValue{true});
    accept();
}

QCoro::Task<> openTableGuestDialog(QWidget *context, qint64 numberOfGuest, QString regionCode,
                                   bool showCustomer, TableGuestConfirm onConfirm,
                                   std::optional<Order> order)
{
    // Guarded pointers, because the caller's widget or the dialog may be destroyed while the
    // coroutine is suspended.
    QPointer<QWidget> caller = context;
    QPointer<TableGuestDialog> dialog(new TableGuestDialog(
        numberOfGuest, std::move(regionCode), showCustomer, std::move(order), context));
    // The dialog must outlive its own closing, as result() is read after finished; it is released
    // by deleteLater() below.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->present();
    const int code = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return;
    // Copied out before the dialog is released, so the callback does not depend on the dialog.
    const TableGuestResult result = dialog->result();
    dialog->deleteLater();
    // A cancelled dialog calls nothing back. The widget passed on is null when the caller was
    // destroyed in the meantime, so the callback has to cope with null.
    if (code == QDialog::Accepted && onConfirm)
        onConfirm(result, caller.data());
}

} // namespace brevane
