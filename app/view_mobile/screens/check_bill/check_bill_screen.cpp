/*
 * Shows an order's bill before payment, lets promotions be added or removed, records the bill
 * check and leads on to payment. Taps become events on the order-detail bloc, and its state
 * changes come back through one handler that decides what is visible and enabled. Pages opened
 * from here work on that same bloc, which gets a resume event when they close. Child widgets are
 * given pointers to blocs the screen owns, so the order of construction and destruction matters. A
 * static at the end of the file installs the screen's opener.
 */
#include "app/view_mobile/screens/check_bill/check_bill_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/order_error_dialog.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/promotion/discount_item_screen.h"
#include "app/view_mobile/screens/promotion/e_promotion_button.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/promotion/promotion_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/buttons/retry_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/payment/settle_here.h"
#include "app/widgets/snack_bar.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kCategoryColumns = 4;
constexpr int kCategoryBand = 75;
// Serves both as the grid's outer margin and as the space between cells; sizeCells subtracts both,
// so a change here needs no change there.
constexpr int kCategoryGap = 4;
constexpr int kAppliedListHeight = 150;

// Used in the category request and again in openCategory to choose the page, so both must go
// through this constant.
const QString kItemDiscountType = QStringLiteral("ItemDiscount");

// The key is both the translation key and the object name, so a button can be found by the same
// name in every language.
QPushButton *checkBillActionButton(const QString &key, QWidget *parent)
{
    QPushButton *button = commonButton(brevane::tr(key), parent);
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setMinimumWidth(110);
    return button;
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace check_bill {

CategoryGrid::CategoryGrid(PromotionMbBloc *promotions, QWidget *parent)
    : QWidget(parent), m_promotions(promotions)
{
    setObjectName(QStringLiteral("CategoryGrid"));
    setFixedHeight(kCategoryBand);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets a finger drag on the viewport scroll the rows that do not fit in the fixed band.
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    m_content = new QWidget;
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(kCategoryGap, kCategoryGap, kCategoryGap, kCategoryGap);
    m_grid->setSpacing(kCategoryGap);
    m_grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_content);
    column->addWidget(scroll);
    if (m_promotions)
        connect(m_promotions, &BlocBase::stateChanged, this, &CategoryGrid::rebuild);
    // The bloc may already hold its list, in which case no state change would come to draw it.
    rebuild();
}

CategoryGrid::~CategoryGrid()
{
    // The connection would otherwise last until the QObject base destructor, when the members
    // rebuild works on are already gone.
    if (m_promotions)
        disconnect(m_promotions, nullptr, this, nullptr);
}

void CategoryGrid::rebuild()
{
    // Deleting a cell also deletes its label and takes it out of the grid layout, so the layout
    // needs no clearing of its own.
    qDeleteAll(m_cells);
    m_cells.clear();
    m_categories.clear();
    if (!m_promotions)
        return;
    const auto *state = get_if<GetPromotionMbState>(&m_promotions->state());
    if (!state)
        return;
    m_categories = state->promotions;
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        // A copy, because the click handler below captures it and must not depend on m_categories,
        // which the next rebuild replaces.
        const Promotion category = m_categories[i];
        auto *cell = new QPushButton(m_content);
        cell->setObjectName(QStringLiteral("category_") + category.type);
        // The name on at most two lines, centred.
        auto *name = NotoSansText::createNormalText(category.name, 13,
                                                    {.maxLines = 2, .textAlign = Qt::AlignCenter});
        name->setParent(cell);
        // Taps on the name go to the button beneath it, so the whole cell reacts as one.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *inner = new QVBoxLayout(cell);
        inner->setContentsMargins(4, 2, 4, 2);
        inner->addWidget(name, 0, Qt::AlignCenter);
        cell->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: 1px solid %2; "
                           "border-radius: 5px; } QPushButton:pressed { "
                           "background: %3; } QPushButton:disabled { "
                           "background: %4; }")
                .arg(QColor(CommonColor::white).name(), QColor(CommonColor::grey400).name(),
                     QColor(CommonColor::lightBlue).name(), QColor(CommonColor::grey300).name()));
        connect(cell, &QPushButton::clicked, this,
                [this, category] { Q_EMIT categoryChosen(category); });
        // Cells fill row by row: with four columns, index 5 goes to row 1, column 1.
        m_grid->addWidget(cell, int(i / kCategoryColumns), int(i % kCategoryColumns));
        m_cells << cell;
    }
    // New cells have no size yet, and a rebuild does not by itself bring a resize event.
    sizeCells();
}

void CategoryGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeCells();
}

void CategoryGrid::sizeCells()
{
    // Two margins and three gaps come off before the division. At a width of 360 that is (360 - 8
    // - 12) / 4 = 85, and the height becomes 56. One row with the margin above and the gap below
    // takes 64 of the band's 75 pixels, so the top of a second row shows.
    const int width = (this->width() - 2 * kCategoryGap - (kCategoryColumns - 1) * kCategoryGap) /
                      kCategoryColumns;
    for (QPushButton *cell : std::as_const(m_cells)) {
        // The floor of 20 matters before the grid has a real width: at width 0 the formula gives
        // -5, which is no usable size.
        cell->setFixedWidth(std::max(20, width));
        cell->setFixedHeight(std::max(20, int(width / 1.5)));
    }
}

} // namespace check_bill

// ---------------------------------------------------------------------------------------------

CheckBillScreen::CheckBillScreen(OrderKey key, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)),
      m_orderDetail(makeBloc<OrderDetailBloc>(App::instance().posBloc().pos())),
      m_promotions(makeBloc<PromotionMbBloc>()), m_topDetail(makeBloc<TopDetailBloc>()),
      m_catalog(makeBloc<CatalogBloc>()), m_orderUpdate(makeBloc<OrderUpdateBloc>())
{
    setObjectName(QStringLiteral("CheckBillScreen"));
    fillWhite(this);

    const BarAndBody frame =
        addBarAndBody(this, brevane::tr(QStringLiteral("title.checkBill")), QMargins(), 4);
    m_bar = frame.bar;
    m_body = frame.body;
    QVBoxLayout *body = frame.column;

    m_top =
        new TopDetail(m_key, m_topDetail.get(), m_orderUpdate.get(), m_orderDetail.get(), m_body);
    // Shown as it is: the header takes no taps here.
    m_top->setAttribute(Qt::WA_TransparentForMouseEvents);
    body->addWidget(m_top);

    MenuListOptions options;
    options.editable = false;
    options.showPrices = true;
    m_list = new MenuList(m_orderDetail.get(), options, m_body);
    body->addWidget(m_list, 1);

    // The removal callback holds the bloc weakly, so a call that comes after the bloc is gone does
    // nothing.
    QPointer<OrderDetailBloc> holder(m_orderDetail.get());
    m_applied = new PromotionApply(
        m_orderDetail.get(),
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(RemovePromotionOrderEvent{promotion});
        },
        kAppliedListHeight, m_body);
    auto *appliedRow = new QHBoxLayout;
    appliedRow->setContentsMargins(8, 0, 8, 0);
    appliedRow->addWidget(m_applied);
    body->addLayout(appliedRow);

    m_grid = new check_bill::CategoryGrid(m_promotions.get(), m_body);
    body->addWidget(m_grid);
    connect(m_grid, &check_bill::CategoryGrid::categoryChosen, this,
            &CheckBillScreen::openCategory);

    // Where the bill cannot be told (its read failed, or its standing receipts), in place of it.
    m_retry = new RetryButton(QStringLiteral("checkBillRetry"), m_body);
    m_retry->hide();
    body->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Cleared before the new read, so that if this one cannot tell the receipts either, the
        // alert is shown again.
        m_untoldSaid = false;
        m_orderDetail->add(GetOrderDetailList{loadParameters(m_key)});
    });
    // Where no read can tell the bill, a manager may settle it here.
    m_settleHere = new SettleHereButton(
        QStringLiteral("checkBillSettleHere"), [this] { return m_orderDetail->paidBefore(); },
        [this] { return m_orderDetail->decimalPlaces(); },
        [this](PaidBefore::SettledHere choice) {
            // The choice is handed over before the order is read again, so the read that follows
            // runs with it already made.
            PaidBefore::settledHere(std::move(choice));
            m_untoldSaid = false;
            m_orderDetail->add(GetOrderDetailList{loadParameters(m_key)});
        },
        m_body);
    m_settleHere->hide();
    body->addWidget(m_settleHere);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_billCheck = checkBillActionButton(QStringLiteral("action.billCheck"), m_body);
    m_next = checkBillActionButton(QStringLiteral("action.next"), m_body);
    buttons->addWidget(m_billCheck);
    buttons->addWidget(m_next);
    body->addLayout(buttons);

    connect(m_billCheck, &QPushButton::clicked, this, [this] {
        // Off at once, so a second tap in the same turn finds it disabled; the holder's states
        // turn it on again unless the bill was recorded.
        m_billCheck->setEnabled(false);
        m_orderDetail->add(
            PaymentOrderEvent{App::instance().authenticationBloc().state().user, true});
    });
    connect(m_next, &QPushButton::clicked, this, &CheckBillScreen::openPayment);

    // Bill-level e-promotions: no line, the type of bill discounts.
    m_fab = new EPromotionButton(QString(), QStringLiteral("Discount"), m_orderDetail.get(), this);
    // The button is a child of the screen and not in the body's layout, so its geometry is set by
    // hand, here and in resizeEvent.
    m_fab->setGeometry(rect());

    // Connected once the widgets exist, because onState uses nearly all of them without a null
    // check, and before the first events are added, so none of the resulting states is missed.
    connect(m_orderDetail.get(), &BlocBase::stateChanged, this, &CheckBillScreen::onState);

    m_orderDetail->add(GetOrderDetailList{loadParameters(m_key)});
    m_promotions->add(GetCategoryPromotionMbEvent{
        {QStringLiteral("Discount"), kItemDiscountType, QStringLiteral("Voucher")}});
    m_topDetail->add(ETopDetailGet{m_key});
}

