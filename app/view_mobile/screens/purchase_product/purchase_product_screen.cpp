/*
 * Builds the order-add screen, with the basket on top, its action buttons, the catalog groups, and
 * the topping, comment and send buttons at the bottom. The widgets change the order by adding
 * events to one shared basket bloc and redraw from the state that comes back, while a catalog bloc
 * feeds the product groups and the search sheet. Basket states also steer navigation: a successful
 * send closes the screen, and others open the option page, ask about a send of unknown outcome or
 * show a message. The screen holds both blocs, so its body has to be destroyed before them.
 * Loading the program registers the function that opens the screen.
 */
#include "app/view_mobile/screens/purchase_product/purchase_product_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/common/item_popup_menu.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/dialogs/lost_send_dialog.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/comment/comment_screen.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/purchase_product/autocomplete_product.h"
#include "app/view_mobile/screens/purchase_product/catalog_groups.h"
#include "app/view_mobile/screens/purchase_product/purchase_menu_list.h"
#include "app/view_mobile/screens/soldout/soldout_list_screen.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/buttons/icon_button_sp.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kPurchaseMargin = 10;
// Share of the display height given to the basket: 250 of 1000. The sheet's share below is taken
// from the window's height instead.
constexpr double kBasketShare = 0.25;
constexpr double kSheetShare = 0.6;
constexpr int kSheetRadius = 10;

