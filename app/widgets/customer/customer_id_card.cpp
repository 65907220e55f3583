#include "app/widgets/customer/customer_id_card.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/qr_code_widget.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brevane {

namespace {

enum class CardIcon { Detail, History, Close };

// A round white-outlined icon button on the card picture, large enough for a finger.
class CardIconButton : public QAbstractButton
{
public:
    CardIconButton(CardIcon icon, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
    {
        const int side = WindowHelper::adaptiveSize(40);
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        QColor ground(Qt::white);
        ground.setAlphaF(isDown() ? 0.45 : 0.2);
        painter.setBrush(ground);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(box);
        const QRectF inner = box.adjusted(box.width() * 0.27, box.height() * 0.27,
                                          -box.width() * 0.27, -box.height() * 0.27);
        QPen pen(Qt::white, std::max(1.5, box.width() / 14.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (m_icon) {
        case CardIcon::Detail: {
            // A star: the points panel.
            QPainterPath star;
            const QPointF c = inner.center();
            const qreal outer = inner.width() / 2, innerR = outer * 0.45;
            for (int i = 0; i < 10; ++i) {
                const qreal r = i % 2 ? innerR : outer;
                const qreal a = -M_PI / 2 + i * M_PI / 5;
                const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                i ? star.lineTo(p) : star.moveTo(p);
            }
            star.closeSubpath();
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.drawPath(star);
            break;
        }
        case CardIcon::History: {
            // A clock: the history panel.
            painter.drawEllipse(inner);
            const QPointF c = inner.center();
            painter.drawLine(c, QPointF(c.x(), inner.top() + inner.height() * 0.22));
            painter.drawLine(c, QPointF(c.x() + inner.width() * 0.25, c.y()));
            break;
        }
        case CardIcon::Close:
            painter.drawPixmap(inner.toRect(), VectorIcon::pixmap(VectorIconKind::Close, Qt::white,
                                                                  int(inner.width())));
            break;
        }
    }

private:
    CardIcon m_icon;
};

QAbstractButton *makeCardButton(CardIcon icon, const QString &name,
                                const std::function<void()> &action, QWidget *parent)
{
    auto *button = new CardIconButton(icon, parent);
    button->setObjectName(name);
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}

TextElement *cardText(bool bold, qreal size, int lines)
{
    TextElement *text = bold ? NotoSansText::createBoldText(QString(), size)
                             : NotoSansText::createNormalText(QString(), size);
    text->setColor(Qt::white);
    text->setMaxLines(lines);
    return text;
}

} // namespace

CustomerIdCard::CustomerIdCard(std::optional<Customer> customer, QMargins margin, Buttons buttons,
                               QWidget *parent)
    : QWidget(parent), m_customer(std::move(customer)), m_margin(margin),
      m_buttons(std::move(buttons))
{
    setObjectName(QStringLiteral("crmCustomerCard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void CustomerIdCard::setCustomer(std::optional<Customer> customer)
{
    // Customers compare by id and phone only; the card also shows the name and the date.
    const auto shown = [](const std::optional<Customer> &c) {
        return c ? std::optional<Json>(c->toJson()) : std::nullopt;
    };
    if (shown(customer) == shown(m_customer))
        return;
    m_customer = std::move(customer);
    rebuild();
}

QString CustomerIdCard::nameText() const
{
    return m_name ? m_name->text() : QString();
}

QString CustomerIdCard::phoneText() const
{
    return m_phone ? m_phone->text() : QString();
}

QString CustomerIdCard::idText() const
{
    return m_id ? m_id->text() : QString();
}

QString CustomerIdCard::dateText() const
{
    return m_date ? m_date->text() : QString();
}

int CustomerIdCard::heightForWidth(int width) const
{
    const int inner = std::max(0, width - m_margin.left() - m_margin.right());
    return int(inner / kRatio) + m_margin.top() + m_margin.bottom();
}

QSize CustomerIdCard::sizeHint() const
{
    const int width = WindowHelper::adaptiveSize(360) + m_margin.left() + m_margin.right();
    return QSize(width, heightForWidth(width));
}

QRect CustomerIdCard::cardRect() const
{
    // The largest 1.5 : 1 card inside the margin, at the top left.
    const QRect area = rect().marginsRemoved(m_margin);
    int w = area.width();
    int h = int(w / kRatio);
    if (h > area.height()) {
        h = area.height();
        w = int(h * kRatio);
    }
    return QRect(area.topLeft(), QSize(std::max(0, w), std::max(0, h)));
}

void CustomerIdCard::rebuild()
{
    // The old face may hold the button whose tap led here: it goes once the tap is over.
    if (m_face) {
        m_face->hide();
        m_face->deleteLater();
    }
    m_face = new QWidget(this);
    m_name = m_phone = m_id = m_date = nullptr;
    m_qr = nullptr;
    m_detail = m_history = m_close = nullptr;

    auto *row = new QHBoxLayout(m_face);
    const int pad = WindowHelper::adaptiveSize(16);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(WindowHelper::adaptiveSize(8));

    auto *left = new QVBoxLayout;
    left->setSpacing(WindowHelper::adaptiveSize(4));
    m_name = cardText(true, WindowHelper::adaptiveSizePro(20), 2);
    m_name->setObjectName(QStringLiteral("crmCardName"));
    m_name->setText(m_customer ? m_customer->fullName : QString());
    left->addWidget(m_name);
    if (m_customer && m_customer->phoneNumber && !m_customer->phoneNumber->isEmpty()) {
        m_phone = cardText(false, WindowHelper::adaptiveSizePro(18), 2);
        m_phone->setText(*m_customer->phoneNumber);
        left->addWidget(m_phone);
    }
    left->addStretch(1);
    if (m_customer) {
        m_id = cardText(false, WindowHelper::adaptiveSizePro(15), 1);
        m_id->setText(brevane::tr(QStringLiteral("id")).toUpper() + QStringLiteral(": ") +
                      m_customer->id.value_or(QString()));
        left->addWidget(m_id);
        if (m_customer->createdDate && !m_customer->createdDate->isEmpty()) {
            const std::optional<QDateTime> created =
                Customer::parseLocalDateTime(*m_customer->createdDate);
            m_date = cardText(false, WindowHelper::adaptiveSizePro(15), 1);
            m_date->setText(created ? Pipe::dateFormat(*created) : *m_customer->createdDate);
            left->addWidget(m_date);
        }
    }
    row->addLayout(left, 1);

    if (m_customer) {
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(WindowHelper::adaptiveSize(4));
        buttons->addStretch(1);
        if (m_buttons.detail) {
            m_detail = makeCardButton(CardIcon::Detail, QStringLiteral("crmCardDetail"),
                                      m_buttons.onShowDetail, m_face);
            buttons->addWidget(m_detail);
        }
        if (m_buttons.history) {
            m_history = makeCardButton(CardIcon::History, QStringLiteral("crmCardHistory"),
                                       m_buttons.onShowHistory, m_face);
            buttons->addWidget(m_history);
        }
        if (m_buttons.close) {
            m_close = makeCardButton(CardIcon::Close, QStringLiteral("crmCardClose"),
                                     m_buttons.onClose, m_face);
            buttons->addWidget(m_close);
        }
        const bool anyButton = m_detail || m_history || m_close;
        if (anyButton)
            right->addLayout(buttons);
        else
            delete buttons;
        if (m_buttons.qrGap) {
            if (anyButton)
                right->addSpacing(WindowHelper::adaptiveSize(*m_buttons.qrGap));
        } else {
            right->addStretch(1);
        }
        // The code on a white square, so any scanner reads it on the dark card.
        const int side = WindowHelper::adaptiveSize(100);
        m_qr = new QrCodeWidget(m_customer->qrCodeString, side, 0, m_face);
        m_qr->setObjectName(QStringLiteral("crmCardQr"));
        m_qr->setAutoFillBackground(true);
        QPalette white = m_qr->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_qr->setPalette(white);
        m_qr->setFixedSize(side, side);
        right->addWidget(m_qr, 0, Qt::AlignRight);
        if (m_buttons.qrGap)
            right->addStretch(1);
        row->addLayout(right);
    }
    m_face->setGeometry(cardRect());
    m_face->show();
    update();
}

void CustomerIdCard::resizeEvent(QResizeEvent *)
{
    if (m_face)
        m_face->setGeometry(cardRect());
}

void CustomerIdCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    QPainterPath rounded;
    const qreal radius = WindowHelper::adaptiveSizePro(10);
    rounded.addRoundedRect(card, radius, radius);
    painter.setClipPath(rounded);
    const QPixmap picture = AssetImage::load(QStringLiteral("id_card_bg.jpg"));
    if (picture.isNull())
        painter.fillRect(card, QColor(CommonColor::greyDark));
    else
        painter.drawPixmap(card.toRect(), picture); // stretched to fill
}

} // namespace brevane
