/*
 * Opens a modal choice of customer and reports OK through a callback. The payment overload
 * supplies the applied customer and a callback that queues a request, then hands over to the
 * general overload, which fills the content and lets presentCancelOkDialog add the buttons and
 * show it. The choice itself lives in the CustomerBloc: the card follows its states, and the
 * callback carries no customer.
 */
#include "app/view_desktop/screens/payment/select_customer_dialog.h"

#include "app/application/customer/customer_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/customer/crm_customer_card.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The card of the customer chosen in the dialog, following the customer holder's states; its
// close control clears the choice.
CRMCustomerCard *selectCustomerCard(CustomerBloc &customers, QWidget *parent)
{
    // The guarded pointer lets the card's close control do nothing once the holder is gone.
    QPointer<CustomerBloc> holder(&customers);
    // Closing just queues the clear request; the card itself changes when the holder's next state
    // comes back through the connection below.
    auto *card = new CRMCustomerCard(customers.customer(), QMargins(), [holder] {
        if (holder)
            holder->add(ClearCustomerRequest{});
    });
    card->setParent(parent);
    card->setObjectName(QStringLiteral("selectCustomerCard"));
    // With the card as context, the connection ends when the dialog deletes it, though the holder
    // lives on.
    QObject::connect(&customers, &BlocBase::stateChanged, card, [holder, card] {
        if (holder)
            card->setCustomer(holder->customer());
    });
    return card;
}

} // namespace

QDialog *openDialogSelectCustomer(QWidget *context, CustomerBloc &customerBloc,
                                  PaymentBloc &paymentBloc)
{
    // The dialog may outlive the payment holder; OK then closes it without a request.
    QPointer<PaymentBloc> payment(&paymentBloc);
    return openDialogSelectCustomer(context, customerBloc, paymentBloc.customer(), [payment] {
        if (payment)
            payment->add(ConfirmChangeCustomerRequest{});
    });
}

QDialog *openDialogSelectCustomer(QWidget *context, CustomerBloc &customerBloc,
                                  const std::optional<Customer> &applied,
                                  std::function<void()> onConfirm)
{
    // Started before the card is built. The card reads the customer when it is made and follows
    // later states, so a customer set after that still shows.
    customerBloc.keep(customerBloc.initCustomer(applied));
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(QStringLiteral("selectCustomerDialog"));
    auto *content = new QWidget(dialog->card());
    content->setFixedSize(WindowHelper::adaptiveSize(600), WindowHelper::adaptiveSize(550));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("title.EPromotion")),
                                                   WindowHelper::adaptiveSizePro(28)));
    // With the feature off there is no search, and the card shows what the holder already has.
    if (AppFeature::isOn(App::instance().appFeatureBloc().features(),
                         QStringLiteral("CUSTOMER_CRM_BUTTON")))
        column->addWidget(new SearchCustomerGroup(&customerBloc, content));
    column->addWidget(selectCustomerCard(customerBloc, content), 1);
    column->addStretch();
    return presentCancelOkDialog(dialog, content, column, QStringLiteral("selectCustomer"),
                                 std::move(onConfirm));
}

// The buttons go to the end of `column`, so the caller has to add its own widgets first.
QDialog *presentCancelOkDialog(BarrierDialog *dialog, QWidget *content, QVBoxLayout *column,
                               const QString &keyPrefix, std::function<void()> onOk)
{
    QPointer<QDialog> guard(dialog);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, content);
    QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
        if (guard)
            guard->reject();
    });
    cancel->setObjectName(keyPrefix + QStringLiteral("Cancel"));
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, content);
    // `onOk` runs while the dialog is still open and may itself close or delete it, hence the
    // guard before accept. An empty callback is allowed and OK then just closes.
    QObject::connect(ok, &QPushButton::clicked, content, [guard, onOk = std::move(onOk)] {
        if (onOk)
            onOk();
        if (guard)
            guard->accept();
    });
    // The prefix "selectCustomer" gives the names "selectCustomerCancel" and "selectCustomerOk".
    ok->setObjectName(keyPrefix + QStringLiteral("Ok"));
    buttons->addWidget(cancel);
    buttons->addSpacing(WindowHelper::adaptiveSize(10));
    buttons->addWidget(ok);
    column->addLayout(buttons);
    dialog->cardLayout()->addWidget(content);
    DialogService::track(dialog);
    dialog->present();
    return dialog;
}

} // namespace brevane