// The name becomes the object name, by which the button can be found in the widget tree.
IconButtonSP *actionButton(VectorIconKind kind, const char *name, QWidget *parent)
{
    auto *button =
        new IconButtonSP(VectorIcon::icon(kind, QColor(CommonColor::mobilePrimary), 40), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

namespace purchase_product_screen {

// --- ButtonActions ---------------------------------------------------------------------------

ButtonActions::ButtonActions(PurchaseProductBloc &basket, std::function<void()> onSearch,
                             QWidget *parent)
    : QWidget(parent), m_basket(&basket)
{
    setObjectName(QStringLiteral("ButtonActions"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("buttonActionsBusy"));
    // An equal minimum and maximum of 0 make Qt show a moving busy bar instead of a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(100);
    layout->addWidget(m_busy, 0, Qt::AlignCenter);

    m_bar = new QWidget(this);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_minus = actionButton(VectorIconKind::RemoveCircleFilled, "actionMinus", m_bar);
    m_plus = actionButton(VectorIconKind::AddCircleFilled, "actionPlus", m_bar);
    // Made without a parent because it does not enter the bar directly: the wrapper on the next
    // line receives it, and the layout is given the wrapper.
    m_hold = actionButton(VectorIconKind::PauseCircle, "actionHold", nullptr);
    m_holdWrapper = new FeatureWrapper(QStringLiteral("SEND_TO_KITCHEN"), m_hold, nullptr,
                                       &App::instance().appFeatureBloc(), m_bar);
    m_remove = actionButton(VectorIconKind::CancelFilled, "actionRemove", m_bar);
    m_search = actionButton(VectorIconKind::Search, "actionSearch", m_bar);
    row->addWidget(m_minus);
    row->addWidget(m_plus);
    row->addWidget(m_holdWrapper);
    row->addWidget(m_remove);
    row->addWidget(m_search);
    // Takes up the free width and so pushes the total to the right edge.
    row->addStretch(1);
    m_total = new QLabel(m_bar);
    m_total->setTextFormat(Qt::PlainText);
    m_total->setObjectName(QStringLiteral("basketTotal"));
    m_total->setFont(NotoSansText::font(18, 700));
    row->addWidget(m_total);
    layout->addWidget(m_bar);

    // The button events name no line; the basket decides which one they apply to. The pointer is
    // checked in each handler because it turns null once the basket is destroyed.
    connect(m_minus, &QAbstractButton::clicked, this, [this] {
        if (m_basket)
            m_basket->add(purchase_product::ReduceQtyOrderItem{});
    });
    connect(m_plus, &QAbstractButton::clicked, this, [this] {
        if (m_basket)
            m_basket->add(purchase_product::IncreaseQtyOrderItem{});
    });
    connect(m_hold, &QAbstractButton::clicked, this, [this] {
        if (m_basket)
            m_basket->add(purchase_product::SendHoldOrderItem{});
    });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_basket)
            m_basket->add(purchase_product::RemoveQtyOrderItem{});
    });
    connect(m_search, &QAbstractButton::clicked, this, [onSearch] {
        if (onSearch)
            onSearch();
    });
    connect(&basket, &BlocBase::stateChanged, this, &ButtonActions::onState);
    // Sets the bar up for the state the basket already has, as the signal reports later changes
    // only.
    onState();
}

bool ButtonActions::isBusy() const
{
    // Asks whether the bar would be visible if this widget were, so the answer is right even while
    // the screen itself is not shown.
    return m_busy->isVisibleTo(this);
}

bool ButtonActions::isBarShown() const
{
    return m_bar->isVisibleTo(this);
}

void ButtonActions::onState()
{
    // With no basket a default state stands in. The conditional yields a temporary, which the
    // reference keeps alive to the end of the method, so the pointer taken from it below stays
    // valid.
    const purchase_product::PurchaseProductListState &state =
        m_basket ? m_basket->state() : purchase_product::PurchaseProductListState{};
    const auto *loaded = get_if<purchase_product::Loaded>(&state);
    // Loading shows the busy bar and Loaded the buttons; any other state shows neither, and the
    // total keeps its last text out of sight.
    m_busy->setVisible(holds_alternative<purchase_product::Loading>(state));
    m_bar->setVisible(loaded != nullptr);
    if (loaded)
        m_total->setText(
            Pipe::currencyFormat(loaded->order.totalAmount, AmountRow::decimalDigits()));
}

// --- SearchSheet -----------------------------------------------------------------------------

SearchSheet::SearchSheet(QWidget *window, std::function<void(const Product &)> onProduct)
    : QWidget(window)
{
    setObjectName(QStringLiteral("productSearchSheet"));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("productSearchPanel"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(16, 20, 16, 16);
    // The field gets the product callback and a way to close the sheet. The latter holds a guarded
    // pointer, so calling it after the sheet is gone does nothing.
    m_field = new AutocompleteProduct(
        std::move(onProduct), {},
        [self = QPointer<SearchSheet>(this)] {
            if (self)
                self->close();
        },
        m_panel);
    layout->addWidget(m_field);
    layout->addStretch(1);
    // The sheet lies in no layout, so it has to watch the window and take over each new size
    // itself.
    window->installEventFilter(this);
    // Placed before it is shown, to appear at its final size at once; raise() then puts it above
    // the window's other children.
    place();
    show();
    raise();
}

void SearchSheet::close()
{
    // Several ways lead here: a tap outside the panel, a key, or the field. The flag makes sure
    // closed() is emitted once.
    if (m_closing)
        return;
    m_closing = true;
    // Hidden at once but deleted later, because the call can come from an event handler of the
    // sheet or from its own field.
    hide();
    Q_EMIT closed();
    deleteLater();
}

void SearchSheet::place()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    // In a window 1000 high the panel is 600 high and starts at 400, so it stands on the bottom
    // edge.
    const int height = int(this->height() * kSheetShare);
    m_panel->setGeometry(0, this->height() - height, width(), height);
}

void SearchSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shade covers the whole window area; the white panel is painted over it from the geometry
    // that place() has set.
    painter.fillRect(rect(), QColor::fromRgba(CommonColor::shade(0x55)));
    QPainterPath panel;
    const QRectF box = m_panel->geometry();
    panel.addRoundedRect(box, kSheetRadius, kSheetRadius);
    // Only the top corners are curved.
    panel.addRect(box.adjusted(0, kSheetRadius, 0, 0));
    painter.fillPath(panel.simplified(), QColor(CommonColor::white));
}

