/*
 * Shows the shift's cash in and cash out as two tiles under a title. The amounts are summed and
 * formatted once in the constructor, so changed figures need a new widget. The constructor leaves
 * the grid empty and placeTiles fills it, then runs again on each resize to switch between one row
 * and two. placeTiles finds the grid by its position as the column's second item, so the title
 * must stay the only item before it.
 */
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_summary.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {

QWidget *cashMoveTile(const QString &key, const QString &title, TextElement *&value,
                      const QString &amount)
{
    auto *tile = new QFrame;
    tile->setObjectName(key);
    // The rule is bound to the tile's object name, so the labels inside do not get a border of
    // their own. The first arg fills %1 and %2, the next ones %3 and %4.
    tile->setStyleSheet(QStringLiteral("#%1 { background: %4; border: 1px solid %2; "
                                       "border-radius: %3px; }")
                            .arg(key, QColor::fromRgba(CommonColor::greyBorder).name())
                            .arg(WindowHelper::adaptiveSize(6))
                            .arg(QColor(CommonColor::white).name()));
    tile->setMinimumHeight(WindowHelper::adaptiveSize(56));
    auto *column = new QVBoxLayout(tile);
    const int pad = WindowHelper::adaptiveSize(6);
    column->setContentsMargins(2 * pad, pad, 2 * pad, pad);
    column->setSpacing(0);
    column->addWidget(NotoSansText::createBoldText(title, WindowHelper::adaptiveSizePro(14)));
    // Handed back through the reference, so that the summary can read the shown text later.
    value = NotoSansText::createNormalText(amount, WindowHelper::adaptiveSizePro(14));
    value->setObjectName(key + QStringLiteral("Value"));
    column->addWidget(value);
    return tile;
}

} // namespace

CashInOutSummary::CashInOutSummary(QList<CashInOut> recorded, QList<CashInOut> entered,
                                   int decimalDigits, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cashInOutSummary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.summary")),
                                                   WindowHelper::adaptiveSizePro(16)));
    // These must match the type names of the lines, as in CashInOutScreen::acceptedTypes().
    const QString in = QStringLiteral("CashIn");
    const QString out = QStringLiteral("CashOut");
    m_cashIn = cashMoveTile(QStringLiteral("summaryCashIn"),
                            brevane::tr(QStringLiteral("payment.cashIn")), m_cashInValue,
                            Pipe::currencyFormat(totalOf(recorded, entered, in), decimalDigits));
    m_cashOut = cashMoveTile(QStringLiteral("summaryCashOut"),
                             brevane::tr(QStringLiteral("payment.cashOut")), m_cashOutValue,
                             Pipe::currencyFormat(totalOf(recorded, entered, out), decimalDigits));
    auto *grid = new QGridLayout;
    grid->setSpacing(WindowHelper::adaptiveSize(8));
    column->addLayout(grid);
    placeTiles();
}

double CashInOutSummary::totalOf(const QList<CashInOut> &recorded, const QList<CashInOut> &entered,
                                 const QString &type)
{
    // With 3000 recorded and 2000 being entered, the tile shows 5000.
    return CashInOutBloc::totalOfType(recorded, type) + CashInOutBloc::totalOfType(entered, type);
}

QString CashInOutSummary::cashInText() const
{
    return m_cashInValue->text();
}

QString CashInOutSummary::cashOutText() const
{
    return m_cashOutValue->text();
}

void CashInOutSummary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void CashInOutSummary::placeTiles()
{
    // At scale 1 a width of 264 puts the tiles side by side and 263 stacks them.
    const bool sideBySide = width() >= 2 * WindowHelper::adaptiveSize(132);
    auto *grid = static_cast<QGridLayout *>(layout()->itemAt(1)->layout());
    // The count tells the first call apart: m_sideBySide starts false, so a narrow first layout
    // would otherwise look already done and the tiles would never be placed. Later calls stop here
    // unless the arrangement changes.
    if (grid->count() == 2 && sideBySide == m_sideBySide)
        return;
    m_sideBySide = sideBySide;
    // Taken out first, so that no tile is in the grid twice; on the first call there is nothing to
    // remove.
    grid->removeWidget(m_cashIn);
    grid->removeWidget(m_cashOut);
    grid->addWidget(m_cashIn, 0, 0);
    // The cash-out tile goes to row 0, column 1 when side by side, else to row 1, column 0.
    grid->addWidget(m_cashOut, sideBySide ? 0 : 1, sideBySide ? 1 : 0);
    // Two rows need more height than one, so the parent layout has to ask for the size again.
    updateGeometry();
}

} // namespace brevane
