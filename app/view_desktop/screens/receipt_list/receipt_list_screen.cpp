/*
 * Joins the receipt holder to the list, the lines, the summary and the footer, and turns its
 * passing states into dialogs or navigation. Taps and buttons only add events to the holder;
 * onReceiptState() then rebuilds the footer and summary and handles confirmations, failures, a
 * finished recall and the way to the check bill. Deleting and recalling share one path: a
 * confirming state opens the question, OK opens the reasons, and OK there sends the final request.
 * Callbacks that can run late hold QPointers, since the screen or its holders may be gone by then.
 */
#include "app/view_desktop/screens/receipt_list/receipt_list_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/receipt/receipt_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/reason_message_button.h"
#include "app/view_desktop/screens/receipt_list/input_tip_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_detail_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_items_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Constructed during static initialisation, so the route is registered without a call from
// elsewhere. The route settings are ignored: this screen takes no arguments.
const RouteRegistration receiptListRoute(Routes::receiptList, [](const RouteSettings &) {
    return new ReceiptListScreen;
});

// One reason of the reason dialog; its highlight follows the receipt holder's chosen reason.
class ReceiptReasonTile : public QWidget
{
public:
    ReceiptReasonTile(ReceiptBloc &bloc, ReasonMessage reason)
        : m_bloc(&bloc), m_reason(std::move(reason))
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(&bloc, &BlocBase::stateChanged, this, &ReceiptReasonTile::rebuild);
        rebuild();
    }

private:
    // Replaces the button on each state of the receipt holder, as the highlight is fixed when the
    // button is constructed. With no reason chosen, no tile is highlighted.
    void rebuild()
    {
        if (!m_bloc)
            return;
        // The old button may be the one whose tap brought this state: it goes once its click
        // has been handled.
        if (m_button) {
            // deleteLater() waits for the event loop, so the old button is hidden now to keep it
            // from showing beside the new one.
            m_button->hide();
            m_button->deleteLater();
        }
        const bool selected = m_bloc->reasonMessage() && *m_bloc->reasonMessage() == m_reason;
        QPointer<ReceiptBloc> bloc = m_bloc;
        const ReasonMessage reason = m_reason;
        // The callback captures copies rather than the tile, so it needs nothing of the tile while
        // its tap is leading to a rebuild.
        m_button = new ReasonMessageButton(m_reason, selected, [bloc, reason] {
            if (bloc)
                bloc->add(ReceiptSelectReasonRequest{reason});
        });
        m_button->setObjectName(QStringLiteral("reason_message_button_") + m_reason.reasonCode);
        m_layout->addWidget(m_button);
    }

    QPointer<ReceiptBloc> m_bloc;
    ReasonMessage m_reason;
    QVBoxLayout *m_layout;
    QPointer<ReasonMessageButton> m_button;
};

QList<ReasonMessage> catalogReasons(const CatalogBloc &catalog)
{
    // The visitor is generic, so each alternative of the catalog state must have a reasons member;
    // a new state without one won't compile.
    return visit([](const auto &state) { return state.reasons; }, catalog.state());
}

// The footer shows some actions only to staff of their level.
bool staffMayUse(ScreenRoleRequiredName role)
{
    // Without an authentication bloc, an authenticated status or a user the answer is no, and the
    // footer leaves the action out altogether instead of drawing it disabled.
    AuthenticationBloc *bloc = AuthorizationDialogs::appAuthenticationBloc();
    return bloc && bloc->state().status == AuthenticationStatus::authenticated &&
           bloc->state().user && bloc->state().user->isHavePermission(requiredLevel(role));
}

} // namespace

