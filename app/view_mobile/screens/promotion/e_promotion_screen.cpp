/*
 * Lists the promotions of one type for a customer and sends the chosen one to the shared order
 * holder. Without a scanned code the customer is taken from the order; with one, the page offers a
 * search field whose suggestions set the customer. Either way askPromotions sends the request, and
 * onPromotions rebuilds the list from each state the promotion holder reports. A click ends in
 * choose, which adds the promotion to the order line or to the bill and then closes the page.
 */
#include "app/view_mobile/screens/promotion/e_promotion_screen.h"

#include "app/application/customer/customer_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScroller>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// Falls back to 0 decimals when the store has no currency or the currency has no origin.
int ePromotionDigits()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

std::optional<QDate> birthDate(const Customer &customer)
{
    if (!customer.dateOfBirth || customer.dateOfBirth->isEmpty())
        return std::nullopt;
    // Ten characters cover a date in each format below and cut off a time part:
    // "1990-05-12T08:00:00" becomes "1990-05-12". With slashes and the year last, the day is read
    // first, so "12/05/1990" is 12 May.
    const QString text = customer.dateOfBirth->left(10);
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy"),
                                  QStringLiteral("yyyy/MM/dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    // Last attempt, on the full text rather than the shortened one.
    const QDateTime time = QDateTime::fromString(*customer.dateOfBirth, Qt::ISODate);
    if (time.isValid())
        return time.date();
    return std::nullopt;
}

QLabel *infoRow(const QString &text, QWidget *parent)
{
    auto *row = new QLabel(text, parent);
    row->setTextFormat(Qt::PlainText);
    row->setFont(NotoSansText::font(14));
    row->setWordWrap(true);
    return row;
}

// Wraps `text` to `width` and returns at most `maxLines` lines. Lines before the last allowed one
// are cut where the layout breaks them; the last takes all the remaining text and elides it. With
// a maximum of 2, a name needing three lines gives its first line whole and the rest shortened
// with an ellipsis. sizeHint and paintEvent both use it, so that the height is reckoned from the
// same wrapping that is drawn.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before textLength() is read, because setting it is what decides
        // where the line breaks.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight,
                                                   width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A head over shoulders: the suggestions' person icon.
QIcon personIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(CommonColor::grey800));
    painter.drawEllipse(QRectF(size * 0.3, size * 0.08, size * 0.4, size * 0.4));
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. At size 24
    // it runs from 13.2 down to its middle at 22.8, and the lower half that would leave the pixmap
    // isn't drawn.
    painter.drawPie(QRectF(size * 0.1, size * 0.55, size * 0.8, size * 0.8), 0, 180 * 16);
    return QIcon(pixmap);
}

} // namespace

// ---------------------------------------------------------------------------------------------

EPromotionCustomerInfo::EPromotionCustomerInfo(const Customer &customer, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EPromotionCustomerInfo"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    m_name = NotoSansText::createBoldText(customer.fullName, 20,
                                          {.maxLines = 2, .textAlign = Qt::AlignHCenter});
    m_name->setObjectName(QStringLiteral("customerName"));
    m_name->setParent(this);
    column->addWidget(m_name);
    m_birth = infoRow(birthOf(customer, QDate::currentDate()), this);
    m_birth->setObjectName(QStringLiteral("customerBirth"));
    column->addWidget(m_birth);
    m_membership = infoRow(brevane::tr(QStringLiteral("customer.membership")) +
                               QStringLiteral(": ") + customer.levelName.value_or(QString()),
                           this);
    m_membership->setObjectName(QStringLiteral("customerMembership"));
    column->addWidget(m_membership);
    m_lastVisit = infoRow(brevane::tr(QStringLiteral("customer.lastVisit")) + QStringLiteral(": ") +
                              lastVisitOf(customer),
                          this);
    m_lastVisit->setObjectName(QStringLiteral("customerLastVisit"));
    column->addWidget(m_lastVisit);
    setAutoFillBackground(true);
    // The selector names this object, so the border doesn't spread to the labels inside.
    setStyleSheet(
        QStringLiteral("#EPromotionCustomerInfo { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }")
            .arg(QColor(CommonColor::blue50).name(), QColor(CommonColor::grey300).name()));
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute makes it
    // do so.
    setAttribute(Qt::WA_StyledBackground);
}

QString EPromotionCustomerInfo::nameText() const
{
    return m_name->text();
}
QString EPromotionCustomerInfo::birthText() const
{
    return m_birth->text();
}
QString EPromotionCustomerInfo::membershipText() const
{
    return m_membership->text();
}
QString EPromotionCustomerInfo::lastVisitText() const
{
    return m_lastVisit->text();
}