CheckBillScreen::~CheckBillScreen()
{
    // Cut first, so that no state change can reach onState while the widgets it uses are being
    // deleted.
    disconnect(m_orderDetail.get(), nullptr, this, nullptr);
    // The elements follow the holders; they go first.
    delete m_fab;
    // Left to the QWidget base, the children would be deleted only after the bloc members had been
    // destroyed.
    delete m_body;
}

// The first load, the retry and the settle-here choice share this map, so a repeated read asks for
// the same thing as the first. The order code travels under the name order_sequence.
QVariantMap CheckBillScreen::loadParameters(const OrderKey &key)
{
    return {{QStringLiteral("store_code"), key.storeCode},
            {QStringLiteral("open_date"), key.openDate},
            {QStringLiteral("order_sequence"), key.orderCode},
            {QStringLiteral("cleaning"), true},
            {QStringLiteral("check_bill_screen"), true}};
}

void CheckBillScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fab) {
        m_fab->setGeometry(rect());
        // Keeps the overlay above its sibling widgets in the stacking order.
        m_fab->raise();
    }
}

// Also false without a navigator, so a screen used outside one shows no alert or error dialog and
// does not unwind.
bool CheckBillScreen::isOnTop() const
{
    Navigator *navigator = Navigator::of(this);
    return navigator && navigator->currentPage() == this;
}