// The blocs are made first because the list and the lines take the receipt holder by reference.
// The fetch may be added before these widgets exist: the list reads the holder's current state
// when it is constructed and follows the signal from then on.
ReceiptListScreen::ReceiptListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptListScreen"));
    setAutoFillBackground(true);
    m_receiptBloc = makeBloc<ReceiptBloc>(App::instance().posBloc().pos());
    m_receiptBloc->add(FetchReceiptList{getOpenDate()});
    m_catalogBloc = makeBloc<CatalogBloc>();
    m_tableBloc = makeBloc<TableBloc>(App::instance().httpErrorBloc());
    m_tableBloc->add(FetchingAllTableRequestedForDesktop{});

    auto *column = new QVBoxLayout(this);
    const int margin = WindowHelper::adaptiveSize(10);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(margin);
    auto *upper = new QHBoxLayout;
    upper->setSpacing(margin);
    m_list = new ReceiptListGroupWidget(*m_receiptBloc, this);
    upper->addWidget(m_list, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(margin);
    m_items = new ReceiptItemsWidget(*m_receiptBloc, this);
    right->addWidget(m_items, 1);
    // A slot of its own under the lines: rebuildSummary() can replace what it holds without
    // disturbing the rest of the column.
    m_summaryHost = new QVBoxLayout;
    right->addLayout(m_summaryHost);
    upper->addLayout(right, 1);
    column->addLayout(upper, 1);
    m_footer = new QHBoxLayout;
    column->addLayout(m_footer);

    QPointer<ReceiptListScreen> self(this);
    connect(m_list, &ReceiptListGroupWidget::rowTapped, this, [self](const Receipt &receipt) {
        if (self)
            self->m_receiptBloc->add(SelectReceiptRequest{receipt});
    });
    // Connected after the list has made its own connection, so for each state the list refreshes
    // before this screen opens a dialog or navigates.
    connect(m_receiptBloc.get(), &BlocBase::stateChanged, this, &ReceiptListScreen::onReceiptState);
    rebuildFooter();
    rebuildSummary();
}

// The explicit resets fix the order as catalog, receipt, table; left to the members it would be
// table, catalog, receipt. The child widgets are deleted only afterwards, by QWidget's destructor,
// so for a moment they live without their holders and must go through their QPointers.
ReceiptListScreen::~ReceiptListScreen()
{
    m_catalogBloc.reset();
    m_receiptBloc.reset();
    m_tableBloc.reset();
}

// The footer and summary are rebuilt for each state; only the states tested below do more. Each
// arrival of one of them acts again, so a confirming state that is emitted twice asks twice.
void ReceiptListScreen::onReceiptState()
{
    rebuildFooter();
    rebuildSummary();
    const ReceiptState &state = m_receiptBloc->state();
    if (holds_alternative<ReceiptConfirmDelete>(state) ||
        holds_alternative<ReceiptConfirmRecall>(state)) {
        const bool forRecall = holds_alternative<ReceiptConfirmRecall>(state);
        // The reasons are requested while the question is still on screen, ahead of the reason
        // dialog that needs them.
        m_catalogBloc->add(FetchReasonMessageRequested{});
        // Created without a parent; confirmDeleteDialog() gives it to the dialog's card, which
        // then owns it.
        auto *content = new QWidget;
        auto *lines = new QVBoxLayout(content);
        auto *question = NotoSansText::createBoldText(
            brevane::tr(forRecall ? QStringLiteral("title.areYouSureToRecall")
                                  : QStringLiteral("title.areYouSureToDelete")),
            WindowHelper::adaptiveSizePro(20));
        question->setTextAlignment(Qt::AlignHCenter);
        question->setMaxLines(2);
        lines->addWidget(question);
        if (forRecall) {
            auto *note = NotoSansText::createNormalText(
                brevane::tr(QStringLiteral("title.areYouSureToRecallNote")),
                WindowHelper::adaptiveSizePro(16));
            note->setColor(QColor(CommonColor::bittersweet));
            note->setTextAlignment(Qt::AlignHCenter);
            note->setMaxLines(3);
            lines->addWidget(note);
        }
        confirmDeleteDialog(content, forRecall);
    } else if (const auto *failure = get_if<ReceiptRequestFailure>(&state)) {
        DialogService::showAlertDialog(failure->message, this);
    } else if (const auto *recalled = get_if<RecallRequestSuccess>(&state)) {
        QPointer<ReceiptListScreen> self(this);
        // When the order screen closes, the list is fetched again. The open date is read at that
        // moment, not when the recall succeeded.
        redirectOrderScreen(this, recalled->openDate, recalled->orderCode, recalled->table, [self] {
            if (self)
                self->m_receiptBloc->add(FetchReceiptList{getOpenDate()});
        });
    } else if (const auto *navigation = get_if<ReceiptCheckBillNavigation>(&state)) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::checkBill, checkBillArguments(navigation->order));
    }
}

