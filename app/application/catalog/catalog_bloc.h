#pragma once

#include "app/application/catalog/catalog_event.h"
#include "app/application/catalog/catalog_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/catalog/category.h"
#include "app/domain/catalog/product.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace brevane {

class CatalogRepositoty;

// The catalog state holder of a screen or dialog; each screen that shows catalog data creates its
// own. It loads the category tree and keeps the selected category, sub-category and grid, loads
// the guest regions and the delete reasons, runs the option wizard of a product (or of one option
// item of a line) with its quantity counted against the remaining stock, and marks products and
// option items sold out.
//
// While a handler that announced CatalogFetching waits, the events that would start another such
// handler are dropped; opening the wizard and the product sold-out toggle wait without it.
class CatalogBloc : public Bloc<CatalogEvent, CatalogState>
{
public:
    explicit CatalogBloc(QObject *parent = nullptr);

    const QList<Category> &categories() const { return m_categories; }
    const QList<Region> &regions() const { return m_regions; }
    const QList<Product> &products() const { return m_products; }
    // Every product a barcode scan may find.
    const QList<Product> &scanList() const { return m_scanList; }
    // The loaded catalog's product of this code, in whatever sub-category it stands.
    const Product *findProduct(const QString &code) const;

    // The wizard: its product (none before the first wizard), the product's option groups as the
    // wizard marks them, the chosen items, the quantity and the line being edited.
    const std::optional<Product> &product() const { return m_product; }
    const QList<ProductOption> &toppings() const;
    const QList<ProductOptionItem> &chosenItems() const { return m_chosen; }
    qint64 quantity() const { return m_quantity; }
    const std::shared_ptr<OrderItem> &editedLine() const { return m_editedLine; }
    void clearEditedLine() { m_editedLine.reset(); }
    // Set while the wizard edits the options of one option item of a line; the option dialog
    // clears it when it is cancelled.
    bool isSecondLevel() const { return m_secondLevel; }
    void clearSecondLevel() { m_secondLevel = false; }

private:
    QCoro::Task<> fetchAllCategories(Emitter &emit);
    QCoro::Task<> getListRegion(Emitter &emit);
    QCoro::Task<> fetchTopping(FetchToppingRequested event, Emitter &emit);
    QCoro::Task<> fetchToppingHalfAndHalf(FetchToppingHalfAndHalfRequested event, Emitter &emit);
    QCoro::Task<> soldOutProduct(Product product, Emitter &emit);
    QCoro::Task<> soldOutOptionItem(ProductOptionItem item, Emitter &emit);
    // Asks the server to turn the sold-out mark of `code` over from `isSoldOut`; once it accepts,
    // `markHeld` turns the held copies over. The catalog is shown again either way, a failure as
    // the catalog's failure.
    QCoro::Task<> toggleSoldOut(QString code, bool isSoldOut, Emitter &emit,
                                std::function<void()> markHeld);
    QCoro::Task<> fetchAllMasterCategories(Emitter &emit);
    QCoro::Task<> fetchReasonMessages(Emitter &emit);
    void selectCategory(const Category &category, Emitter &emit);
    void selectSubCategory(const SubCategory &subCategory, Emitter &emit);
    // Whether the option read of `repository` answered the product's groups; a failed read ends
    // the tap with one alert and nothing added.
    bool optionsRead(const CatalogRepositoty &repository, const Product &product, Emitter &emit);
    void optionsNotRead(const Product &product, Emitter &emit);
    void selectTopping(const SelectToppingRequested &event, Emitter &emit);
    void removeTopping(const ProductOptionItem &item, Emitter &emit);
    void increaseQuantity(Emitter &emit);
    void decreaseQuantity(Emitter &emit);
    void applyTopping(Emitter &emit);

    // Whether the event must be dropped because a load is running; `announce` prints it.
    bool isFetching(bool announce) const;
    // The holder's categories, selections and grid.
    CatalogView fullView() const;
    // How many of `group`'s choices the wizard's quantity requires.
    qint64 requiredCount(const ProductOption &group) const;
    bool isGroupComplete(const ProductOption &group) const;
    // Whether the finish may take `group` as it stands (its kept items marked selected).
    bool isGroupSettled(const ProductOption &group) const;
    void forEachHeldProduct(const QString &code, const std::function<void(Product &)> &change);

    QList<Category> m_categories;
    QList<Region> m_regions;
    QList<Product> m_products;
    QList<Product> m_scanList;
    std::optional<Category> m_rememberedCategory;
    Category m_selectedCategory;
    QList<SubCategory> m_subCategories;
    SubCategory m_selectedSubCategory;

    std::optional<Product> m_product;
    QList<ProductOptionItem> m_chosen;
    std::shared_ptr<OrderItem> m_editedLine;
    qint64 m_quantity = 1;
    // Units the wizard may still add; none when the stock is not counted.
    std::optional<qint64> m_stockLeft;
    bool m_secondLevel = false;
    std::shared_ptr<OrderItem> m_parentLine;
    std::optional<ProductOption> m_parentGroup;
    qint64 m_parentGroupIndex = 0;
    qint64 m_parentItemIndex = 0;
};

} // namespace brevane