// Runs on each state change of the order-detail bloc. Visibility and enabled state are set even
// while another page covers this one, so they are right on return; the dialogs and the unwinding
// at the end are left to the page in front.
void CheckBillScreen::onState()
{
    const OrderDetailState &state = m_orderDetail->state();
    // A bill check is taken once: the button stays off while one is on its way and after the
    // bill was recorded.
    if (holds_alternative<PaymentSuccessState>(state))
        m_billRecorded = true;
    // An order whose read failed is not checked, paid or changed from what the holder holds:
    // the list says the read failed, and the retry reads it again. Nor is one whose standing
    // receipts cannot be told: none of its figures is shown (the payment page, which says the
    // same, stays open to it).
    const bool failed = m_orderDetail->lastReadFailed();
    // A failed read takes precedence, so failed and untold are never both true. With a failed read
    // whose receipts are also unknown, untold is false: the list stays visible to report the
    // failure, while the header and the applied reductions are hidden.
    const bool untold = !failed && m_orderDetail->paidBefore().unknown;
    const bool read = !failed && !untold;
    const bool loading = holds_alternative<order_detail::Loading>(state);
    m_top->setVisible(read);
    m_list->setVisible(!untold);
    m_applied->setVisible(read);
    // Hidden while a read is under way, so a second one cannot be started on top of it.
    m_retry->setVisible(!read && !loading);
    m_settleHere->setVisible(!read && !loading && m_orderDetail->paidBefore().settleable());
    // Worked out afresh for each state. A check that fails gets its button back, because
    // m_billRecorded is set on success alone and isPaying no longer holds it off.
    m_billCheck->setEnabled(read && !m_billRecorded && !m_orderDetail->isPaying() &&
                            !m_orderDetail->isSettled());
    m_next->setEnabled(!failed && !m_orderDetail->isSettled());
    // A paid order takes no more promotions, and keeps those it was paid with.
    const bool changeable = read && !m_orderDetail->isSettled();
    m_grid->setEnabled(changeable);
    for (const PromotionApply::Row &row : m_applied->rows()) {
        if (row.remove)
            row.remove->setEnabled(changeable);
    }
    if (m_fab) {
        // Closed as well as disabled, so that no open choice is left standing over an order that
        // may not be changed.
        if (!changeable)
            m_fab->closeFloatingActionButton();
        m_fab->setEnabled(changeable);
    }
    // Said once for each read that could not tell them, once the page is in front.
    if (untold && !loading && !m_untoldSaid)
        QTimer::singleShot(0, this, [this] {
            // Checked again because this runs on a later turn of the event loop: two states may
            // each have queued an alert, a newer read may have told the receipts, or a page may
            // have been pushed. If another page is in front, m_untoldSaid stays false and a later
            // state tries again.
            if (m_untoldSaid || !m_orderDetail->paidBefore().unknown || !isOnTop())
                return;
            // Set before the alert is shown, so states arriving while it is open do not queue
            // another.
            m_untoldSaid = true;
            keepWhileAlive(this,
                           UserNotifier::instance().showAlert(m_orderDetail->paidBefore().alert()));
        });
    // A page opened over this one (the payment, a promotion page) answers for itself.
    if (!isOnTop())
        return;
    if (holds_alternative<PaymentSuccessState>(state)) {
        announcePaymentAndUnwind(this);
    } else if (const auto *error = get_if<order_detail::Error>(&state)) {
        // A failed read has had its one alert; the list says it in place of the lines.
        if (!error->readFailed)
            showOrderErrorDialog(this, error->message);
    }
}

// Item discounts get the page that works on lines; other types, such as Discount and Voucher, get
// the general promotion page. The navigator is checked first, so no page is created that nobody
// would own.
void CheckBillScreen::openCategory(const Promotion &category)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QWidget *page = nullptr;
    if (category.type == kItemDiscountType)
        page = new DiscountItemScreen(m_key, category.type, m_orderDetail.get());
    else
        page = new PromotionScreen(m_key, category.type, m_orderDetail.get());
    // The close callback needs the bloc alone, and holds it weakly because the screen that owns it
    // may be gone when the page closes.
    QPointer<OrderDetailBloc> holder(m_orderDetail.get());
    navigator->push(page, {}, [holder](const QVariant &) {
        if (holder)
            holder->add(ResumeOrderSuccessEvent{});
    });
}

void CheckBillScreen::openPayment()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The screen itself is guarded here, since the callback uses its key and two of its blocs. It
    // may have been removed together with the payment page.
    QPointer<CheckBillScreen> self(this);
    openPaymentScreen(*navigator, m_key, m_orderDetail.get(), [self](const QVariant &) {
        if (!self)
            return;
        // The header has its own bloc, which the resume event on the order does not reach, so it
        // is fetched separately.
        self->m_topDetail->add(ETopDetailGet{self->m_key});
        self->m_orderDetail->add(ResumeOrderSuccessEvent{});
    });
}

namespace {

// The variable exists for its initialiser: the comma expression calls the setter, which returns
// nothing, and then yields true. The opener is therefore installed during static initialisation,
// and the lambda creates a new screen on each call.
const bool checkBillOpenerInstalled =
    (setCheckBillScreenOpener(
         [](Navigator &navigator, const OrderKey &key, Navigator::ResultCallback onClosed) {
             return navigator.push(new CheckBillScreen(key), {}, std::move(onClosed));
         }),
     true);

} // namespace

} // namespace brevane::mobile
