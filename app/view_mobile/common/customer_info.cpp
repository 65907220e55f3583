/*
 * Puts two text lines, name over level, on a button with an empty caption of its own. The customer
 * is read once, in the constructor, and not kept, so another customer needs a new widget. Clicks
 * on the button go out as pressed(), and the text getters read back what the labels hold.
 */
#include "app/view_mobile/common/customer_info.h"

#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

CustomerInfo::CustomerInfo(std::optional<Customer> customer, QWidget *parent)
    : QWidget(parent), m_button(commonButton(QString(), this))
{
    setObjectName(QStringLiteral("CustomerInfo"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_button->setObjectName(QStringLiteral("customerInfoButton"));
    m_button->setFixedHeight(50);
    auto *inside = new QVBoxLayout(m_button);
    inside->setContentsMargins(6, 4, 6, 4);
    inside->setSpacing(0);
    const QString name =
        customer ? customer->fullName : brevane::tr(QStringLiteral("customer.customer"));
    // A missing customer, a missing level name and an empty one all give the dashes; the order of
    // the tests keeps the optionals from being read while empty.
    const QString level = customer && customer->levelName && !customer->levelName->isEmpty()
                              ? *customer->levelName
                              : QStringLiteral("----");
    m_name = NotoSansText::createNormalText(name, 14, {.textAlign = Qt::AlignCenter});
    m_level = NotoSansText::createNormalText(
        level, 12, {.color = QColor(CommonColor::grey500), .textAlign = Qt::AlignCenter});
    for (TextElement *text : {m_name, m_level}) {
        text->setParent(m_button);
        // Lets a click on the text reach the button underneath, which then shows the press and
        // emits clicked.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(text);
    }
    column->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &CustomerInfo::pressed);
}

QString CustomerInfo::nameText() const
{
    return m_name->text();
}

QString CustomerInfo::levelText() const
{
    return m_level->text();
}

} // namespace brevane::mobile
