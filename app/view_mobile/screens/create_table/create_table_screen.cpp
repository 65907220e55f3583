/*
 * Asks for the guests' region and number and, on OK, hands them on in one of three ways. The
 * region holder feeds the radio rows, and each tap goes back to it as an event, so the rows and
 * m_regionCode follow its state rather than the tap itself. confirm() checks the number, then
 * either sends an event to the table-order or order-update holder, or closes the page with a
 * result map. The replies of those two holders arrive as state changes, and their handlers open
 * the order detail, close the page or show a snack bar.
 */
#include "app/view_mobile/screens/create_table/create_table_screen.h"

#include "app/application/customer/customer_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/region/region_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {
// validate() shows this for an empty field as well as for 0.
const QString kNumberError = QStringLiteral("Please enter the value greater 0");

// A region row: a tap anywhere on its 40 high row chooses it.
class RegionRow : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    // QRadioButton by default takes clicks only on its indicator and label; testing the full rect
    // also takes taps in the blank space to the right of a short name.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
} // namespace

// m_tableOrder is built with the plain pointer of m_customers, so m_customers has to stay declared
// before it in the class: members are built in declaration order and destroyed in reverse, which
// keeps the customer holder in place for as long as the table-order holder uses it.
CreateTableScreen::CreateTableScreen(QList<Table> tables, qint64 guest, QString regionCode,
                                     bool isUpdate, std::optional<OrderKey> orderKey,
                                     QWidget *parent)
    : QWidget(parent), m_tables(std::move(tables)), m_isUpdate(isUpdate),
      m_orderKey(std::move(orderKey)), m_regionCode(std::move(regionCode)),
      m_regions(makeBloc<RegionBloc>()), m_update(makeBloc<OrderUpdateBloc>()),
      m_customers(makeBloc<CustomerBloc>()),
      m_tableOrder(makeBloc<TableOrderBloc>(m_customers.get(), App::instance().posBloc().pos()))
{
    // A plain child QWidget paints no background of its own, so the fill and the white Window
    // colour are both needed to make the page opaque.
    setObjectName(QStringLiteral("CreateTableScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new AppBar(brevane::tr(QStringLiteral("title.guestInformation")), false, this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, because the scroll area takes ownership in setWidget() below.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("guestForm"));
    auto *body = new QVBoxLayout(form);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(8);

    // _RegionWidget
    body->addWidget(NotoSansText::createBoldText(QStringLiteral("Region"), 18));
    // Stays empty until onRegionState() receives the loaded regions and adds the rows.
    m_regionBox = new QWidget(form);
    m_regionBox->setObjectName(QStringLiteral("regionList"));
    m_regionLayout = new QVBoxLayout(m_regionBox);
    m_regionLayout->setContentsMargins(0, 0, 0, 0);
    m_regionLayout->setSpacing(0);
    body->addWidget(m_regionBox);

    // _NumberWidget
    body->addSpacing(8);
    body->addWidget(NotoSansText::createBoldText(QStringLiteral("Number"), 18));
    m_number = new QLineEdit(form);
    m_number->setObjectName(QStringLiteral("guestNumber"));
    m_number->setPlaceholderText(QStringLiteral("Enter number guest"));
    m_number->setInputMethodHints(Qt::ImhDigitsOnly);
    // Zero to two digits keeps the value within 0 to 99. The empty text has to count as
    // acceptable: QLineEdit emits returnPressed only for acceptable input, so Enter on an empty
    // field still reaches confirm() and shows the error.
    m_number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_number));
    m_number->setMaxLength(2);
    m_number->setMinimumHeight(44);
    m_number->setFont(NotoSansText::font(18));
    // A count of 0 or less leaves the field empty, so the placeholder shows.
    if (guest >= 1)
        m_number->setText(QString::number(guest));
    body->addWidget(m_number);
    m_numberError = new QLabel(form);
    m_numberError->setTextFormat(Qt::PlainText);
    m_numberError->setObjectName(QStringLiteral("guestNumberError"));
    m_numberError->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(CommonColor::errorRed).name()));
    // While hidden, the label takes no room in the layout, and numberError() reads this flag to
    // tell that there is no message.
    m_numberError->hide();
    body->addWidget(m_numberError);
    connect(m_number, &QLineEdit::returnPressed, this, &CreateTableScreen::confirm);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_ok = commonButton(brevane::tr(QStringLiteral("action.ok")), form);
    m_ok->setObjectName(QStringLiteral("action.ok"));
    m_ok->setFont(NotoSansText::font(20));
    m_ok->setMinimumSize(100, 44);
    row->addWidget(m_ok);
    body->addLayout(row);
    body->addStretch(1);
    // Comes after the form's layout is set, since QScrollArea needs the widget's layout in place
    // before setWidget().
    scroll->setWidget(form);
    column->addWidget(scroll, 1);

    connect(m_ok, &QPushButton::clicked, this, &CreateTableScreen::confirm);
    connect(m_regions.get(), &BlocBase::stateChanged, this, &CreateTableScreen::onRegionState);
    connect(m_tableOrder.get(), &BlocBase::stateChanged, this,
            &CreateTableScreen::onTableOrderState);
    connect(m_update.get(), &BlocBase::stateChanged, this, &CreateTableScreen::onUpdateState);
    // The opening the server refused for the sign-in goes again once the waiter has signed in
    // over this page: OK is not asked a second time.
    watchSignIns(App::instance().authenticationBloc(), this, [this] {
        // Without a kept opening nothing is sent, so the sign-in then changes nothing here.
        // Otherwise the same request goes out again with its tables and guest count, without
        // passing through confirm().
        if (std::optional<OpenTableRequested> opening = m_tableOrder->takeRefusedOpening())
            m_tableOrder->add(std::move(*opening));
    });
    // The connections above report later changes only, so the state the holder already has is
    // handled by hand. In InitRegionState this call sends the first load request.
    onRegionState();
}