void ReceiptListScreen::rebuildSummary()
{
    if (m_summary) {
        m_summaryHost->removeWidget(m_summary);
        m_summary->hide();
        m_summary->deleteLater();
        // Cleared before the early return below; otherwise the next state would touch a widget
        // that has already been deleted.
        m_summary = nullptr;
    }
    const ReceiptView &view = receiptViewOf(m_receiptBloc->state());
    if (!view.receipt)
        return;
    m_summary = new ReceiptDetailWidget(*view.receipt, this);
    m_summaryHost->addWidget(m_summary);
}

void ReceiptListScreen::rebuildFooter()
{
    // takeAt() hands over the layout item, which doesn't own its widget, so both are released. The
    // widget goes through deleteLater() because the state behind this rebuild may come from that
    // button's own click, still being handled.
    while (QLayoutItem *item = m_footer->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const std::optional<Receipt> &selected = m_receiptBloc->selectedReceipt();
    // These flags decide what is enabled. With nothing selected, delete, recall, payment and tip
    // are disabled. An undeleted receipt in CheckBill allows recall, payment and tip but not
    // delete; in another status it allows delete, recall and tip but not payment. A deleted
    // receipt allows none of the four.
    const bool none = !selected;
    const bool deleted = selected && selected->isDeleted;
    const bool checkBill = selected && selected->status == ReceiptStatus::CheckBill;
    QPointer<ReceiptListScreen> self(this);
    QPointer<ReceiptBloc> bloc = m_receiptBloc.get();
    const auto add = [this](const char *name, QWidget *widget) {
        widget->setObjectName(QString::fromLatin1(name));
        m_footer->addWidget(widget, 0, Qt::AlignCenter);
    };
    // A guarded button: the wrapper takes the taps, and one drawn disabled takes none at all.
    const auto guarded = [](const char *label, ScreenRoleRequiredName role, bool disabled,
                            bool manageSession, std::function<void()> action) {
        // The button gets an empty callback and the action goes to the wrapper, so a tap can't run
        // the action past the role check.
        QPushButton *button =
            createReceiptButton(brevane::tr(QString::fromLatin1(label)), {}, disabled);
        AuthorizeWrapper::Options options =
            AuthorizeWrapper::Options::tap(std::move(action), disabled);
        options.manageManagerSession = manageSession;
        // createReceiptButton() has fixed the size already, so it is valid before any layout has
        // run; the wrapper takes the same size and the footer's buttons stay equal.
        const QSize size = button->size();
        auto *wrapper = new AuthorizeWrapper(button, role, std::move(options));
        wrapper->setFixedSize(size);
        return wrapper;
    };

    // Leaving needs no role, so this button carries its action itself and has no wrapper.
    add("exitButton", createReceiptButton(
                          brevane::tr(QStringLiteral("action.exit")),
                          [self] {
                              if (self)
                                  if (Navigator *navigator = Navigator::of(self))
                                      navigator->pop();
                          },
                          false));
    if (staffMayUse(ScreenRoleRequiredName::deleteReceipt)) {
        add("deleteButton",
            guarded("action.delete", ScreenRoleRequiredName::deleteReceipt,
                    none || deleted || checkBill, true, [bloc] {
                        // The disabled flag dates from when the footer was built; the selection is
                        // checked again when the action runs.
                        if (bloc && bloc->selectedReceipt() && !bloc->selectedReceipt()->isDeleted)
                            bloc->add(PrepareDeleteReceiptRequest{});
                    }));
    }
    if (staffMayUse(ScreenRoleRequiredName::payment)) {
        add("recallButton",
            guarded("action.recallCheck", ScreenRoleRequiredName::deleteReceipt, none || deleted,
                    true, [bloc] {
                        if (bloc && bloc->selectedReceipt() && !bloc->selectedReceipt()->isDeleted)
                            bloc->add(PrepareRecallReceiptRequest{});
                    }));
    }
    // Only asks the holder. The check bill screen opens from onReceiptState() when
    // ReceiptCheckBillNavigation arrives with the order.
    add("paymentButton",
        guarded("action.payment", ScreenRoleRequiredName::orderListScreenDeleteOrder,
                none || deleted || !checkBill, true, [bloc] {
                    if (bloc)
                        bloc->add(ReceiptCheckBillRequest{});
                }));
    add("inputTipButton", guarded("action.inputTip", ScreenRoleRequiredName::orderDetail,
                                  none || deleted, false, [self] {
                                      if (!self || !self->m_receiptBloc->selectedReceipt())
                                          return;
                                      InputTipWidget::open(*self->m_receiptBloc->selectedReceipt(),
                                                           *self->m_receiptBloc,
                                                           App::instance().posBloc().pos(), self);
                                  }));
    // Enabled whether or not a receipt is selected. The request goes to the application's POS
    // bloc, not to the receipt holder.
    add("drawerButton",
        guarded("action.drawer", ScreenRoleRequiredName::openCashDrawer, false, false,
                [] { App::instance().posBloc().add(OpenCashDrawerRequest{}); }));
    add("reprintButton",
        guarded("action.reprint", ScreenRoleRequiredName::orderDetail, false, false, [bloc] {
            if (bloc)
                bloc->add(RePrintReceiptRequest{});
        }));
}

QDialog *ReceiptListScreen::confirmDeleteDialog(QWidget *content, bool forRecall)
{
    auto *dialog = new BarrierDialog(this, false);
    dialog->setObjectName(QStringLiteral("confirmReceiptDialog"));
    dialog->setCardBorder(QColor(), 0, 10);
    dialog->card()->setFixedWidth(WindowHelper::adaptiveSize(450));
    // From here the content lives and dies with the dialog's card.
    content->setParent(dialog->card());
    dialog->cardLayout()->addWidget(content);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, dialog->card());
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true); // Enter goes on to the reasons, as a tap on OK does
    row->addWidget(cancel);
    row->addWidget(ok);
    dialog->cardLayout()->addLayout(row);
    QPointer<QDialog> guard(dialog);
    QPointer<ReceiptListScreen> self(this);
    connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard)
            guard->reject();
    });
    // The question is closed before the reasons open, so the two dialogs don't lie on each other.
    // forRecall travels along because the reason dialog has to know which request to send.
    connect(ok, &QPushButton::clicked, dialog, [guard, self, forRecall] {
        if (guard)
            guard->accept();
        if (self)
            self->openReasonDialog(forRecall);
    });
    dialog->present();
    return dialog;
}