// The birthday message wins when the customer's flag is set or when month and day match `today`:
// born 12 May 1990 matches 12 May of a later year. Otherwise the date is shown, or the label alone
// when no date could be read. `today` is a parameter, so the result doesn't depend on the clock.
QString EPromotionCustomerInfo::birthOf(const Customer &customer, const QDate &today)
{
    const std::optional<QDate> born = birthDate(customer);
    if (customer.todayIsBirth ||
        (born && born->month() == today.month() && born->day() == today.day()))
        return brevane::tr(QStringLiteral("customer.todayIsBirth"));
    return brevane::tr(QStringLiteral("customer.dateOfBirth")) + QStringLiteral(": ") +
           (born ? Pipe::dateFormat(QDateTime(*born, QTime(0, 0)), QStringLiteral("dd-MMM-yyyy"))
                 : QString());
}

// A missing or invalid time gives an empty string, which leaves only the label in the row.
QString EPromotionCustomerInfo::lastVisitOf(const Customer &customer)
{
    if (!customer.lastLoginDateTime || !customer.lastLoginDateTime->isValid())
        return QString();
    return Pipe::dateTimeFormat(*customer.lastLoginDateTime);
}

// ---------------------------------------------------------------------------------------------

EPromotionItem::EPromotionItem(Promotion promotion, bool applied, int decimalDigits,
                               QWidget *parent)
    : QAbstractButton(parent), m_promotion(std::move(promotion)), m_applied(applied),
      m_value(m_promotion.getDisplayValue(decimalDigits))
{
    setObjectName(QStringLiteral("EPromotionItem"));
    setText(m_promotion.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The height follows the name's wrapping at the current width: 8 pixels above and below, one or
// two name lines and one value line. The 24 is the 12 pixel margin on each side that paintEvent
// uses. The floor of 100 keeps the wrapping sensible while the widget has no real width yet.
QSize EPromotionItem::sizeHint() const
{
    const QFontMetrics name(NotoSansText::font(16, 700));
    const int lines = int(
        elidedLines(m_promotion.name, NotoSansText::font(16, 700), std::max(100, width() - 24), 2)
            .size());
    return QSize(200, 16 + std::max(1, lines) * name.height() +
                          QFontMetrics(NotoSansText::font(14)).height());
}

// Draws the name and then the value from the top down, with `y` moving on by one line height per
// name line, so a two-line name pushes the value lower. An applied promotion is greyed and struck
// through but still takes clicks; choose() answers those with a message.
void EPromotionItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), QColor(CommonColor::grey100));
    QFont nameFont = NotoSansText::font(16, 700);
    QFont valueFont = NotoSansText::font(14);
    nameFont.setStrikeOut(m_applied);
    valueFont.setStrikeOut(m_applied);
    painter.setPen(QColor(m_applied ? CommonColor::grey500 : CommonColor::textColor));
    const int inner = width() - 24;
    int y = 8;
    painter.setFont(nameFont);
    const QFontMetrics nameMetrics(nameFont);
    for (const QString &line : elidedLines(m_promotion.name, nameFont, inner, 2)) {
        painter.drawText(QRect(12, y, inner, nameMetrics.height()), Qt::AlignLeft, line);
        y += nameMetrics.height();
    }
    painter.setFont(valueFont);
    const QFontMetrics valueMetrics(valueFont);
    painter.drawText(QRect(12, y, inner, valueMetrics.height()), Qt::AlignLeft,
                     valueMetrics.elidedText(m_value, Qt::ElideRight, inner));
}

// ---------------------------------------------------------------------------------------------

