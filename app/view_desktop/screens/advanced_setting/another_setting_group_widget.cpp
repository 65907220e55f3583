/*
 * Shows the receipt and printer settings as a column of rows that mirror the settings bloc's
 * working receipt. Input travels one way: a row's callback sends a request to the bloc and changes
 * no setting itself. The way back is refresh(), which redraws the switches, drop-downs, radio
 * group and row visibility from the working copy; the text fields are left as they stand. The
 * constructor registers the rows by key, and drawRows() finds them by the same keys, so the two
 * must agree. Discovered printers arrive later through setPrinterOptions() and decide how the
 * printer is chosen.
 */
#include "app/view_desktop/screens/advanced_setting/another_setting_group_widget.h"

#include "app/application/advanced_setting/advanced_setting_bloc.h"
#include "app/core/constants.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/advanced_setting/setting_panel.h"
#include "app/view_desktop/screens/advanced_setting/setting_rows.h"
#include "app/widgets/window_helper.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace brevane {

namespace {

// Two rows carry the title "title.printerInfo", a drop-down and a text field. The suffix gives the
// drop-down a key and object name of its own, so that drawRows() can show one and hide the other.
const QString kPrinterInfoDropdown = QStringLiteral("title.printerInfo#dropdown");

} // namespace

// The first text is the label, the second the pattern sent to the bloc and matched against the
// working copy's dateTimeFormat. The list is built on the first call and lives on, so the returned
// reference stays valid.
const QList<ValueOption> &AnotherSettingGroupWidget::dateFormatOptions()
{
    static const QList<ValueOption> options = {
        {QStringLiteral("Day/Month/Year"), QStringLiteral("dd/MM/yyyy h:mm a"), std::nullopt},
        {QStringLiteral("Month/Day/Year"), QStringLiteral("MM/dd/yyyy h:mm a"), std::nullopt},
        {QStringLiteral("Year/Month/Day"), QStringLiteral("yyyy/MM/dd h:mm a"), std::nullopt}};
    return options;
}

