/*
 * Shows one customer's point and payment history in two tabs, each with a bloc of its own. A tab's
 * refresh() just sends the fetch event; the bloc reports back through stateChanged, and onState()
 * then drops the old content and builds the page for the new state. Pulling the list or the
 * no-data page leads back to refresh(), so first load, failure and reload share one path. The
 * screen creates a tab the first time it is shown, and that is when the tab sends its first
 * request.
 */
#include "app/view_mobile/screens/customer/crm_customer_history_screen.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/pull_refresh_no_data.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace crm_customer_history {

// Text and colour both come from HistoryCard's static helpers for the same entry, so the
// constructor has no case of its own for earning or spending.
PointHistoryItem::PointHistoryItem(const CustomerPointHistory &entry, QWidget *parent)
    : HistoryCard({.title = entry.detail,
                   .amount = HistoryCard::pointsText(entry),
                   .amountColor = HistoryCard::pointsColor(entry),
                   .createdAt = entry.createdAt,
                   .titleSize = 15,
                   .amountSize = 15},
                  parent)
{
    setObjectName(QStringLiteral("PointHistoryItem"));
}

// The decimals are passed in, so the tab looks them up once per rebuild and not once per row.
PaymentHistoryItem::PaymentHistoryItem(const PaymentHistory &entry, int decimalDigits,
                                       QWidget *parent)
    : HistoryCard({.title = HistoryCard::storeText(entry),
                   .amount = Pipe::currencyFormat(entry.total, decimalDigits),
                   .amountColor = HistoryCard::earningColor(),
                   .createdAt = entry.createdAt,
                   .titleSize = 15,
                   .amountSize = 15},
                  parent)
{
    setObjectName(QStringLiteral("PaymentHistoryItem"));
}

} // namespace crm_customer_history

namespace customer_screens {

// A refresh of the no-data page that is over once the event is sent: the tab shows the holder's
// progress from there.
QCoro::Task<> refreshSent()
{
    // Waits for nothing, so the task does not stand for the load itself, which goes on in the
    // bloc.
    co_return;
}

// Puts the page of one history state in `tab`: a progress, the no-data page or the list.
template <class Tab> void clearTab(Tab *tab)
{
    // Just empties the tab's layout; onState() adds the page for the new state afterwards.
    clearLayout(tab->layout());
}

} // namespace customer_screens

using customer_screens::RefreshList;

// --- PointHistoryTab -------------------------------------------------------------------------

