/*
 * Builds the mobile customer search list and the loyalty profile page, and registers the function
 * that opens these pages or the CRM detail page. Each screen creates its own holders and passes
 * references down to its bodies. The bodies redraw from the holder's current state whenever it
 * signals a change, while searches and requests go into the holder as events. A link choice
 * travels the other way through callbacks: from the profile to the list body that opened it, and
 * from there to the host. Destruction order matters, because the bodies keep plain references to
 * holders they do not own.
 */
#include "app/view_mobile/screens/customer/customer_list_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/new_tag.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"
#include "app/view_mobile/screens/customer/crm_customer_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/customer/history_card.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace customer_list {

// --- Row -------------------------------------------------------------------------------------

Row::Row(const Customer &customer, bool showNewTag, bool linked, QWidget *parent)
    : QWidget(parent), m_customer(customer)
{
    setObjectName(QStringLiteral("customerListRow"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(52);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 4, 4);
    row->setSpacing(6);
    m_text = new QLabel(this);
    // Plain text keeps a name containing markup characters from being rendered as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(NotoSansText::font(15, 400));
    m_text->setMinimumWidth(0);
    // With the Ignored policy the label's own text width does not count in the layout, so a long
    // name is cut to the space left over instead of pushing the tag and link button out of the
    // row.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label later holds only the shortened text, so the tooltip is where the full line can
    // still be read.
    m_text->setToolTip(text());
    row->addWidget(m_text, 1);
    if (showNewTag) {
        m_newTag = createNewTagWidget(this);
        row->addWidget(m_newTag);
    }
    m_link = new customer_screens::LinkButton(linked, false, this);
    connect(m_link, &QAbstractButton::clicked, this, &Row::linkPressed);
    row->addWidget(m_link);
}

// Builds the full line from the customer each time, independent of what the label shows after
// shortening. A missing phone number counts as empty, so a customer named Anna without one gives "
// - Anna".
QString Row::text() const
{
    return m_customer.phoneNumber.value_or(QString()) + QStringLiteral(" - ") + m_customer.fullName;
}

// Opens on release, and only if the pointer is still inside the row, so dragging off the row
// cancels the press. A click completed on the link button is handled by that button and does not
// open the customer.
void Row::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT opened();
}

