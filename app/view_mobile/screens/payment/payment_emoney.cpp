/*
 * Shows the e-money payments of an order as pages to turn, lets a method be chosen for each, and
 * follows them until the order is settled. Presses on a page reach PaymentEmoney, which sends them
 * as events to the OrderDetailBloc; the bloc's state changes come back through onState, which
 * redraws the pages. The chosen method and the payment it was requested for are kept in
 * PaymentEmoney, not in the pages, and turning a page clears them. Once no e-money payment is
 * unpaid, the screen asks for completion, then posts the order's payment once, and unwinds when
 * that succeeds.
 */
#include "app/view_mobile/screens/payment/payment_emoney.h"

#include "app/core/common_color.h"
#include "app/core/hex_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/qr_code_widget.h"
#include "app/printing/receipt_config.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/payment/time_counting.h"
#include "app/widgets/promotion/wave_widget.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/vector_icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane::mobile {

namespace {

// Method codes sent to the server.
constexpr int kMethodNormal = 1; // a QR code the customer scans
constexpr int kMethodPax = 2;    // the payment terminal

constexpr int kEmoneyMargin = 16;
// Also the top margin of each page, so that the name starts below the back arrow that lies over
// the pages.
constexpr int kEmoneyBarHeight = 56;
constexpr int kEmoneyQrSide = 200;
constexpr int kEmoneyPromptSide = 150;
constexpr int kEmoneyCheckSide = 150;
constexpr int kChoiceTileHeight = 86;

QLabel *emoneyText(const QString &text, qreal size, int weight, const QColor &colour,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise detect markup by itself; as plain text, a name that contains tags is
    // shown exactly as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QColor buttonColour(const Promotion &payment)
{
    return HexColor::button(payment.btnbColor);
}

// A box outlined in `colour`, drawn around what it holds.
class OutlinedBox : public QWidget
{
public:
    OutlinedBox(QColor colour, QColor fill, QWidget *parent = nullptr)
        : QWidget(parent), m_colour(std::move(colour)), m_fill(std::move(fill))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_colour, 2));
        // An invalid fill colour leaves the inside unpainted, so whatever lies behind the box
        // shows through. The one-pixel inset below keeps the two-pixel outline whole at the
        // widget's edge.
        painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }

private:
    QColor m_colour;
    QColor m_fill;
};

// The dotted line between the method tiles and the store box.
class DottedSeparator : public QWidget
{
public:
    explicit DottedSeparator(QWidget *parent = nullptr) : QWidget(parent) { setFixedHeight(12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(QColor(CommonColor::grey500), 2);
        // Dash lengths count in pen widths: at width 2, {1, 3} means 2 pixels drawn and 6 skipped,
        // and the pen's default square caps lengthen each dash by a pixel at both ends.
        pen.setDashPattern({1, 3});
        painter.setPen(pen);
        painter.drawLine(0, height() / 2, width(), height() / 2);
    }
};

// The waves of a page: two slow waves low on the page, the payment's colour at 40 % and at full
// strength.
CustomConfig wavesIn(const QColor &colour)
{
    CustomConfig config;
    QColor light = colour;
    light.setAlphaF(0.4f);
    config.colors = {light, colour};
    config.durations = {1000000, 1000000};
    config.heightPercentages = {0.15, 0.2};
    return config;
}

// The ground under the waves: the payment's colour at 30 %.
QColor wavesGround(const QColor &colour)
{
    QColor ground = colour;
    ground.setAlphaF(0.3f);
    return ground;
}

// The amount of a payment as the POS's main currency shows it.
QString amountOf(Promotion &payment, const Pos &pos)
{
    // A POS without a currency, or a currency without an origin, still gets an amount: it is
    // formatted with no decimals and an empty unit.
    const auto origin = pos.currency ? pos.currency->origin : std::nullopt;
    return payment.applyDisplayValue(
        origin ? origin->decimalDigit : 0, origin ? origin->unit : QString(),
        currencyPositionOf(ReceiptConfig::settings()->currencyPosition));
}

} // namespace

// --- EmoneyChoiceTile ------------------------------------------------------------------------

