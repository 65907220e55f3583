/*
 * Shows recommended products in tabs, each with a column of category icons, and hands the picked
 * products on as order lines. Input becomes events on product and category holders, one pair for
 * general recommendations and one for a customer's, and the widgets rebuild themselves from the
 * holders' state changes. A product holder's notify state is forwarded to its category twin; when
 * that twin's new state is fresh, its first category is selected, which sends the product holder a
 * fetch for that category. The buttons merge the picks of both pairs, and the screen turns them
 * into lines, calls its callback and closes. Connections are made before the first fetch events
 * are added.
 */
#include "app/view_mobile/screens/recommend/recommend_screen.h"

#include "app/application/recommend/recommend_category_icon.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/recommend/recommended_lines.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

namespace brevane::mobile {

namespace recommend_screen {

namespace {

// Maps a kind tag to its own pair of fields in RecommendHolders, so that ItemSection is written
// once for both kinds. The primary template is only declared, so using a kind without a
// specialization fails to compile.
template <class Kind> struct Names;
template <> struct Names<recommend::General>
{
    // The result may be null; ItemSection checks for that before it connects or reads the state.
    static RecommendProductHolder<recommend::General> *product(const RecommendHolders &h)
    {
        return h.product;
    }
    static RecommendCategoryHolder<recommend::General> *category(const RecommendHolders &h)
    {
        return h.category;
    }
};
template <> struct Names<recommend::ForCustomer>
{
    static RecommendProductHolder<recommend::ForCustomer> *product(const RecommendHolders &h)
    {
        return h.productForCustomer;
    }
    static RecommendCategoryHolder<recommend::ForCustomer> *category(const RecommendHolders &h)
    {
        return h.categoryForCustomer;
    }
};

// The 24 pixel icon sits in a 36 pixel button, which leaves a 6 pixel margin that still takes
// taps. The parent owns the button; the caller connects it and decides whether it is enabled.
QToolButton *quantityButton(VectorIconKind kind, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(VectorIcon::icon(kind, QColor(CommonColor::greyDark), 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The symbol of a picture that could not be had: a framed landscape struck through.
void drawMissingPicture(QPainter &p, const QRectF &box)
{
    p.save();
    p.setPen(QPen(QColor(CommonColor::greyDark), 1.6));
    p.setBrush(Qt::NoBrush);
    // The insets are shares of the box, so the symbol scales with it: a 100 by 100 box gives a
    // frame 44 wide and 40 high.
    const QRectF frame = box.adjusted(box.width() * 0.28, box.height() * 0.3, -box.width() * 0.28,
                                      -box.height() * 0.3);
    p.drawRect(frame);
    QPainterPath hill;
    hill.moveTo(frame.left(), frame.bottom());
    hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.right(), frame.bottom());
    p.drawPath(hill);
    // The stroke runs 3 pixels past both corners so that it reads as striking the frame out, not
    // as a diagonal inside it.
    p.drawLine(frame.topLeft() - QPointF(3, 3), frame.bottomRight() + QPointF(3, 3));
    p.restore();
}

} // namespace

// ---- ItemRow ----

template <class Kind>
ItemRow<Kind>::ItemRow(ProductRecommend product, RecommendProductHolder<Kind> &holder,
                       QWidget *parent)
    : QWidget(parent), m_product(std::move(product))
{
    // The row is a snapshot of one product. It never changes its own number: a click only sends an
    // event, and ItemSection builds new rows when the holder's state changes.
    setObjectName(QStringLiteral("recommendationItem"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(2);
    m_name = new QLabel(m_product.menunm, this);
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("recommendationItemName"));
    m_name->setWordWrap(true);
    m_name->setFont(NotoSansText::font(14));
    m_minus = quantityButton(VectorIconKind::Remove, "recommendationMinus", this);
    // Off at 0, so a click on this row cannot ask for a quantity below zero.
    m_minus->setEnabled(m_product.quantity != 0);
    m_quantity = new QLabel(QString::number(m_product.quantity), this);
    m_quantity->setTextFormat(Qt::PlainText);
    m_quantity->setObjectName(QStringLiteral("recommendationQuantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setFixedWidth(28);
    m_quantity->setFont(NotoSansText::font(15, 600));
    m_plus = quantityButton(VectorIconKind::AddCircle, "recommendationPlus", this);
    row->addWidget(m_name, 1);
    row->addWidget(m_minus);
    row->addWidget(m_quantity);
    row->addWidget(m_plus);
    // The click handlers hold a guarded pointer and their own copy of the product, so a click
    // after the holder is gone does nothing, and none of them refers to the constructor's
    // arguments.
    QPointer<RecommendProductHolder<Kind>> target(&holder);
    const ProductRecommend picked = m_product;
    connect(m_minus, &QToolButton::clicked, this, [target, picked] {
        if (target)
            target->add(ERecommendProductMinusOf<Kind>{picked});
    });
    connect(m_plus, &QToolButton::clicked, this, [target, picked] {
        if (target)
            target->add(ERecommendProductAddOf<Kind>{picked});
    });
}

// The member bodies are in this source file, so the kinds used elsewhere have to be instantiated
// here or they would not link.
template class ItemRow<recommend::General>;
template class ItemRow<recommend::ForCustomer>;

// ---- CategoryIcon ----

CategoryIcon::CategoryIcon(QString code, int count, bool selected, QWidget *parent)
    : QAbstractButton(parent), m_code(std::move(code)), m_count(count), m_selected(selected)
{
    setObjectName(QStringLiteral("recommendCategoryIcon"));
    // paintEvent does not draw this text; the visible content is the picture and the count.
    setText(m_code);
    // The 8 extra pixels leave 4 above and 4 below the circle, which paintEvent places at y = 4.
    setFixedSize(CustomerProfileCategory::kWidth, kSide + 8);
    setCursor(Qt::PointingHandCursor);
}

// A null picture is a result too: it marks the load as failed, and paintEvent then draws the
// missing symbol. With neither a picture nor that mark, the circle stays plain white.
void CategoryIcon::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_missing = picture.isNull();
    update();
}

// Paints from back to front: the full disc in the ring colour, a white disc 3 pixels smaller that
// leaves the ring visible, the picture clipped to that inner disc, and the count badge on top.
void CategoryIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle((width() - kSide) / 2.0, 4, kSide, kSide);
    const QColor ring(m_selected ? CommonColor::malachite : CommonColor::deYork);
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(circle);
    const QRectF inner = circle.adjusted(3, 3, -3, -3);
    QPainterPath clip;
    clip.addEllipse(inner);
    p.save();
    p.setClipPath(clip);
    p.fillRect(inner, QColor(CommonColor::white));
    // Dividing by the device pixel ratio gives the logical size, while the source rectangle stays
    // in real pixels. A 200 by 100 picture for a 50 by 50 circle becomes 100 by 50, is centred,
    // and loses 25 on the left and on the right to the clip.
    if (!m_picture.isNull()) {
        // Scaled to cover the circle.
        const QSizeF size = QSizeF(m_picture.size() / m_picture.devicePixelRatio())
                                .scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRectF(inner.center() - QPointF(size.width() / 2, size.height() / 2), size),
                     m_picture, QRectF(m_picture.rect()));
    } else if (m_missing) {
        drawMissingPicture(p, inner);
    }
    // The clip has to end here: the badge reaches 8 pixels beyond the circle's right edge and
    // would otherwise be cut off.
    p.restore();
    // The number of products at the right edge.
    const QRectF badge(circle.right() - 12, circle.center().y() - 10, 20, 20);
    p.setBrush(QColor(CommonColor::greyDark));
    p.drawEllipse(badge);
    p.setPen(QColor(CommonColor::white));
    p.setFont(NotoSansText::font(11, 700));
    p.drawText(badge, Qt::AlignCenter, QString::number(m_count));
}

// ---- ButtonsWidget ----

ButtonsWidget::ButtonsWidget(const RecommendHolders &holders, std::function<void()> onNoRecommend,
                             HandOver onAdd, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recommendButtons"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_noRecommend = commonButton(brevane::tr(QStringLiteral("action.noRecommend")), this);
    m_noRecommend->setObjectName(QStringLiteral("recommendNoRecommend"));
    m_noRecommend->setFixedHeight(43);
    m_addToOrder = commonButton(brevane::tr(QStringLiteral("action.addToOrder")), this);
    m_addToOrder->setObjectName(QStringLiteral("recommendAddToOrder"));
    m_addToOrder->setFixedHeight(43);
    row->addStretch(1);
    row->addWidget(m_noRecommend);
    row->addWidget(m_addToOrder);
    // The callbacks are copied into the handlers, and an empty std::function throws when called,
    // hence the test before each call.
    connect(m_noRecommend, &QPushButton::clicked, this, [onNoRecommend] {
        if (onNoRecommend)
            onNoRecommend();
    });
    connect(m_addToOrder, &QPushButton::clicked, this, [this, onAdd] {
        if (onAdd)
            onAdd(picked());
    });
    // Each holder writes to its own flag, total and list, so a state change in one kind leaves the
    // other kind's picks alone.
    follow(holders.product.data(), m_generalPicked, m_generalTotal, m_generalList);
    follow(holders.productForCustomer.data(), m_customerPicked, m_customerTotal, m_customerList);
    refresh();
}

// Mirrors one holder's picks into the three members passed by reference. The handler keeps those
// references, so they must be members of this widget: the connection has the widget as its context
// and ends with it.
template <class Kind>
void ButtonsWidget::follow(RecommendProductHolder<Kind> *holder, bool &picked, qint64 &total,
                           QList<ProductRecommend> &list)
{
    if (!holder)
        return;
    QPointer<RecommendProductHolder<Kind>> source(holder);
    connect(holder, &BlocBase::stateChanged, this, [this, source, &picked, &total, &list] {
        if (!source)
            return;
        const auto *loaded = get_if<RecommendProductLoadedOf<Kind>>(&source->state());
        if (loaded && loaded->isPicked && loaded->picked) {
            picked = true;
            list = *loaded->picked;
            // The total is summed anew from the list on each change, so it cannot drift:
            // quantities 2 and 1 give 3.
            total = 0;
            for (const ProductRecommend &product : std::as_const(list))
                total += product.quantity;
        } else {
            // The old list is left as it is; picked() skips it while the flag is false.
            picked = false;
            total = 0;
        }
        refresh();
    });
}

// Joins the general picks and then the customer's. Products are not merged, so one picked in both
// tabs appears twice, each time with its own quantity.
QList<ProductRecommend> ButtonsWidget::picked() const
{
    QList<ProductRecommend> all;
    if (m_generalPicked)
        all += m_generalList;
    if (m_customerPicked)
        all += m_customerList;
    return all;
}

// The count is appended only from 1 up, so the label has no "(0)". The button's state follows the
// flags, not the count.
void ButtonsWidget::refresh()
{
    const qint64 count = total();
    QString label = brevane::tr(QStringLiteral("action.addToOrder"));
    if (count >= 1)
        label += QStringLiteral("(%1)").arg(count);
    m_addToOrder->setText(label);
    m_addToOrder->setEnabled(m_generalPicked || m_customerPicked);
}

// ---- ItemSection ----

template <class Kind>
ItemSection<Kind>::ItemSection(const RecommendHolders &holders, QWidget *parent)
    : QWidget(parent), m_holder(Names<Kind>::product(holders))
{
    setObjectName(QStringLiteral("recommendationSection"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    auto *left = new QWidget(this);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(3, 3, 3, 3);
    m_progress = new QProgressBar(left);
    m_progress->setObjectName(QStringLiteral("recommendationProgress"));
    // An equal minimum and maximum make the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(100);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_scroll = new QScrollArea(left);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below makes the scroll area its owner.
    m_listHost = new QWidget;
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays last and pushes the rows to the top; onState() inserts rows in front of
    // it.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_listHost);
    column->addWidget(m_scroll, 1);
    row->addWidget(left, 1);
    m_categories =
        new CustomerProfileCategory(std::is_same_v<Kind, recommend::ForCustomer>, holders, this);
    row->addWidget(m_categories);
    if (m_holder)
        QObject::connect(m_holder.data(), &BlocBase::stateChanged, this, [this] { onState(); });
    // The signal reports later changes only, so the state the holder already has is shown by this
    // direct call.
    onState();
}

// Rebuilds the whole list from the holder's state. The busy bar shows only in the initial state;
// any other state that is not loaded leaves an empty list.
template <class Kind> void ItemSection<Kind>::onState()
{
    for (ItemRow<Kind> *row : std::as_const(m_rows)) {
        // The change may come from a click on one of these rows, so deleting it at once could
        // destroy a button still handling its signal. Hiding removes it from view until the event
        // loop deletes it.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    if (!m_holder)
        return;
    const auto &state = m_holder->state();
    const bool initial = holds_alternative<RecommendProductInitialOf<Kind>>(state);
    m_progress->setVisible(initial);
    m_scroll->setVisible(!initial);
    const auto *loaded = get_if<RecommendProductLoadedOf<Kind>>(&state);
    if (!loaded)
        return;
    int index = 0;
    for (const ProductRecommend &product : loaded->products) {
        auto *row = new ItemRow<Kind>(product, *m_holder, m_listHost);
        // Counting from 0 keeps the products' order and puts new rows before the stretch and
        // before old rows still awaiting deletion.
        m_listLayout->insertWidget(index++, row);
        m_rows.append(row);
    }
}

template <class Kind> void ItemSection<Kind>::paintEvent(QPaintEvent *)
{
    // The product list's dotted frame.
    QPainter p(this);
    QPen pen(QColor(CommonColor::kTextColor), 1, Qt::DotLine);
    p.setPen(pen);
    // The frame ends 3 pixels left of the category column, so its width follows the layout. With a
    // height of 100 it runs from y = 4 to y = 95, leaving 4 pixels free above and below.
    const int right = m_categories->geometry().left() - 3;
    p.drawRect(QRect(4, 4, right - 4, height() - 9));
}

template class ItemSection<recommend::General>;
template class ItemSection<recommend::ForCustomer>;

} // namespace recommend_screen

using recommend_screen::CategoryIcon;

// ---- CustomerProfileCategory ----

CustomerProfileCategory::CustomerProfileCategory(bool isCustomer, const RecommendHolders &holders,
                                                 QWidget *parent)
    : QWidget(parent), m_isCustomer(isCustomer), m_holders(holders)
{
    setObjectName(QStringLiteral("CustomerProfileCategory"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar is shown in the narrow column, but its content can still be scrolled, for
    // example with the wheel.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_host = new QWidget;
    m_layout = new QVBoxLayout(m_host);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    m_layout->addStretch(1);
    m_scroll->setWidget(m_host);
    column->addWidget(m_scroll);
    // Only the category holder of this column's kind is followed. The handler may use the plain
    // holder pointer because the holder itself sends the signal, so it exists whenever the handler
    // runs.
    if (m_isCustomer) {
        if (auto *holder = m_holders.categoryForCustomer.data()) {
            connect(holder, &BlocBase::stateChanged, this,
                    [this, holder] { followState(*holder); });
            followState(*holder);
        }
    } else if (auto *holder = m_holders.category.data()) {
        connect(holder, &BlocBase::stateChanged, this, [this, holder] { followState(*holder); });
        followState(*holder);
    }
}

// Replaces all icons with those of the loaded state; any other state leaves the column empty. Old
// icons are hidden and deleted later because a click on one of them may have led here.
template <class Kind>
void CustomerProfileCategory::followState(RecommendCategoryHolder<Kind> &holder)
{
    for (CategoryIcon *icon : std::as_const(m_icons)) {
        icon->hide();
        icon->deleteLater();
    }
    m_icons.clear();
    const auto *loaded = get_if<RecommendCategoryLoadedOf<Kind>>(&holder.state());
    if (!loaded)
        return;
    m_selected = loaded->selectedCode;
    int index = 0;
    for (const CategoryRecommend &category : loaded->categories) {
        // A category that has no code is given an empty string as its code.
        const QString code = recommendCategoryCode(category.id).value_or(QString());
        auto *icon =
            new CategoryIcon(code, int(category.products.size()), code == m_selected, m_host);
        connect(icon, &QAbstractButton::clicked, this, [this, code] { select(code); });
        m_layout->insertWidget(index++, icon, 0, Qt::AlignHCenter);
        // The icon is listed before its picture is requested, because setPicture() finds icons
        // through this list.
        m_icons.append(icon);
        loadPicture(icon);
    }
    // Only a fresh state opens the first category; without that test the state following a user's
    // click would jump back to it. The call comes last, when neither the icon loop nor the loaded
    // data is needed any more, since its events can bring on another state change.
    if (loaded->fresh && !loaded->categories.isEmpty())
        select(recommendCategoryCode(loaded->categories.first().id).value_or(QString()));
}

// Sends the code to both holders of this column's kind: the category holder to record the
// selection, the product holder to fetch the products. The other kind's holders are not touched.
void CustomerProfileCategory::select(const QString &code)
{
    if (m_isCustomer) {
        if (m_holders.categoryForCustomer)
            m_holders.categoryForCustomer->add(RecommendCategoryForCustomerSelect{code});
        if (m_holders.productForCustomer)
            m_holders.productForCustomer->add(RecommendProductForCustomerFetchEvent{code});
        return;
    }
    if (m_holders.category)
        m_holders.category->add(RecommendCategorySelect{code});
    if (m_holders.product)
        m_holders.product->add(RecommendProductFetchEvent{code});
}

namespace {

// Both parameters are taken by value because they must live in the coroutine across the wait; the
// icon that asked may be replaced meanwhile. The column is tested again after the wait since it
// may be gone too.
QCoro::Task<> fetchCategoryPicture(QPointer<CustomerProfileCategory> column, QString code)
{
    const std::optional<QByteArray> bytes = co_await fetchRecommendCategoryIcon(code);
    if (!column)
        co_return;
    // No bytes and bytes that do not decode both leave the pixmap null, which the icon shows as a
    // missing picture.
    QPixmap picture;
    if (bytes)
        picture.loadFromData(*bytes);
    column->setPicture(code, picture);
}

} // namespace

// Fetches each code at most once in the column's life, although icons are rebuilt on each state
// change. Failures are kept as null pictures, so they are not tried again.
void CustomerProfileCategory::loadPicture(CategoryIcon *icon)
{
    const auto known = m_pictures.constFind(icon->code());
    if (known != m_pictures.constEnd()) {
        icon->setPicture(*known);
        return;
    }
    // A request for this code is already running; setPicture() will also reach this newer icon
    // when it ends.
    if (m_requested.contains(icon->code()))
        return;
    // Marked before the fetch starts, so a rebuild during the wait does not start a second one.
    m_requested.insert(icon->code());
    keepWhileAlive(this,
                   fetchCategoryPicture(QPointer<CustomerProfileCategory>(this), icon->code()));
}

// Stores the result first, for icons built later, then looks up the present icons by code, since
// the one that asked may no longer exist.
void CustomerProfileCategory::setPicture(const QString &code, const QPixmap &picture)
{
    m_pictures.insert(code, picture);
    for (CategoryIcon *icon : std::as_const(m_icons)) {
        if (icon->code() == code)
            icon->setPicture(picture);
    }
}

// ---- RecommendTabs ----

RecommendTabs::RecommendTabs(std::optional<Customer> customer, const RecommendHolders &holders,
                             QWidget *parent)
    : QWidget(parent), m_customer(std::move(customer)), m_numberOfTabs(m_customer ? 2 : 1)
{
    // The tab count is computed from the member m_customer, not from the moved-from argument, so
    // m_customer must stay declared before m_numberOfTabs.
    setObjectName(QStringLiteral("RecommendTabs"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("recommendTabBar"));
    m_tabBar->setExpanding(true);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setElideMode(Qt::ElideRight);
    m_tabBar->addTab(brevane::tr(QStringLiteral("recommendations")));
    m_pages = new QStackedWidget(this);
    m_general = new RecommendationItemSection(holders, m_pages);
    m_pages->addWidget(m_general);
    // Tabs and pages must be added in the same order, because the tab index is used directly as
    // the page index. Without a customer there is only the general tab.
    if (m_customer) {
        m_tabBar->addTab(brevane::tr(QStringLiteral("recommendationsWithCustomer")) +
                         m_customer->fullName);
        m_forCustomer = new RecommendationForCustomerItemSection(holders, m_pages);
        m_pages->addWidget(m_forCustomer);
    }
    column->addWidget(m_tabBar);
    column->addWidget(m_pages, 1);
    connect(m_tabBar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

// ---- RecommendScreen ----

RecommendScreen::RecommendScreen(OnAdd onAdd, std::optional<Customer> customer, QWidget *parent)
    : QWidget(parent), m_onAdd(std::move(onAdd)), m_customer(std::move(customer)),
      m_category(makeBloc<RecommendCategoryBloc>()),
      m_categoryForCustomer(makeBloc<RecommendCategoryForCustomerBloc>()),
      m_product(makeBloc<RecommendProductBloc>()),
      m_productForCustomer(makeBloc<RecommendProductForCustomerBloc>())
{
    setObjectName(QStringLiteral("RecommendScreen"));
    setAutoFillBackground(true);
    // The values are matched by position, so this order must stay the same as that of the fields
    // in RecommendHolders.
    m_holders = {m_category.get(), m_categoryForCustomer.get(), m_product.get(),
                 m_productForCustomer.get()};

    // The fetched products go to the twin category holder, which sorts them into categories.
    QPointer<RecommendCategoryBloc> category(m_category.get());
    QPointer<RecommendProductBloc> product(m_product.get());
    connect(m_product.get(), &BlocBase::stateChanged, this, [category, product] {
        if (!category || !product)
            return;
        // Only the notify state is forwarded; the product holder's other states concern the list
        // and the buttons.
        if (const auto *notify = get_if<NotifyForCategory>(&product->state()))
            category->add(RecommendCategoryGet{notify->products});
    });
    QPointer<RecommendCategoryForCustomerBloc> customerCategory(m_categoryForCustomer.get());
    QPointer<RecommendProductForCustomerBloc> customerProduct(m_productForCustomer.get());
    connect(m_productForCustomer.get(), &BlocBase::stateChanged, this,
            [customerCategory, customerProduct] {
                if (!customerCategory || !customerProduct)
                    return;
                if (const auto *notify =
                        get_if<NotifyForCategoryForCustomer>(&customerProduct->state()))
                    customerCategory->add(RecommendCategoryForCustomerGet{notify->products});
            });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.recommendProduct")), false, this);
    layout->addWidget(m_bar);
    m_tabs = new RecommendTabs(m_customer, m_holders, this);
    // The tabs take half the display height; the stretch at the end of the layout absorbs what is
    // left below the buttons.
    m_tabs->setFixedHeight(WindowHelper::displaySize().height() / 2);
    layout->addWidget(m_tabs);
    m_lines = new RecommendedLines(this);
    // Declining closes the page with the result "OK", while a finished add closes it with an empty
    // result, so whoever opened the page can tell them apart.
    m_buttons = new recommend_screen::ButtonsWidget(
        m_holders, [this] { close(QStringLiteral("OK")); },
        [this](const QList<ProductRecommend> &picked) {
            // When start() returns true the button is turned off, so that a second tap does not
            // begin the same work again; the stopped handler below can turn it back on.
            if (m_lines->start(picked))
                m_buttons->addToOrderButton()->setEnabled(false);
        },
        this);
    layout->addWidget(m_buttons);
    connect(m_lines, &RecommendedLines::ready, this, [this](const QList<OrderItem> &lines) {
        // The callback may destroy this screen. It is therefore called through a local copy, and
        // the guarded pointer is tested before close() is called.
        const OnAdd onAdd = m_onAdd;
        QPointer<RecommendScreen> self(this);
        if (onAdd)
            onAdd(lines);
        if (self)
            self->close(QVariant());
    });
    connect(m_lines, &RecommendedLines::stopped, this,
            [this] { m_buttons->addToOrderButton()->setEnabled(m_buttons->total() > 0); });
    layout->addStretch(1);

    // Added last, when the forwarding connections and the widgets exist, so the resulting states
    // have someone to receive them. The customer fetch runs only with a customer, and a missing
    // phone number is sent as an empty string.
    m_product->add(RecommendProductFetchAllEvent{QStringLiteral("_")});
    if (m_customer)
        m_productForCustomer->add(
            RecommendProductForCustomerFetchAllEvent{m_customer->phoneNumber.value_or(QString())});
}

// Left to the QWidget destructor, these children would be deleted only after the members that own
// the holders had already been destroyed.
RecommendScreen::~RecommendScreen()
{
    // The tabs and buttons follow the holders; they go first.
    delete m_tabs;
    delete m_buttons;
}

// Pops only while this screen is the current page, so a late call cannot close a page opened above
// it. Outside a navigator it does nothing.
void RecommendScreen::close(const QVariant &result)
{
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop(result);
}

namespace {

// Registers the opener while static objects are initialized, so callers can open the screen
// without including its class. The comma expression exists only to give the constant a value; the
// call before it does the work.
const bool recommendScreenInstalled =
    (setRecommendScreenOpener([](Navigator &navigator, const RecommendScreenRequest &request,
                                 Navigator::ResultCallback onClosed) {
         return navigator.push(new RecommendScreen(request.onAdd, request.customer), {},
                               std::move(onClosed));
     }),
     true);

} // namespace

} // namespace brevane::mobile