void Row::paintEvent(QPaintEvent *)
{
    // The one line, cut with an ellipsis to the width it has.
    m_text->setText(m_text->fontMetrics().elidedText(text(), Qt::ElideRight, m_text->width()));
    QPainter painter(this);
    painter.setPen(QPen(QColor(CommonColor::grey300), 1));
    // The half-pixel offset centres the 1-pixel pen on the last pixel row: at a height of 52 the
    // line runs at y = 51.5 and covers 51 to 52, so it is not clipped at the bottom edge.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// --- Body ------------------------------------------------------------------------------------

namespace {

// Decides whether a row shows as linked, comparing unique codes rather than whole customers. With
// nobody linked the result is false whatever the other customer holds.
bool sameUniqueCode(const std::optional<Customer> &a, const Customer &b)
{
    return a && a->uniqueCode.value_or(QString()) == b.uniqueCode.value_or(QString());
}

} // namespace

Body::Body(CustomerBloc &holder, bool onlineOnly, std::optional<Customer> linked,
           CustomerLinkAction onChange, QWidget *parent)
    : QWidget(parent), m_holder(holder), m_onlineOnly(onlineOnly), m_linked(std::move(linked)),
      m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("customerListBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = new CustomerTextField(holder, onlineOnly, this);
    column->addWidget(m_field);
    auto *results = new QWidget(this);
    m_results = new QVBoxLayout(results);
    m_results->setContentsMargins(0, 0, 0, 0);
    column->addWidget(results, 1);
    connect(&m_holder, &BlocBase::stateChanged, this, &Body::onState);
    // The signal reports later changes only, so the state the holder already has is drawn once by
    // hand. This must come after m_results exists, since the drawing goes into it.
    onState();
}

QList<Row *> Body::rows() const
{
    return customer_screens::shownRowsOf<Row>(m_list);
}

// Stores the choice before touching the rows: those on screen are updated here, while rows built
// later by scrolling read m_linked when they are made. The host is told last, when the list
// already shows the new link. An empty customer turns the link buttons of the shown rows back to
// unlinked.
void Body::link(const std::optional<Customer> &customer)
{
    m_linked = customer;
    for (Row *row : rows())
        row->linkButton()->setLinked(sameUniqueCode(m_linked, row->customer()));
    if (m_onChange)
        m_onChange(customer);
}

// The customer's source decides which page is pushed. Without a navigator above this widget
// nothing happens. Both pages get the same link step, so a choice made there updates these rows
// and reaches the host through link().
void Body::open(const Customer &customer)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The callbacks below are kept by the pushed page and the navigator and run later, when this
    // body may already be destroyed. The guarded pointer is null by then, and the callbacks do
    // nothing.
    QPointer<Body> self(this);
    const CustomerLinkAction linkStep = [self](const std::optional<Customer> &chosen) {
        if (self)
            self->link(chosen);
    };
    switch (customer.crmSource) {
    case CrmSource::LARKWOOD:
        navigator->push(new CustomerProfileScreen(m_linked, customer, linkStep), {},
                        [self](const QVariant &result) {
                            // The profile done with "OK" closes the list with it.
                            if (!self || result != QVariant(QStringLiteral("OK")))
                                return;
                            if (Navigator *nav = Navigator::of(self))
                                nav->pop(QStringLiteral("OK"));
                        });
        return;
    case CrmSource::CRM:
        // No result callback is passed here, so unlike the profile branch this one does not pop
        // the list when the page closes.
        navigator->push(new CRMCustomerDetailScreen(customer, m_linked, linkStep));
        return;
    }
}

// Redraws the result area from scratch for each state. m_list, m_progress and m_notFound are all
// set again by the one call, so they follow what is shown now.
void Body::onState()
{
    m_list = customer_screens::showSearchResults(
        this, m_results, m_holder.state(), QMargins(0, 0, 0, 0), 0,
        [this](const Customer &customer, QWidget *parent) {
            // Runs when a row comes into view, not when the state arrives, so it picks up a link
            // made in the meantime. The tag needs both conditions: a new customer on the tab for
            // all customers gets none.
            auto *row = new Row(customer, m_onlineOnly && customer.isNew(),
                                sameUniqueCode(m_linked, customer), parent);
            // The customer is captured by value because the handler runs long after this call,
            // when the reference passed in may no longer be valid.
            connect(row, &Row::linkPressed, this, [this, customer] { link(customer); });
            connect(row, &Row::opened, this, [this, customer] { open(customer); });
            return row;
        },
        m_progress, m_notFound);
}

} // namespace customer_list

// --- CustomerTabWidget -----------------------------------------------------------------------

CustomerTabWidget::CustomerTabWidget(CustomerBloc &holder, std::optional<Customer> linked,
                                     CustomerLinkAction onChange, QWidget *parent)
    : QWidget(parent), m_holder(holder), m_offersOnline(App::instance().appFeatureBloc().isActive(
                                             QStringLiteral("SEARCH_CUSTOMER_ONLINE")))
{
    setObjectName(QStringLiteral("CustomerTabWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.customerList")), false, this);
    column->addWidget(m_bar);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("customerListTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(NotoSansText::font(14, 600));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    m_tabs->addTab(brevane::tr(QStringLiteral("title.allCustomer")));
    // The bodies share one holder, so both redraw on a state change, including the one on the
    // hidden page.
    m_bodies.append(new customer_list::Body(holder, false, linked, onChange, m_pages));
    if (m_offersOnline) {
        m_tabs->addTab(brevane::tr(QStringLiteral("title.onlCustomer")));
        m_bodies.append(new customer_list::Body(holder, true, linked, onChange, m_pages));
    }
    for (customer_list::Body *body : std::as_const(m_bodies))
        m_pages->addWidget(body);
    // Connected after the tabs are in place, because adding the first tab to an empty bar already
    // emits currentChanged.
    connect(m_tabs, &QTabBar::currentChanged, this, &CustomerTabWidget::selectTab);
}

