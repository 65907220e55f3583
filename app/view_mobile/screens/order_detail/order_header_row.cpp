/*
 * Builds the header row in a single constructor pass: each item is created, given an object name
 * or size limit where needed, placed in a horizontal layout, and has its press signal forwarded as
 * one of the row's own signals. Apart from the staff item, the items go into the layout inside a
 * FeatureWrapper carrying a store feature name, so the wrapper and not the row decides what shows.
 * The free function at the end is separate from the row: it puts a staff sign-in page on the
 * navigator found from a widget and answers that page's requests.
 */
#include "app/view_mobile/screens/order_detail/order_header_row.h"

#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/customer_info.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/common/image_button.h"
#include "app/view_mobile/common/staff_info.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/app_view.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/vector_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace brevane::mobile {

namespace {

constexpr int kHeaderItemHeight = 50;
constexpr int kHeaderGap = 4;

} // namespace

// The content is read only during construction and no copy is kept, so later changes to the struct
// do not reach the row.
OrderHeaderRow::OrderHeaderRow(const OrderHeaderContent &content, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderHeaderRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(0);

    m_table = new ImageButton(content.tableImage ? QStringLiteral("table.png") : QString(),
                              content.tableCaption);
    m_table->setObjectName(QStringLiteral("headerTable"));
    m_tableFeature =
        new FeatureWrapper(QStringLiteral("TABLE_NUMBER_BUTTON"), m_table, nullptr, nullptr, this);
    row->addWidget(m_tableFeature, 0, Qt::AlignTop);
    row->addSpacing(kHeaderGap);

    m_guest = new ImageButton(QStringLiteral("guests.png"), content.guestCaption);
    m_guest->setObjectName(QStringLiteral("headerGuest"));
    m_guestFeature =
        new FeatureWrapper(QStringLiteral("TABLE_GUEST_BUTTON"), m_guest, nullptr, nullptr, this);
    row->addWidget(m_guestFeature, 0, Qt::AlignTop);
    row->addSpacing(kHeaderGap);

    m_staff = new StaffInfo(content.time, nullptr, this);
    m_staff->setMaximumWidth(110);
    row->addWidget(m_staff, 0, Qt::AlignTop);
    row->addSpacing(8);

    m_recommend = new QPushButton;
    m_recommend->setObjectName(QStringLiteral("headerRecommend"));
    const BoxOutline outline = boxDecorationCommon();
    m_recommend->setStyleSheet(buttonStyleCommon().styleSheet(&outline));
    m_recommend->setIcon(
        VectorIcon::icon(VectorIconKind::CommentBank, QColor(CommonColor::textColor), 24));
    m_recommend->setIconSize(QSize(24, 24));
    // A 50 by 50 square around the 24 pixel icon leaves 13 pixels on each side.
    m_recommend->setFixedSize(kHeaderItemHeight, kHeaderItemHeight);
    m_recommend->setCursor(Qt::PointingHandCursor);
    m_recommendFeature = new FeatureWrapper(QStringLiteral("RECOMMEND_WITH_CUSTOMER"), m_recommend,
                                            nullptr, nullptr, this);
    row->addWidget(m_recommendFeature, 0, Qt::AlignTop);
    row->addSpacing(kHeaderGap);

    m_customer = new CustomerInfo(content.customer);
    m_customer->setObjectName(QStringLiteral("headerCustomer"));
    // Both branches are const lvalues of the same type, so the reference binds to the chosen
    // member without a copy. With customerShownOnly empty and customer set, customer is used; with
    // both empty, no plain item is built and the wrapper below gets null.
    const std::optional<Customer> &shownOnly =
        content.customerShownOnly ? content.customerShownOnly : content.customer;
    if (shownOnly) {
        m_customerPlain = new CustomerInfo(shownOnly);
        m_customerPlain->setObjectName(QStringLiteral("headerCustomerWithoutAction"));
        // Shown only: a press changes nothing.
        m_customerPlain->button()->setCursor(Qt::ArrowCursor);
    }
    m_customerFeature = new FeatureWrapper(QStringLiteral("CUSTOMER_CRM_BUTTON"), m_customer,
                                           m_customerPlain, nullptr, this);
    m_customerFeature->setMinimumWidth(60);
    // The only item with a stretch factor, so it takes the width the others leave.
    row->addWidget(m_customerFeature, 1, Qt::AlignTop);

    // Signals are chained straight to signals. m_customerPlain is left out on purpose, so pressing
    // it announces nothing.
    connect(m_table, &QPushButton::clicked, this, &OrderHeaderRow::tableTapped);
    connect(m_guest, &QPushButton::clicked, this, &OrderHeaderRow::guestTapped);
    connect(m_staff, &StaffInfo::pressed, this, &OrderHeaderRow::staffTapped);
    connect(m_recommend, &QPushButton::clicked, this, &OrderHeaderRow::recommendTapped);
    connect(m_customer, &CustomerInfo::pressed, this, &OrderHeaderRow::customerTapped);
}

void pushStaffSignIn(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    // Checked before the screen is created, so nothing is left without an owner when there is no
    // navigator.
    if (!navigator)
        return;
    auto *screen = new UserLoginScreen(FileReader::settings()->languageSupport,
                                       &App::instance().authenticationBloc());
    // The lambdas hold guarded pointers, which turn null once the navigator or page is destroyed.
    QPointer<Navigator> nav(navigator);
    QPointer<UserLoginScreen> page(screen);
    QObject::connect(screen, &UserLoginScreen::closeRequested, navigator, [nav, page] {
        // Pops only while the sign-in page is on top; with the configuration screen pushed over
        // it, a plain pop would remove that screen instead.
        if (nav && page && nav->currentPage() == page)
            nav->pop();
    });
    QObject::connect(screen, &UserLoginScreen::routeRequested, navigator,
                     [nav](const QString &route) {
                         if (nav)
                             nav->pushNamed(route);
                     });
    QObject::connect(screen, &UserLoginScreen::configurationRequested, navigator, [nav] {
        if (nav)
            nav->push(AppView::configScreen());
    });
    // Pushed last, so the requests are already connected when the page goes up.
    navigator->push(screen);
}

} // namespace brevane::mobile
