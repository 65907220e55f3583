/*
 * Builds the restock page and wires its holders together. A product tapped in the catalog panels
 * on the left becomes a select request on the restock holder, and the widgets on the right are all
 * handed that same holder. Construction ends by asking for the categories, and the first catalog
 * success triggers the single load of the restock list. Restock states come back here only to set
 * the keypad to 0 or to show a failure.
 */
#include "app/view_desktop/screens/sold_out/sold_out_screen.h"

#include "app/core/common_color.h"
#include "app/view_desktop/screens/order/catalog/categories_group_widget.h"
#include "app/view_desktop/screens/order/catalog/products_group_widget.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/sold_out/sold_out_action_group.h"
#include "app/view_desktop/screens/sold_out/sold_out_header.h"
#include "app/view_desktop/screens/sold_out/sold_out_input_group.h"
#include "app/view_desktop/screens/sold_out/sold_out_keyboard_group.h"
#include "app/view_desktop/screens/sold_out/sold_out_list_widget.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {
// Constructed during static initialisation. The factory ignores the route settings, so the route
// takes no arguments, and each opening gets a fresh screen with its own holders.
const RouteRegistration soldOutRoute(Routes::soldOut,
                                     [](const RouteSettings &) { return new SoldOutScreen; });
} // namespace

// The holders are members, so they are destroyed before the QWidget base deletes the child panels.
// A callback kept by a panel must therefore allow for its holder being gone.
SoldOutScreen::SoldOutScreen(QWidget *parent)
    : QWidget(parent), m_soldOut(makeBloc<SoldOutBloc>()),
      m_keyboard(makeBloc<KeyboardBloc>(KeyboardValue(qint64(0)), 3)),
      m_catalog(makeBloc<CatalogBloc>())
{
    setObjectName(QStringLiteral("soldOutScreen"));
    // A child widget does not paint its own background unless auto fill is on; without it the grey
    // set below would not show.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor(CommonColor::greyLight));
    setPalette(page);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The catalog panels of the order screen: every product, sold out or not, is picked for
    // editing and none is struck through.
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("soldOutCatalog"));
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    // Becomes null when the holder is destroyed, so a late tap on the products panel does nothing.
    QPointer<SoldOutBloc> soldOut = m_soldOut.get();
    m_products = new ProductsGroupWidget(
        *m_catalog,
        [soldOut](const Product &product) {
            if (soldOut)
                soldOut->add(SelectProductSoldOutRequest{product});
        },
        false, {}, nullptr, left);
    leftColumn->addWidget(m_products, 1);
    m_categories = new CategoriesGroupWidget(*m_catalog, left);
    leftColumn->addWidget(m_categories);
    row->addWidget(left, 1);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("soldOutRightColumn"));
    right->setFixedWidth(WindowHelper::adaptiveSize(kRightColumnWidth));
    right->setAutoFillBackground(true);
    QPalette white = right->palette();
    white.setColor(QPalette::Window, Qt::white);
    right->setPalette(white);
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    // The route factory creates the screen without a parent, so the navigator is looked up on the
    // tap and not here.
    QPointer<SoldOutScreen> self(this);
    m_header = new SoldOutHeader(
        m_soldOut.get(),
        [self] {
            // Unsent edits are dropped with the screen.
            if (self)
                if (Navigator *navigator = Navigator::of(self))
                    navigator->pop();
        },
        right);
    column->addWidget(m_header);
    m_list = new SoldOutListWidget(m_soldOut.get(), right);
    column->addWidget(m_list, 1);
    m_input = new SoldOutInputGroup(m_soldOut.get(), right);
    column->addWidget(m_input);
    m_actions = new SoldOutActionGroup(m_soldOut.get(), m_keyboard.get(), right);
    column->addWidget(m_actions);
    m_keys = new SoldOutKeyboardGroup(m_soldOut.get(), m_keyboard.get(), right);
    column->addWidget(m_keys);
    row->addWidget(right);

    // Both connections come before the request, so its answer cannot be missed.
    connect(m_catalog.get(), &BlocBase::stateChanged, this, &SoldOutScreen::onCatalogState);
    connect(m_soldOut.get(), &BlocBase::stateChanged, this, &SoldOutScreen::onSoldOutState);
    m_catalog->add(FetchingAllCategoriesRequested{});
}

SoldOutScreen::~SoldOutScreen() = default;

bool SoldOutScreen::isEditable(const SoldOutBloc &bloc)
{
    return bloc.currentRow().has_value() || bloc.isHaveItemSelected();
}

void SoldOutScreen::onCatalogState()
{
    // The list loads once, when the catalog first arrives: a later catalog answer must not
    // replace the edits made since.
    if (m_listRequested || !holds_alternative<CatalogFetchSuccess>(m_catalog->state()))
        return;
    // Raised before the request, so a catalog state arriving meanwhile cannot ask twice. A failed
    // fetch returns above and leaves the flag down, so a later success still loads the list.
    m_listRequested = true;
    m_soldOut->add(LoadingProductDTOsRequest{});
}

void SoldOutScreen::onSoldOutState()
{
    const SoldOutState &state = m_soldOut->state();
    // Digits typed for one entry must not run into the next, hence the reset to 0 after an applied
    // entry as well as on a clear.
    if (holds_alternative<ApplySoldOutRequestSuccess>(state) ||
        holds_alternative<ClearKeyboardState>(state)) {
        m_keyboard->add(SetValue{true, KeyboardValue(qint64(0))});
    } else if (const auto *failure = get_if<RequestFailure>(&state)) {
        DialogService::showAlertDialog(failure->message, this);
    }
}

} // namespace brevane
