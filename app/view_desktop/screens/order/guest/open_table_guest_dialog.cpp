/*
 * Collects a guest count, a region and optionally a customer, then asks the screen's table-order
 * holder to open the tables. The constructor pauses scanning, builds the form and requests the
 * regions; showRegions() fills the empty region row once they load. OK and Enter go through
 * confirm(), which posts the table events and then closes, while cancel goes straight to closing.
 * Both ways end in done(), which takes effect once, calls the result handler and resumes scanning.
 */
#include "app/view_desktop/screens/order/guest/open_table_guest_dialog.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/customer/crm_customer_card.h"
#include "app/view_desktop/screens/customer/customer_panel_area.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/keypad/custom_calculator_size_of_guest.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/guest_dialog_scroll_area.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

// The order of the members matters: m_remembering is built from m_customer, so m_customer must be
// declared before it, and is then also destroyed after it. `pos` is copied rather than moved here
// because the customer panels further down need it too.
OpenTableGuestDialog::OpenTableGuestDialog(QWidget *context, OpenTableGuestResultHandler onResult,
                                           TableOrderBloc *tableOrderBloc, QList<Table> tables,
                                           KeyboardBloc *guestKeyboard, Pos pos,
                                           bool showCustomerSearch)
    : BarrierDialog(context, false), m_onResult(std::move(onResult)), m_tableOrder(tableOrderBloc),
      m_tables(std::move(tables)), m_guestKeyboard(guestKeyboard),
      m_catalog(makeBloc<CatalogBloc>()), m_customer(makeBloc<CustomerBloc>()),
      m_remembering(makeBloc<TableOrderBloc>(m_customer.get(), pos))
{
    setObjectName(QStringLiteral("openTableGuestDialog"));
    // Nothing typed here may reach the screen's barcode scanner.
    if (m_tableOrder)
        m_tableOrder->add(PauseScanBarcodeRequest{});

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(12));

    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.guestInformation")), WindowHelper::adaptiveSizePro(28)));
    auto *line = new QFrame(content);
    line->setFixedHeight(1);
    // Auto-fill paints the palette's Window colour, so setting that role below is what draws the
    // rule.
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, QColor(CommonColor::greyLight));
    line->setPalette(linePalette);
    column->addWidget(line);

    // Without the search, m_search stays null and searchGroup() returns null, so callers have to
    // check it.
    if (showCustomerSearch) {
        m_search = new SearchCustomerGroup(m_customer.get(), content);
        column->addWidget(m_search);
    }

    column->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("region")),
                                                   WindowHelper::adaptiveSizePro(18)));
    // This row starts empty because the regions are not loaded yet. Its minimum height reserves
    // room for the selector that showRegions() adds later.
    m_regionRow = new QWidget(content);
    auto *regionLayout = new QHBoxLayout(m_regionRow);
    regionLayout->setContentsMargins(0, 0, 0, 0);
    m_regionRow->setMinimumHeight(WindowHelper::adaptiveSize(44));
    column->addWidget(m_regionRow);

    auto *keypadColumn = new QVBoxLayout;
    keypadColumn->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("number")),
                                                         WindowHelper::adaptiveSizePro(18)));
    auto *guestPad = new CustomCalculatorSizeOfGuest(m_guestKeyboard, content);
    keypadColumn->addWidget(guestPad);
    keypadColumn->addStretch(1);
    auto *keypadRow = new QHBoxLayout;
    keypadRow->addLayout(keypadColumn);
    keypadRow->addStretch(1);
    m_card = createHolderCustomerCard(m_customer.get(), content);
    fitCardBesideKeypad(m_card, guestPad);
    keypadRow->addWidget(m_card, 0, Qt::AlignBottom);
    column->addLayout(keypadRow);

    m_panels = new CustomerPanelArea(m_customer.get(), pos, content);
    column->addWidget(m_panels);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary);
    cancel->setObjectName(QStringLiteral("guestDialogCancelButton"));
    auto *ok =
        new DialogButton(brevane::tr(QStringLiteral("action.ok")), DialogButton::Kind::Primary);
    ok->setObjectName(QStringLiteral("guestDialogOkButton"));
    for (DialogButton *button : {cancel, ok}) {
        button->setFixedSize(WindowHelper::adaptiveSize(120), WindowHelper::adaptiveSize(40));
        buttons->addWidget(button);
    }

    // The answer buttons stay below the scrolling content, so they show on a small window too.
    cardLayout()->addWidget(new GuestDialogScrollArea(content, this));
    cardLayout()->addLayout(buttons);
    card()->setFixedWidth(WindowHelper::adaptiveSize(kWidth));

    // reject() calls the virtual done() with Rejected, so cancelling runs the same closing steps
    // as OK, only without a result.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &OpenTableGuestDialog::confirm);
    // The count is what staff key first: typed digits go to it, Enter opens the table.
    guestPad->setOnEnter([this] { confirm(); });
    guestPad->setFocus(Qt::OtherFocusReason);
    // Connected before the request is posted, so that an answer given at once is not missed;
    // nothing else calls showRegions().
    connect(m_catalog.get(), &BlocBase::stateChanged, this, &OpenTableGuestDialog::showRegions);
    m_catalog->add(GetListRegionRequested{});
}

