/*
 * Supplies two widgets about a CRM customer: an ID card, which is the shared customer card set up
 * without its detail and history buttons, and a table of points. The table's texts are worked out
 * first by a static function that needs no widget, and the constructor then lays them out in a
 * two-column grid. Both are filled at construction, and the points table has no way to take
 * another customer later.
 */
#include "app/view_mobile/screens/customer/crm_customer_card.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevane::mobile {

// The button fields are named in the order the struct declares them, as designated initializers
// require.
CRMCustomerCard::CRMCustomerCard(std::optional<Customer> customer, QMargins margin, bool closable,
                                 std::function<void()> onClose, QWidget *parent)
    : CustomerIdCard(std::move(customer), margin,
                     Buttons{.detail = false,
                             .history = false,
                             .close = closable,
                             .qrGap = 20,
                             .onClose = std::move(onClose),
                             .onShowDetail = {},
                             .onShowHistory = {}},
                     parent)
{
    setObjectName(QStringLiteral("CRMCustomerCard"));
}

QList<CRMCustomerPoint::Row> CRMCustomerPoint::rows(const Customer &customer)
{
    const auto label = [](const char *key) { return brevane::tr(QString::fromLatin1(key)); };
    QList<Row> rows;
    // A customer without levels gets four rows instead of five, so the total points are then row 0
    // rather than row 1. Look rows up by label, not by a fixed index.
    if (!customer.levels.isEmpty())
        rows.append({label("userLevel"), customer.levels.first().name, false});
    rows.append({label("totalPoints"), Pipe::currencyFormat(double(customer.totalPoints)), true});
    rows.append(
        {label("availablePoint"), Pipe::currencyFormat(double(customer.availablePoints)), true});
    rows.append({label("expirePoint"), Pipe::currencyFormat(double(customer.expirePoints)), true});
    rows.append({label("expiredDate"), customer.expiredDate, false});
    return rows;
}

// rows() is static, so it can be called here before the widget is fully built.
CRMCustomerPoint::CRMCustomerPoint(const Customer &customer, QWidget *parent)
    : QWidget(parent), m_rows(rows(customer))
{
    setObjectName(QStringLiteral("CRMCustomerPoint"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QLabel(brevane::tr(QStringLiteral("userPoint")).toUpper(), this);
    header->setTextFormat(Qt::PlainText);
    header->setObjectName(QStringLiteral("crmPointHeader"));
    header->setFont(NotoSansText::font(16, 700));
    header->setContentsMargins(20, 10, 20, 10);
    // A label does not fill its background by default, so the grey set below would not show
    // without this.
    header->setAutoFillBackground(true);
    QPalette grey = header->palette();
    grey.setColor(QPalette::Window, QColor(CommonColor::grey300));
    header->setPalette(grey);
    column->addWidget(header);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(20, 10, 20, 10);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        auto *label = new QLabel(row.label, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(NotoSansText::font(15, 400));
        auto *value = new QLabel(row.value, this);
        // QLabel otherwise guesses the format, and a level name that looks like markup would be
        // rendered instead of shown as it is.
        value->setTextFormat(Qt::PlainText);
        value->setFont(NotoSansText::font(15, 700));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.highlighted) {
            QPalette amber = value->palette();
            amber.setColor(QPalette::WindowText, QColor(CommonColor::amberAccent));
            value->setPalette(amber);
        }
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        // Appended once per pass, so m_values[i] belongs to m_rows[i].
        m_values.append(value);
    }
    column->addLayout(grid);
}

} // namespace brevane::mobile
