#include "app/view_desktop/screens/order/catalog/product_cell.h"

#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// The product's lines, each drawn as large as the design size allows and smaller when the cell
// is too narrow or too low for it, so a long name never loses letters.
class ProductCellLines : public QWidget
{
public:
    ProductCellLines(QStringList lines, QColor color, bool struck, QWidget *parent = nullptr)
        : QWidget(parent), m_lines(std::move(lines)), m_color(color), m_struck(struck)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // No size of its own: the button then gives the face its whole inner area (a button places
    // a child with a valid hint at that size, centred).
    QSize sizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(m_color);
        const int count = int(m_lines.size());
        if (count == 0)
            return;
        const qreal lineHeight = qreal(height()) / count;
        for (int i = 0; i < count; ++i) {
            QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(18), 700);
            font.setStrikeOut(m_struck);
            const QFontMetricsF metrics(font);
            // A line far longer than the cell can show at any size is cut with an ellipsis
            // rather than measured and drawn in full (a name of millions of characters would
            // stall every frame).
            QString line = m_lines[i];
            if (const qsizetype shown = shownLength(line, width(), 1); shown < line.size())
                line = line.left(shown) + QChar(0x2026);
            const qreal wide = metrics.horizontalAdvance(line);
            const qreal high = metrics.height();
            const qreal scale = std::min(
                {1.0, wide > 0 ? width() / wide : 1.0, high > 0 ? lineHeight / high : 1.0});
            if (scale < 1.0)
                font.setPixelSize(std::max(6, int(std::floor(font.pixelSize() * scale))));
            p.setFont(font);
            p.drawText(QRectF(0, i * lineHeight, width(), lineHeight), Qt::AlignCenter, line);
        }
    }

private:
    QStringList m_lines;
    QColor m_color;
    bool m_struck;
};

QString productCellStock(const Product &product)
{
    return product.remainingQuantity
               ? QStringLiteral(" (x") + QString::number(*product.remainingQuantity) +
                     QLatin1Char(')')
               : QString();
}

} // namespace

QString ProductCell::firstLine(const Product &product)
{
    QString line = product.aboveShortName;
    if (product.belowShortName.trimmed().isEmpty())
        line += productCellStock(product);
    return line;
}

QString ProductCell::secondLine(const Product &product)
{
    if (product.belowShortName.trimmed().isEmpty())
        return {};
    return product.belowShortName + productCellStock(product);
}

QString ProductCell::taxLabel(const Product &product)
{
    QString label = QString::number(qint64(std::trunc(product.taxValue))) + QLatin1Char('%');
    if (product.serviceFlag)
        label += QStringLiteral(" [S]");
    return label;
}

ProductCell::ProductCell(const Product &product, bool showSoldOut, std::function<void()> onTap,
                         QWidget *parent)
    : QWidget(parent), m_product(product)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(1, 1, 1, 1);
    if (!product.display) {
        setObjectName(QStringLiteral("product_filler"));
        return;
    }
    setObjectName(QStringLiteral("product_") + product.code);
    m_struck = showSoldOut && product.isSoldOut;
    QStringList lines{firstLine(product)};
    if (const QString second = secondLine(product); !second.isEmpty())
        lines << second;
    auto *face = new ProductCellLines(lines, product.textColor(), m_struck);
    auto *button = new GradientButton(product.buttonColor(), face, false);
    auto *guard = new AuthorizeWrapper(button, ScreenRoleRequiredName::orderDetail,
                                       AuthorizeWrapper::Options::tap(std::move(onTap)), this);
    guard->setObjectName(QStringLiteral("product_tap_") + product.code);
    fill->addWidget(guard);
    // The face fills the button: the button would otherwise give it its (tiny) preferred size.
    face->setMinimumSize(1, 1);
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *tax = NotoSansText::createBoldText(taxLabel(product), WindowHelper::adaptiveSizePro(11),
                                             {.color = QColor(CommonColor::textColor)});
    tax->setObjectName(QStringLiteral("product_tax_") + product.code);
    tax->setParent(this);
    tax->setAttribute(Qt::WA_TransparentForMouseEvents);
    tax->setAutoFillBackground(true);
    QPalette amber = tax->palette();
    amber.setColor(QPalette::Window, QColor(CommonColor::yellowOrange));
    tax->setPalette(amber);
    tax->setContentsMargins(WindowHelper::adaptiveSize(3), 0, WindowHelper::adaptiveSize(3), 0);
    tax->adjustSize();
    tax->raise();
    m_tax = tax;
}

void ProductCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Product cells sit in a thin grey border; empty places in a white one.
    p.setPen(m_product.display ? QColor(CommonColor::greyBorder) : QColor(Qt::white));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ProductCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_tax)
        return;
    const QSize size = m_tax->sizeHint().expandedTo(QSize(1, 1));
    const int inset = WindowHelper::adaptiveSize(3);
    m_tax->setGeometry(QRect(QPoint(inset, height() - size.height() - inset), size));
}

} // namespace brevane