CreateTableScreen::~CreateTableScreen()
{
    // The holders are members and are destroyed after this body has run, when other members such
    // as the row list are already gone. Cutting the connections first keeps a late state change
    // from reaching a handler of a half-destroyed screen.
    disconnect(m_regions.get(), nullptr, this, nullptr);
    disconnect(m_tableOrder.get(), nullptr, this, nullptr);
    disconnect(m_update.get(), nullptr, this, nullptr);
}

QString CreateTableScreen::numberError() const
{
    // isHidden() tells whether the label itself was hidden, whereas isVisible() would also be
    // false while the page around it is not on screen.
    return m_numberError->isHidden() ? QString() : m_numberError->text();
}

// Runs for each state of the region holder: the initial state triggers the load, a loaded state
// fills or updates the rows, and other states leave the page as it is.
void CreateTableScreen::onRegionState()
{
    const RegionState &state = m_regions->state();
    if (holds_alternative<InitRegionState>(state)) {
        // Keeps a repeated InitRegionState from sending the load a second time.
        if (!m_regionsRequested) {
            m_regionsRequested = true;
            m_regions->add(LoadRegionEvent{m_regionCode});
        }
        return;
    }
    const auto *loaded = get_if<LoadedRegionState>(&state);
    if (!loaded)
        return;
    // Taken over on each loaded state, so confirm() sends the region the holder has selected, not
    // the one the screen was opened with.
    m_regionCode = loaded->selectedRegion;
    // The rows are made once; later states only move the choice.
    if (m_regionRows.isEmpty()) {
        // An empty region list leaves m_regionRows empty, so the next loaded state tries again to
        // make the rows.
        auto *group = new QButtonGroup(m_regionBox);
        for (const Region &region : loaded->regions) {
            auto *radio = new RegionRow(region.raceName, m_regionBox);
            radio->setObjectName(QStringLiteral("region_") + region.race);
            radio->setFixedHeight(40);
            radio->setFont(NotoSansText::font(16));
            // Read back in the loop below to match each row with the selected region.
            radio->setProperty("race", region.race);
            group->addButton(radio);
            m_regionLayout->addWidget(radio);
            m_regionRows << radio;
            const QString race = region.race;
            // clicked comes from the user and not from setChecked(), so updating the rows below
            // sends no new event to the holder and no loop arises.
            connect(radio, &QRadioButton::clicked, this,
                    [this, race] { m_regions->add(ChangeSelectRegionEvent{race}); });
        }
    }
    // The group is exclusive, so Qt ignores unchecking its checked button. Moving from the first
    // row to the third, setChecked(false) on the first does nothing, and checking the third then
    // releases it.
    for (QRadioButton *radio : std::as_const(m_regionRows))
        radio->setChecked(radio->property("race").toString() == loaded->selectedRegion);
}

