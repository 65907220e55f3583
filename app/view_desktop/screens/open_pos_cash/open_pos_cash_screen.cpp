/*
 * Registers the cash count route and lays out its screen, where the opening cash is counted into
 * lines lent by the caller. The constructor ends by requesting the payment masters; their states
 * pass through onPaymentMaster(), which hands rebuildCentre() on as the way to redraw, and
 * choosing another type redraws the same way. Changes to the lent lines reach the panel's total
 * over a separate connection. totalValue() works the sum out from the lines each time, so the
 * shown total and the one returned by the open button come from the same calculation.
 */
#include "app/view_desktop/screens/open_pos_cash/open_pos_cash_screen.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/cash_count/cash_count_parts.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/summary/master_payment_widget.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

const RouteRegistration openPosCashRoute(Routes::openPosCash, [](const RouteSettings &settings) {
    // An argument that is missing or of another type reads as a null QObject pointer, and
    // dynamic_cast gives null for that and for an object of another class.
    auto *bloc = dynamic_cast<CashInOutBloc *>(settings.argument.value<QObject *>());
    // Without lent lines there is nothing to count into: the route then shows as unknown.
    return bloc ? new OpenPosCashScreen(bloc) : nullptr;
});

// An action of the right column, running `action` when tapped.
QPushButton *countActionButton(const QString &label, const QString &image,
                               std::function<void()> action)
{
    QPushButton *button = cashCountActionButton(label, image);
    // An empty action leaves the click unconnected. The drawer button relies on this, as its tap
    // belongs to the AuthorizeWrapper around it.
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, [action] { action(); });
    return button;
}

} // namespace

// The lent bloc may be null or go away later, and the total is then 0. m_posInfo is a copy of the
// record taken now, so later changes to the record do not reach it.
OpenPosCashScreen::OpenPosCashScreen(CashInOutBloc *cashInOut, QWidget *parent)
    : QWidget(parent), m_cashInOut(cashInOut), m_paymentMaster(makeBloc<PaymentMasterBloc>()),
      m_keyboard(makeBloc<KeyboardBloc>(qint64(0), 9)), m_posInfo(App::instance().posBloc().pos())
{
    setObjectName(QStringLiteral("OpenPosCashScreen"));
    fillCashCountBackground(this);

    m_row = cashCountRow(this, m_statusColumn);
    // Starts with no type chosen and a total of 0, because the payment masters have not been
    // fetched yet.
    m_panel = new MasterPaymentWidget(
        m_screenStatus, 0.0,
        {m_paymentMaster.get(), m_cashInOut, m_keyboard.get(), &App::instance().posBloc()});
    m_row->addWidget(m_panel, 1);

    // The right column: staff and clock with the way back at the top, the actions at the bottom.
    const auto px = [](double size) { return WindowHelper::adaptiveSize(size); };
    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("openPosCashActions"));
    right->setFixedWidth(px(320));
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(px(12), px(12), px(12), px(12));
    column->setSpacing(px(12));
    column->addWidget(new StaffInfoWithTime({}));
    auto *top = new QHBoxLayout;
    top->addWidget(cashCountBackButton(this, 56));
    top->addStretch(1);
    column->addLayout(top);
    column->addStretch(1);

    // Off the desktop the action buttons get an empty label beside their picture.
    const bool labelled = Platform::isDesktop();
    QPointer<OpenPosCashScreen> self(this);
    auto *print = countActionButton(
        labelled ? brevane::tr(QStringLiteral("action.printCheck")) : QString(),
        QStringLiteral("print-check.png"), [self] {
            // Prints the lines as counted so far and leaves the screen open.
            if (self && self->m_cashInOut)
                App::instance().posBloc().add(PrintCashInOutRequest{self->m_cashInOut->lines()});
        });
    print->setObjectName(QStringLiteral("printCheckButton"));
    column->addWidget(print);
    auto *drawerButton =
        countActionButton(labelled ? brevane::tr(QStringLiteral("action.drawer")) : QString(),
                          QStringLiteral("tip.png"), {});
    auto *drawer = new AuthorizeWrapper(drawerButton, ScreenRoleRequiredName::openCashDrawer,
                                        AuthorizeWrapper::Options::tap([] {
                                            App::instance().posBloc().add(OpenCashDrawerRequest{});
                                        }));
    drawer->setObjectName(QStringLiteral("drawerButton"));
    column->addWidget(drawer);
    auto *open =
        countActionButton(labelled ? brevane::tr(QStringLiteral("action.open")) : QString(),
                          QStringLiteral("payment.png"), [self] {
                              if (!self)
                                  return;
                              // The total travels as the route's result to the callback of the
                              // form that pushed it. A total of 0 is a result too and sets the
                              // opening cash to 0.
                              if (Navigator *navigator = Navigator::of(self))
                                  navigator->pop(self->totalValue());
                          });
    open->setObjectName(QStringLiteral("openButton"));
    column->addWidget(open);
    m_row->addWidget(right);

    connect(m_paymentMaster.get(), &BlocBase::stateChanged, this,
            &OpenPosCashScreen::onPaymentMaster);
    if (m_cashInOut) {
        // m_panel is read at each change and not captured, since rebuildCentre() hands it over for
        // replacement.
        connect(m_cashInOut, &BlocBase::stateChanged, this, [this] {
            if (m_panel)
                m_panel->setTotal(totalValue());
        });
    }
    // Requested only after the connections above are made, so that no state the request causes is
    // missed.
    m_paymentMaster->add(FetchPaymentTabList{});
}

QVariant OpenPosCashScreen::argumentFor(CashInOutBloc *cashInOut)
{
    // Stored as QObject *, the type the route registration reads back. Only the pointer travels:
    // the bloc stays with the caller and has to outlive the opening of the route.
    return QVariant::fromValue<QObject *>(cashInOut);
}

const QStringList &OpenPosCashScreen::acceptedTypes()
{
    static const QStringList types{QStringLiteral("Cash")};
    return types;
}

// Counts only the lines of the type now chosen, so m_screenStatus has to be set before this gives
// a useful sum.
double OpenPosCashScreen::totalValue() const
{
    return m_cashInOut ? CashInOutBloc::totalOfType(m_cashInOut->lines(), m_screenStatus) : 0.0;
}

void OpenPosCashScreen::onPaymentMaster()
{
    // Lines counted on an earlier visit stay: they are built only once for the form.
    followCashCountMasters(*m_paymentMaster, m_cashInOut.data(), m_posInfo, acceptedTypes(), true,
                           m_categories, m_screenStatus, [this] { rebuildCentre(); });
}

void OpenPosCashScreen::changeScreenStatus(const QString &type)
{
    // Must come before the rebuild, which reads the type both for the selection and for the total.
    m_screenStatus = type;
    rebuildCentre();
}

void OpenPosCashScreen::rebuildCentre()
{
    // The current total is passed in, so what has been counted already shows again after a redraw.
    replaceCashCountCentre(
        m_statusColumn, m_row, m_panel, m_row, m_categories, m_screenStatus, totalValue(),
        {m_paymentMaster.get(), m_cashInOut, m_keyboard.get(), &App::instance().posBloc()},
        [this](const QString &t) { changeScreenStatus(t); });
}

} // namespace brevane