// The bodies are child widgets and are destroyed only after this destructor has run. Qt drops a
// receiver's connections in the QObject destructor, when the body's own members are already gone,
// so they are cut here first; a state change during the teardown then cannot reach a
// half-destroyed body.
CustomerTabWidget::~CustomerTabWidget()
{
    for (customer_list::Body *body : std::as_const(m_bodies))
        disconnect(&m_holder, nullptr, body, nullptr);
}

// Serves both a tap on the bar and a direct call. The current tab and indexes without a body are
// ignored: with the online tab absent there is one body, so index 1 returns at once.
void CustomerTabWidget::selectTab(int index)
{
    if (index == m_current || index < 0 || index >= m_bodies.size())
        return;
    // The holder is common to the tabs, so without this the result found under one tab would still
    // stand under the other.
    m_holder.add(ResetCustomerRequest{});
    // Must be set before the bar is moved: setCurrentIndex emits currentChanged, which calls this
    // method again with the same index. On a call with 1 from tab 0 the inner call sees m_current
    // == 1 and returns, so the reset is sent once.
    m_current = index;
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

// --- CustomerListScreen ----------------------------------------------------------------------

CustomerListScreen::CustomerListScreen(std::optional<Customer> linked, CustomerLinkAction onChange,
                                       QWidget *parent)
    : QWidget(parent), m_holder(makeBloc<CustomerBloc>())
{
    setObjectName(QStringLiteral("CustomerListScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs = new CustomerTabWidget(*m_holder, std::move(linked), std::move(onChange), this);
    column->addWidget(m_tabs);
}

// Members are destroyed before the base class deletes child widgets. Left to that, the holder
// would be gone while the tab widget, whose destructor still uses it, was alive, so the tabs are
// deleted here first.
CustomerListScreen::~CustomerListScreen()
{
    delete m_tabs;
}

// --- customer_profile ------------------------------------------------------------------------

namespace customer_profile {

namespace {

constexpr int kLabelWidth = 130;
// Shared by the header and the bill rows. With the same side margins and equal stretch on the
// other two columns, this fixed width keeps the headings above their values.
constexpr int kTotalWidth = 100;

QLabel *profileText(const QString &text, int weight, QWidget *parent,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(14, weight));
    label->setAlignment(alignment);
    return label;
}

} // namespace

PurchaseHistory::PurchaseHistory(PaymentHistoryBloc &holder, QWidget *parent)
    : QWidget(parent), m_holder(holder)
{
    setObjectName(QStringLiteral("customerPurchaseHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("purchaseHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(6, 8, 6, 8);
    row->addWidget(profileText(brevane::tr(QStringLiteral("customer.invoiceNumber")), 700, header),
                   1);
    row->addWidget(
        profileText(brevane::tr(QStringLiteral("customer.date")), 700, header, Qt::AlignCenter), 1);
    QLabel *total =
        profileText(brevane::tr(QStringLiteral("customer.total")), 700, header, Qt::AlignCenter);
    total->setFixedWidth(kTotalWidth);
    row->addWidget(total);
    // A plain widget paints its palette's window colour only with this switched on; the grey set
    // below would otherwise not show.
    header->setAutoFillBackground(true);
    QPalette grey = header->palette();
    grey.setColor(QPalette::Window, QColor(CommonColor::grey300));
    header->setPalette(grey);
    column->addWidget(header);
    // The bills get a container of their own, so that clearing m_rows on a state change leaves the
    // header in place.
    auto *rows = new QWidget(this);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(rows);
    connect(&m_holder, &BlocBase::stateChanged, this, &PurchaseHistory::onState);
    onState();
}

PurchaseHistory::~PurchaseHistory() = default;

QList<QStringList> PurchaseHistory::rowTexts() const
{
    return m_texts;
}

// Rebuilds the bill rows and m_texts together, so rowTexts() matches what is drawn. In any state
// but the loaded one both end up empty and just the header remains.
void PurchaseHistory::onState()
{
    customer_screens::clearLayout(m_rows);
    m_texts.clear();
    const auto *loaded = get_if<SPaymentHistoryLoaded>(&m_holder.state());
    if (!loaded)
        return;
    const int digits = posCurrencyDigits(App::instance().posBloc().pos());
    for (const PaymentHistory &entry : loaded->histories) {
        const QStringList texts = {entry.invoiceNumber,
                                   Pipe::timehhmmFormat(entry.systemDate) + QLatin1Char(' ') +
                                       Pipe::timehhmmFormat(entry.systemTime),
                                   Pipe::currencyFormat(entry.total, digits)};
        // Created without a parent; adding it to m_rows below hands it to the rows container.
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(6, 6, 6, 6);
        row->addWidget(profileText(texts[0], 400, line), 1);
        row->addWidget(profileText(texts[1], 400, line, Qt::AlignCenter), 1);
        QLabel *total = profileText(texts[2], 400, line, Qt::AlignRight | Qt::AlignVCenter);
        total->setFixedWidth(kTotalWidth);
        row->addWidget(total);
        m_rows->addWidget(line);
        m_texts.append(texts);
    }
}

Body::Body(CustomerBloc &holder, PaymentHistoryBloc &history, std::optional<Customer> linked,
           CustomerLinkAction onLink, QWidget *parent)
    : QWidget(parent), m_holder(holder), m_history(history), m_linked(std::move(linked)),
      m_onLink(std::move(onLink))
{
    setObjectName(QStringLiteral("customerProfileBody"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(&m_holder, &BlocBase::stateChanged, this, &Body::onState);
    onState();
}

// Pressing the button for the linked customer unlinks it; for anyone else the shown customer takes
// the place of the linked one. With 7 linked and 7 shown, m_linked becomes empty and the callback
// gets no customer; a second press links 7 again. The match is by id here, not by unique code as
// in the list.
void Body::toggleLink(const Customer &shown)
{
    const bool linked = m_linked && m_linked->id == shown.id;
    m_linked = linked ? std::nullopt : std::optional<Customer>(shown);
    if (m_link)
        m_link->setLinked(!linked);
    if (m_onLink)
        m_onLink(m_linked);
}

// Rebuilds the whole page for each state. The pointers are cleared first because their widgets are
// being deleted, and a state that draws little or nothing would leave the getters returning stale
// ones. m_linked is kept, so a link made earlier survives the rebuild.
void Body::onState()
{
    customer_screens::clearLayout(m_column);
    m_link = nullptr;
    m_name = nullptr;
    m_values.clear();
    m_purchases = nullptr;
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
        m_notFound =
            customer_screens::centredText(QStringLiteral("clientError.customerNotFound"), this);
        m_column->addWidget(m_notFound, 1);
        return;
    }
    const auto *found = get_if<CustomerDetailRequestSuccess>(&state);
    if (!found)
        return;
    // A copy, since the button's handler needs the customer after the holder may have moved to
    // another state.
    const Customer shown = found->customer;
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(10);

    m_name = new QLabel(shown.fullName, content);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_name->setFont(NotoSansText::font(20, 700));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    column->addWidget(m_name);
    m_link = new customer_screens::LinkButton(m_linked && m_linked->id == shown.id, false, content);
    connect(m_link, &QAbstractButton::clicked, this, [this, shown] { toggleLink(shown); });
    column->addWidget(m_link, 0, Qt::AlignHCenter);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(20, 0, 20, 0);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnStretch(1, 1);
    const QString lastVisit =
        shown.lastLoginDateTime ? Pipe::dateTimeFormat(*shown.lastLoginDateTime) : QString();
    // A missing value becomes an empty string rather than a dropped row, so values() keeps its
    // positions: 0 birthday, 1 membership, 2 last visit. The birthday row has text only on the day
    // itself.
    const QList<std::pair<const char *, QString>> rows = {
        {"customer.dateOfBirth",
         shown.todayIsBirth ? brevane::tr(QStringLiteral("customer.todayIsBirth")) : QString()},
        {"customer.membership", shown.levelName.value_or(QString())},
        {"customer.lastVisit", lastVisit}};
    for (int i = 0; i < rows.size(); ++i) {
        QLabel *label = profileText(brevane::tr(QString::fromLatin1(rows[i].first)), 400, content);
        label->setFixedWidth(kLabelWidth);
        QLabel *value = profileText(rows[i].second, 700, content);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        m_values.append(value);
    }
    column->addLayout(grid);
    // Created anew with each card. Its constructor draws the history holder's current state, so
    // bills that arrived before the customer did are not lost.
    m_purchases = new PurchaseHistory(m_history, content);
    column->addWidget(m_purchases);
    column->addStretch(1);
    // The scroll area takes ownership of the content widget here, which had no parent until now.
    scroll->setWidget(content);
    m_column->addWidget(scroll, 1);
}

} // namespace customer_profile

// --- CustomerProfileScreen -------------------------------------------------------------------

CustomerProfileScreen::CustomerProfileScreen(std::optional<Customer> linked, Customer shown,
                                             CustomerLinkAction onLink, QWidget *parent)
    : QWidget(parent), m_holder(makeBloc<CustomerBloc>()), m_history(makeBloc<PaymentHistoryBloc>())
{
    setObjectName(QStringLiteral("CustomerProfileScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new AppBar(brevane::tr(QStringLiteral("title.customerProfile")), false, this));
    m_body = new customer_profile::Body(*m_holder, *m_history, std::move(linked), std::move(onLink),
                                        this);
    column->addWidget(m_body, 1);
    const QString code = shown.uniqueCode.value_or(QString());
    // Sent after the body is built and connected, so it sees the states that follow. The two
    // answers may come in either order. Of the customer passed in only the code is used; what is
    // drawn comes from the holder's answer.
    m_holder->add(CustomerDetailGet{code, true});
    m_history->add(EPaymentHistoryGet{code});
}

// Deletes the body while both holders still exist, since it and the purchase history inside it
// refer to them.
CustomerProfileScreen::~CustomerProfileScreen()
{
    delete m_body;
}

// --- the opener of the order headers ---------------------------------------------------------

namespace customer_list {
namespace {

// The request's customer is passed both as the one to show and as the linked one, so the page
// opens with it linked; note that the two constructors take these in opposite order. A request for
// a detail page without a customer leaves page null, as the list kind does, and ends in the
// customer list.
QWidget *openCustomerPage(Navigator &navigator, const CustomerScreenRequest &request,
                          Navigator::ResultCallback onClosed)
{
    QWidget *page = nullptr;
    switch (request.kind) {
    case CustomerScreenKind::CustomerProfile:
        if (request.customer)
            page = new CustomerProfileScreen(request.customer, *request.customer, request.onSelect);
        break;
    case CustomerScreenKind::CrmCustomerDetail:
        if (request.customer)
            page =
                new CRMCustomerDetailScreen(*request.customer, request.customer, request.onSelect);
        break;
    case CustomerScreenKind::CustomerList:
        break;
    }
    if (!page)
        page = new CustomerListScreen(request.customer, request.onSelect);
    return navigator.push(page, {}, std::move(onClosed));
}

// Registers the opener during static initialisation, before any screen asks for it. The comma
// expression exists to give the constant a value; the call is what counts.
const bool installed = (setCustomerScreenOpener(openCustomerPage), true);

} // namespace
} // namespace customer_list

} // namespace brevane::mobile