EPromotionScreen::EPromotionScreen(QString scannedCode, QString menuCode, QString type,
                                   OrderDetailBloc *orderDetail, QWidget *parent)
    : QWidget(parent), m_scannedCode(std::move(scannedCode)), m_menuCode(std::move(menuCode)),
      m_type(std::move(type)), m_orderDetail(orderDetail),
      m_promotions(makeBloc<PromotionMbBloc>()), m_customerSearch(makeBloc<CustomerBloc>())
{
    setObjectName(QStringLiteral("EPromotionScreen"));
    fillWhite(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.ePromotion")), false, this);
    column->addWidget(m_bar);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(8);
    column->addWidget(m_body, 1);

    // The search field and suggestions exist only in this mode, so code shared by both modes must
    // test m_suggestions before using it.
    if (!m_scannedCode.isEmpty()) {
        m_search = new QLineEdit(m_body);
        m_search->setObjectName(QStringLiteral("ePromotionSearch"));
        m_search->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.keyword")));
        m_search->setFont(NotoSansText::font(15));
        m_search->setMinimumHeight(44);
        m_search->setStyleSheet(
            QStringLiteral(
                "QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 0 8px; }")
                .arg(QColor(CommonColor::grey500).name()));
        body->addWidget(m_search);
        m_suggestions = new QListWidget(m_body);
        m_suggestions->setObjectName(QStringLiteral("ePromotionSuggestions"));
        m_suggestions->setMaximumHeight(int(844 * 0.3));
        m_suggestions->hide();
        body->addWidget(m_suggestions);
        // textEdited reports only the user's typing, so setting the text from code would start no
        // search.
        connect(m_search, &QLineEdit::textEdited, this, &EPromotionScreen::search);
        connect(m_customerSearch.get(), &BlocBase::stateChanged, this,
                &EPromotionScreen::onCustomers);
        connect(m_suggestions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            // Rows and m_found share one order, which makes the row number the index of the
            // customer.
            const int index = m_suggestions->row(item);
            if (index >= 0 && index < m_found.size())
                chooseCustomer(m_found[index]);
        });
    }
    m_infoSlot = new QVBoxLayout;
    m_infoSlot->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_infoSlot);

    m_progress = new QProgressBar(m_body);
    m_progress->setObjectName(QStringLiteral("ePromotionProgress"));
    // An empty range turns the bar into a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    m_progress->hide();
    body->addWidget(m_progress);

    QFont italic = NotoSansText::font(14);
    italic.setItalic(true);
    m_empty = new QLabel(m_body);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setObjectName(QStringLiteral("ePromotionEmpty"));
    m_empty->setFont(italic);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    body->addWidget(m_empty, 1);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("ePromotionList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    m_listContent = new QWidget;
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays last and holds the rows at the top; onPromotions inserts in front of it.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_listContent);
    m_scroll->hide();
    body->addWidget(m_scroll, 1);

    connect(m_promotions.get(), &BlocBase::stateChanged, this, &EPromotionScreen::onPromotions);
    // After the first frame, as the page settles.
    QTimer::singleShot(0, this, &EPromotionScreen::start);
}

EPromotionScreen::~EPromotionScreen()
{
    // Destroys the body's widgets while this class's members still exist, instead of leaving them
    // to the base destructor.
    delete m_body;
}

// Runs from the event loop after construction. The order's customer is copied, so later changes to
// the order don't alter the one shown here.
void EPromotionScreen::start()
{
    if (m_scannedCode.isEmpty() && m_orderDetail && m_orderDetail->order().customer) {
        m_customer = *m_orderDetail->order().customer;
        m_info = new EPromotionCustomerInfo(*m_customer, m_body);
        m_infoSlot->addWidget(m_info);
    }
    askPromotions();
}

// Asks by the customer's phone number. With no customer chosen yet, or one without a number, the
// keyword is an empty string.
void EPromotionScreen::askPromotions()
{
    m_promotions->add(GetPromotionByKeywordEvent{
        m_customer ? m_customer->phoneNumber.value_or(QString()) : QString()});
}

void EPromotionScreen::search(const QString &text)
{
    // The holder shows only the answer to the latest text, however the replies come back.
    if (text.trimmed().isEmpty()) {
        // A turn other than 0 marks the field as blank, and onCustomers then ignores replies. If
        // "09" is typed and erased before its answer arrives, the turn is 1 and the late answer
        // can't reopen the list.
        ++m_searchTurn;
        showSuggestions({});
        return;
    }
    // Back to 0 before the request goes out, so that its answer is let through.
    m_searchTurn = 0;
    m_customerSearch->add(SearchCustomerByKeyWord{false, text.trimmed(), true});
}

// Found customers fill the list and a failed search empties it. Other states, such as one reported
// while a search runs, leave the current suggestions standing.
void EPromotionScreen::onCustomers()
{
    if (m_searchTurn != 0)
        return;
    const CustomerState &state = m_customerSearch->state();
    if (const auto *found = get_if<CustomerFound>(&state))
        showSuggestions(found->customers);
    else if (holds_alternative<CustomerNotFound>(state))
        showSuggestions({});
}

// Replaces m_found together with the visible rows, as the click handler depends on the two
// matching. An empty list hides the widget. It needs m_suggestions to exist, which holds because
// its callers are connected only in the search mode.
void EPromotionScreen::showSuggestions(const QList<Customer> &customers)
{
    m_found = customers;
    m_suggestions->clear();
    const QIcon person = personIcon(24);
    for (const Customer &customer : customers) {
        auto *item = new QListWidgetItem(person, customer.phoneNumber.value_or(QString()) +
                                                     QLatin1Char('\n') + customer.fullName);
        m_suggestions->addItem(item);
    }
    m_suggestions->setVisible(!customers.isEmpty());
}