// Takes the reasons through a callback instead of a finished list, as the fetch started in
// onReceiptState() may still be running when the dialog opens.
QDialog *ReceiptListScreen::openReasonDialog(bool forRecall)
{
    QPointer<CatalogBloc> catalog = m_catalogBloc.get();
    QPointer<ReceiptBloc> bloc = m_receiptBloc.get();
    return DialogService::openDialogReasonMessage(
        m_catalogBloc.get(),
        [catalog] { return catalog ? catalogReasons(*catalog) : QList<ReasonMessage>{}; },
        [bloc](const ReasonMessage &reason) -> QWidget * {
            // The builder has to return a widget even when the holder is gone, so an empty one
            // stands in for the tile.
            if (!bloc)
                return new QWidget;
            return new ReceiptReasonTile(*bloc, reason);
        },
        this,
        [bloc](QDialog *dialog) {
            // Cancelling drops the chosen reason, so the next deletion or recall doesn't begin
            // with it.
            if (bloc)
                bloc->add(ReceiptClearReasonRequest{});
            dialog->reject();
        },
        [bloc, forRecall](QDialog *dialog) {
            // The request carries only the open date; which receipt and which reason are meant is
            // up to what the holder has selected.
            dialog->accept();
            if (!bloc)
                return;
            // Without a chosen reason the holder does nothing.
            if (forRecall)
                bloc->add(RecallReceiptRequest{getOpenDate()});
            else
                bloc->add(DeleteReceiptRequest{getOpenDate()});
        });
}

} // namespace brevane
