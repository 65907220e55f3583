/*
 * Chooses which customer screen fits a customer and opens the customer, recommendation and
 * registration pages through replaceable functions. Each kind of page has one slot, filled by its
 * setter and read again at every open. A filled slot receives the whole request; an empty one
 * leads to a placeholder page that is given a name and the close callback.
 */
#include "app/view_mobile/routes/customer_openers.h"

#include "app/view_mobile/shell/placeholder_screen.h"

namespace brevane::mobile {

namespace {

CustomerScreenOpener &customerOpener()
{
    // Built on the first call, so a setter run during another file's static initialisation still
    // finds a constructed slot.
    static CustomerScreenOpener opener;
    return opener;
}

RecommendScreenOpener &recommendOpener()
{
    static RecommendScreenOpener opener;
    return opener;
}

UserRegisterScreenOpener &userRegisterOpener()
{
    static UserRegisterScreenOpener opener;
    return opener;
}

QString screenName(CustomerScreenKind kind)
{
    // The list case leaves the switch to share the final return, which also covers a value outside
    // the enum.
    switch (kind) {
    case CustomerScreenKind::CustomerProfile:
        return QStringLiteral("CustomerProfileScreen");
    case CustomerScreenKind::CrmCustomerDetail:
        return QStringLiteral("CRMCustomerDetailScreen");
    case CustomerScreenKind::CustomerList:
        break;
    }
    return QStringLiteral("CustomerListScreen");
}

} // namespace

// A missing unique code and an empty one count the same: a CRM customer with either gets the list,
// one with code "A1" the CRM detail.
CustomerScreenKind customerScreenFor(const std::optional<Customer> &customer)
{
    if (!customer)
        return CustomerScreenKind::CustomerList;
    switch (customer->crmSource) {
    case CrmSource::LARKWOOD:
        return CustomerScreenKind::CustomerProfile;
    case CrmSource::CRM:
        // The profile is read by the unique code: a customer without one (the reservation
        // service's guest of an order that has no customer of its own) is no CRM record, and the
        // list lets the waiter find and link the CRM's.
        if (customer->uniqueCode.value_or(QString()).isEmpty())
            return CustomerScreenKind::CustomerList;
        return CustomerScreenKind::CrmCustomerDetail;
    }
    return CustomerScreenKind::CustomerList;
}

QWidget *openCustomerScreen(Navigator &navigator, const CustomerScreenRequest &request,
                            Navigator::ResultCallback onClosed)
{
    // An empty std::function tests false. The callback is moved in just one of the two branches,
    // so it is still intact for the placeholder.
    if (const CustomerScreenOpener &opener = customerOpener())
        return opener(navigator, request, std::move(onClosed));
    // The request's customer, onSelect and onRecommend are not passed on here, so the placeholder
    // makes no selection.
    return pushPlaceholder(navigator, screenName(request.kind), std::move(onClosed));
}

QWidget *openRecommendScreen(Navigator &navigator, const RecommendScreenRequest &request,
                             Navigator::ResultCallback onClosed)
{
    if (const RecommendScreenOpener &opener = recommendOpener())
        return opener(navigator, request, std::move(onClosed));
    return pushPlaceholder(navigator, QStringLiteral("RecommendScreen"), std::move(onClosed));
}

QWidget *openUserRegisterScreen(Navigator &navigator, const UserRegisterRequest &request,
                                Navigator::ResultCallback onClosed)
{
    if (const UserRegisterScreenOpener &opener = userRegisterOpener())
        return opener(navigator, request, std::move(onClosed));
    return pushPlaceholder(navigator, QStringLiteral("UserRegisterScreen"), std::move(onClosed));
}

void setCustomerScreenOpener(CustomerScreenOpener opener)
{
    // Replaces the earlier opener; the last one installed is used.
    customerOpener() = std::move(opener);
}

void setRecommendScreenOpener(RecommendScreenOpener opener)
{
    recommendOpener() = std::move(opener);
}

void setUserRegisterScreenOpener(UserRegisterScreenOpener opener)
{
    userRegisterOpener() = std::move(opener);
}

} // namespace brevane::mobile