PointHistoryTab::PointHistoryTab(QString uniqueCode, QWidget *parent)
    : QWidget(parent), m_uniqueCode(std::move(uniqueCode)), m_holder(makeBloc<PointHistoryBloc>())
{
    setObjectName(QStringLiteral("PointHistoryTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Connected before the first refresh(), so a state change that the request sets off at once is
    // not missed.
    connect(m_holder.get(), &BlocBase::stateChanged, this, &PointHistoryTab::onState);
    refresh();
    // The signal reports later changes only, so the state the bloc has now is drawn by hand.
    onState();
}

PointHistoryTab::~PointHistoryTab()
{
    // Members are destroyed before the QWidget base cuts its connections, so without this a
    // stateChanged sent while the bloc is torn down could run onState() on a half-destroyed tab.
    disconnect(m_holder.get(), nullptr, this, nullptr);
}

void PointHistoryTab::refresh()
{
    m_holder->add(FetchCustomerPointList{m_uniqueCode, true});
}

void PointHistoryTab::onState()
{
    // The old widgets are hidden now and deleted from the event loop. That matters because a pull
    // starts inside the old list's own event handler, and the state change it causes may arrive
    // here before that handler has returned.
    customer_screens::clearTab(this);
    // Every pointer is dropped together with the widgets, so the getters do not hand out something
    // due for deletion; at most one of the three is set again below.
    m_progress = m_noData = nullptr;
    m_list = nullptr;
    m_items.clear();
    const PointHistoryState &state = m_holder->state();
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (holds_alternative<CustomerPointListFetching>(state)) {
        m_progress = customer_screens::progressIndicator(this);
        column->addWidget(m_progress, 1, Qt::AlignCenter);
        return;
    }
    // Null for any state but a finished fetch; it serves both the empty check and the rows below.
    const auto *fetched = get_if<CustomerPointListFetched>(&state);
    // A failed fetch and a fetch with no entries share one page, so both can be pulled to ask
    // again.
    if (holds_alternative<CustomerPointListFetchFailed>(state) ||
        (fetched && fetched->histories.isEmpty())) {
        m_noData = new PullRefreshNoData(
            [this] {
                refresh();
                return customer_screens::refreshSent();
            },
            this);
        column->addWidget(m_noData, 1);
        return;
    }
    // What remains is a state that is neither loading, failed nor fetched, and it leaves the tab
    // blank.
    if (!fetched)
        return;
    m_list = new RefreshList([this] { refresh(); }, this);
    for (const CustomerPointHistory &entry : fetched->histories) {
        // Made without a parent: addRow() puts it in the list's layout, which makes the list's
        // content widget its owner. m_items merely points at the rows and is valid until the next
        // onState().
        auto *item = new crm_customer_history::PointHistoryItem(entry);
        m_list->addRow(item);
        m_items.append(item);
    }
    column->addWidget(m_list, 1);
}

// --- PaymentHistoryTab -----------------------------------------------------------------------

PaymentHistoryTab::PaymentHistoryTab(QString uniqueCode, QWidget *parent)
    : QWidget(parent), m_uniqueCode(std::move(uniqueCode)), m_holder(makeBloc<PaymentHistoryBloc>())
{
    setObjectName(QStringLiteral("PaymentHistoryTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Same order as in PointHistoryTab: connect, ask, then draw the present state.
    connect(m_holder.get(), &BlocBase::stateChanged, this, &PaymentHistoryTab::onState);
    refresh();
    onState();
}

PaymentHistoryTab::~PaymentHistoryTab()
{
    // Stops the bloc from calling onState() while the members of this tab are being destroyed.
    disconnect(m_holder.get(), nullptr, this, nullptr);
}

void PaymentHistoryTab::refresh()
{
    m_holder->add(EPaymentHistoryGet{m_uniqueCode});
}

void PaymentHistoryTab::onState()
{
    // Rebuilds from nothing on each state change, under the same rules as
    // PointHistoryTab::onState(): deferred deletion, and pointers cleared along with the widgets.
    customer_screens::clearTab(this);
    m_progress = m_noData = nullptr;
    m_list = nullptr;
    m_items.clear();
    const PaymentHistoryState &state = m_holder->state();
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (holds_alternative<SPaymentHistoryLoading>(state)) {
        m_progress = customer_screens::progressIndicator(this);
        column->addWidget(m_progress, 1, Qt::AlignCenter);
        return;
    }
    const auto *loaded = get_if<SPaymentHistoryLoaded>(&state);
    // A loaded but empty history is treated like an error, so the list below has at least one row.
    if (holds_alternative<SPaymentHistoryError>(state) || (loaded && loaded->histories.isEmpty())) {
        m_noData = new PullRefreshNoData(
            [this] {
                refresh();
                return customer_screens::refreshSent();
            },
            this);
        column->addWidget(m_noData, 1);
        return;
    }
    if (!loaded)
        return;
    // Read at each rebuild, so all rows of one list use the same number of decimals, and a change
    // of currency shows after the next state change.
    const int digits = posCurrencyDigits(App::instance().posBloc().pos());
    m_list = new RefreshList([this] { refresh(); }, this);
    for (const PaymentHistory &entry : loaded->histories) {
        auto *item = new crm_customer_history::PaymentHistoryItem(entry, digits);
        m_list->addRow(item);
        m_items.append(item);
    }
    column->addWidget(m_list, 1);
}

// --- CRMCustomerHistoryScreen ----------------------------------------------------------------

CRMCustomerHistoryScreen::CRMCustomerHistoryScreen(QString uniqueCode, QWidget *parent)
    : QWidget(parent), m_uniqueCode(std::move(uniqueCode))
{
    setObjectName(QStringLiteral("CRMCustomerHistoryScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.customerHistory")), false, this);
    column->addWidget(m_bar);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("crmHistoryTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(NotoSansText::font(14, 600));
    m_tabs->addTab(brevane::tr(QStringLiteral("title.customerPointHistory")));
    m_tabs->addTab(brevane::tr(QStringLiteral("title.customerEatHistory")));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    // Two blank pages hold the places, so page numbers match tab numbers before either history
    // exists.
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(new QWidget);
    column->addWidget(m_pages, 1);
    // Connected once the pages exist: adding the first tab already emits currentChanged, and
    // showTab() would then have used m_pages before it was set.
    connect(m_tabs, &QTabBar::currentChanged, this, &CRMCustomerHistoryScreen::showTab);
    // That early signal went unheard, so the first tab is created here.
    showTab(0);
}

void CRMCustomerHistoryScreen::showTab(int index)
{
    // Each tab is made (and asks) when first shown, and stays with its list afterwards.
    if (index == 0 && !m_pointTab) {
        // The swap keeps the other page at its number. From [blank0, blank1], inserting at 0 gives
        // [points, blank0, blank1], and removing blank0 gives [points, blank1]. removeWidget()
        // does not delete the page, hence the deleteLater().
        m_pointTab = new PointHistoryTab(m_uniqueCode);
        QWidget *empty = m_pages->widget(0);
        m_pages->insertWidget(0, m_pointTab);
        m_pages->removeWidget(empty);
        empty->deleteLater();
    } else if (index == 1 && !m_paymentTab) {
        m_paymentTab = new PaymentHistoryTab(m_uniqueCode);
        QWidget *empty = m_pages->widget(1);
        m_pages->insertWidget(1, m_paymentTab);
        m_pages->removeWidget(empty);
        empty->deleteLater();
    }
    // When called from code, this emits currentChanged and enters showTab() again with the same
    // index; the tab exists and the indexes agree by then, so it goes no deeper.
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    // Set last, because inserting and removing pages shifts the stack's current index.
    m_pages->setCurrentIndex(index);
}

} // namespace brevane::mobile