void SearchSheet::mousePressEvent(QMouseEvent *event)
{
    // Accepted wherever it lands, so that a tap on the shade does not reach the sheet's parent as
    // well.
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void SearchSheet::keyPressEvent(QKeyEvent *event)
{
    // Key_Back is the back key of a handheld. Accepting it closes the sheet alone and keeps the
    // key from going on to the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SearchSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // False lets the window go on with its own handling of the event.
    return false;
}

// --- Body ------------------------------------------------------------------------------------

Body::Body(PurchaseProductScreen &screen, QWidget *parent) : QWidget(parent), m_screen(&screen)
{
    setObjectName(QStringLiteral("purchaseProductBody"));
    PurchaseProductBloc &basket = screen.purchaseProductBloc();
    CatalogBloc &catalog = screen.catalogBloc();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPurchaseMargin, kPurchaseMargin, kPurchaseMargin, kPurchaseMargin);
    layout->setSpacing(4);

    // A tapped line makes its product the focus. A line without a product clears both texts, so
    // those of the line tapped before do not stay behind.
    m_menuList = new PurchaseMenuList(
        basket,
        [this](const std::shared_ptr<Product> &product) {
            m_focusCode = product ? product->code : QString();
            m_focusName = product ? product->name : QString();
        },
        screen.param().storeCode, this);
    // Measured from the display, because this widget has no final size yet while it is being
    // constructed.
    m_menuList->setFixedHeight(int(WindowHelper::displaySize(this).height() * kBasketShare));
    layout->addWidget(m_menuList);

    m_actions = new ButtonActions(
        basket, [this] { openSearchSheet(); }, this);
    layout->addWidget(m_actions);

    m_categories = new CategoryGroup(catalog, this);
    layout->addWidget(m_categories);
    m_subCategories = new SubCategoryGroup(catalog, this);
    layout->addWidget(m_subCategories);
    m_products = new ProductGroup(
        catalog,
        [this](const Product &product) {
            m_focusCode = product.code;
            m_focusName = product.name;
            if (m_screen)
                m_screen->purchaseProductBloc().add(purchase_product::AddOrderItem{product});
        },
        this);
    // The only part with a stretch factor, so the product grid takes the height the others leave.
    layout->addWidget(m_products, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch(1);
    m_topping = commonButton(brevane::tr(QStringLiteral("action.topping")), this);
    m_topping->setObjectName(QStringLiteral("purchaseTopping"));
    m_comment = commonButton(brevane::tr(QStringLiteral("action.comment")), this);
    m_comment->setObjectName(QStringLiteral("purchaseComment"));
    m_send = commonButton(brevane::tr(QStringLiteral("action.send")), this);
    m_send->setObjectName(QStringLiteral("purchaseSend"));
    for (QPushButton *button : {m_topping, m_comment, m_send}) {
        button->setMinimumHeight(44);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(m_topping, &QPushButton::clicked, this, &Body::navigateToToppingScreen);
    connect(m_comment, &QPushButton::clicked, this, &Body::navigateAndDisplayCommentScreen);
    connect(m_send, &QPushButton::clicked, this, &Body::send);
    // Qt calls slots in the order they were connected. The menu list and the action buttons
    // connected in their constructors, so they have already followed a new state when
    // onBasketState() runs.
    connect(&basket, &BlocBase::stateChanged, this, &Body::onBasketState);
    connect(&catalog, &BlocBase::stateChanged, this, &Body::onCatalogState);
    // Only the buttons are set here. Going through onBasketState() would also act on the state
    // found at opening, for example with a dialog or a page.
    refreshButtons();
}

Body::~Body()
{
    // The sheet lies on the window, not on the screen.
    delete m_sheet.data();
}

void Body::refreshButtons()
{
    if (!m_screen)
        return;
    PurchaseProductBloc &basket = m_screen->purchaseProductBloc();
    const auto *loaded = get_if<purchase_product::Loaded>(&basket.state());
    bool topping = false;
    // The index is -1 or otherwise out of range when no line is selected, so both ends are checked
    // before the list is read.
    if (loaded && loaded->selectedIndex >= 0 &&
        loaded->selectedIndex < loaded->order.items.size()) {
        const OrderItem &line = loaded->order.items[loaded->selectedIndex];
        // A line without a product cannot open the option page, and neither can a product for
        // which isShowAndChoose() holds.
        topping = line.product && !line.product->isShowAndChoose();
    }
    m_topping->setEnabled(topping);
    m_comment->setEnabled(loaded && basket.currentOrderItemSelected().has_value());
    // While the basket is on its way the products are not offered: a product tapped then would
    // be neither in that send nor kept after it.
    m_products->setEnabled(!basket.isSending());
    // An empty basket does not disable the button; send() turns that case down itself.
    m_send->setEnabled(!basket.isSending());
}

void Body::onBasketState()
{
    // Done for every state, before the branches below that may leave the screen or open something
    // on top of it.
    refreshButtons();
    if (!m_screen)
        return;
    const purchase_product::PurchaseProductListState &state =
        m_screen->purchaseProductBloc().state();
    if (holds_alternative<purchase_product::PurchaseSuccess>(state)) {
        Navigator *navigator = Navigator::of(this);
        // pop() closes whatever page is on top, so it is called only while that is this screen.
        // The value true is the result handed to whoever opened it.
        if (navigator && navigator->currentPage() == m_screen)
            navigator->pop(true);
    } else if (const auto *topping = get_if<purchase_product::NavigativeToTopping>(&state)) {
        m_focusCode = topping->productCode;
        m_focusName = topping->productName;
        openToppingFor(topping->productCode, topping->productName);
    } else if (const auto *unknown = get_if<purchase_product::LostSendUnknown>(&state)) {
        // The answer may come after this screen is gone, so the handler captures a guarded basket
        // pointer and a copy of the send target, and nothing of the body.
        QPointer<PurchaseProductBloc> basket(&m_screen->purchaseProductBloc());
        const SendOrderItemParam target = m_screen->param();
        askAboutLostSend(this, unknown->lines, [basket, target](bool sendAgain) {
            if (basket)
                basket->add(purchase_product::SettleLostSend{sendAgain, target});
        });
    } else if (const auto *loaded = get_if<purchase_product::Loaded>(&state)) {
        // A Loaded state normally just redraws the widgets; one that carries a message also brings
        // up an alert with it.
        if (!loaded->message.isEmpty()) {
            auto *text = new QLabel(loaded->message);
            text->setTextFormat(Qt::PlainText);
            text->setObjectName(QStringLiteral("basketNotSent"));
            text->setWordWrap(true);
            text->setFont(NotoSansText::font(15));
            DialogService::showAlertDialog(text, this);
        }
    }
}

void Body::onCatalogState()
{
    // The product list is needed by the search sheet alone, so nothing is collected while no sheet
    // is open.
    if (!m_screen || !m_sheet)
        return;
    const auto *fetched = get_if<CatalogFetchSuccess>(&m_screen->catalogBloc().state());
    // While the catalog loads or after it failed, the field keeps the suggestions it has.
    if (!fetched)
        return;
    // The tree is flattened in catalog order. A product listed under two sub-categories is added
    // twice, as nothing here merges them.
    QList<Product> products;
    for (const Category &category : fetched->categories) {
        for (const SubCategory &sub : category.subCategories) {
            // The empty cells of a grid are not products to offer.
            for (const Product &product : sub.products) {
                if (product.display)
                    products.append(product);
            }
        }
    }
    m_sheet->field()->updateSuggestions(products);
}

void Body::openSearchSheet()
{
    // A second tap while the sheet is open does nothing. The pointer turns null when the sheet is
    // deleted, which allows the next opening.
    if (m_sheet || !m_screen)
        return;
    // The parent is the window, so the sheet covers the app bar too and could outlive the body,
    // hence the guarded pointer. m_sheet has to be set before the catalog is asked below:
    // onCatalogState() ignores a catalog that arrives without a sheet.
    m_sheet = new SearchSheet(window(), [self = QPointer<Body>(this)](const Product &product) {
        if (self && self->m_screen)
            self->m_screen->purchaseProductBloc().add(purchase_product::AddOrderItem{product});
    });
    // The sheet's content is built: the catalog loads again and fills its suggestions.
    m_screen->catalogBloc().add(FetchingAllCategoriesRequested{});
}

void Body::navigateToToppingScreen()
{
    if (!m_screen)
        return;
    // The option page opens for the product of the line that will take the choice.
    const std::optional<OrderItem> line =
        m_screen->purchaseProductBloc().currentOrderItemSelected();
    // The button was enabled for an earlier state, so the line is checked again at the tap.
    if (!line || !line->product)
        return;
    openToppingFor(line->product->code, line->product->name);
}

// Serves both the topping button and the basket's own request to choose options, which arrives as
// a state.
void Body::openToppingFor(const QString &code, const QString &name)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_screen)
        return;
    QPointer<PurchaseProductBloc> basket = &m_screen->purchaseProductBloc();
    navigator->push(
        new ToppingScreen(m_screen->param().storeCode, code, name, false, 0, 0, *basket), {},
        [basket](const QVariant &result) {
            if (!basket)
                return;
            // Closing the page without a result sends the undo event, then the resume event. With
            // a result only the resume event is sent, so the basket gets it either way.
            if (!result.isValid())
                basket->add(purchase_product::UnAddOrderItem{});
            basket->add(purchase_product::ResumePurchaseProductList{});
        });
}

