/*
 * Shows the left column of the check bill: a tile for each payment category and one for the
 * order's detail, or a retry button when the opening failed. Every state change of the bloc runs
 * rebuild(), which sums up the wanted entries as a list of texts and compares it with
 * m_shownEntries. Equal lists only move the selection; different ones replace the widgets. Clicks
 * change nothing here directly: they add events to the bloc, and its next state brings the column
 * up to date.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_left.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/buttons/retry_button.h"
#include "app/widgets/payment/settle_here.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr double kCheckBillLeftWidth = 110;
// The selected type that stands for the detail tile. It is compared with selectedType(), so it
// must stay untranslated, unlike the tile's title.
const QString kCheckBillDetailType = QStringLiteral("Detail");

} // namespace

CheckBillLeft::CheckBillLeft(CheckBillBloc *bloc, QWidget *parent) : QWidget(parent), m_bloc(bloc)
{
    setFixedWidth(WindowHelper::adaptiveSize(kCheckBillLeftWidth));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    // The column's light grey shows through the scroll area.
    QPalette ground = content->palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(CommonColor::greyLight));
    content->setPalette(ground);
    content->setAutoFillBackground(true);
    m_entries = new QVBoxLayout(content);
    m_entries->setContentsMargins(WindowHelper::adaptiveSize(5), WindowHelper::adaptiveSize(8),
                                  WindowHelper::adaptiveSize(5), WindowHelper::adaptiveSize(8));
    m_entries->setSpacing(WindowHelper::adaptiveSize(8));
    scroll->setWidget(content);
    scroll->viewport()->setPalette(ground);
    scroll->viewport()->setAutoFillBackground(true);
    column->addWidget(scroll);
    // Connected before the first rebuild(), which may itself add the opening request, so that a
    // state change following from it is not missed.
    if (bloc)
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { rebuild(); });
    rebuild();
}

// Reads the titles from the layout in display order. The closing stretch has no widget and the
// retry button is of another class, so the cast gives null and both are left out; during a retry
// the list is empty.
QStringList CheckBillLeft::entryTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_entries->count(); ++i) {
        if (const auto *entry =
                qobject_cast<CategoryPromotionWidget *>(m_entries->itemAt(i)->widget()))
            titles << entry->title();
    }
    return titles;
}

void CheckBillLeft::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(CommonColor::greyLight));
}

// Brings the column in line with the bloc's state: empty, retry, or tiles.
void CheckBillLeft::rebuild()
{
    QStringList entries;
    QList<Promotion> categories;
    if (m_bloc) {
        const CheckBillState &state = m_bloc->state();
        if (holds_alternative<CheckBillInitial>(state)) {
            // The column starts the opening of the check bill.
            m_bloc->add(CheckBillOpenRequest{m_bloc->decimalDigits()});
        } else {
            // The generic lambda must compile for every alternative of the state, so a new state
            // type needs a categoryPromotions member too.
            categories = visit([](const auto &s) { return s.categoryPromotions; }, state);
            // The icon is part of the comparison, so a category that changes only its icon still
            // gets a new tile.
            for (const Promotion &category : std::as_const(categories))
                entries << category.type << category.nameIconDisplay();
            if (!entries.isEmpty())
                entries << brevane::tr(QStringLiteral("action.detail"));
        }
    }
    // An opening that failed offers its retry in place of the entries.
    const bool retry = m_bloc && m_bloc->openingFailed();
    // A failed opening wins over any categories the state still holds. The extra "settle" entry
    // makes the lists differ when that choice appears or goes away, which forces new buttons.
    if (retry)
        entries = QStringList{QStringLiteral("retry")};
    if (retry && m_bloc->paidBefore().settleable())
        entries.append(QStringLiteral("settle"));
    const QString selected = m_bloc ? m_bloc->selectedType() : QString();
    if (entries == m_shownEntries && !entries.isEmpty()) {
        if (retry)
            return;
        // The same entries: only the open one may have changed.
        for (int i = 0; i < m_entries->count(); ++i) {
            if (auto *entry =
                    qobject_cast<CategoryPromotionWidget *>(m_entries->itemAt(i)->widget())) {
                // The last layout item is the stretch, so the detail tile is the one before it:
                // two categories give a count of 4, and index 2 is the detail. Its title is
                // translated, so it is matched by the constant instead.
                const bool isDetail = i == m_entries->count() - 2;
                entry->setSelected(isDetail ? selected == kCheckBillDetailType
                                            : selected == entry->title());
            }
        }
        return;
    }
    m_shownEntries = entries;
    while (QLayoutItem *item = m_entries->takeAt(0)) {
        // Deleting the layout item does not delete its widget. The widget is hidden at once and
        // destroyed later, so one whose click led here is not destroyed inside its own handler.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (entries.isEmpty())
        return;
    // Captured by value in the callbacks below; it turns null when the bloc is destroyed, and a
    // late click then adds nothing.
    QPointer<CheckBillBloc> bloc = m_bloc;
    if (retry) {
        auto *button = new RetryButton(QStringLiteral("check_bill_retry_button"));
        QObject::connect(button, &QAbstractButton::clicked, this, [bloc] {
            if (bloc)
                bloc->add(CheckBillOpenRequest{bloc->decimalDigits()});
        });
        m_entries->addWidget(button);
        // Where no read can tell the bill, a manager may settle it here.
        if (bloc->paidBefore().settleable()) {
            m_entries->addWidget(new SettleHereButton(
                QStringLiteral("check_bill_settle_here_button"),
                [bloc] { return bloc ? bloc->paidBefore() : PaidBefore{}; },
                [bloc] { return bloc ? bloc->decimalDigits() : 0; },
                [bloc](PaidBefore::SettledHere choice) {
                    // The choice is handed over before the new opening is requested, so that
                    // opening comes after it.
                    PaidBefore::settledHere(std::move(choice));
                    if (bloc)
                        bloc->add(CheckBillOpenRequest{bloc->decimalDigits()});
                }));
        }
        m_entries->addStretch();
        return;
    }
    for (const Promotion &category : std::as_const(categories)) {
        const QString type = category.type;
        m_entries->addWidget(new CategoryPromotionWidget(
            type,
            [bloc, type] {
                if (bloc)
                    bloc->add(CheckBillOpenCategoryRequest{type});
            },
            selected == type, category.nameIconDisplay()));
    }
    // Kept as the last tile, directly before the stretch: the selection update above finds it by
    // that position.
    m_entries->addWidget(new CategoryPromotionWidget(
        brevane::tr(QStringLiteral("action.detail")),
        [bloc] {
            if (bloc)
                bloc->add(CheckBillDetailViewRequest{});
        },
        selected == kCheckBillDetailType, QStringLiteral("open-quantity-dialog.png")));
    m_entries->addStretch();
}

} // namespace brevane
