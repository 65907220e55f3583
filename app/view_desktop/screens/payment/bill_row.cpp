#include "app/view_desktop/screens/payment/bill_row.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QCache>
#include <QFontMetricsF>
#include <QFrame>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// A text as a bill row shows it in a half of some width: ended in an ellipsis when it does not
// fit, with its advance.
struct FittedText
{
    QString text;
    qreal advance = 0;
};

// Fitting a text (eliding it and measuring what is left) is most of what painting a bill row
// costs, and every opening of the payment screen makes its rows anew with the same texts at the
// same widths: the fitted texts are kept for all rows. A row's font is the application's family
// at a pixel size and a weight, which key it with the width and the text. Rows live on the
// application's thread only; the cache lives as long as the process.
FittedText fittedText(const QFont &font, const QString &text, int width)
{
    constexpr int kFittedTexts = 500;
    static auto *cache = new QCache<QString, FittedText>(kFittedTexts);
    const QChar sep(0x1f);
    const QString key = QString::number(font.pixelSize()) + sep + QString::number(font.weight()) +
                        sep + QString::number(width) + sep + text;
    if (const FittedText *kept = cache->object(key))
        return *kept;
    const QFontMetricsF metrics(font);
    auto *fitted = new FittedText;
    fitted->text = metrics.elidedText(text, Qt::ElideRight, std::max(1, width));
    fitted->advance = metrics.horizontalAdvance(fitted->text);
    FittedText result = *fitted;
    cache->insert(key, fitted);
    return result;
}

} // namespace

BillRow::BillRow(QString key, QString label, QString amount, Style style, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_amount(std::move(amount)),
      m_font(NotoSansText::font(WindowHelper::adaptiveSizePro(style.size), style.bold ? 700 : 400)),
      m_color(style.color.isValid() ? style.color : NotoSansText::defaultColor()),
      m_pad(WindowHelper::adaptiveSize(1))
{
    setObjectName(key);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int BillRow::lineHeight() const
{
    return int(std::ceil(QFontMetricsF(m_font).lineSpacing()));
}

int BillRow::halfWidth() const
{
    int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    if (spacing < 0)
        spacing = style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                         Qt::Horizontal, nullptr, this);
    return std::max(0, (width() - std::max(0, spacing)) / 2);
}

QSize BillRow::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    const int widest = int(std::ceil(std::max(metrics.horizontalAdvance(m_label),
                                              metrics.horizontalAdvance(m_amount)))) +
                       1;
    return {2 * widest, lineHeight() + 2 * m_pad};
}

QSize BillRow::minimumSizeHint() const
{
    return {0, lineHeight() + 2 * m_pad};
}

void BillRow::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void BillRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_ground.isValid() || m_ground.alpha() != 255) {
        paintTexts(painter, m_font);
        return;
    }
    // Drawing the glyphs is most of what painting a row costs: on the colour it is shown on, a
    // row's face is drawn once per look and size and kept, the same to the pixel.
    const QChar sep(0x1f);
    const QFont shown = m_font.resolve(font());
    const QString look = QStringLiteral("billRow") + sep + keyOfFont(shown) + sep +
                         QString::number(m_color.rgba()) + sep + QString::number(m_pad) + sep +
                         QString::number(halfWidth()) + sep + m_label + sep + m_amount;
    painter.drawPixmap(0, 0,
                       cachedFacePicture(*this, look, m_ground, [this, &shown](QPainter &face) {
                           // As a painter on the row starts: its direction, and the font resolved
                           // against the row's own.
                           face.setLayoutDirection(layoutDirection());
                           paintTexts(face, shown);
                       }));
}

void BillRow::paintTexts(QPainter &painter, const QFont &font)
{
    painter.setFont(font);
    painter.setPen(m_color);
    const QFontMetricsF metrics(m_font);
    const qreal baseline = m_pad + (lineHeight() - metrics.height()) / 2 + metrics.ascent();
    const int half = halfWidth();
    // The texts fitted to the half they are drawn in are kept for that width, and drawn from
    // the shaped lines text elements keep, with their baselines where QPainter::drawText at a
    // point puts them: the rows of a bill are painted with every frame that shows them.
    if (half != m_fittedHalf) {
        m_fittedHalf = half;
        m_shownLabel = fittedText(m_font, m_label, half).text;
        const FittedText amount = fittedText(m_font, m_amount, half);
        m_shownAmount = amount.text;
        m_shownAmountWidth = amount.advance;
    }
    const qreal top = baseline - metrics.ascent();
    const qreal room = std::max<qreal>(width(), height());
    drawShapedText(painter, QRectF(0, top, room, room), Qt::AlignLeft | Qt::AlignTop, m_shownLabel);
    drawShapedText(
        painter,
        QRectF(std::max<qreal>(width() - half, width() - m_shownAmountWidth), top, room, room),
        Qt::AlignLeft | Qt::AlignTop, m_shownAmount);
}

namespace {

// A line one pixel high filled with the divider's grey. Painted rather than styled: a style sheet
// on it had it and its polishing go through the style sheet engine on every opening.
class BillDivider : public QWidget
{
public:
    explicit BillDivider(QWidget *parent) : QWidget(parent)
    {
        // Sized as the horizontal line it replaces: as wide as its column, one pixel high.
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        setFixedHeight(1);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(CommonColor::greyBorder));
    }
};

} // namespace

QWidget *createBillDivider(QWidget *parent)
{
    auto *line = new BillDivider(parent);
    line->setObjectName(QStringLiteral("billDivider"));
    return line;
}

} // namespace brevane