void Body::navigateAndDisplayCommentScreen()
{
    if (!m_screen)
        return;
    PurchaseProductBloc &basket = m_screen->purchaseProductBloc();
    const std::optional<OrderItem> selected = basket.currentOrderItemSelected();
    Navigator *navigator = Navigator::of(this);
    if (!selected || !navigator)
        return;
    // Remembered before the page opens, so the comments go back to the line they were written for
    // even if the selection has moved by then.
    const qsizetype index = basket.selectedIndex();
    // The page works on this shared copy. The basket's own line stays as it is until the refresh
    // event brings the comments over, so leaving the page without a result drops the edits.
    auto line = std::make_shared<OrderItem>(*selected);
    QPointer<PurchaseProductBloc> guard = &basket;
    navigator->push(new CommentScreen(line), {}, [guard, line, index](const QVariant &result) {
        if (!guard)
            return;
        // Without a result the event goes out with its default fields, which name no line and
        // carry no comments; it is still sent so that the basket hears that the page has closed.
        purchase_product::RefreshOrderItemRequest refresh;
        if (result.isValid()) {
            refresh.index = index;
            refresh.comments = line->comments;
        }
        guard->add(refresh);
    });
}

void Body::send()
{
    if (!m_screen)
        return;
    PurchaseProductBloc &basket = m_screen->purchaseProductBloc();
    const auto *loaded = get_if<purchase_product::Loaded>(&basket.state());
    // Nothing is sent unless the basket is loaded and has at least one line.
    if (!loaded || loaded->order.items.isEmpty())
        return;
    basket.add(purchase_product::SendOrderItem{m_screen->param()});
}

} // namespace purchase_product_screen

