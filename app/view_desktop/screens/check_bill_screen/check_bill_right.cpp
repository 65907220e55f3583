/*
 * Fills the right column of the check-bill screen from the bloc's state and sends what the user
 * taps back to it. A state change runs rebuild(), which takes one text fingerprint for each of the
 * four parts from partLooks() and replaces a part only when its fingerprint differs from the last
 * one; the bill detail is refilled in place instead. The taps on tiles and action buttons add
 * requests to the bloc or open the tip dialog, and the column changes when the next state arrives.
 * The action buttons are made in the constructor, before the first rebuild(), which puts them into
 * the layout and sets whether pay is enabled.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_right.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/ui_kit/face_picture.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace brevane {

namespace {

// Both sizes are design units, not pixels; they go through checkBillUnits() where they are used.
constexpr double kCheckBillRightWidth = 300;
constexpr double kCheckBillAppliedHeight = 165;
// The parts of the column, top to bottom: header, reductions, payments, bill detail.
constexpr int kDetailPart = 3;

int checkBillUnits(double size)
{
    return WindowHelper::adaptiveSize(size);
}

// A white tile with a dashed border; the whole tile runs `onTap` when given.
class CheckBillDashedTile : public QWidget
{
public:
    // An empty `onTap` makes a tile that only shows something: it gets no hand cursor and
    // mouseReleaseEvent() ignores it.
    CheckBillDashedTile(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A dashed, rounded outline is costly to stroke and every tile of a size looks the same:
        // on the ground its parent fills, the face is drawn once per size and kept for all tiles.
        const QWidget *under = parentWidget();
        // The ground counts only when the parent really fills it. Tiles inside a scroll area's
        // content get this from QScrollArea::setWidget(), which turns on autoFillBackground for
        // the widget it is given.
        const QBrush ground = under && under->autoFillBackground()
                                  ? under->palette().brush(under->backgroundRole())
                                  : QBrush();
        // The kept picture has the ground's colour baked in, because it shows in the rounded
        // corners outside the outline. That works only for one opaque, solid colour; with a
        // gradient, a texture or no fill the face is painted straight onto the widget.
        if (ground.style() != Qt::SolidPattern || !ground.isOpaque()) {
            paintFace(painter);
            return;
        }
        painter.drawPixmap(0, 0,
                           cachedFacePicture(*this, QStringLiteral("checkBillDashedTile"),
                                             ground.color(),
                                             [this](QPainter &face) { paintFace(face); }));
    }
    // Paints in the tile's own coordinates from rect(), so the same code serves the widget and the
    // kept picture.
    void paintFace(QPainter &painter) const
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        QPen pen(QColor::fromRgba(CommonColor::greyBorder), 1, Qt::DashLine);
        painter.setPen(pen);
        // A pen one pixel wide is centred on its path, so the path is moved in by half a pixel. On
        // a tile 100 wide it runs from 0.5 to 99.5 and the stroke covers pixels 0 and 99 whole;
        // without this, half of it would be cut off and the rest blurred.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so a finger that slides off the tile before lifting cancels the tap.
        if (m_onTap && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// A plain horizontal line across the column, one pixel of the text colour in the middle of a
// three-pixel band, as a plain QFrame::HLine draws it; painted rather than drawn by the style.
class CheckBillRightLine : public QWidget
{
public:
    explicit CheckBillRightLine(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(3);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // With the fixed height of 3, height() / 2 is 1, the middle one of rows 0 to 2.
        QPainter(this).fillRect(QRect(0, height() / 2, width(), 1),
                                palette().brush(foregroundRole()));
    }
};

QWidget *checkBillRightLine(QWidget *parent)
{
    return new CheckBillRightLine(parent);
}

// Reads the keypad's value in either of the forms openDialogInput() can start it with: a whole
// number or a text with decimals.
double checkBillKeypadNumber(const KeyboardValue &value)
{
    if (const auto *whole = get_if<qint64>(&value))
        return double(*whole);
    return get<QString>(value).toDouble();
}

} // namespace

// `bloc` may be null: then nothing is connected and rebuild() leaves the column without parts.
// `onBack` may be empty; it is tested when the back button is clicked.
CheckBillRight::CheckBillRight(CheckBillBloc *bloc, std::function<void()> onBack,
                               AuthenticationBloc *authenticationBloc, QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_onBack(std::move(onBack)),
      m_authenticationBloc(authenticationBloc)
{
    setFixedWidth(checkBillUnits(kCheckBillRightWidth));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(checkBillUnits(4), checkBillUnits(4), checkBillUnits(4),
                                 checkBillUnits(4));
    m_column->setSpacing(checkBillUnits(4));

    // The action buttons are made once; their guards follow the holder's state.
    const auto guarded = [this](const QString &label, const QString &icon,
                                ScreenRoleRequiredName role, std::function<void()> action) {
        // The action is handed to the guard, not to the button, so a tap has to pass the guard's
        // role first. The guard is what goes into the layout; the button is reached again through
        // child().
        auto *button = new CommonButtonWidget(label, icon);
        AuthorizeWrapper::Options options = AuthorizeWrapper::Options::tap(std::move(action));
        options.authenticationBloc = m_authenticationBloc;
        return new AuthorizeWrapper(button, role, options, this);
    };
    // Read at the moment of the tap, not when the button is made. Reprint and tip need this
    // because rebuild() disables pay alone while the bloc is loading.
    const auto idle = [this] {
        return m_bloc && !holds_alternative<CheckBillLoading>(m_bloc->state());
    };
    m_reprint =
        guarded(brevane::tr(QStringLiteral("action.reprint")), QStringLiteral("print-check.png"),
                ScreenRoleRequiredName::payment, [this, idle] {
                    if (idle())
                        m_bloc->add(CheckBillReprintRequest{});
                });
    m_reprint->setObjectName(QStringLiteral("reprint_button"));
    m_tip = guarded(brevane::tr(QStringLiteral("action.inputTip")), QStringLiteral("tip.png"),
                    ScreenRoleRequiredName::orderDetail, [this, idle] {
                        if (idle())
                            openDialogInput();
                    });
    m_tip->setObjectName(QStringLiteral("tip_button"));
    m_pay = guarded(brevane::tr(QStringLiteral("action.payment")), QStringLiteral("payment-2.png"),
                    ScreenRoleRequiredName::payment, [this] {
                        // There is no idle() test here: rebuild() disables this guard while the
                        // bloc is loading or when the opening failed.
                        if (m_bloc)
                            m_bloc->add(CheckBillPaymentRequest{});
                    });
    m_pay->setObjectName(QStringLiteral("payment_button"));
    // The buttons themselves take the design sizes, their guards follow.
    m_reprint->child()->setFixedSize(checkBillUnits(150), checkBillUnits(50));
    m_reprint->setFixedSize(checkBillUnits(150), checkBillUnits(50));
    m_tip->child()->setFixedSize(checkBillUnits(148), checkBillUnits(50));
    m_tip->setFixedSize(checkBillUnits(148), checkBillUnits(50));
    // Pay stands beside reprint and tip, which stack to 50 + 4 + 50 = 104 design units, so 105
    // makes the two sides nearly level.
    m_pay->child()->setFixedHeight(checkBillUnits(105));
    m_pay->child()->setMinimumWidth(checkBillUnits(100));
    m_pay->setFixedHeight(checkBillUnits(105));
    setButtonGrounds();

    // With `this` as context the connection ends with the column, so no later state can call into
    // a destroyed widget.
    if (bloc)
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { rebuild(); });
    // Shows the state the bloc already holds; without this call the column would stay empty until
    // the next change. The three guards must exist by now, since rebuild() places them and sets
    // pay.
    rebuild();
}

// Moves the colours that were copied from the palette to the new window colour: those of the
// action buttons, and those of the texts that onWindow() marked.
void CheckBillRight::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        setButtonGrounds();
        const QColor ground = palette().color(QPalette::Window);
        // A text is taken to stand on the window when its ground equals the remembered window
        // colour; one with a different ground keeps it. The validity test matters because two
        // unset colours compare equal, so a text without a ground would otherwise match while
        // m_windowGround is still unset.
        for (TextElement *text : findChildren<TextElement *>()) {
            if (text->ground().isValid() && text->ground() == m_windowGround)
                text->setGround(ground);
        }
        // Stored after the loop, which needs the old colour to recognise the texts.
        m_windowGround = ground;
    }
}

// Gives a text the window's colour as ground and returns the same text, so that the call can be
// nested in addWidget(). The colour is read from the palette once and kept in m_windowGround;
// changeEvent() relies on these texts having exactly that colour.
TextElement *CheckBillRight::onWindow(TextElement *text)
{
    // Nothing between the window and these texts fills a background but the scroll areas'
    // viewports, which fill the window's colour.
    if (!m_windowGround.isValid())
        m_windowGround = palette().color(QPalette::Window);
    text->setGround(m_windowGround);
    return text;
}

void CheckBillRight::setButtonGrounds()
{
    // Nothing between the window and the action buttons fills a background: they are shown on
    // the window's own.
    const QColor ground = palette().color(QPalette::Window);
    for (AuthorizeWrapper *guard : {m_reprint, m_tip, m_pay}) {
        if (auto *button = qobject_cast<CommonButtonWidget *>(guard->child()))
            button->setGround(ground);
    }
}

// Returns the amount as shown, not as the bloc holds it. `key` is the object name fillDetail()
// gives a row, such as "total", "tip" or "vat_0". The result is empty when no such row exists, for
// instance "paidBefore" without earlier receipts, or when there are no parts because the bloc is
// null.
QString CheckBillRight::detailAmount(const QString &key) const
{
    for (QWidget *part : m_parts) {
        if (auto *row = part->findChild<QWidget *>(key)) {
            if (auto *amount = row->findChild<TextElement *>(QStringLiteral("amount")))
                return amount->text();
        }
    }
    return QString();
}

// Has three paths: without a bloc it clears the column, on the first pass it builds and places
// everything, and later it replaces just what changed. The last two then set pay and the
// visibility of the parts.
void CheckBillRight::rebuild()
{
    if (!m_bloc) {
        for (QWidget *part : std::as_const(m_parts)) {
            m_column->removeWidget(part);
            part->hide();
            part->deleteLater();
        }
        m_parts.clear();
        m_partLooks.clear();
        // takeAt() hands the item over to the caller, hence the delete. Deleting a layout item
        // does not delete the widgets in it, so the action buttons remain children of this column.
        while (m_column->count() > 0)
            delete m_column->takeAt(0);
        return;
    }
    const QStringList looks = partLooks();
    if (m_parts.isEmpty()) {
        for (int i = 0; i < looks.size(); ++i)
            m_parts << buildPart(i);
        m_column->addWidget(m_parts[0]);
        // The reductions are the one part with a stretch, so they take the height the others leave
        // over.
        m_column->addWidget(m_parts[1], 1);
        m_column->addWidget(m_parts[2]);
        m_column->addWidget(m_parts[3]);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(checkBillUnits(4));
        auto *leftButtons = new QVBoxLayout;
        leftButtons->setSpacing(checkBillUnits(4));
        leftButtons->addWidget(m_reprint);
        leftButtons->addWidget(m_tip);
        buttons->addLayout(leftButtons);
        buttons->addWidget(m_pay, 1, Qt::AlignTop);
        m_column->addLayout(buttons);
    } else {
        // Only a part that shows something else is replaced: the others, and the controls in
        // them, stay as they are.
        for (int i = 0; i < looks.size(); ++i) {
            // For example, a guest count going from 2 to 3 changes the header's fingerprint alone,
            // so the scroll position of the reductions survives. value() gives an empty string for
            // an index that is not there, instead of failing.
            if (looks[i] == m_partLooks.value(i))
                continue;
            // The detail widget stays the same one after the first pass; fillDetail() updates its
            // rows, which change more often than the other parts.
            if (i == kDetailPart) {
                fillDetail(m_parts[i]);
                continue;
            }
            QWidget *fresh = buildPart(i);
            QWidget *old = m_parts[i];
            m_column->replaceWidget(old, fresh);
            // Hidden at once: deleted later, it must not show under the new one meanwhile.
            old->hide();
            // Not deleted on the spot, because a click inside the old part, such as the one that
            // removes the vouchers, can be what led here, and its handler may still be running.
            old->deleteLater();
            m_parts[i] = fresh;
        }
    }
    // Stored from the list read at the start of this pass, so the next comparison is against what
    // the parts were built from.
    m_partLooks = looks;
    // A tap on pay while the holder works, or without a bill as read, is not even passed to its
    // guard; a bill not read shows none of its figures (reductions, payments, amounts).
    m_pay->setDisable(holds_alternative<CheckBillLoading>(m_bloc->state()) ||
                      m_bloc->openingFailed());
    m_pay->setEnabled(!m_pay->isDisable());
    // Starts at 1 so that the header stays visible when the opening failed: it holds the back
    // button, the way off this screen.
    for (int part = 1; part < m_parts.size(); ++part)
        m_parts[part]->setVisible(!m_bloc->openingFailed());
}

// Returns one string per part, in the order of the indexes buildPart() takes. rebuild() does not
// touch a part whose string is unchanged, so a figure newly shown in a part has to be added to its
// string here too.
QStringList CheckBillRight::partLooks() const
{
    const Order &order = m_bloc->currentOrder();
    const int digits = m_bloc->decimalDigits();
    const auto &currency = m_bloc->pos().currency;
    // A missing currency, or one without an origin, gives an empty unit rather than a failure.
    const QString unit = currency && currency->origin ? currency->origin->unit : QString();
    const CurrencyPosition position = PaymentDisplay::currencyPosition();
    // Keeps neighbouring fields apart. Without it, table "1" with 23 guests and table "12" with 3
    // guests would both start with "123", and the change would go unnoticed.
    const QChar sep(0x1f);

    const QString header =
        QStringList{order.tableName, QString::number(order.guest), order.displayStartTime()}.join(
            sep);

    // Follows the order of the sections in buildSummary(): service charge, item discount, bill
    // discount, vouchers. A dash stands for a charge or discount that is not applied.
    QStringList summary;
    const PromotionPtr service = m_bloc->serviceChargePromotion();
    if (service)
        summary << service->name << service->applyDisplayValue(digits, unit, position);
    else
        summary << QStringLiteral("-");
    // Counts order lines that carry at least one promotion, not promotions or quantities: a line
    // with two promotions adds 1.
    int linesWithDiscount = 0;
    for (const OrderItem &line : order.items)
        linesWithDiscount += line.promotions.isEmpty() ? 0 : 1;
    summary << QString::number(linesWithDiscount)
            << Pipe::currencyFormat(order.itemDiscount, digits);
    const PromotionPtr discount = m_bloc->billDiscountPromotion();
    if (discount)
        summary << discount->name << discount->applyDisplayValue(digits, unit, position);
    else
        summary << QStringLiteral("-");
    summary << QString::number(m_bloc->voucherPromotions().size())
            << Pipe::currencyFormat(order.coupon, digits);

    QStringList applied;
    for (const PromotionPtr &payment : order.paymentPromotions())
        applied << payment->name << payment->applyDisplayValue(digits, unit, position);

    // Taxes come from the same billTaxes() call, with the same digits, as in fillDetail(), so a
    // rate that comes, goes or changes its amount alters the string.
    QStringList detail{m_bloc->strSubTotal()};
    for (const auto &[rate, amount] : money::billTaxes(order, digits))
        detail << rate << Pipe::currencyFormat(amount, digits);
    detail << m_bloc->strTotal() << m_bloc->strTip() << m_bloc->strDue() << m_bloc->strChange();

    // The number in front of the payments counts strings, a name and a value for each payment: two
    // payments give 4, none gives 0.
    return {header, summary.join(sep), QString::number(applied.size()) + sep + applied.join(sep),
            detail.join(sep)};
}

// `index` is the part's place in m_parts. The default branch is reached with index 3 on the first
// pass only, as rebuild() refills the detail itself later on.
QWidget *CheckBillRight::buildPart(int index)
{
    switch (index) {
    case 0:
        return buildHeader();
    case 1:
        return buildSummary();
    case 2:
        return buildApplied();
    default:
        return buildDetail();
    }
}

QWidget *CheckBillRight::buildHeader()
{
    const Order &order = m_bloc->currentOrder();
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(checkBillUnits(4));
    // Shown on the window's colour, as the action buttons are.
    for (auto *button :
         {new HeaderButtonWidget(QStringLiteral("table.png"), order.tableName, 70),
          new HeaderButtonWidget(QStringLiteral("guests.png"), QString::number(order.guest), 70)}) {
        button->setGround(palette().color(QPalette::Window));
        row->addWidget(button);
    }
    StaffInfoWithTime::Options staff;
    staff.caption = order.displayStartTime();
    staff.authenticationBloc = m_authenticationBloc;
    row->addWidget(new StaffInfoWithTime(staff), 1);
    auto *back = new QPushButton(QStringLiteral("\u2190"), header);
    back->setObjectName(QStringLiteral("check_bill_back"));
    back->setFixedSize(checkBillUnits(44), checkBillUnits(44));
    back->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(22), 700));
    // The callback is looked up at the click, so an empty one simply makes the button do nothing.
    QObject::connect(back, &QPushButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    // The header is built anew when the table, guests or start time change, so this pointer has to
    // move to the new button each time; the old one goes with its header.
    m_back = back;
    row->addWidget(back);
    return header;
}

// Builds the scrolling list of four sections, all through the `section` lambda below. Taps ask the
// bloc to open a category; nothing on this side changes until a new state comes back.
QWidget *CheckBillRight::buildSummary()
{
    const Order &order = m_bloc->currentOrder();
    const int digits = m_bloc->decimalDigits();
    const auto &currency = m_bloc->pos().currency;
    const QString unit = currency && currency->origin ? currency->origin->unit : QString();
    // The closures below live in widgets that are deleted late, so they hold a pointer that turns
    // null when the bloc is destroyed, and test it before use.
    QPointer<CheckBillBloc> bloc = m_bloc;
    const auto open = [bloc](const QString &type) {
        return [bloc, type] {
            if (bloc)
                bloc->add(CheckBillOpenCategoryRequest{type});
        };
    };

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The reductions give way first when the column is short: they scroll.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Since the policy ignores the size hint, this minimum is what keeps a strip of the reductions
    // visible in a short column.
    scroll->setMinimumHeight(checkBillUnits(60));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(checkBillUnits(4));
    const qreal headingSize = WindowHelper::adaptiveSizePro(14);

    // Adds one heading and its tile. An empty section shows the hint and can be tapped to open its
    // category. A filled one shows title and value; it stays tappable only with `filledTaps`, and
    // gets a remove button only with `onRemove`.
    const auto section = [&](const QString &headingKey, const QString &emptyKey, bool filled,
                             const QString &title, const QString &value, const QString &type,
                             std::function<void()> onRemove, bool filledTaps) {
        column->addWidget(
            onWindow(NotoSansText::createBoldText(brevane::tr(headingKey), headingSize)));
        // A filled service charge has `filledTaps` false and so gets an empty function and a
        // passive tile; filled vouchers have it true and still open their category.
        auto *tile = new CheckBillDashedTile(
            filled && !filledTaps ? std::function<void()>() : open(type), content);
        tile->setObjectName(QStringLiteral("summary_%1").arg(type));
        tile->setMinimumHeight(checkBillUnits(48));
        auto *tileRow = new QHBoxLayout(tile);
        tileRow->setContentsMargins(checkBillUnits(8), checkBillUnits(4), checkBillUnits(8),
                                    checkBillUnits(4));
        if (!filled) {
            ItalicTextOptions options;
            auto *text = NotoSansText::createItalicText(brevane::tr(emptyKey),
                                                        WindowHelper::adaptiveSizePro(13), options);
            text->setTextAlignment(Qt::AlignCenter);
            // The text covers most of the tile; letting the mouse through means a tap on it
            // reaches the tile's own handler.
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            text->setGround(Qt::white);
            tileRow->addWidget(text, 1);
        } else {
            auto *texts = new QVBoxLayout;
            auto *titleText =
                NotoSansText::createBoldText(title, WindowHelper::adaptiveSizePro(16));
            auto *valueText =
                NotoSansText::createNormalText(value, WindowHelper::adaptiveSizePro(12));
            titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
            valueText->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Texts on a tile get white, the colour paintFace() fills it with, rather than the
            // window's colour.
            titleText->setGround(Qt::white);
            valueText->setGround(Qt::white);
            texts->addWidget(titleText);
            texts->addWidget(valueText);
            tileRow->addLayout(texts, 1);
            if (onRemove) {
                auto *remove = new QPushButton(QStringLiteral("\u2715"), tile);
                remove->setObjectName(QStringLiteral("summary_remove_%1").arg(type));
                remove->setFixedSize(checkBillUnits(32), checkBillUnits(32));
                // The button handles its own clicks, so removing does not also run the tile's tap
                // and open the category.
                QObject::connect(remove, &QPushButton::clicked, tile, onRemove);
                tileRow->addWidget(remove);
            }
        }
        column->addWidget(tile);
    };

    // The service charge is shown without a sign, while the three reductions below put a minus in
    // front of their value.
    const PromotionPtr service = m_bloc->serviceChargePromotion();
    section(QStringLiteral("title.serviceChargeTab"), QStringLiteral("serviceCharge.empty"),
            bool(service), service ? service->name : QString(),
            service ? service->applyDisplayValue(digits, unit, PaymentDisplay::currencyPosition())
                    : QString(),
            toWire(PaymentType::Service), {}, false);
    // The same count as in partLooks(); the two must stay alike, or the tile would not follow a
    // change.
    int linesWithDiscount = 0;
    for (const OrderItem &line : order.items)
        linesWithDiscount += line.promotions.isEmpty() ? 0 : 1;
    // Title and value are worked out even when the count is 0; `section` then shows the hint and
    // leaves them unused.
    section(QStringLiteral("title.itemDiscountTab"),
            QStringLiteral("voucherAndDiscount.applyItemDiscount"), linesWithDiscount > 0,
            brevane::tr(QStringLiteral("voucherAndDiscount.appliedItemDiscount"),
                        {QString::number(linesWithDiscount)}),
            QStringLiteral("-") + Pipe::currencyFormat(order.itemDiscount, digits),
            toWire(PaymentType::ItemDiscount), {}, false);
    const PromotionPtr discount = m_bloc->billDiscountPromotion();
    section(QStringLiteral("voucherAndDiscount.billDiscount"),
            QStringLiteral("voucherAndDiscount.applyBillDiscount"), bool(discount),
            discount ? discount->name : QString(),
            discount ? QStringLiteral("-") + discount->applyDisplayValue(
                                                 digits, unit, PaymentDisplay::currencyPosition())
                     : QString(),
            toWire(PaymentType::Discount), {}, false);
    // The one section that gives both a remove button and `filledTaps`, so more vouchers can be
    // added to those already applied. The removal request names no single voucher.
    const qsizetype vouchers = m_bloc->voucherPromotions().size();
    section(
        QStringLiteral("payment.coupon"),
        QStringLiteral("voucherAndDiscount.applyCouponAndVoucher"), vouchers > 0,
        brevane::tr(QStringLiteral("voucherAndDiscount.appliedVoucher"),
                    {QString::number(vouchers)}),
        QStringLiteral("-") + Pipe::currencyFormat(order.coupon, digits),
        toWire(PaymentType::Voucher),
        [bloc] {
            if (bloc)
                bloc->add(CheckBillClearVouchersRequest{});
        },
        true);
    // Takes up the spare height, so that the sections stay together at the top.
    column->addStretch();
    // The layout has to be in place before this call for the content to be sized and shown
    // properly. The scroll area owns the content from here on.
    scroll->setWidget(content);
    return scroll;
}

QWidget *CheckBillRight::buildApplied()
{
    const Order &order = m_bloc->currentOrder();
    const int digits = m_bloc->decimalDigits();
    const auto &currency = m_bloc->pos().currency;
    const QString unit = currency && currency->origin ? currency->origin->unit : QString();
    auto *area = new QWidget(this);
    // The height is fixed, so further payments scroll inside the area instead of pushing the
    // detail and the buttons down.
    area->setFixedHeight(checkBillUnits(kCheckBillAppliedHeight));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(checkBillUnits(4));
    column->addWidget(checkBillRightLine(area));
    column->addWidget(onWindow(
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.payment")).toUpper(),
                                     WindowHelper::adaptiveSizePro(18))));
    auto *scroll = new QScrollArea(area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(checkBillUnits(4));
    const QList<PromotionPtr> payments = order.paymentPromotions();
    if (payments.isEmpty()) {
        // The empty function makes the placeholder passive, and the payment tiles below likewise:
        // payments are only shown here, not opened.
        auto *placeholder = new CheckBillDashedTile({}, content);
        placeholder->setObjectName(QStringLiteral("applied_payments_empty"));
        placeholder->setMinimumHeight(checkBillUnits(50));
        auto *row = new QHBoxLayout(placeholder);
        auto *text = NotoSansText::createItalicText(
            brevane::tr(QStringLiteral("payment.applyPayment")), WindowHelper::adaptiveSizePro(14));
        text->setTextAlignment(Qt::AlignCenter);
        text->setGround(Qt::white);
        row->addWidget(text);
        grid->addWidget(placeholder, 0, 0);
    } else {
        int at = 0;
        for (const PromotionPtr &payment : payments) {
            auto *tile = new CheckBillDashedTile({}, content);
            tile->setObjectName(QStringLiteral("applied_payment_%1").arg(at));
            tile->setFixedHeight(checkBillUnits(60));
            auto *texts = new QVBoxLayout(tile);
            texts->setContentsMargins(checkBillUnits(6), checkBillUnits(4), checkBillUnits(6),
                                      checkBillUnits(4));
            for (TextElement *text :
                 {NotoSansText::createBoldText(payment->name, WindowHelper::adaptiveSizePro(14)),
                  NotoSansText::createNormalText(
                      payment->applyDisplayValue(digits, unit, PaymentDisplay::currencyPosition()),
                      WindowHelper::adaptiveSizePro(14))}) {
                text->setGround(Qt::white);
                texts->addWidget(text);
            }
            // Fills two columns row by row: payments 0, 1 and 2 land at (0, 0), (0, 1) and (1, 0).
            grid->addWidget(tile, at / 2, at % 2);
            ++at;
        }
    }
    // rowCount() is the index just past the last used row. With three payments, rows 0 and 1 are
    // used and the empty row 2 takes the spare height, which keeps the tiles at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    return area;
}

// Makes the frame of the detail: the two lines must be there, in this order, before fillDetail()
// runs, because it places its rows by counting them.
QWidget *CheckBillRight::buildDetail()
{
    auto *detail = new QWidget(this);
    auto *column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(checkBillUnits(2));
    column->addWidget(checkBillRightLine(detail));
    column->addWidget(checkBillRightLine(detail));
    fillDetail(detail);
    return detail;
}

// Brings the rows of `detail` in line with the bloc, for a new widget and for one already filled.
// It lists the wanted rows, drops those no longer wanted, then walks the list, updating rows that
// exist and inserting the others at their place.
void CheckBillRight::fillDetail(QWidget *detail)
{
    const Order &order = m_bloc->currentOrder();
    const int digits = m_bloc->decimalDigits();
    struct Row
    {
        // The object name of the row's widget, by which later passes and detailAmount() find it;
        // it has to be unique among the rows.
        QString key;
        QString label;
        QString amount;
        // When set, the row is bold in this colour; when empty, it is plain text.
        std::optional<QRgb> colour;
    };
    // The order of this list is the order on screen, and the insert positions below depend on it.
    QList<Row> rows{{QStringLiteral("subTotal"), brevane::tr(QStringLiteral("payment.subTotal")),
                     m_bloc->strSubTotal(), std::nullopt}};
    // The bill's tax by rate, as its receipt prints it: added on top and held in prices.
    const auto taxes = money::billTaxes(order, digits);
    // Tax rows are named by position, not by rate. If rates 7 and 19 shrink to 19 alone, "vat_0"
    // takes over the texts for 19 and "vat_1" is removed.
    for (int i = 0; i < taxes.size(); ++i) {
        const auto &[rate, amount] = taxes[i];
        rows.append({QStringLiteral("vat_%1").arg(i),
                     brevane::tr(QStringLiteral("payment.VAT")).trimmed() + QStringLiteral(" ") +
                         rate + QStringLiteral("%"),
                     Pipe::currencyFormat(amount, digits), std::nullopt});
    }
    rows.append({QStringLiteral("total"), brevane::tr(QStringLiteral("payment.total")),
                 m_bloc->strTotal(), CommonColor::pictonBlue});
    // What the order's receipts that stand paid: not part of the bill paid here.
    if (const PaidBefore &paid = m_bloc->paidBefore(); !paid.isEmpty()) {
        rows.append({QStringLiteral("paidBefore"),
                     brevane::tr(QStringLiteral("payment.paidBefore")),
                     Pipe::currencyFormat(paid.total, digits), std::nullopt});
    }
    rows.append({QStringLiteral("tip"), brevane::tr(QStringLiteral("payment.tip")),
                 m_bloc->strTip(), std::nullopt});
    rows.append({QStringLiteral("due"), brevane::tr(QStringLiteral("payment.due")),
                 m_bloc->strDue(), std::nullopt});
    rows.append({QStringLiteral("change"), brevane::tr(QStringLiteral("payment.change")),
                 m_bloc->strChange(), CommonColor::malachite});

    // The amounts change while the opening's answers arrive and with every payment: a row that
    // stays takes its new texts, only a tax rate or what was paid before that comes or goes adds
    // or removes a row.
    auto *column = static_cast<QVBoxLayout *>(detail->layout());
    QStringList keys;
    for (const Row &row : rows)
        keys << row.key;
    // The children include the layout, which the cast turns into null, and the two lines, which
    // have no object name and so are never removed. Deleting later also leaves this list unchanged
    // while it is walked.
    for (QObject *child : detail->children()) {
        auto *line = qobject_cast<QWidget *>(child);
        if (line &&
            (line->objectName().startsWith(QLatin1String("vat_")) ||
             line->objectName() == QLatin1String("paidBefore")) &&
            !keys.contains(line->objectName())) {
            column->removeWidget(line);
            // Hidden at once: deleted later, it must not show meanwhile.
            line->hide();
            line->deleteLater();
        }
    }
    const qreal size = WindowHelper::adaptiveSizePro(15);
    // Top to bottom: a line, the sub-total, the taxes and the total, a line, what was paid
    // before (when receipts of the order stand), the tip, the due and the change.
    int at = 1;
    // Set by the total row so that the next row skips the second line. With one tax on a new
    // detail, sub-total, tax and total go to 1, 2 and 3, the line is then at 4, and the tip goes
    // to 5.
    bool belowTotal = false;
    for (const Row &row : rows) {
        if (belowTotal)
            ++at; // the line
        belowTotal = row.key == QLatin1String("total");
        auto *line = detail->findChild<QWidget *>(row.key, Qt::FindDirectChildrenOnly);
        if (line) {
            // The label is compared too, since a tax row can take over another rate. Texts that
            // are the same are not set again.
            for (auto [name, text] : {std::pair{QStringLiteral("label"), &row.label},
                                      std::pair{QStringLiteral("amount"), &row.amount}}) {
                auto *element = line->findChild<TextElement *>(name);
                if (element && element->text() != *text)
                    element->setText(*text);
            }
            // A row that stays still counts, so the next new row is inserted below it.
            ++at;
            continue;
        }
        line = new QWidget(detail);
        line->setObjectName(row.key);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        TextElement *labelText = nullptr;
        TextElement *amountText = nullptr;
        if (row.colour) {
            BoldTextOptions options;
            options.color = QColor::fromRgba(*row.colour);
            labelText = NotoSansText::createBoldText(row.label, size, options);
            // Changed after the label is made, so only the amount is aligned to the right.
            options.textAlign = Qt::AlignRight;
            amountText = NotoSansText::createBoldText(row.amount, size, options);
        } else {
            labelText = NotoSansText::createNormalText(row.label, size);
            NormalTextOptions options;
            options.textAlign = Qt::AlignRight;
            amountText = NotoSansText::createNormalText(row.amount, size, options);
        }
        // These two names are what the update branch above and detailAmount() look for.
        labelText->setObjectName(QStringLiteral("label"));
        amountText->setObjectName(QStringLiteral("amount"));
        onWindow(labelText);
        onWindow(amountText);
        layout->addWidget(labelText, 1);
        layout->addWidget(amountText);
        column->insertWidget(at++, line);
    }
}

// Opens the keypad dialog for the tip and returns it, or null when there is no bloc. The tip
// reaches the bloc only through the keypad's action; cancel just closes the dialog.
QDialog *CheckBillRight::openDialogInput()
{
    if (!m_bloc)
        return nullptr;
    const double tip = m_bloc->tip();
    const double change = m_bloc->currentOrder().change;
    // Offers the tip already entered, else the change as a suggested tip, else 0. With no tip and
    // a change of 3.50 the keypad starts at 3.50.
    const double start = tip > 0 ? tip : change > 0 ? change : 0;
    const int digits = m_bloc->decimalDigits();
    // An amount with a fraction becomes text, so 3.5 with two digits starts as "3.50"; 5.0 becomes
    // the whole number 5. In a currency without decimals the start is rounded, 3.5 to 4.
    KeyboardValue initial = digits > 0 && start != std::floor(start)
                                ? KeyboardValue(QString::number(start, 'f', digits))
                                : KeyboardValue(qint64(std::llround(start)));
    auto keypad = std::make_shared<BlocPtr<KeyboardBloc>>(makeBloc<KeyboardBloc>(initial, 10));

    auto *dialog = new BarrierDialog(this, true);
    dialog->setObjectName(QStringLiteral("tip_dialog"));
    auto *content = new QWidget;
    content->setFixedSize(checkBillUnits(550), checkBillUnits(400));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("action.inputTip")),
                                                   WindowHelper::adaptiveSizePro(30)));
    QPointer<BarrierDialog> guard(dialog);
    QPointer<CheckBillBloc> bloc = m_bloc;
    column->addWidget(new KeyboardActionWidget(
                          keypad->get(), {},
                          [guard, bloc, keypad] {
                              // Read first, since accept() closes the dialog the keypad belongs
                              // to.
                              const double value = checkBillKeypadNumber((*keypad)->value());
                              if (guard)
                                  guard->accept();
                              // Tested apart from the dialog: the bloc may have gone while the
                              // dialog was open, and then the value is dropped.
                              if (bloc)
                                  bloc->add(CheckBillInputTipRequest{value});
                          },
                          digits),
                      1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary);
    cancel->setObjectName(QStringLiteral("tip_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(cancel, 0, Qt::AlignRight);
    dialog->cardLayout()->addWidget(content);
    // The keypad holder lives as long as the dialog.
    QObject::connect(dialog, &QObject::destroyed, [keypad]() mutable { keypad.reset(); });
    dialog->present();
    return dialog;
}

} // namespace brevane