bool CreateTableScreen::validate()
{
    const QString text = m_number->text();
    // Both "0" and "00" give 0 and are refused, while "05" gives 5 and passes.
    const bool valid = !text.isEmpty() && text.toInt() != 0;
    m_numberError->setText(valid ? QString() : kNumberError);
    m_numberError->setVisible(!valid);
    return valid;
}

// Tables win over the update flag: with both given, a new order is opened and m_orderKey is not
// used. The first two ways leave the page open until the holder answers; the last closes it at
// once.
void CreateTableScreen::confirm()
{
    if (!validate())
        return;
    const qint64 guest = m_number->text().toLongLong();
    if (!m_tables.isEmpty()) {
        // The opening on the next line is given no region, so the region is sent ahead of it as an
        // event of its own.
        m_tableOrder->add(SetRegionRequested{m_regionCode});
        m_tableOrder->add(OpenTableRequested{m_tables, guest, std::nullopt, false});
        return;
    }
    if (m_isUpdate) {
        EOrderUpdateGuestInfo update;
        // Without an order key the update carries order sequence 0 and an empty date.
        update.orderSequence = m_orderKey ? m_orderKey->orderCode : 0;
        update.openDate = m_orderKey ? m_orderKey->openDate : QString();
        update.guest = guest;
        update.regionCode = m_regionCode;
        m_update->add(update);
        return;
    }
    if (Navigator *navigator = Navigator::of(this)) {
        QVariantMap result;
        // Passed as text, so a typed "05" comes back as "05", while the other two ways send the
        // number 5.
        result.insert(QStringLiteral("guest"), m_number->text());
        result.insert(QStringLiteral("regionCode"), m_regionCode);
        navigator->pop(result);
    }
}

void CreateTableScreen::onTableOrderState()
{
    const TableOrderState &state = m_tableOrder->state();
    if (const auto *opened = get_if<OpenTableRequestSuccess>(&state)) {
        Navigator *navigator = Navigator::of(this);
        if (!navigator || !opened->order)
            return;
        const Order &order = *opened->order;
        OrderDetailRequest request;
        request.key.storeCode = order.storeId;
        // first() needs a non-empty list, which holds because confirm() sends an opening only when
        // there are tables. With several tables, the first one gives the detail its code and name,
        // while store, date and order code come from the opened order.
        request.key.tableCode = m_tables.first().idText();
        request.key.tableName = m_tables.first().name;
        request.key.openDate = order.openDate;
        request.key.orderCode = OrderKey::fromOrder(order).orderCode;
        request.isCleaning = false;
        openOrderDetail(*navigator, request, true, m_onOrderClosed);
    } else if (const auto *failure = get_if<OpenTableRequestFailure>(&state)) {
        // A refused sign-in is the shell's to tell: the staff sign-in opens over this page.
        if (!failure->refused)
            SnackBarUtil::createSnackBar(brevane::tr(QStringLiteral("openTableFailed")))
                ->showOn(window());
    }
}

void CreateTableScreen::onUpdateState()
{
    const OrderUpdateState &state = m_update->state();
    if (holds_alternative<SOrderUpdateSuccess>(state)) {
        // Closes without a result, unlike the pop in confirm(), which returns the entered values.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    } else if (const auto *failure = get_if<order_update::RequestFailure>(&state)) {
        // The screen stays with its values; the REST client has told of a failed request.
        if (!failure->message.isEmpty())
            SnackBarUtil::createSnackBar(failure->message)->showOn(window());
    }
}

} // namespace brevane::mobile