// --- PurchaseProductScreen -------------------------------------------------------------------

PurchaseProductScreen::PurchaseProductScreen(SendOrderItemParam param, QWidget *parent)
    : QWidget(parent), m_param(std::move(param)), m_catalogBloc(makeBloc<CatalogBloc>()),
      m_basket(makeBloc<PurchaseProductBloc>(App::instance().posBloc().pos()))
{
    setObjectName(QStringLiteral("PurchaseProductScreen"));
    // Makes the page opaque, so that whatever lies beneath it does not show through.
    setAutoFillBackground(true);
    m_catalogBloc->add(FetchingAllCategoriesRequested{});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.orderAddScreen")), false, this);
    m_menu = new QToolButton;
    m_menu->setObjectName(QStringLiteral("orderAddMenu"));
    m_menu->setText(QStringLiteral("\u22EE"));
    m_menu->setFont(NotoSansText::font(22, 700));
    m_menu->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; }").arg(theme().appBarForeground.name()));
    m_menu->setAutoRaise(true);
    m_menu->setFixedSize(44, 44);
    // The menu is made anew at each tap. popup() returns at once, so the choice comes back through
    // the callback, which checks that the screen still exists.
    connect(m_menu, &QToolButton::clicked, this, [this] {
        QMenu *menu = createItemPopupMenu(
            itemPopupMenuOrderAddOption(),
            [self = QPointer<PurchaseProductScreen>(this)](const ItemPopupMenu &item) {
                if (self)
                    self->chooseMenu(item.value);
            },
            this);
        // Lines up the right edges: with the button's lower right corner at x 400 and a menu 160
        // wide, the menu starts at x 240.
        menu->popup(m_menu->mapToGlobal(QPoint(m_menu->width(), m_menu->height())) -
                    QPoint(menu->sizeHint().width(), 0));
    });
    m_bar->setAction(m_menu);
    layout->addWidget(m_bar);
    // The body fetches both blocs from the screen in its constructor. They exist by now, as the
    // initialiser list has made them.
    m_body = new purchase_product_screen::Body(*this, this);
    layout->addWidget(m_body, 1);
}

// Left to QWidget, the body would be destroyed only after the members of this class, and so after
// the blocs it refers to.
PurchaseProductScreen::~PurchaseProductScreen()
{
    // The elements go before the holders they follow.
    delete m_body;
    m_body = nullptr;
}

void PurchaseProductScreen::chooseMenu(const QString &value)
{
    if (value == QLatin1String("soldout")) {
        // The sold-out page is given this screen's catalog bloc, so both work on the same catalog
        // state.
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new SoldoutListScreen(*m_catalogBloc));
        return;
    }
    // Any value other than the two known ones falls back to "short_name": "menu_name" is kept,
    // while an unexpected "abc" becomes "short_name".
    QString mode = value;
    if (mode != QLatin1String("above_short_name") && mode != QLatin1String("menu_name"))
        mode = QStringLiteral("short_name");
    // The mode goes to the application's settings bloc rather than into a field here, so it is not
    // tied to this one screen.
    App::instance().mobileSettingBloc().add(
        EMobileSettingChange{Json{{"columnDisplayName", mode.toStdString()}}});
}

namespace {

// The constant exists for its initialiser, which runs when the program is loaded: the comma
// expression registers the opener and then yields true as the value. Other code can thus open the
// screen without including its header. Each opening makes a new screen, with its own basket and
// catalog blocs.
const bool purchaseScreenInstalled =
    (setPurchaseScreenOpener([](Navigator &navigator, const SendOrderItemParam &target,
                                Navigator::ResultCallback onClosed) {
         return navigator.push(new PurchaseProductScreen(target), {}, std::move(onClosed));
     }),
     true);

} // namespace

} // namespace brevane::mobile
