/*
 * Shows the lines of an order, a message or a progress in the same space. onState picks among
 * showRows, showMessage and showBusy from the holder's state, and showRows keeps the row widgets
 * whose look has not changed. With editing on, the row menus call back into increase, decrease and
 * remove, which add events to the holder; the result comes round again through onState. Reducing a
 * sent line takes a detour through askReason. m_rows holds the rows valid for the present order
 * and m_shownRows the widgets still on screen, and the two differ while a change is under way.
 */
#include "app/view_mobile/screens/order_detail/menu_list.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/dialogs/dialog_service.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace brevane::mobile {

// Does nothing before a list has taken the controller or after that list has gone.
void MenuListScrollController::scrollToIndex(qsizetype index)
{
    if (m_list)
        m_list->scrollToIndex(index);
}

MenuList::MenuList(OrderDetailBloc *orderDetailBloc, MenuListOptions options, QWidget *parent)
    : QWidget(parent), m_order(orderDetailBloc), m_options(std::move(options)),
      m_controller(m_options.scrollController), m_catalog(makeBloc<CatalogBloc>())
{
    setObjectName(QStringLiteral("MenuList"));
    // The controller knows one list: a later list given the same controller takes it over.
    if (m_controller)
        m_controller->m_list = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("menuListRows"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("menuListMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout->addWidget(m_message, 1);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("menuListBusy"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(100);
    layout->addWidget(m_busy, 1, Qt::AlignCenter);

    if (m_order) {
        // No reason chosen for an earlier change is applied to the next one.
        m_order->add(order_detail::ClearReasonMessageRequest{});
        connect(m_order, &BlocBase::stateChanged, this, &MenuList::onState);
    }
    // No signal comes for the state the holder is already in, so it is drawn here; without a
    // holder this shows an empty message.
    onState();
}

// Closes a reason dialog still open, so that no reason is confirmed in it once its list has gone.
MenuList::~MenuList()
{
    if (m_reasonDialog)
        m_reasonDialog->reject();
}

QString MenuList::messageText() const
{
    // The label keeps its last text while hidden, so visibility decides whether that text counts.
    return m_message->isVisibleTo(this) ? m_message->text() : QString();
}

bool MenuList::isBusy() const
{
    return m_busy->isVisibleTo(this);
}

void MenuList::scrollToIndex(qsizetype index)
{
    // The range check also covers a change under way, when m_rows is empty: the call is then
    // dropped, not delayed.
    if (index >= 0 && index < m_rows.size())
        m_scroll->ensureWidgetVisible(m_rows[index], 0, 0);
}

void MenuList::onState()
{
    if (!m_order) {
        showMessage(QString());
        return;
    }
    const OrderDetailState &state = m_order->state();
    if (const auto *loaded = get_if<order_detail::Loaded>(&state)) {
        // This wait ends once. After the first server order, or an error, the flag is cleared and
        // later Loaded states are shown without asking again.
        if (m_options.readingOrder && !m_order->hasServerOrder()) {
            showBusy();
            return;
        }
        m_options.readingOrder = false;
        if (!loaded->order || loaded->order->items.isEmpty())
            showMessage(brevane::tr(QStringLiteral("noData.noItem")));
        else
            showRows(*loaded->order, loaded->selectedIndex);
        return;
    }
    if (const auto *error = get_if<order_detail::Error>(&state)) {
        m_options.readingOrder = false;
        showMessage(error->message);
        return;
    }
    // A change is under way: no row is the order's any more. A change the holder makes at once
    // (a quantity, a selection) shows its order before the next turn of the event loop, and the
    // rows that still look the same stay; only a change that lasts shows the progress.
    m_rows.clear();
    // At most one check is queued, however many states pass before it runs.
    if (m_busyPending)
        return;
    m_busyPending = true;
    QTimer::singleShot(0, this, [this] {
        m_busyPending = false;
        // By now the change may have settled and onState may have drawn its result, which the
        // progress would cover.
        if (!m_order || holds_alternative<order_detail::Loaded>(m_order->state()) ||
            holds_alternative<order_detail::Error>(m_order->state()))
            return;
        showBusy();
    });
}

void MenuList::showBusy()
{
    dropBody();
    m_scroll->hide();
    m_message->hide();
    m_busy->show();
}

void MenuList::dropBody()
{
    // takeWidget hands the body back to the caller, so it has to be deleted here.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Both lists point at rows inside that body, so neither may keep them.
    m_rows.clear();
    m_shownRows.clear();
}

void MenuList::showMessage(const QString &text)
{
    dropBody();
    m_scroll->hide();
    m_busy->hide();
    m_message->setText(text);
    m_message->show();
}

// Fits the shown rows to `order` by position. When the first of three unlike lines is deleted,
// rows 0 and 1 refuse the lines that moved up and are made anew, and the third is removed as
// surplus.
void MenuList::showRows(const Order &order, qsizetype selectedIndex)
{
    const bool withController = m_controller != nullptr;
    // Editing needs the option and a live controller. m_controller turns null when its controller
    // is destroyed, and rows made after that get no callbacks.
    const bool editing = m_options.editable && withController;
    // A row may pass copies of these callbacks to an authorization dialog, so they can run after
    // the list has gone; hence the guarded pointer.
    QPointer<MenuList> self(this);
    MenuRowOptions rowOptions;
    // A negative index means no selection and leaves the option empty.
    if (selectedIndex >= 0)
        rowOptions.selectedIndex = selectedIndex;
    rowOptions.onTap = m_options.onTap;
    rowOptions.editable = m_options.editable;
    rowOptions.showPrices = withController ? m_options.showPrices : true;
    if (editing) {
        rowOptions.onIncrease = [self](qsizetype index, const MenuRowAction &action) {
            if (self)
                self->increase(index, action);
        };
        rowOptions.onDecrease = [self](qsizetype index, const MenuRowAction &action) {
            if (self)
                self->decrease(index, action);
        };
        rowOptions.onDelete = [self](qsizetype index, const MenuRowAction &action) {
            if (self)
                self->remove(index, action);
        };
    }

    // The rows shown so far stay where they still look the same; the others are made anew. The
    // old ones go later: this may run inside a handler of one of their menus.
    auto *body = m_scroll->widget();
    auto *column = body ? qobject_cast<QVBoxLayout *>(body->layout()) : nullptr;
    // There is no body on the first showing, nor after a message or a progress, since both drop
    // it.
    const bool freshBody = !column;
    if (freshBody) {
        dropBody();
        body = new QWidget;
        body->setObjectName(QStringLiteral("menuListBody"));
        column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addStretch(1);
    }
    const QList<QPointer<MenuRow>> shown = std::exchange(m_shownRows, {});
    m_rows.clear();
    for (qsizetype i = 0; i < order.items.size(); ++i) {
        MenuRow *old = i < shown.size() ? shown[i].data() : nullptr;
        // A row that accepts the line has taken over its data and options; one that refuses is
        // unchanged and gets replaced.
        if (old && old->takeLine(order.items[i], rowOptions)) {
            m_rows.append(old);
            continue;
        }
        auto *row = new MenuRow(order.items[i], i, rowOptions, body);
        if (old) {
            // replaceWidget returns the old layout item, which is the caller's to delete. The old
            // row itself is a separate object and goes below.
            delete column->replaceWidget(old, row);
            old->hide();
            old->deleteLater();
        } else {
            // Before the closing stretch.
            column->insertWidget(column->count() - 1, row);
        }
        // A child added to a body already on screen stays hidden until it is shown; a fresh body
        // brings its rows along when it is shown.
        if (!freshBody)
            row->show();
        m_rows.append(row);
    }
    for (qsizetype i = order.items.size(); i < shown.size(); ++i) {
        if (MenuRow *old = shown[i].data()) {
            column->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    for (MenuRow *row : std::as_const(m_rows))
        m_shownRows.append(row);
    // Handed over only now, as QScrollArea needs the widget's layout in place before setWidget.
    if (freshBody)
        m_scroll->setWidget(body);
    m_busy->hide();
    m_message->hide();
    m_scroll->show();
}

void MenuList::increase(qsizetype index, const MenuRowAction &)
{
    if (!m_order)
        return;
    m_order->add(IncreOrderItemRequest{OrderLinePath{index, {}}});
    if (m_options.onAfterChange)
        m_options.onAfterChange();
}

void MenuList::decrease(qsizetype index, const MenuRowAction &action)
{
    if (!m_order)
        return;
    // A print status marks the line as sent, so its change waits for askReason instead of being
    // added here.
    if (action.itemClick.printStatus) {
        askReason(index, false);
        return;
    }
    m_order->add(DecreOrderItemRequest{OrderLinePath{index, {}}});
}

void MenuList::remove(qsizetype index, const MenuRowAction &action)
{
    if (!m_order)
        return;
    if (action.itemClick.printStatus) {
        askReason(index, true);
        return;
    }
    m_order->add(order_detail::DeleteOrderItemRequest{OrderLinePath{index, {}}});
}

void MenuList::askReason(qsizetype index, bool deleting)
{
    // One question at a time: a second request while the dialog is open is dropped.
    if (m_reasonDialog)
        return;
    m_catalog->add(FetchReasonMessageRequested{});
    QPointer<OrderDetailBloc> order(m_order);
    QPointer<MenuList> self(this);
    m_reasonDialog = DialogService::openDialogReasonMessage(
        m_catalog.get(), this,
        [order](QDialog *dialog) {
            if (order)
                order->add(order_detail::ClearReasonMessageRequest{});
            dialog->reject();
        },
        [order, self, index, deleting](QDialog *dialog) {
            // A sent line is never reduced without its reason.
            if (!order || !order->reason())
                return;
            dialog->accept();
            if (deleting)
                order->add(order_detail::DeleteOrderItemRequest{OrderLinePath{index, {}}});
            else
                order->add(DecreOrderItemRequest{OrderLinePath{index, {}}});
            if (self && self->m_options.onAfterChange)
                self->m_options.onAfterChange();
            // Comes after the change, which is added while the reason is still held.
            order->add(order_detail::ClearReasonMessageRequest{});
        },
        m_order.get());
}

} // namespace brevane::mobile
