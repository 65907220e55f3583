/*
 * Offers three shortcuts in a circular menu laid over a promotion page. The base class gets the
 * ready-made round buttons, and the constructor finds them again by object name to wire their
 * clicks. Printing goes straight to the order holder; scanning and searching both end in
 * openEPromotion, which pushes a page for the stored menu code and type. The holder is held
 * weakly, so it is tested before each use.
 */
#include "app/view_mobile/screens/promotion/e_promotion_button.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/authentication/authentication_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/promotion/e_promotion_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/vector_icon.h"

#include <QToolButton>

namespace brevane::mobile {

namespace {

const QString kEPromotionFeature = QStringLiteral("E_PROMOTION_BUTTON");
constexpr int kItemSize = 50;

QToolButton *menuItem(const QString &name, const QString &image, int padding)
{
    auto *item = new QToolButton;
    item->setObjectName(name);
    item->setIcon(QIcon(QStringLiteral(":/images/") + image));
    // The padding comes off both sides: 50 - 2 * 3 leaves a 44 pixel icon, and 50 - 2 * 6 leaves
    // 38.
    item->setIconSize(QSize(kItemSize - 2 * padding, kItemSize - 2 * padding));
    item->setFixedSize(kItemSize, kItemSize);
    item->setCursor(Qt::PointingHandCursor);
    item->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; "
                                       "background: %2; padding: %3px; }")
                            .arg(kItemSize / 2)
                            .arg(QColor(CommonColor::white).name())
                            .arg(padding));
    return item;
}

QList<QWidget *> menuItems()
{
    return {menuItem(QStringLiteral("ePromotionPrint"), QStringLiteral("printer-border.png"), 3),
            menuItem(QStringLiteral("ePromotionScan"), QStringLiteral("scan-qr.png"), 6),
            menuItem(QStringLiteral("ePromotionKeyword"), QStringLiteral("text.png"), 6)};
}

} // namespace

EPromotionButton::EPromotionButton(QString menuCode, QString type, OrderDetailBloc *orderDetail,
                                   QWidget *parent)
    : FabCircularMenu(menuItems(),
                      VectorIcon::icon(VectorIconKind::Close, QColor(CommonColor::mobilePrimary)),
                      QPen(QColor(CommonColor::mobilePrimary), 1),
                      VectorIcon::icon(VectorIconKind::Menu, QColor(CommonColor::mobilePrimary)),
                      QColor::fromRgba(CommonColor::fabRing), parent),
      m_menuCode(std::move(menuCode)), m_type(std::move(type)), m_orderDetail(orderDetail)
{
    setObjectName(QStringLiteral("EPromotionButton"));
    // These names must match the ones given in menuItems(); the lookup also relies on the base
    // constructor having already adopted the items, since findChild sees only descendants.
    m_print = findChild<QAbstractButton *>(QStringLiteral("ePromotionPrint"));
    m_scan = findChild<QAbstractButton *>(QStringLiteral("ePromotionScan"));
    m_keyword = findChild<QAbstractButton *>(QStringLiteral("ePromotionKeyword"));
    connect(m_print, &QAbstractButton::clicked, this, [this] {
        closeFloatingActionButton();
        if (m_orderDetail)
            m_orderDetail->add(order_detail::PrintCheckRequested{
                App::instance().authenticationBloc().state().user});
    });
    connect(m_scan, &QAbstractButton::clicked, this, [this] {
        closeFloatingActionButton();
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        // The scan answers later, when this button may be gone: the item-discount page deletes it
        // as the selected line changes. An empty result is dropped, because openEPromotion with an
        // empty code would open the page in its other mode, for the order's own customer.
        QPointer<EPromotionButton> self(this);
        openQrCodeScanner(*navigator, [self](const QVariant &result) {
            const QString text = result.toString();
            if (self && !text.isEmpty())
                self->openEPromotion(text);
        });
    });
    connect(m_keyword, &QAbstractButton::clicked, this, [this] {
        closeFloatingActionButton();
        openEPromotion(QString());
    });
    connect(&App::instance().appFeatureBloc(), &BlocBase::stateChanged, this,
            &EPromotionButton::followFeature);
    // Sets the first visibility without waiting for a feature change. The explicit setVisible also
    // matters for a button created on a page already on screen, since Qt doesn't show such a child
    // by itself.
    followFeature();
}

EPromotionButton::~EPromotionButton() = default;

void EPromotionButton::closeFloatingActionButton()
{
    if (opened())
        close();
}

void EPromotionButton::followFeature()
{
    setVisible(App::instance().appFeatureBloc().isActive(kEPromotionFeature));
}

void EPromotionButton::openEPromotion(const QString &scannedCode)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_orderDetail)
        return;
    navigator->push(new EPromotionScreen(scannedCode, m_menuCode, m_type, m_orderDetail));
}

} // namespace brevane::mobile
