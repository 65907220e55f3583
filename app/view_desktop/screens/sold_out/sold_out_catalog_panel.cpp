/*
 * Fills three grids from the catalog state: products on top, then sub-categories, then categories.
 * A tap on a category or sub-category adds an event to CatalogBloc, whose next state comes back
 * through rebuild and renews all three grids; a tap on a product leaves the panel through the
 * callback instead. The lookup methods find cells by the object names that rebuild gives them, so
 * name prefixes must stay the same in both places.
 */
#include "app/view_desktop/screens/sold_out/sold_out_catalog_panel.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/screens/comment/comment_grid.h"
#include "app/view_desktop/screens/comment/comment_spinner.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Shared by all three grids so their cells look alike. Labels are centred and limited to two
// lines.
GradientButton *soldOutCatalogButton(const QString &label, QColor color, QColor textColor,
                                     bool selected)
{
    TextElement *text = NotoSansText::createNormalText(
        label, WindowHelper::adaptiveSizePro(16),
        NormalTextOptions{.color = textColor, .maxLines = 2, .textAlign = Qt::AlignHCenter});
    return new GradientButton(color, text, selected);
}

} // namespace

SoldOutCatalogPanel::SoldOutCatalogPanel(CatalogBloc *catalogBloc,
                                         std::function<void(const Product &)> onProduct,
                                         QWidget *parent)
    : QWidget(parent), m_bloc(catalogBloc), m_onProduct(std::move(onProduct))
{
    setObjectName(QStringLiteral("soldOutCatalogPanel"));
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(8);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(pad);
    m_products = new CommentGrid(5, 1.6);
    column->addWidget(createCommentScroll(QStringLiteral("soldOutProducts"), m_products, this), 1);
    m_subCategories = new CommentGrid(5, 3.0, this);
    column->addWidget(m_subCategories);
    m_categories = new CommentGrid(5, 3.0, this);
    column->addWidget(m_categories);
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &SoldOutCatalogPanel::rebuild);
    // Draws the state the bloc already has. The three grids must exist before this call, because
    // rebuild clears and fills them without checking.
    rebuild();
}

// Returns null for a code that is not in the current list, and also for a product with display
// off, whose blank cell gets no name.
QWidget *SoldOutCatalogPanel::productCell(const QString &code) const
{
    return m_products->findChild<QWidget *>(QStringLiteral("soldOutProduct_") + code);
}

int SoldOutCatalogPanel::productCount() const
{
    return m_products->cellCount();
}

QWidget *SoldOutCatalogPanel::categoryButton(const QString &name) const
{
    return m_categories->findChild<QWidget *>(QStringLiteral("soldOutCategory_") + name);
}

// Discards the cells and makes them anew from the current view, so a widget pointer obtained from
// the lookups should not be kept across a state change.
void SoldOutCatalogPanel::rebuild()
{
    // While a fetch runs the previous buttons stay up, which avoids an empty panel between two
    // states.
    if (!m_bloc || holds_alternative<CatalogFetching>(m_bloc->state()))
        return;
    // Every alternative of the state has to convert to CatalogView for this visit to compile; a
    // new state type must keep to that.
    const CatalogView &view =
        visit([](const auto &s) -> const CatalogView & { return s; }, m_bloc->state());
    QPointer<CatalogBloc> bloc = m_bloc;

    m_categories->clearCells();
    for (const Category &category : view.categories) {
        const bool selected = view.selectedCategory && view.selectedCategory->name == category.name;
        auto *button = soldOutCatalogButton(category.name, category.buttonColor(),
                                            category.textColor(), selected);
        // The category is captured by value, so the handler does not depend on the view it was
        // read from.
        connect(button, &QAbstractButton::clicked, this, [bloc, category] {
            if (bloc)
                bloc->add(GetListSubCategoryRequested{category});
        });
        button->setObjectName(QStringLiteral("soldOutCategory_") + category.name);
        m_categories->addCell(button);
    }

    // Sub-categories only where there is a choice to make.
    m_subCategories->clearCells();
    if (view.subCategories.size() > 1) {
        for (const SubCategory &sub : view.subCategories) {
            // Names are compared as optionals here, so two absent names count as equal.
            const bool selected =
                view.selectedSubCategory && view.selectedSubCategory->name == sub.name;
            auto *button = soldOutCatalogButton(sub.name.value_or(QString()), sub.buttonColor(),
                                                sub.textColor(), selected);
            connect(button, &QAbstractButton::clicked, this, [bloc, sub] {
                if (bloc)
                    bloc->add(GetListProductByClassRequested{sub});
            });
            m_subCategories->addCell(button);
        }
    }
    // Uses the same test as the fill above: with one sub-category the grid is cleared and hidden,
    // with two it shows two buttons.
    m_subCategories->setVisible(view.subCategories.size() > 1);

    m_products->clearCells();
    // Colours with a lightness above 0.97 are replaced by grey: a grey of 250 of 255 is about 0.98
    // and is replaced, while 240 is about 0.94 and is kept.
    for (const Product &product : view.products) {
        if (!product.display) {
            m_products->addCell(new QWidget); // an empty place of the grid
            continue;
        }
        // A local copy lets the handler hold the callback itself and not the panel.
        auto onProduct = m_onProduct;
        // A product without a colour of its own still reads as a key on the white grid.
        const QColor color = product.buttonColor().lightnessF() > 0.97
                                 ? QColor(CommonColor::greyLight)
                                 : product.buttonColor();
        auto *face =
            soldOutCatalogButton(product.name, color, QColor(CommonColor::textColor), false);
        // The face lets mouse events through to the wrapper around it, which is where the tap
        // handler and the role requirement sit.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *cell = new AuthorizeWrapper(face, ScreenRoleRequiredName::orderDetail,
                                          AuthorizeWrapper::Options::tap([onProduct, product] {
                                              if (onProduct)
                                                  onProduct(product);
                                          }));
        // The name goes on the wrapper and not on the face, so productCell returns the widget that
        // takes the tap.
        cell->setObjectName(QStringLiteral("soldOutProduct_") + product.code);
        m_products->addCell(cell);
    }
}

} // namespace brevane
