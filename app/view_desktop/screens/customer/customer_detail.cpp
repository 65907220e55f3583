/*
 * Shows the point figures of the holder's customer as a header bar over a two-column grid. The
 * customer is read once, in the constructor, and no state change is followed, so a different
 * customer needs a new panel. The text getters return what the labels display, after formatting.
 */
#include "app/view_desktop/screens/customer/customer_detail.h"

#include "app/application/customer/customer_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Formats with 0 decimals. The detour through double is exact for whole numbers up to 2^53.
QString wholePoints(qint64 points)
{
    return Pipe::currencyFormat(double(points), 0);
}

} // namespace

CustomerDetail::CustomerDetail(CustomerBloc *customerBloc, QWidget *parent)
    : QWidget(parent), m_bloc(customerBloc)
{
    setObjectName(QStringLiteral("customerDetail"));
    // Copied, with a default Customer in place of a missing holder or selection, so the rows below
    // need no further checks.
    const Customer customer = m_bloc && m_bloc->customer() ? *m_bloc->customer() : Customer{};
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    // A plain QWidget paints its Window colour only with this switched on; the palette alone would
    // show nothing.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::lightBlue));
    header->setPalette(palette);
    auto *headerRow = new QVBoxLayout(header);
    const int pad = WindowHelper::adaptiveSize(12);
    // Integer halves: a pad of 12 gives 6 above and below, a pad of 13 also gives 6.
    headerRow->setContentsMargins(pad, pad / 2, pad, pad / 2);
    headerRow->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("userPoint")).toUpper(), WindowHelper::adaptiveSizePro(16)));
    column->addWidget(header);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(pad, pad, pad, pad);
    grid->setHorizontalSpacing(pad);
    grid->setVerticalSpacing(WindowHelper::adaptiveSize(8));
    const qreal size = WindowHelper::adaptiveSizePro(16);
    int row = 0;
    // Adds a translated label and its value as the next grid row and returns the value's element,
    // which the getters read later. The row counter is captured by reference, so the order of the
    // calls is the order on screen.
    auto addRow = [&](const QString &key, const QString &value, bool highlighted) {
        grid->addWidget(NotoSansText::createNormalText(brevane::tr(key), size), row, 0);
        TextElement *text =
            highlighted ? NotoSansText::createBoldText(
                              value, size, BoldTextOptions{.color = QColor(CommonColor::cerulean)})
                        : NotoSansText::createNormalText(value, size);
        text->setTextAlignment(Qt::AlignRight);
        grid->addWidget(text, row, 1);
        ++row;
        return text;
    };
    // Only the first level is shown; a customer without levels gets an empty text, since first()
    // must not be called on an empty list.
    m_level = addRow(QStringLiteral("userLevel"),
                     customer.levels.isEmpty() ? QString() : customer.levels.first().name, false);
    m_total = addRow(QStringLiteral("totalPoints"), wholePoints(customer.totalPoints), true);
    m_available =
        addRow(QStringLiteral("availablePoint"), wholePoints(customer.availablePoints), true);
    m_expire = addRow(QStringLiteral("expirePoint"), wholePoints(customer.expirePoints), true);
    m_expiredDate = addRow(QStringLiteral("expiredDate"), customer.expiredDate, false);
    // The value column takes the spare width, which puts the right-aligned values at the panel's
    // edge.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
}

QString CustomerDetail::levelText() const
{
    return m_level->text();
}

QString CustomerDetail::totalPointsText() const
{
    return m_total->text();
}

QString CustomerDetail::availablePointsText() const
{
    return m_available->text();
}

QString CustomerDetail::expirePointsText() const
{
    return m_expire->text();
}

QString CustomerDetail::expiredDateText() const
{
    return m_expiredDate->text();
}

} // namespace brevane
