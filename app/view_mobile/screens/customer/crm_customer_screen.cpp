/*
 * Searches customers by keyword and lists the matches under two tabs that share one CustomerBloc.
 * The text field sends the search to the bloc; its stateChanged makes both bodies rebuild their
 * results, and a tapped card pushes the customer's detail page on the navigator. As the result is
 * shared, changing tabs resets it first. CRMCustomerScreen owns the bloc while everything below
 * holds a plain reference, so the widgets have to be destroyed before it.
 */
#include "app/view_mobile/screens/customer/crm_customer_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace brevane::mobile {

// --- CustomerTextField -----------------------------------------------------------------------

CustomerTextField::CustomerTextField(CustomerBloc &holder, bool onlineOnly, QWidget *parent)
    : QWidget(parent), m_holder(holder), m_onlineOnly(onlineOnly)
{
    setObjectName(QStringLiteral("CustomerTextField"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 5);
    row->setSpacing(0);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("customerKeyword"));
    m_field->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.keyword")));
    m_field->setStyleSheet(inputFieldStyleSheet());
    m_field->setFont(NotoSansText::font(15, 400));
    m_field->setMinimumHeight(44);
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText);
    // Keeps typed text from running under the button. The button is 40 wide and the -40 spacing
    // below lays it over the end of the field, so these numbers have to change together.
    m_field->setTextMargins(0, 0, 36, 0);
    row->addWidget(m_field, 1);
    // Created after the field, so as the later sibling it is stacked above it and gets the clicks
    // where the two overlap.
    m_button = new customer_screens::SearchIconButton(this);
    // The button sits at the end, inside the field's frame.
    row->addSpacing(-40);
    row->addWidget(m_button);
    row->addSpacing(4);
    connect(m_field, &QLineEdit::returnPressed, this, &CustomerTextField::search);
    connect(m_button, &QAbstractButton::clicked, this, &CustomerTextField::search);
}

QAbstractButton *CustomerTextField::searchButton() const
{
    // Defined here because the header only forward-declares SearchIconButton, and the conversion
    // to its base needs the full class.
    return m_button;
}

void CustomerTextField::search()
{
    // Hides the on-screen keyboard.
    m_field->clearFocus();
    // The text goes out as typed, neither trimmed nor checked, so an empty keyword is sent as
    // well.
    m_holder.add(SearchCustomerByKeyWord{m_onlineOnly, m_field->text(), true});
}

