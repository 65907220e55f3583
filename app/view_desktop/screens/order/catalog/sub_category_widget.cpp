/*
 * Turns the catalog holder's current state into a scrollable column of buttons. A state change
 * discards the whole body of buttons and builds a new one, so the highlight and the visibility
 * come straight from the state. A tap marks nothing itself: it posts an event to the holder, and
 * the column changes when a new state comes back.
 */
#include "app/view_desktop/screens/order/catalog/sub_category_widget.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

QString subCategoryButtonStyle(const QColor &ground, const QColor &text)
{
    return QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                          "border-radius:0px;}QPushButton:hover{background:%4;}")
        .arg(ground.name(), text.name(), QColor(CommonColor::greyBorder).name(),
             QColor(CommonColor::hover).name());
}

} // namespace

SubCategoryWidget::SubCategoryWidget(CatalogBloc &catalogBloc, QWidget *parent)
    : QScrollArea(parent), m_catalog(&catalogBloc)
{
    // The style sheet below selects by this name, so its border applies to this scroll area alone
    // and not to one nested inside it.
    setObjectName(QStringLiteral("subCategoryColumn"));
    setFixedWidth(WindowHelper::adaptiveSize(150));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QScrollArea#subCategoryColumn{border:%1px dotted %2;"
                                 "border-radius:%3px;}")
                      .arg(WindowHelper::adaptiveSize(1))
                      .arg(QColor(CommonColor::greyBorder).name())
                      .arg(WindowHelper::adaptiveSize(6)));
    connect(m_catalog, &BlocBase::stateChanged, this, &SubCategoryWidget::rebuild);
    // The signal reports only later changes, so the state the holder already has is drawn here.
    rebuild();
}

void SubCategoryWidget::rebuild()
{
    if (!m_catalog)
        return;
    const CatalogView &view = viewOf(m_catalog->state());
    const bool shown = view.selectedCategory && view.selectedCategory->listsSubCategories();
    setVisible(shown);
    m_buttons = 0;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (shown) {
        // Each click handler keeps a guarded pointer of its own, so a tap does nothing once the
        // holder is gone.
        QPointer<CatalogBloc> catalog = m_catalog;
        for (const SubCategory &sub : view.subCategories) {
            const bool current = view.selectedSubCategory && *view.selectedSubCategory == sub;
            auto *button = new QPushButton(sub.name.value_or(QString()), body);
            // The running count doubles as a zero-based index: the first button is subCategory_0.
            button->setObjectName(QStringLiteral("subCategory_") + QString::number(m_buttons));
            button->setFixedHeight(WindowHelper::adaptiveSize(60));
            button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
            button->setCursor(Qt::PointingHandCursor);
            button->setProperty("current", current);
            button->setStyleSheet(
                subCategoryButtonStyle(current ? QColor(CommonColor::hover) : sub.buttonColor(),
                                       current ? QColor(CommonColor::textColor) : sub.textColor()));
            connect(button, &QPushButton::clicked, this, [catalog, sub] {
                if (catalog)
                    catalog->add(GetListProductByClassRequested{sub});
            });
            column->addWidget(button);
            ++m_buttons;
        }
    }
    // The stretch takes the spare height of the resizable body, which keeps a short list at the
    // top.
    column->addStretch(1);
    setWidget(body); // the previous body is deleted
}

} // namespace brevane
