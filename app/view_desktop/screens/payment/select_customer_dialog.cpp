#include "app/view_desktop/screens/payment/select_customer_dialog.h"

#include "app/application/customer/customer_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/buttons/create_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

SelectCustomerParts &selectCustomerParts()
{
    static SelectCustomerParts parts;
    return parts;
}

// The chosen customer's name and a clear button, where no customer card is installed.
QWidget *plainCustomerCard(const std::optional<Customer> &customer, std::function<void()> onClear)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("selectCustomerCard"));
    auto *row = new QHBoxLayout(card);
    row->addWidget(NotoSansText::createBoldText(customer ? customer->fullName : QStringLiteral("-"),
                                                WindowHelper::adaptiveSizePro(18)),
                   1);
    if (customer) {
        QWidget *clear =
            createButton(std::move(onClear), brevane::tr(QStringLiteral("action.clear")));
        clear->setObjectName(QStringLiteral("selectCustomerClear"));
        row->addWidget(clear);
    }
    return card;
}

// The card area of the dialog, built again on every state of the customer holder.
class SelectCustomerCardArea : public QWidget
{
public:
    SelectCustomerCardArea(CustomerBloc &customers, QWidget *parent)
        : QWidget(parent), m_customers(&customers)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(&customers, &BlocBase::stateChanged, this, [this] { rebuild(); });
        rebuild();
    }

private:
    void rebuild()
    {
        if (!m_customers)
            return;
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
        }
        QPointer<CustomerBloc> customers = m_customers;
        auto onClear = [customers] {
            if (customers)
                customers->add(ClearCustomerRequest{});
        };
        const auto &makeCard = selectCustomerParts().card;
        m_card = makeCard ? makeCard(m_customers->customer(), onClear)
                          : plainCustomerCard(m_customers->customer(), onClear);
        m_layout->addWidget(m_card);
    }

    QPointer<CustomerBloc> m_customers;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_card;
};

} // namespace

void setSelectCustomerParts(SelectCustomerParts parts)
{
    selectCustomerParts() = std::move(parts);
}

QDialog *openDialogSelectCustomer(QWidget *context, CustomerBloc &customerBloc,
                                  PaymentBloc &paymentBloc)
{
    QCoro::Task<> started = customerBloc.initCustomer(paymentBloc.customer());
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(QStringLiteral("selectCustomerDialog"));
    auto *content = new QWidget(dialog->card());
    content->setFixedSize(WindowHelper::adaptiveSize(600), WindowHelper::adaptiveSize(550));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("title.EPromotion")),
                                                   WindowHelper::adaptiveSizePro(28)));
    if (AppFeature::isOn(App::instance().appFeatureBloc().features(),
                         QStringLiteral("CUSTOMER_CRM_BUTTON")) &&
        selectCustomerParts().search) {
        column->addWidget(selectCustomerParts().search(customerBloc));
    }
    column->addWidget(new SelectCustomerCardArea(customerBloc, content));
    column->addStretch();
    QPointer<QDialog> guard(dialog);
    QPointer<PaymentBloc> payment(&paymentBloc);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QWidget *cancel = createButton(
        [guard] {
            if (guard)
                guard->reject();
        },
        brevane::tr(QStringLiteral("action.cancel")));
    cancel->setObjectName(QStringLiteral("selectCustomerCancel"));
    QWidget *ok = createButton(
        [guard, payment] {
            if (payment)
                payment->add(ConfirmChangeCustomerRequest{});
            if (guard)
                guard->accept();
        },
        brevane::tr(QStringLiteral("action.ok")));
    ok->setObjectName(QStringLiteral("selectCustomerOk"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    dialog->cardLayout()->addWidget(content);
    DialogService::track(dialog);
    dialog->present();
    return dialog;
}

} // namespace brevane
