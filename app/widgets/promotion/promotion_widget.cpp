/*
 * Shows a means of payment as a coloured tile and sends taps on it through an authorisation
 * wrapper. PromotionWidget holds the data and decides colours and quantity text; PromotionFace,
 * placed inside the wrapper, does the painting and asks its tile for them on every paint.
 * Selection is not stored but read from a callback, so a change made elsewhere appears only once
 * the tile is repainted. After an authorised tap the tile runs its action and repaints itself.
 */
#include "app/widgets/promotion/promotion_widget.h"

#include "app/core/common_color.h"
#include "app/core/hex_color.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace brevane {

namespace {

// Up to two centred lines of `text` in `rect`, the second ending in an ellipsis when cut.
qreal drawTwoLines(QPainter &p, const QString &text, const QFont &font, const QRectF &rect)
{
    // The text is broken into lines by QTextLayout but drawn line by line, so that the second line
    // can be shortened. The return value is the height used, which the caller adds to its own
    // position.
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        // Holds the end of the last line taken; anything beyond it did not fit in two lines.
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The rest of the text is joined to the last line before cutting, so the ellipsis falls at the
    // full width. If the two lines end at 23 of 30 characters, the last 7 are added and the whole
    // is elided.
    if (!lines.isEmpty() && consumed < text.size())
        lines.last() =
            metrics.elidedText(lines.last() + text.mid(consumed), Qt::ElideRight, rect.width());
    p.setFont(font);
    qreal y = rect.top();
    for (const QString &line : lines) {
        // Only the left, top and width of rect count; the line height comes from the font, so
        // callers can pass a height of 0.
        p.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()), Qt::AlignCenter, line);
        y += metrics.height();
    }
    return y - rect.top();
}

// The face of the tile, repainted on every change of its owner.
class PromotionFace : public QWidget
{
public:
    explicit PromotionFace(PromotionWidget *tile, QString upper, QString lower)
        : m_tile(tile), m_upper(std::move(upper)), m_lower(std::move(lower))
    {
        setMinimumSize(WindowHelper::adaptiveSize(100), WindowHelper::adaptiveSize(70));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inward puts the one-pixel outline fully inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = WindowHelper::adaptiveSizePro(7);
        p.setPen(QPen(QColor(CommonColor::grey300), 1));
        // Asked anew on each paint, since the selection behind it can change without the tile
        // being told.
        p.setBrush(m_tile->background());
        p.drawRoundedRect(box, radius, radius);

        p.setPen(m_tile->textColor());
        const QFont upper = NotoSansText::font(WindowHelper::adaptiveSizePro(16));
        const QFont lower = NotoSansText::font(WindowHelper::adaptiveSizePro(12));
        const QString quantity = m_tile->quantityText();
        const qreal pad = WindowHelper::adaptiveSizePro(6);
        const QRectF area = box.adjusted(pad, pad, -pad, -pad);
        const qreal upperHeight = QFontMetricsF(upper).height();
        const qreal lowerHeight = QFontMetricsF(lower).height();
        // Centre what is drawn: the labels (at most two lines each) and the quantity row.
        const int upperLines =
            QFontMetricsF(upper).horizontalAdvance(m_upper) > area.width() ? 2 : 1;
        const int lowerLines =
            m_lower.isEmpty()
                ? 0
                : (QFontMetricsF(lower).horizontalAdvance(m_lower) > area.width() ? 2 : 1);
        // With line heights of 22 and 16, a two-line upper label, a one-line lower label and a
        // quantity take 44 + 16 + 16 = 76. The quantity uses the lower label's font and so its
        // height.
        const qreal total = upperLines * upperHeight + lowerLines * lowerHeight +
                            (quantity.isEmpty() ? 0 : lowerHeight);
        // If the content is higher than the area, it starts at the top edge instead of above it.
        qreal y = area.top() + std::max(0.0, (area.height() - total) / 2);
        y += drawTwoLines(p, m_upper, upper, QRectF(area.left(), y, area.width(), 0));
        if (!m_lower.isEmpty())
            y += drawTwoLines(p, m_lower, lower, QRectF(area.left(), y, area.width(), 0));
        if (!quantity.isEmpty()) {
            p.setFont(lower);
            p.drawText(QRectF(area.left(), y, area.width(), lowerHeight),
                       Qt::AlignRight | Qt::AlignVCenter, quantity);
        }
    }

private:
    PromotionWidget *m_tile;
    QString m_upper;
    QString m_lower;
};

} // namespace

PromotionWidget::PromotionWidget(std::function<void()> onTap, QString upperLabel,
                                 QString lowerLabel, std::function<bool()> isSelected,
                                 std::optional<double> quantity, QString buttonColor,
                                 QString textColor, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_upper(std::move(upperLabel)),
      m_lower(std::move(lowerLabel)), m_isSelected(std::move(isSelected)), m_quantity(quantity),
      m_buttonColor(std::move(buttonColor)), m_textColor(std::move(textColor))
{
    // From here on only the members are read, because the parameters have been moved from; testing
    // onTap itself would not tell whether there is an action.
    AuthorizeWrapper::Options options;
    options.onAuthorized = [this] {
        if (m_onTap)
            m_onTap();
        // The action may have changed the selection, and only a new paint asks m_isSelected again.
        update();
    };
    // A tile without an action asks nobody for a password: it does nothing at all.
    options.isDisable = !m_onTap;
    m_wrapper = new AuthorizeWrapper(new PromotionFace(this, m_upper, m_lower),
                                     ScreenRoleRequiredName::payment, options, this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_wrapper);
}

QColor PromotionWidget::background() const
{
    // Tested first: a tile without an action is shown as disabled even while it counts as
    // selected.
    if (!m_onTap)
        return QColor(CommonColor::disabled);
    if (m_isSelected && m_isSelected())
        return QColor(CommonColor::salomie);
    return hexColor(m_buttonColor, QColor(Qt::white));
}

QColor PromotionWidget::textColor() const
{
    return hexColor(m_textColor, QColor(Qt::black));
}

QString PromotionWidget::quantityText() const
{
    if (!m_quantity)
        return {};
    // Whole numbers lose their decimals: 2.0 gives "x2" and 2.5 gives "x2.5". The limit of 1e15
    // keeps the cast well inside qint64; larger values, like infinity and NaN, are written by the
    // general number format.
    const double q = *m_quantity;
    const QString number = (std::isfinite(q) && q == std::floor(q) && std::abs(q) < 1e15)
                               ? QString::number(static_cast<qint64>(q))
                               : QString::number(q, 'g', QLocale::FloatingPointShortest);
    return QStringLiteral("x") + number;
}

} // namespace brevane
