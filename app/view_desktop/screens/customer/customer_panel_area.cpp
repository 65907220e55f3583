#include "app/view_desktop/screens/customer/customer_panel_area.h"

#include "app/application/customer/customer_bloc.h"
#include "app/view_desktop/screens/customer/crm_customer_card.h"
#include "app/view_desktop/screens/customer/customer_detail.h"
#include "app/view_desktop/screens/customer/customer_history.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/order/table_guest_dialog.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The guest-information dialog's customer part comes from here once the desktop view is loaded.
const bool tableGuestCustomerPartInstalled = [] {
    setTableGuestCustomerPartBuilder([](CustomerBloc *customerBloc, bool showSearch) {
        TableGuestCustomerPart part;
        if (showSearch)
            part.search = new SearchCustomerGroup(customerBloc);
        part.card = createHolderCustomerCard(customerBloc);
        part.panels = new CustomerPanelArea(customerBloc, App::instance().posBloc().pos());
        return part;
    });
    return true;
}();

} // namespace

CustomerPanelArea::CustomerPanelArea(CustomerBloc *customerBloc, Pos pos, QWidget *parent)
    : QWidget(parent), m_bloc(customerBloc), m_pos(std::move(pos))
{
    setObjectName(QStringLiteral("customerPanelArea"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &CustomerPanelArea::refresh);
    refresh();
}

void CustomerPanelArea::refresh()
{
    const bool selected = m_bloc && m_bloc->customer().has_value();
    const bool showDetail = selected && m_bloc->isShowDetail();
    const bool showHistory = selected && !showDetail && m_bloc->isShowHistory();
    if (!showDetail && m_detail) {
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (!showHistory && m_history) {
        m_history->hide();
        m_history->deleteLater();
        m_history = nullptr;
    }
    // The points panel shows the customer as selected now; the history panel follows the holder
    // on its own and keeps its tab while it stays.
    const bool appears = (showDetail && !m_detail) || (showHistory && !m_history);
    if (showDetail) {
        if (m_detail) {
            m_detail->hide();
            m_detail->deleteLater();
        }
        m_detail = new CustomerDetail(m_bloc, this);
        layout()->addWidget(m_detail);
    }
    if (showHistory && !m_history) {
        m_history = new CustomerHistory(m_bloc, m_pos, this);
        layout()->addWidget(m_history);
    }
    setVisible(showDetail || showHistory);
    // A panel that appears below the fold of a scrolling dialog is brought into view, so the
    // tap on the card visibly shows something.
    // The history is brought into view again once its rows are there.
    const bool historyLoaded =
        showHistory && holds_alternative<ShowHistoryCustomerRequestSuccess>(m_bloc->state());
    if (appears || historyLoaded) {
        QPointer<CustomerPanelArea> self(this);
        QTimer::singleShot(0, this, [self] {
            for (QWidget *w = self ? self->parentWidget() : nullptr; w; w = w->parentWidget()) {
                if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
                    // Laid out first, so the panel's new height counts.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    scroll->ensureWidgetVisible(self, 0, 0);
                    break;
                }
            }
        });
    }
}

CRMCustomerCard *createHolderCustomerCard(CustomerBloc *customerBloc, QWidget *parent)
{
    QPointer<CustomerBloc> bloc(customerBloc);
    auto *card = new CRMCustomerCard(
        bloc ? bloc->customer() : std::nullopt, QMargins(),
        [bloc] {
            if (bloc)
                bloc->add(ClearCustomerRequest{});
        },
        [bloc] {
            if (bloc)
                bloc->add(ShowDetailCustomerRequest{});
        },
        [bloc] {
            if (bloc) {
                bloc->add(ShowHistoryCustomerRequest{});
                bloc->add(FetchHistoryCustomerRequest{});
            }
        },
        parent);
    // No customer chosen, no card: an empty card says nothing. Its place stays, so the dialog
    // does not jump when a customer is chosen.
    QSizePolicy policy = card->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    card->setVisible(card->customer().has_value());
    if (bloc)
        QObject::connect(bloc.data(), &BlocBase::stateChanged, card, [card, bloc] {
            card->setCustomer(bloc ? bloc->customer() : std::nullopt);
            card->setVisible(card->customer().has_value());
        });
    return card;
}

} // namespace brevane