namespace crm_customer {

// --- ResultCard ------------------------------------------------------------------------------

ResultCard::ResultCard(const Customer &customer, QWidget *parent)
    : QWidget(parent), m_customer(customer), m_title(customer.phoneNumber.value_or(QString())),
      m_name(customer.fullName)
{
    setObjectName(QStringLiteral("crmResultCard"));
    setCursor(Qt::PointingHandCursor);
    // Keeps the card's height when the customer has no phone number and the title is empty.
    setMinimumHeight(64);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(2);
    column->addWidget(NotoSansText::createBoldText(m_title, 16));
    column->addWidget(NotoSansText::createNormalText(m_name, 14));
}

QString ResultCard::titleText() const
{
    return m_title;
}

QString ResultCard::nameText() const
{
    return m_name;
}

void ResultCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, even if the pointer has left it; the
    // rectangle test lets a user cancel a tap by dragging off the card.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void ResultCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::grey300), 1));
    painter.setBrush(QColor(CommonColor::white));
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the border whole: at a
    // height of 64 the path runs from 0.5 to 63.5 and the stroke covers 0 to 64.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// --- Body ------------------------------------------------------------------------------------

Body::Body(CustomerBloc &holder, bool onlineOnly, QWidget *parent)
    : QWidget(parent), m_holder(holder)
{
    setObjectName(QStringLiteral("crmCustomerBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = new CustomerTextField(holder, onlineOnly, this);
    column->addWidget(m_field);
    // The results have a container and layout of their own, so clearing them on a state change
    // leaves the text field and its keyword alone.
    auto *results = new QWidget(this);
    m_results = new QVBoxLayout(results);
    m_results->setContentsMargins(0, 0, 0, 0);
    column->addWidget(results, 1);
    connect(&m_holder, &BlocBase::stateChanged, this, &Body::onState);
    // Draws the state the shared bloc is already in, since the signal reports later changes only.
    onState();
}

QList<ResultCard *> Body::cards() const
{
    return customer_screens::shownRowsOf<ResultCard>(m_list);
}

void Body::onState()
{
    // The helper empties m_results, then returns the list or null and sets the two pointers by
    // reference, so at most one of list, progress and not-found message is set afterwards.
    m_list = customer_screens::showSearchResults(
        this, m_results, m_holder.state(), QMargins(10, 5, 10, 10), 5,
        [this](const Customer &customer, QWidget *parent) {
            auto *card = new ResultCard(customer, parent);
            // The customer is captured by value, so the tap does not depend on the bloc still
            // holding the same result.
            connect(card, &ResultCard::tapped, this, [this, customer] {
                // With no navigator found for this widget, the tap does nothing.
                if (Navigator *navigator = Navigator::of(this))
                    navigator->push(new CRMCustomerDetailScreen(customer));
            });
            return card;
        },
        m_progress, m_notFound);
}

} // namespace crm_customer

// --- CRMCustomerWidget -----------------------------------------------------------------------

CRMCustomerWidget::CRMCustomerWidget(CustomerBloc &holder, QWidget *parent)
    : QWidget(parent), m_holder(holder)
{
    setObjectName(QStringLiteral("CRMCustomerWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.customerList")), false, this);
    column->addWidget(m_bar);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("crmCustomerTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(NotoSansText::font(14, 600));
    m_tabs->addTab(brevane::tr(QStringLiteral("title.allCustomer")));
    m_tabs->addTab(brevane::tr(QStringLiteral("title.onlCustomer")));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    // The order has to match the tabs added above: body 0 searches all customers, body 1 has the
    // online-only flag set.
    for (const bool onlineOnly : {false, true}) {
        auto *body = new crm_customer::Body(holder, onlineOnly, m_pages);
        m_pages->addWidget(body);
        m_bodies.append(body);
    }
    column->addWidget(m_pages, 1);
    // No first call to selectTab() is needed: m_current, the tab bar and the stack all start at 0,
    // and both bodies are already built.
    connect(m_tabs, &QTabBar::currentChanged, this, &CRMCustomerWidget::selectTab);
}

CRMCustomerWidget::~CRMCustomerWidget()
{
    // The bloc belongs to someone else and may outlive this widget. The bodies are children,
    // destroyed later by the QWidget base, so they are cut off first and no state change can start
    // a rebuild during teardown.
    for (crm_customer::Body *body : std::as_const(m_bodies))
        disconnect(&m_holder, nullptr, body, nullptr);
}

void CRMCustomerWidget::selectTab(int index)
{
    // Choosing the current tab again keeps its results, and an index without a body, such as the
    // -1 of a tab bar with no current tab, is dropped before anything is reset.
    if (index == m_current || index < 0 || index >= m_bodies.size())
        return;
    // Both tabs show the one holder's result: another tab starts empty.
    m_holder.add(ResetCustomerRequest{});
    // Stored before the tab bar is moved, because that emits currentChanged and enters this method
    // again. For selectTab(1) from code, the inner call finds m_current at 1 and returns, so the
    // reset is sent once.
    m_current = index;
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

// --- CRMCustomerScreen -----------------------------------------------------------------------

CRMCustomerScreen::CRMCustomerScreen(QWidget *parent)
    : QWidget(parent), m_holder(makeBloc<CustomerBloc>())
{
    setObjectName(QStringLiteral("CRMCustomerScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_widget = new CRMCustomerWidget(*m_holder, this);
    column->addWidget(m_widget);
}

CRMCustomerScreen::~CRMCustomerScreen()
{
    // Left to the QWidget base, the child would be deleted after m_holder, yet its destructor
    // still uses the bloc. Deleting it here also takes it off the parent's child list, so it is
    // not deleted twice.
    delete m_widget;
}

namespace crm_customer {
namespace {

// Takes nothing from the route settings: each call makes a new screen with a new bloc, hence an
// empty search.
QWidget *crmCustomerPage(const RouteSettings &)
{
    return new CRMCustomerScreen;
}

// Constructed during static initialisation, which ties the page function to the route without a
// call from elsewhere in this file.
const RouteRegistration crmCustomerRoute(Routes::crmCustomer, crmCustomerPage);

} // namespace
} // namespace crm_customer

} // namespace brevane::mobile
