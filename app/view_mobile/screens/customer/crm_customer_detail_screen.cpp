/*
 * Shows one customer's CRM profile and lets the waiter link or unlink that customer. The screen
 * owns the customer holder and sends it a single read by unique code; the body listens to the
 * holder and rebuilds its whole content on each state change. A choice made in the body is stored
 * there and passed to the callback, without going through the holder. When the customer is not
 * found, the body asks to be closed by a signal, and the screen does the navigation.
 */
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/screens/customer/crm_customer_card.h"
#include "app/view_mobile/screens/customer/crm_customer_history_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace crm_customer_detail {

namespace {

// No chosen customer matches nobody, and a missing code is compared as an empty one.
bool sameCode(const std::optional<Customer> &a, const Customer &b)
{
    return a && a->uniqueCode.value_or(QString()) == b.uniqueCode.value_or(QString());
}

} // namespace

Body::Body(CustomerBloc &holder, std::optional<Customer> chosen, CustomerChoice onChoice,
           bool offersLink, QWidget *parent)
    : QWidget(parent), m_holder(holder), m_chosen(std::move(chosen)),
      m_onChoice(std::move(onChoice)), m_offersLink(offersLink)
{
    setObjectName(QStringLiteral("crmCustomerDetailBody"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(&m_holder, &BlocBase::stateChanged, this, &Body::onState);
    // Draws the state the holder already has, since the connection reports later changes only.
    onState();
}

Body::~Body() = default;

// The choice is stored before the callback runs, so a callback that reads chosen() sees the new
// value.
void Body::choose(const std::optional<Customer> &customer)
{
    m_chosen = customer;
    if (m_onChoice)
        m_onChoice(customer);
}

// With A shown, a press while A is chosen clears the choice, and a press while B or nobody is
// chosen makes it A.
void Body::toggleLink(const Customer &shown)
{
    if (sameCode(m_chosen, shown))
        choose(std::nullopt);
    else
        choose(shown);
    // Tested after the callback has run, and the button's look is worked out from m_chosen again
    // instead of being assumed.
    if (m_link)
        m_link->setLinked(sameCode(m_chosen, shown));
}

void Body::onState()
{
    // The old widgets go first and the pointers to them are cleared at once, so the accessors
    // return null for whatever the new state does not show.
    customer_screens::clearLayout(m_column);
    m_link = nullptr;
    m_card = nullptr;
    m_points = nullptr;
    m_history = nullptr;
    m_progress = nullptr;
    m_notFound = nullptr;
    const CustomerState &state = m_holder.state();
    if (holds_alternative<SearchCustomerLoading>(state) ||
        holds_alternative<CustomerLoading>(state)) {
        m_progress = customer_screens::progressIndicator(this);
        m_column->addWidget(m_progress, 1, Qt::AlignCenter);
        return;
    }
    if (holds_alternative<CustomerNotFound>(state)) {
        m_notFound = new QWidget(this);
        m_notFound->setObjectName(QStringLiteral("crmCustomerNotFound"));
        auto *centre = new QVBoxLayout(m_notFound);
        centre->addStretch(1);
        m_link = new customer_screens::LinkButton(true, true, m_notFound);
        centre->addWidget(m_link, 0, Qt::AlignHCenter);
        centre->addWidget(
            customer_screens::centredText(QStringLiteral("clientError.customerNotFound"), this));
        centre->addStretch(1);
        connect(m_link, &QAbstractButton::clicked, this, [this] {
            // The caller learns that the link is gone before the page closes.
            choose(std::nullopt);
            Q_EMIT closeRequested();
        });
        m_column->addWidget(m_notFound, 1);
        return;
    }
    const auto *found = get_if<CustomerDetailRequestSuccess>(&state);
    // Other states leave the body empty.
    if (!found)
        return;
    // A copy, because found points into the holder's state, which the next change replaces, while
    // the click handler below needs the customer later.
    const Customer shown = found->customer;
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(10);
    if (m_offersLink) {
        m_link = new customer_screens::LinkButton(sameCode(m_chosen, shown), true, content);
        connect(m_link, &QAbstractButton::clicked, this, [this, shown] { toggleLink(shown); });
        column->addWidget(m_link, 0, Qt::AlignHCenter);
    }
    m_card = new CRMCustomerCard(shown, QMargins(20, 0, 20, 0), false, {}, content);
    column->addWidget(m_card);
    m_points = new CRMCustomerPoint(shown, content);
    column->addWidget(m_points);

    auto *history = new QPushButton(content);
    history->setObjectName(QStringLiteral("crmHistoryRow"));
    history->setFlat(true);
    history->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(history);
    row->setContentsMargins(20, 0, 20, 0);
    auto *caption = new QLabel(brevane::tr(QStringLiteral("title.customerHistory")), history);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(NotoSansText::font(15, 700));
    row->addWidget(caption, 1, Qt::AlignVCenter);
    auto *arrow = new QLabel(history);
    arrow->setTextFormat(Qt::PlainText);
    arrow->setPixmap(
        VectorIcon::pixmap(VectorIconKind::ArrowForward, QColor(CommonColor::kTextColor), 24));
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    // QPushButton works out its size from its own text and icon, not from the layout inside it, so
    // the row needs an explicit height to hold the caption and the 24 pixel arrow.
    history->setMinimumHeight(48);
    const QString code = shown.uniqueCode.value_or(QString());
    connect(history, &QAbstractButton::clicked, this, [this, code] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new CRMCustomerHistoryScreen(code));
    });
    m_history = history;
    column->addWidget(history);
    column->addStretch(1);
    scroll->setWidget(content);
    m_column->addWidget(scroll, 1);
}

} // namespace crm_customer_detail

CRMCustomerDetailScreen::CRMCustomerDetailScreen(Customer customer, std::optional<Customer> chosen,
                                                 CustomerChoice onChoice, QWidget *parent)
    : QWidget(parent), m_customer(std::move(customer)), m_holder(makeBloc<CustomerBloc>())
{
    setObjectName(QStringLiteral("CRMCustomerDetailScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.customerProfile")), false, this);
    column->addWidget(m_bar);
    // Has to be worked out before the next statement moves both values away. Either one is enough:
    // a callback without a chosen customer still offers the link button.
    const bool offersLink = chosen.has_value() || bool(onChoice);
    m_body = new crm_customer_detail::Body(*m_holder, std::move(chosen), std::move(onChoice),
                                           offersLink, this);
    column->addWidget(m_body, 1);
    connect(m_body, &crm_customer_detail::Body::closeRequested, this, [this] {
        // pop() acts on the page on top, and the choice callback, which runs just before this
        // signal, may have changed that; the check keeps another page from being closed.
        if (Navigator *navigator = Navigator::of(this);
            navigator && navigator->currentPage() == this)
            navigator->pop();
    });
    // Sent once the body is connected, so it sees the loading state as well as the answer. A
    // customer without a code is asked for with an empty one.
    m_holder->add(CustomerDetailGet{m_customer.uniqueCode.value_or(QString()), true});
}

// m_holder is a member and goes before the body, a child that the QWidget destructor deletes later
// and that keeps a plain reference to the holder. The connection is cut while both still exist.
CRMCustomerDetailScreen::~CRMCustomerDetailScreen()
{
    // The body follows the holder no more once the screen goes.
    disconnect(m_holder.get(), nullptr, m_body, nullptr);
}

QString CRMCustomerDetailScreen::title() const
{
    return m_bar->title();
}

} // namespace brevane::mobile
