/*
 * Shows the store's reservation gateway and current slug above a list of shops, and lets a tap on
 * a shop start its webhook registration. The constructor builds the widgets once, connects to the
 * bloc's state signal and then asks for the shops; from there onState() fills the labels and
 * replaces the cards. A tapped card leads to showDialogRegister(), whose OK adds an event to the
 * same bloc, so the outcome comes back as another state. Each card measures and paints its own
 * text through one wrapping helper, which keeps its height and its drawing in step.
 */
#include "app/view_mobile/screens/register_tablecheck/register_tablecheck_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/widgets/noto_sans_text.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace register_tablecheck {

namespace {

constexpr int kCardPadding = 8;
// The gap belongs to the card's own height: paintEvent() leaves it unpainted at the bottom, and
// the list layout therefore has no spacing.
constexpr int kCardGap = 8;
constexpr int kLineHeight = 20;

QFont cardFont(int weight)
{
    return NotoSansText::font(15, weight);
}

// `text` cut to at most two lines of `width`, the second ending in an ellipsis when it is cut.
QStringList twoLines(const QString &text, const QFont &font, int width)
{
    // Wraps with a hand-run layout and stops after two lines or when the text runs out.
    // heightFor() counts the result and paintEvent() draws it, so both must pass the same font and
    // width.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line covers no settled range until it has a width, so start and length are read
        // after this.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
        // Text left over after the second line means a cut. That line is then rebuilt from
        // everything after its start and elided: if it covers characters 20 to 39 of 60,
        // characters 20 to 59 are shortened to the width.
        if (lines.size() == 2 && line.textStart() + line.textLength() < text.size()) {
            lines.last() =
                QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    // There is at least one entry, so the height counts a line even for a text that lays out to
    // none.
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(18));
    return label;
}

// The label starts empty and gets its text from onState(). As plain text, a value that looks like
// markup shows literally.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(NotoSansText::font(18));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(CommonColor::black));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

} // namespace

ShopCard::ShopCard(TCShop shop, QWidget *parent) : QAbstractButton(parent), m_shop(std::move(shop))
{
    setObjectName(QStringLiteral("tablecheckShopCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A first height for an assumed width of 300; resizeEvent() corrects it once the layout gives
    // the real width.
    setFixedHeight(sizeHint().height());
}

QString ShopCard::nameText() const
{
    // The fallback covers missing translations only; an English name that is present is used as it
    // is.
    return m_shop.nameTranslations ? m_shop.nameTranslations->en : QStringLiteral("No name");
}

QString ShopCard::slugText() const
{
    return QStringLiteral("Slug: ") +
           (m_shop.slug.isEmpty() ? QStringLiteral("khong co link") : m_shop.slug);
}

QSize ShopCard::sizeHint() const
{
    return {300, heightFor(300)};
}

int ShopCard::heightFor(int width) const
{
    // The name's lines and the slug's (two at most each), the box's padding and the gap under it.
    const int textWidth = width - 2 * kCardPadding;
    // Fonts and text width must match those in paintEvent(), or lines would be counted that are
    // not drawn, or the reverse.
    const auto lines = int(twoLines(nameText(), cardFont(600), textWidth).size() +
                           twoLines(slugText(), cardFont(400), textWidth).size());
    // With one line each for name and slug this gives 2 * 20 + 16 + 8 + 4 = 68; with two lines
    // each, 108.
    return lines * kLineHeight + 2 * kCardPadding + kCardGap + 4;
}

void ShopCard::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    const int height = heightFor(width());
    // Setting the height causes another resize event. The width is unchanged then, so the same
    // height comes out and the comparison ends the chain.
    if (height != this->height())
        setFixedHeight(height);
}

void ShopCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset centres the outline on whole pixels. A card 68 high has its box end at
    // 59.5, with the gap below it.
    const QRectF box(0.5, 0.5, width() - 1, height() - kCardGap - 1);
    BoxOutline outline = boxDecorationCommon();
    outline.fill = QColor(isDown() ? CommonColor::grey300 : CommonColor::white);
    outline.paint(p, box);
    const int textWidth = width() - 2 * kCardPadding;
    int y = kCardPadding;
    p.setPen(QColor(CommonColor::black));
    // `y` is shared by both calls, so the slug follows the name's last line: it starts at 28 after
    // a one-line name and at 48 after a two-line one.
    const auto drawLines = [&](const QString &text, const QFont &font) {
        p.setFont(font);
        for (const QString &line : twoLines(text, font, textWidth)) {
            p.drawText(QRect(kCardPadding, y, textWidth, kLineHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, line.trimmed());
            y += kLineHeight;
        }
    };
    drawLines(nameText(), cardFont(600));
    drawLines(slugText(), cardFont(400));
}

} // namespace register_tablecheck

using register_tablecheck::ShopCard;