AnotherSettingGroupWidget::AnotherSettingGroupWidget(AdvancedSettingBloc *settings,
                                                     Controllers controllers, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_controllers(controllers)
{
    setObjectName(QStringLiteral("AnotherSettingGroupWidget"));
    QVBoxLayout *rows = buildSettingPanel(this, brevane::tr(QStringLiteral("title.payment")));
    // The callbacks below capture this pointer by value and nothing of the widget, so the bloc has
    // to be alive whenever a row reports input.
    AdvancedSettingBloc *bloc = m_settings;
    const ReceiptConfig::Settings &working = bloc->workingReceipt();
    const int switchWidth = int(WindowHelper::adaptiveSizePro(120));
    // Registers a row and appends it, so the order of the calls below is the order on screen. A
    // row that drawRows() looks up has to pass through here, since the result of the lookup is
    // used without a check.
    auto add = [&](const QString &key, QWidget *row) {
        addRow(key, row);
        rows->addWidget(row);
    };

    // The toggle requests carry no value. What the switch should show is taken from the working
    // copy at the next drawing, with index 1 standing for true.
    add(QStringLiteral("title.useTemplate"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.useTemplate")),
            [bloc] { bloc->add(ToggleIsUseTemplateRequest{}); }, working.isUseTemplate ? 1 : 0,
            yesNoSegments(), switchWidth));
    add(QStringLiteral("title.isShowCurrencySymbol"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.isShowCurrencySymbol")),
            [bloc] { bloc->add(ToggleIsShowCurrencyRequest{}); }, working.isShowCurrency ? 1 : 0,
            yesNoSegments(), switchWidth));
    // Exactly "start" selects the first segment; any other value falls to END. drawRows() repeats
    // this mapping, and the two have to stay alike.
    add(QStringLiteral("title.currencyPosition"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.currencyPosition")),
            [bloc] { bloc->add(ToggleCurrencyPositionRequest{}); },
            working.currencyPosition == QStringLiteral("start") ? 0 : 1,
            {TwoSegmentSwitch::Segment{QStringLiteral("START"), VectorIconKind::Close},
             TwoSegmentSwitch::Segment{QStringLiteral("END"), VectorIconKind::Check}},
            switchWidth));
    add(QStringLiteral("title.printerType"),
        createDropdownListButton(
            brevane::tr(QStringLiteral("title.printerType")),
            working.printerType.value_or(QStringLiteral("0")), printerConnectOptions(),
            [bloc](const QString &type) { bloc->add(ChangePrinterTypeRequest{type}); }));
    // Starts without a selection or options; drawRows() fills it once printers are known and the
    // printer type calls for it.
    add(kPrinterInfoDropdown,
        createDropdownListButton(
            brevane::tr(QStringLiteral("title.printerInfo")), QString(), {},
            [bloc](const QString &name) { bloc->add(ChangePrinterInfoRequest{name}); },
            WidgetSize::Large));
    // Sends the same request as the drop-down above, so both edit one setting; drawRows() keeps
    // just one of the two visible.
    add(QStringLiteral("title.printerInfo"),
        createTextFieldInput(
            brevane::tr(QStringLiteral("title.printerInfo")), m_controllers.printerInfor,
            [bloc](const QString &text) { bloc->add(ChangePrinterInfoRequest{text}); }));
    add(QStringLiteral("title.numberOfCopiesReceipt"),
        createTextFieldInput(brevane::tr(QStringLiteral("title.numberOfCopiesReceipt")),
                             m_controllers.numberCopiesOfReceipt, [bloc](const QString &text) {
                                 bloc->add(
                                     ChangeNumberOfCopiesReceiptRequest{longNumberOrNone(text)});
                             }));
    add(QStringLiteral("title.mobilePosId"),
        createTextFieldInput(
            brevane::tr(QStringLiteral("title.mobilePosId")), m_controllers.mobilePosId,
            [bloc](const QString &text) { bloc->add(ChangeMobilePosIdRequest{text}); }));
    add(QStringLiteral("title.dateTimeFormat"),
        createRadioGroupButton(
            brevane::tr(QStringLiteral("title.dateTimeFormat")), working.dateTimeFormat,
            dateFormatOptions(),
            [bloc](const QString &pattern) { bloc->add(ChangeDateTiemFormatRequest{pattern}); }));
    add(QStringLiteral("title.printPromotion"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.printPromotion")),
            [bloc] { bloc->add(ToggleIsPrintPromotionRequest{}); }, working.printPromotion ? 1 : 0,
            yesNoSegments(), switchWidth));
    // This row is shown only while promotion printing is on. Hiding it sends no request, so the
    // number is kept.
    add(QStringLiteral("title.promotionTemplateId"),
        createTextFieldInput(brevane::tr(QStringLiteral("title.promotionTemplateId")),
                             m_controllers.promotionTemplateId, [bloc](const QString &text) {
                                 bloc->add(
                                     ChangePromotionTemplateIdRequest{longNumberOrNone(text)});
                             }));
    add(QStringLiteral("title.checkBillMode"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.checkBillMode")),
            [bloc] { bloc->add(ToggleCheckBillModeRequest{}); }, working.isCheckBillMode ? 1 : 0,
            yesNoSegments(), switchWidth));
    add(QStringLiteral("title.appendServiceCharge"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.appendServiceCharge")),
            [bloc] { bloc->add(ToggleAppendServiceChargeRequest{}); },
            working.appendServiceCharge ? 1 : 0, yesNoSegments(), switchWidth));
    // Takes up the spare height, so the rows stay together at the top when some of them are
    // hidden.
    rows->addStretch(1);
    // Has to come after the last row is registered: it sets the visibility of the conditional
    // rows, which their creation above leaves open.
    refresh();
}

void AnotherSettingGroupWidget::addRow(const QString &labelKey, QWidget *row)
{
    // The key is part of the object name, for example "row_title.useTemplate", so a row can also
    // be found through Qt's object lookup.
    row->setObjectName(QStringLiteral("row_") + labelKey);
    m_rows.insert(labelKey, row);
}

void AnotherSettingGroupWidget::setPrinterOptions(QList<ValueOption> printerOptions)
{
    // The new list can turn the printer text field into a drop-down or back, so the rows are
    // redrawn at once. An empty list leaves the text field in place.
    m_printerOptions = std::move(printerOptions);
    refresh();
}

void AnotherSettingGroupWidget::refresh()
{
    drawRows();
}

void AnotherSettingGroupWidget::drawRows()
{
    // The printer drop-down follows what it shows by sending a change, whose states come back
    // here: they are drawn once this drawing is done.
    m_draw.run([this] {
        const ReceiptConfig::Settings &working = m_settings->workingReceipt();
        showSwitchIndex(row(QStringLiteral("title.useTemplate")), working.isUseTemplate ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.isShowCurrencySymbol")),
                        working.isShowCurrency ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.currencyPosition")),
                        working.currencyPosition == QStringLiteral("start") ? 0 : 1);
        // A missing type shows the first option while the working copy stays missing.
        showDropdown(row(QStringLiteral("title.printerType")),
                     working.printerType.value_or(QStringLiteral("0")), printerConnectOptions());

        // Filled when the drop-down has to show a printer that the working copy does not name; the
        // change is sent after the drawing below is complete.
        std::optional<QString> follow;
        // The drop-down needs both printer type "1" and at least one discovered printer. Type "1"
        // with an empty list keeps the text field, so the printer can still be typed in.
        const bool installed =
            working.printerType == QStringLiteral("1") && !m_printerOptions.isEmpty();
        row(kPrinterInfoDropdown)->setVisible(installed);
        row(QStringLiteral("title.printerInfo"))->setVisible(!installed);
        if (installed) {
            const QString info = working.printerInfo.value_or(QString());
            // A missing printer information counts as unknown, whatever the options hold.
            const bool known = working.printerInfo &&
                               std::any_of(m_printerOptions.begin(), m_printerOptions.end(),
                                           [&](const ValueOption &o) { return o.value == info; });
            // With options "B" and "C" and a working value of "A", "B" is shown and then sent as a
            // change. Once the working copy holds "B", the next drawing finds it known and sends
            // nothing, which ends the exchange. first() relies on the list not being empty, as
            // checked above.
            showDropdown(row(kPrinterInfoDropdown), known ? info : m_printerOptions.first().value,
                         m_printerOptions);
            if (!known)
                follow = m_printerOptions.first().value;
        }

        showRadio(row(QStringLiteral("title.dateTimeFormat")), working.dateTimeFormat);
        showSwitchIndex(row(QStringLiteral("title.printPromotion")),
                        working.printPromotion ? 1 : 0);
        row(QStringLiteral("title.promotionTemplateId"))->setVisible(working.printPromotion);
        showSwitchIndex(row(QStringLiteral("title.checkBillMode")),
                        working.isCheckBillMode ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.appendServiceCharge")),
                        working.appendServiceCharge ? 1 : 0);

        // Sent last because "working" refers to the bloc's own data, which this request is meant
        // to change; by now everything has been read from it.
        if (follow)
            m_settings->add(ChangePrinterInfoRequest{*follow});
    });
}

} // namespace brevane