OpenTableGuestDialog::~OpenTableGuestDialog() = default;

// Builds the region selector from the first successful answer that has regions. Other catalog
// states are ignored, and once the selector exists later answers leave it alone, so a choice
// already made is not reset to the first region.
void OpenTableGuestDialog::showRegions()
{
    const auto *loaded = get_if<RegionFetchSuccess>(&m_catalog->state());
    if (!loaded || m_regionButtons)
        return;
    // The two lists run in parallel: the name at an index labels the button whose code stands at
    // the same index.
    QStringList names;
    QStringList codes;
    for (const Region &region : loaded->regions) {
        names.append(region.raceName);
        codes.append(region.race);
    }
    // With no regions the row stays empty and no region is selected. m_regionButtons is still null
    // then, so a later answer with regions can fill the row.
    if (codes.isEmpty())
        return;
    // The first region counts as chosen even when nobody taps the selector.
    if (m_tableOrder)
        m_tableOrder->add(SelectRegionRequested{codes.first()});
    // The tap handler captures a guarded pointer instead of the dialog, so it does nothing after
    // the screen's holder is gone.
    QPointer<TableOrderBloc> tableOrder = m_tableOrder;
    m_regionButtons = new SelectOneToggleButton(
        int(codes.size()), names,
        [tableOrder](const QString &code) {
            if (tableOrder)
                tableOrder->add(SelectRegionRequested{code});
        },
        codes);
    m_regionButtons->setObjectName(QStringLiteral("toggle_nationality"));
    m_regionRow->layout()->addWidget(m_regionButtons);
}

void OpenTableGuestDialog::confirm()
{
    // Enter and the OK button both lead here. Once the dialog has finished, a further call must
    // not post a second request to open the same tables.
    if (m_finished)
        return;
    // Without a keypad holder the count is 0, and the tables are still opened.
    const qint64 guests = m_guestKeyboard ? keyboardWholeNumber(m_guestKeyboard->value()) : 0;
    // Stored before done() runs, because done() hands over whatever m_result holds at that point.
    m_result = OpenTableGuestResult{guests, QString()};
    if (m_tableOrder) {
        // The region is applied before the open request is posted. The customer comes from the
        // dialog's own m_remembering, not from the screen's holder that receives these events.
        m_tableOrder->add(ApplyRegionRequested{});
        m_tableOrder->add(OpenTableRequested{m_tables, guests, m_remembering->customer(), true});
    }
    done(QDialog::Accepted);
}

// The single exit of the dialog. Any code other than Accepted drops the result, and an Accepted
// that did not come through confirm() hands over none either, because m_result was not set.
void OpenTableGuestDialog::done(int result)
{
    if (m_finished)
        return;
    // Set before the base class closes the dialog, so that a nested done() or confirm() during the
    // close or in the handler returns at once.
    m_finished = true;
    if (result != QDialog::Accepted)
        m_result.reset();
    // Everything needed after the close is moved or copied into locals. The lines after
    // BarrierDialog::done() therefore read no members, and stay valid even if the close or the
    // handler destroys the dialog. The handler also runs before scanning resumes.
    const std::optional<OpenTableGuestResult> handed = m_result;
    OpenTableGuestResultHandler onResult = std::move(m_onResult);
    QPointer<TableOrderBloc> tableOrder = m_tableOrder;
    BarrierDialog::done(result);
    if (onResult)
        onResult(handed);
    // Scanning resumes however the dialog closed.
    if (tableOrder)
        tableOrder->add(CancelPauseScanBarcodeRequest{});
}

// The constructor has already paused scanning and requested the regions by the time present() puts
// the dialog on screen.
OpenTableGuestDialog *initOpenTableGuestDialog(QWidget *context,
                                               OpenTableGuestResultHandler onResult,
                                               TableOrderBloc *tableOrderBloc, QList<Table> tables,
                                               KeyboardBloc *guestKeyboard, Pos pos,
                                               bool showCustomerSearch)
{
    auto *dialog =
        new OpenTableGuestDialog(context, std::move(onResult), tableOrderBloc, std::move(tables),
                                 guestKeyboard, std::move(pos), showCustomerSearch);
    dialog->present();
    return dialog;
}

} // namespace brevane