// `customer` may refer to an element of m_found, so m_found must not be changed here while the
// reference is still in use. Clearing the list widget alone leaves it valid.
void EPromotionScreen::chooseCustomer(const Customer &customer)
{
    m_customer = customer;
    delete m_info;
    m_info = new EPromotionCustomerInfo(customer, m_body);
    m_infoSlot->addWidget(m_info);
    if (m_suggestions) {
        m_suggestions->clear();
        m_suggestions->hide();
    }
    askPromotions();
}

// Only a line whose first promotion has a crmSource is considered; on such a line, each promotion
// held is compared with the given one. Null entries are skipped.
bool EPromotionScreen::isAppliedOn(const Promotion &promotion, const Order &order)
{
    for (const OrderItem &line : order.items) {
        if (line.promotions.isEmpty() || !line.promotions.first() ||
            !line.promotions.first()->crmSource)
            continue;
        for (const PromotionPtr &held : line.promotions) {
            if (held && *held == promotion)
                return true;
        }
    }
    return false;
}

QString EPromotionScreen::emptyText() const
{
    // isVisibleTo asks whether the label would show if this page did, so the answer holds even
    // while the page itself is hidden.
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

// Must leave nothing but the stretch in the layout, because onPromotions counts its insert
// positions from 0.
void EPromotionScreen::clearItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    // Dividers aren't kept in m_items, so they are found by name. findChildren returns its own
    // list, which makes deleting inside the loop possible.
    for (QFrame *rule : m_listContent->findChildren<QFrame *>(QStringLiteral("ePromotionDivider")))
        delete rule;
}

// Each state starts from a cleared page, so the busy bar, the empty text and the list never show
// together. A state that is neither loading nor a result leaves all three hidden.
void EPromotionScreen::onPromotions()
{
    const PromotionMbState &state = m_promotions->state();
    clearItems();
    m_progress->setVisible(holds_alternative<LoadingPromotionState>(state));
    m_empty->hide();
    m_scroll->hide();
    const auto *found = get_if<GetPromotionWithCustomer>(&state);
    if (!found)
        return;
    QList<Promotion> shown;
    for (const Promotion &promotion : found->promotions) {
        if (promotion.type == m_type)
            shown << promotion;
    }
    if (shown.isEmpty()) {
        m_empty->setText(brevane::tr(QStringLiteral("noData.noAvailablePromotion")));
        m_empty->show();
        return;
    }
    // Without a holder an empty order stands in, and then no promotion counts as applied.
    const Order order = m_orderDetail ? m_orderDetail->order() : Order{};
    const int digits = ePromotionDigits();
    int at = 0;
    for (const Promotion &promotion : std::as_const(shown)) {
        // `at` counts items and dividers together: three promotions take positions 0, 2 and 4,
        // with dividers at 1 and 3 and the stretch after them.
        if (at > 0) {
            auto *rule = new QFrame(m_listContent);
            rule->setObjectName(QStringLiteral("ePromotionDivider"));
            rule->setFrameShape(QFrame::HLine);
            rule->setStyleSheet(
                QStringLiteral("color: %1;").arg(QColor(CommonColor::grey300).name()));
            m_listLayout->insertWidget(at++, rule);
        }
        const bool applied = isAppliedOn(promotion, order);
        auto *item = new EPromotionItem(promotion, applied, digits, m_listContent);
        // The promotion is captured by value because `shown` is gone once this method returns.
        // `applied` is likewise fixed until the list is built again.
        connect(item, &QAbstractButton::clicked, this,
                [this, promotion, applied] { choose(promotion, applied); });
        m_listLayout->insertWidget(at++, item);
        m_items << item;
    }
    m_scroll->show();
}

// An applied promotion only brings up a message and the page stays open. With a menu code the
// promotion goes to the order line, without one to the bill. A promotion that doesn't list the
// menu code is ignored, and the user can pick another.
void EPromotionScreen::choose(const Promotion &promotion, bool applied)
{
    if (m_closing || !m_orderDetail)
        return;
    if (applied) {
        auto *text = NotoSansText::createNormalText(
            brevane::tr(QStringLiteral("voucherAndDiscount.wasapplied")), 15,
            {.maxLines = 0, .showFullText = true});
        text->setObjectName(QStringLiteral("wasAppliedMessage"));
        DialogService::showConfirmDialog(this, {}, {.onlyShowMessage = true, .title = text});
        return;
    }
    if (!m_menuCode.isEmpty()) {
        // Line use: only a promotion that lists the line's menu.
        if (!promotion.applyForItems.contains(m_menuCode))
            return;
        m_orderDetail->add(AddPromotionOrderItemEvent{promotion});
    } else {
        m_orderDetail->add(AddPromotionOrderEvent{promotion});
    }
    // Set before the pop, so that a second click while the page is closing can't add the promotion
    // twice.
    m_closing = true;
    // Pops only when this page is the current one; otherwise the pop would close whichever page
    // lies in front.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

} // namespace brevane::mobile