EmoneyChoiceTile::EmoneyChoiceTile(int iconKind, const QString &text, QColor colour,
                                   QWidget *parent)
    : QAbstractButton(parent), m_iconKind(iconKind), m_colour(std::move(colour))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(kChoiceTileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EmoneyChoiceTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize EmoneyChoiceTile::sizeHint() const
{
    return {150, kChoiceTileHeight};
}

void EmoneyChoiceTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_colour;
    // A selected tile is tinted at 25 % and lets the waves show through, while an unselected one
    // is painted solid white.
    fill.setAlphaF(m_selected ? 0.25f : 0.0f);
    painter.setBrush(m_selected ? QBrush(fill) : QBrush(QColor(CommonColor::white)));
    painter.setPen(
        QPen(m_selected ? m_colour : QColor(CommonColor::grey400), m_selected ? 2.5 : 1));
    // The inset leaves room for the thicker outline, which reaches 1.25 pixels outward, and is the
    // same in both looks so that the tile does not shift when it is selected.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    const QColor ink = QColor(CommonColor::black);
    const int iconSide = 32;
    painter.drawPixmap(QRect((width() - iconSide) / 2, 10, iconSide, iconSide),
                       VectorIcon::pixmap(VectorIconKind(m_iconKind), ink, iconSide));
    painter.setPen(ink);
    painter.setFont(NotoSansText::font(14, m_selected ? 700 : 400));
    // At the minimum height of 86 the text starts at 46, below the icon, and has 36 pixels, so it
    // ends 4 above the tile's bottom edge. Longer text wraps within that space.
    painter.drawText(QRect(4, 10 + iconSide + 4, width() - 8, height() - iconSide - 18),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

// --- BtnDone ---------------------------------------------------------------------------------

BtnDone::BtnDone(const Promotion &payment, QWidget *parent)
    : QAbstractButton(parent), m_fill(buttonColour(payment)),
      m_text(HexColor::label(payment.btnfColor))
{
    setObjectName(QStringLiteral("emoneyDone"));
    setText(brevane::tr(QStringLiteral("action.done")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(180, 48);
}

QSize BtnDone::sizeHint() const
{
    return {180, 48};
}

void BtnDone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // QAbstractButton draws nothing itself, so the pressed look has to be made here by darkening
    // the fill.
    QColor fill = m_fill;
    if (isDown())
        fill = fill.darker(115);
    // Outlined, so that a payment drawn in white still shows a button.
    painter.setPen(QPen(QColor(CommonColor::grey400), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.setPen(m_text);
    painter.setFont(NotoSansText::font(18, 700));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// --- EmoneyPage ------------------------------------------------------------------------------

EmoneyPage::EmoneyPage(PromotionPtr payment, const Order &order, const Pos &pos, QWidget *parent)
    : QWidget(parent), m_payment(std::move(payment))
{
    // The name, store details and amount are written here, when the page is built. Later updates
    // go through showArea and setChoices, which touch only the middle area and the two method
    // tiles.
    setObjectName(QStringLiteral("emoneyPage"));
    const QColor colour = buttonColour(*m_payment);
    m_waves = new WaveWidget(wavesIn(colour), QSize(), wavesGround(colour), this);
    // The waves are decoration spread over the whole page: they must take no clicks and must lie
    // behind the other widgets.
    m_waves->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_waves->lower();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kEmoneyMargin, kEmoneyBarHeight, kEmoneyMargin, kEmoneyMargin);
    column->setSpacing(10);

    m_name = emoneyText(m_payment->name, 26, 700, QColor(CommonColor::black), this);
    m_name->setObjectName(QStringLiteral("emoneyName"));
    column->addWidget(m_name);

    // The area has a layout of its own, so clearArea can empty it completely without disturbing
    // the name above or the tiles below.
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("emoneyArea"));
    m_areaLayout = new QVBoxLayout(m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_areaLayout->setSpacing(8);
    column->addWidget(m_area);
    column->addStretch(1);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    m_pax = new EmoneyChoiceTile(int(VectorIconKind::Phone),
                                 brevane::tr(QStringLiteral("title.usePAX")), colour, this);
    m_pax->setObjectName(QStringLiteral("emoneyPax"));
    m_qr = new EmoneyChoiceTile(int(VectorIconKind::QrScanner),
                                brevane::tr(QStringLiteral("title.scanToPayment")), colour, this);
    m_qr->setObjectName(QStringLiteral("emoneyQr"));
    // The page only reports which tile was pressed. PaymentEmoney decides whether a request is
    // made and which tile then looks selected.
    connect(m_pax, &QAbstractButton::clicked, this, &EmoneyPage::paxChosen);
    connect(m_qr, &QAbstractButton::clicked, this, &EmoneyPage::qrChosen);
    choices->addWidget(m_pax);
    choices->addWidget(m_qr);
    column->addLayout(choices);

    column->addWidget(new DottedSeparator(this));

    auto *box = new OutlinedBox(QColor(CommonColor::grey400), QColor(CommonColor::white), this);
    box->setObjectName(QStringLiteral("emoneyStoreBox"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 10, 12, 10);
    boxColumn->setSpacing(4);
    const QColor ink = QColor(CommonColor::black);
    boxColumn->addWidget(emoneyText(QStringLiteral("Pos ") + order.posId, 15, 700, ink, box));
    boxColumn->addWidget(emoneyText(pos.storeName, 15, 400, ink, box));
    boxColumn->addWidget(emoneyText(pos.storePhone, 15, 400, ink, box));
    m_amount = emoneyText(brevane::tr(QStringLiteral("payment.total")) + QStringLiteral(" : ") +
                              amountOf(*m_payment, pos),
                          18, 700, QColor(CommonColor::red500), box);
    m_amount->setObjectName(QStringLiteral("emoneyAmount"));
    boxColumn->addWidget(m_amount);
    column->addWidget(box);

    // The first drawing needs no holder, because only the countdown uses one and it is built only
    // when there is payment information. A payment that is already paid shows its check mark
    // straight away.
    showArea(std::nullopt, false, nullptr);
}

void EmoneyPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The waves are in no layout, so they have to be resized by hand with the page.
    m_waves->setGeometry(rect());
}

void EmoneyPage::clearArea()
{
    // The countdown goes with its area, and its ticks at once.
    if (m_countdown)
        m_countdown->stop();
    // takeAt hands over the layout item but not its widget, so the item is deleted here. The
    // widget is deleted later, because a press on the Done button inside this area may be what led
    // to the redraw.
    while (QLayoutItem *item = m_areaLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // These widgets are now waiting for deletion, some of them as children of a removed box. The
    // pointers are cleared so that nothing reaches them before showArea fills in those it builds
    // again.
    m_done = nullptr;
    m_countdown = nullptr;
    m_qrCode = nullptr;
    m_prompt = nullptr;
    m_check = nullptr;
}

// Rebuilds the area from nothing in one of three forms: a check mark alone for a paid payment, a
// QR code or terminal prompt with countdown and Done button when there is information, or the Done
// button alone. Each call with information for an unpaid payment creates a new countdown.
void EmoneyPage::showArea(const std::optional<EPaymentInformation> &information, bool showQr,
                          OrderDetailBloc *holder)
{
    clearArea();
    const QColor colour = buttonColour(*m_payment);
    // Paid is tested first, so information passed along for a paid payment is ignored, and the
    // early return leaves the page without a countdown or Done button.
    if (m_payment->isPaid) {
        auto *box = new OutlinedBox(colour, QColor(CommonColor::white), m_area);
        box->setObjectName(QStringLiteral("emoneyPaid"));
        box->setFixedSize(kEmoneyCheckSide + 20, kEmoneyCheckSide + 20);
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(10, 10, 10, 10);
        m_check = new QLabel(box);
        m_check->setTextFormat(Qt::PlainText);
        m_check->setObjectName(QStringLiteral("emoneyCheck"));
        m_check->setAlignment(Qt::AlignCenter);
        m_check->setPixmap(AssetImage::load(QStringLiteral("check.png"))
                               .scaled(kEmoneyCheckSide, kEmoneyCheckSide, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
        inner->addWidget(m_check);
        m_areaLayout->addWidget(box, 0, Qt::AlignHCenter);
        return;
    }
    if (information) {
        if (showQr) {
            auto *box = new OutlinedBox(colour, QColor(CommonColor::white), m_area);
            // The side is 212: 200 for the code and 6 for the margin on each side. The size and
            // the margins below have to change together.
            box->setFixedSize(kEmoneyQrSide + 12, kEmoneyQrSide + 12);
            auto *inner = new QVBoxLayout(box);
            inner->setContentsMargins(6, 6, 6, 6);
            m_qrCode = new QrCodeWidget(information->qrCodeUrl, kEmoneyQrSide, 0, box);
            m_qrCode->setObjectName(QStringLiteral("emoneyQrCode"));
            inner->addWidget(m_qrCode);
            m_areaLayout->addWidget(box, 0, Qt::AlignHCenter);
        } else {
            m_prompt = new QWidget(m_area);
            m_prompt->setObjectName(QStringLiteral("emoneyPrompt"));
            auto *prompt = new QVBoxLayout(m_prompt);
            prompt->setContentsMargins(0, 0, 0, 0);
            auto *animation = new QLabel(m_prompt);
            animation->setTextFormat(Qt::PlainText);
            animation->setAlignment(Qt::AlignCenter);
            // QLabel::setMovie does not take ownership, so the label is made the movie's parent
            // and the animation ends with it when the area is cleared.
            auto *movie = new QMovie(QStringLiteral(":/images/gifs/payment_mobile_pos.gif"),
                                     QByteArray(), animation);
            movie->setScaledSize(QSize(kEmoneyPromptSide, kEmoneyPromptSide));
            animation->setMovie(movie);
            movie->start();
            prompt->addWidget(animation);
            prompt->addWidget(
                emoneyText(brevane::tr(QStringLiteral("payment.pleaseConfirmPaymentOnMobilePos")),
                           15, 400, QColor(CommonColor::black), m_prompt));
            m_areaLayout->addWidget(m_prompt);
        }
        // The countdown's callbacks hold the bloc through a QPointer, which turns null if the bloc
        // is deleted first, and they capture the payment rather than the page, so they do not
        // depend on the page still being there.
        QPointer<OrderDetailBloc> bloc = holder;
        const PromotionPtr payment = m_payment;
        m_countdown = new TimeCounting(
            [bloc] {
                if (bloc)
                    bloc->add(RequestExpireEPaymentQRCode{});
            },
            [bloc, payment](int method) {
                if (bloc)
                    bloc->add(CheckEPaymentStatus{payment, method});
            },
            m_payment, *information, &App::instance().authenticationBloc());
        m_countdown->setObjectName(QStringLiteral("emoneyCountdown"));
        // On the payment's own colour, so that its text colour reads over any background.
        auto *band = new OutlinedBox(colour, colour, m_area);
        auto *inner = new QVBoxLayout(band);
        inner->setContentsMargins(12, 4, 12, 4);
        // Makes the band the countdown's owner. clearArea deletes the band, and the countdown goes
        // with it.
        m_countdown->setParent(band);
        inner->addWidget(m_countdown);
        m_areaLayout->addWidget(band, 0, Qt::AlignHCenter);
    }
    // Reached for an unpaid payment with or without information, so Done can be pressed even when
    // no method has been chosen.
    m_done = new BtnDone(*m_payment, m_area);
    connect(m_done, &QAbstractButton::clicked, this, &EmoneyPage::donePressed);
    m_areaLayout->addWidget(m_done, 0, Qt::AlignHCenter);
}

void EmoneyPage::setChoices(bool pax, bool qr)
{
    m_pax->setSelected(pax);
    m_qr->setSelected(qr);
}

// --- PaymentEmoney ---------------------------------------------------------------------------

PaymentEmoney::PaymentEmoney(OrderDetailBloc &holder, QWidget *parent)
    : QWidget(parent), m_holder(&holder)
{
    setObjectName(QStringLiteral("PaymentEmoney"));
    fillWhite(this);

    // The pager is in no layout; resizeEvent gives it the whole screen, including the strip under
    // the back arrow.
    m_pager = new OptionPageView(this);
    m_pager->setObjectName(QStringLiteral("emoneyPages"));
    // The bar is see-through: the pages run under the back arrow.
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(VectorIcon::icon(VectorIconKind::ArrowBack, QColor(CommonColor::black), 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The button is centred in the 56 pixel bar: (56 - 44) / 2 puts its top at 6.
    m_back->setGeometry(4, (kEmoneyBarHeight - 44) / 2, 44, 44);
    connect(m_back, &QToolButton::clicked, this, &PaymentEmoney::back);

    connect(m_pager, &OptionPageView::pageChanged, this, &PaymentEmoney::turnedTo);
    connect(&holder, &BlocBase::stateChanged, this, &PaymentEmoney::onState);
    refreshPages();
    // The arrow and the pager overlap as siblings, so the arrow has to be on top to be seen and
    // clicked.
    m_back->raise();
}

EmoneyPage *PaymentEmoney::page(int index) const
{
    // An index out of range, including -1, gives null instead of failing.
    return m_pages.value(index);
}

void PaymentEmoney::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pager->setGeometry(rect());
    m_back->raise();
}

void PaymentEmoney::keyPressEvent(QKeyEvent *event)
{
    // Key_Back is the system back button on Android. Both keys end here and are not passed on to
    // the base class.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PaymentEmoney::back()
{
    // Pops only while this screen is the navigator's current page, so a late or repeated press
    // cannot close a page that lies above it. Without a navigator nothing happens.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop(true);
}

void PaymentEmoney::choose(int index, int method)
{
    EmoneyPage *page = m_pages.value(index);
    // A paid payment takes no new request.
    if (!m_holder || !page || page->payment()->isPaid)
        return;
    // The choice and the requested payment are recorded before the event is sent: refreshPages
    // compares m_requested with each page's payment, and the answer must find it already set.
    m_qrChosen = method == kMethodNormal;
    m_paxChosen = method == kMethodPax;
    m_requested = page->payment();
    // All pages get the same selection, since the choice is kept once for the whole screen.
    for (EmoneyPage *p : std::as_const(m_pages))
        p->setChoices(m_paxChosen, m_qrChosen);
    m_holder->add(GetEPaymentRequest{page->payment(), method});
}

void PaymentEmoney::turnedTo(int)
{
    // A choice holds only for the page it was made on. With m_requested empty no page matches it,
    // so a code or prompt from the previous page is not shown again by a later redraw.
    m_qrChosen = false;
    m_paxChosen = false;
    m_requested.reset();
    for (EmoneyPage *p : std::as_const(m_pages))
        p->setChoices(false, false);
    if (m_holder)
        m_holder->add(GetInitEpayment{});
}

// Works in two steps: the pages are rebuilt only if the list of payments has changed, then the
// area and tiles of every page are redrawn. It can therefore be called after any state change.
void PaymentEmoney::refreshPages()
{
    if (!m_holder)
        return;
    // The pages are the e-money payments of the holder's order as it is now.
    const Order &order = m_holder->order();
    const QList<PromotionPtr> eMoney = order.emoneyPromotions();
    QList<PromotionPtr> shown;
    for (EmoneyPage *p : std::as_const(m_pages))
        shown.append(p->payment());
    // The lists are compared payment by payment, in order, as pointers. A payment that has merely
    // become paid keeps its page and gets its check mark from the redraw below, while added,
    // removed or replaced payments cause a rebuild.
    if (shown != eMoney) {
        const Pos pos = App::instance().posBloc().pos();
        QList<QWidget *> pages;
        m_pages.clear();
        for (const PromotionPtr &payment : eMoney) {
            auto *p = new EmoneyPage(payment, order, pos);
            // The index is captured by value and stays right for the life of the page, because
            // m_pages is refilled from empty and every rebuild makes new pages with new
            // connections.
            const int index = int(m_pages.size());
            connect(p, &EmoneyPage::paxChosen, this, [this, index] { choose(index, kMethodPax); });
            connect(p, &EmoneyPage::qrChosen, this,
                    [this, index] { choose(index, kMethodNormal); });
            // Done carries the payment itself, so it does not depend on the page's position or on
            // a method having been requested.
            connect(p, &EmoneyPage::donePressed, this, [this, payment] {
                if (m_holder)
                    m_holder->add(EPaymenSuccess{payment});
            });
            m_pages.append(p);
            pages.append(p);
        }
        // Keeps the reader's place as far as the new list allows: at page 2 with two pages left,
        // min(2, 1) gives 1. An empty list gives -1.
        m_pager->setPages(pages, std::min(m_pager->current(), int(pages.size()) - 1));
    }
    // Null in any other state, and then every unpaid page goes back to the Done button alone. A
    // code or prompt thus lasts only as long as the holder stays in this state.
    const auto *shownInformation = get_if<GetInfoEPaymentInformationSuccess>(&m_holder->state());
    for (int i = 0; i < m_pages.size(); ++i) {
        EmoneyPage *p = m_pages[i];
        p->setChoices(m_paxChosen, m_qrChosen);
        // A request is shown on the page of the payment it was made for, and only there.
        const bool current = i == m_pager->current() && m_requested == p->payment();
        // The QR code needs both the scan method and isShowQR set to true. An unset isShowQR
        // counts as false, so the page then shows the prompt for the terminal instead.
        if (current && shownInformation && shownInformation->information)
            p->showArea(shownInformation->information,
                        m_qrChosen && p->payment()->isShowQR.value_or(false), m_holder);
        else
            p->showArea(std::nullopt, false, m_holder);
    }
}

void PaymentEmoney::showError(const QString &message)
{
    auto *title = NotoSansText::createNormalText(
        message, 14, {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("emoneyError"));
    DialogService::showConfirmDialog(this, {}, {.onlyShowMessage = true, .title = title});
}

// Each state with a meaning of its own is handled and returns; the rest fall through to the plain
// redraw at the end.
void PaymentEmoney::onState()
{
    if (!m_holder)
        return;
    const OrderDetailState &state = m_holder->state();
    if (holds_alternative<order_detail::SuccessPaymentEmoneyState>(state)) {
        // Redrawn first, so that the payment just taken shows its check mark even when others are
        // still open.
        refreshPages();
        const QList<PromotionPtr> eMoney = m_holder->order().emoneyPromotions();
        // With two payments and one paid, one is still open and the screen waits. When all are
        // paid, or the order has no e-money payment, any_of is false and completion is requested.
        const bool unpaidLeft = std::any_of(eMoney.begin(), eMoney.end(),
                                            [](const PromotionPtr &p) { return !p->isPaid; });
        if (!unpaidLeft)
            m_holder->add(CompleteEPaymentRequest{});
        return;
    }
    if (holds_alternative<CompleteEPayment>(state)) {
        // The order's payment must be posted only once, though this state may be reported again.
        // The flag is set before the event is added, so a state change caused by the event itself
        // already finds it set.
        if (!m_completed) {
            m_completed = true;
            m_holder->add(
                PaymentOrderEvent{App::instance().authenticationBloc().state().user, false});
        }
        refreshPages();
        return;
    }
    // Expiry clears the choice as a page turn does, but sends no event. Both tiles are unselected
    // again, and a method has to be chosen anew to get another code.
    if (holds_alternative<ExpiredEPaymentQRCode>(state)) {
        m_qrChosen = false;
        m_paxChosen = false;
        m_requested.reset();
        refreshPages();
        return;
    }
    // The screen is being left here, so the pages are not redrawn.
    if (holds_alternative<PaymentSuccessState>(state)) {
        announcePaymentAndUnwind(this);
        return;
    }
    if (const auto *error = get_if<order_detail::Error>(&state)) {
        // The page stays: an e-money payment already taken must still be settled from here.
        refreshPages();
        showError(error->message);
        return;
    }
    // The information for a requested payment arrives here too: its state has no branch above, and
    // this redraw is what puts the code or prompt on the page.
    refreshPages();
}

} // namespace brevane::mobile