RegisterTablecheckScreen::RegisterTablecheckScreen(QWidget *parent)
    : QWidget(parent), m_bloc(makeBloc<ShopTablecheckBloc>())
{
    setObjectName(QStringLiteral("RegisterTablecheckScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.registerTablecheck")), false, this);
    layout->addWidget(m_bar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 0);
    body->setSpacing(6);
    layout->addLayout(body, 1);
    body->addWidget(register_tablecheck::sectionLabel(QStringLiteral("Gateaway: "), this));
    body->addWidget(lineBorderCommon(this));
    m_gateway = register_tablecheck::valueLabel(this, "tablecheckGateway");
    body->addWidget(m_gateway);
    body->addSpacing(8);
    body->addWidget(register_tablecheck::sectionLabel(QStringLiteral("Slug current: "), this));
    body->addWidget(lineBorderCommon(this));
    m_slug = register_tablecheck::valueLabel(this, "tablecheckCurrentSlug");
    body->addWidget(m_slug);
    body->addSpacing(8);
    body->addWidget(
        register_tablecheck::sectionLabel(QStringLiteral("List shop on tablecheck: "), this));
    body->addWidget(lineBorderCommon(this));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("tablecheckShopProgress"));
    // An empty range makes the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(120);
    body->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("tablecheckShopList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 4, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays behind the cards and takes the spare height, which keeps a short list at
    // the top.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    body->addWidget(m_scroll, 1);

    connect(m_bloc.get(), &BlocBase::stateChanged, this, &RegisterTablecheckScreen::onState);
    // The signal reports changes only, so the starting state is shown by hand, before the first
    // request goes out.
    onState();
    m_bloc->add(EGetAllTCShop{});
}

RegisterTablecheckScreen::~RegisterTablecheckScreen() = default;

void RegisterTablecheckScreen::onState()
{
    const ShopTablecheckState &state = m_bloc->state();
    const auto *loaded = get_if<STCShopLoaded>(&state);
    // Every state but the loaded one shows the "not set up" texts, loading included.
    m_gateway->setText(loaded ? loaded->gateway
                              : brevane::tr(QStringLiteral("clientNotification.noSetupGateway")));
    // The slug needs both a loaded state and a registered shop; a store without one gets the
    // fallback although the shops are listed.
    m_slug->setText(loaded && loaded->myShop
                        ? loaded->myShop->slug
                        : brevane::tr(QStringLiteral("clientNotification.noRegistedSlug")));
    m_progress->setVisible(holds_alternative<STCShopLoading>(state));
    m_scroll->setVisible(loaded != nullptr);
    // Deletion waits for the event loop, so a card whose click is still being handled stays valid.
    // Hiding it takes it out of view and out of the layout's space at once.
    for (ShopCard *card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    // The old cards are gone by now, so a state without shops leaves an empty list.
    if (!loaded)
        return;
    int index = 0;
    for (const TCShop &shop : loaded->shops) {
        auto *card = new ShopCard(shop, m_list);
        connect(card, &QAbstractButton::clicked, this,
                [this, card] { showDialogRegister(card->shop()); });
        // Replaced cards may still be in the layout awaiting deletion. Counting from 0 puts the
        // new ones ahead of them and of the stretch, in the order of the shops.
        m_listLayout->insertWidget(index++, card);
        m_cards.append(card);
    }
}

QDialog *RegisterTablecheckScreen::showDialogRegister(const TCShop &shop)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tablecheckRegisterContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // Without translations this line stays empty, whereas the card shows its "No name" text.
    auto *name = new QLabel(shop.nameTranslations ? shop.nameTranslations->en : QString(), content);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("tablecheckRegisterName"));
    name->setWordWrap(true);
    auto *slug = new QLabel(shop.slug, content);
    slug->setTextFormat(Qt::PlainText);
    slug->setObjectName(QStringLiteral("tablecheckRegisterSlug"));
    slug->setWordWrap(true);
    column->addWidget(name);
    column->addWidget(slug);
    auto *title =
        new QLabel(brevane::tr(QStringLiteral("clientNotification.pleaseComfirmRegisterWebhook")));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(NotoSansText::font(17, 600));
    // The dialog may still be open when the screen and its bloc are gone, so the bloc is held
    // weakly. The shop is captured as a copy because a new state replaces the card it came from.
    QPointer<ShopTablecheckBloc> holder(m_bloc.get());
    return DialogService::showConfirmOkDialog(
        content,
        [holder, shop] {
            if (holder)
                holder->add(ERegisterWebhook{shop});
        },
        this, title);
}

namespace {

// A namespace-scope object: the route is registered during static initialisation, and the screen
// itself is built only when the factory runs.
const RouteRegistration registerTablecheckRoute(Routes::registerTablecheck,
                                                [](const RouteSettings &) -> QWidget * {
                                                    return new RegisterTablecheckScreen;
                                                });

} // namespace

} // namespace brevane::mobile
