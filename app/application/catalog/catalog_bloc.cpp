/*
 * Runs the product catalogue and the wizard in which a product's options are chosen. The
 * constructor ties each event to a handler, which changes the bloc's fields and emits states, many
 * of them carrying a CatalogView built from those fields. Most handlers refuse to start while the
 * state is CatalogFetching, so a handler that emits it must finish with another state. A wizard
 * starts in fetchTopping or fetchToppingHalfAndHalf, changes m_product, m_chosen and m_quantity
 * through the select, remove and quantity events, and ends in applyTopping.
 */
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/application_log.h"

#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/repositories/catalog_repositoty.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

namespace brevane {

namespace {

void logCatalogException(const std::exception &e)
{
    qCDebug(lcApplication).noquote() << "Exception" << e.what();
}

// An option item is matched to a chosen item by its code and group index.
bool sameChoice(const ProductOptionItem &a, const ProductOptionItem &b)
{
    return a.code == b.code && a.index == b.index;
}

// The result points into the given list, so it must not be kept across an append, sort or removal
// on that list; it is null when the item has not been chosen.
ProductOptionItem *findChosen(QList<ProductOptionItem> &chosen, const ProductOptionItem &item)
{
    for (ProductOptionItem &c : chosen) {
        if (sameChoice(c, item))
            return &c;
    }
    return nullptr;
}

// Unselected items do not count, whatever quantity they carry: selected items of 2 and 1 beside an
// unselected one of 4 give 3.
qint64 selectedQuantity(const ProductOption &group)
{
    qint64 total = 0;
    for (const ProductOptionItem &item : group.items) {
        if (item.isSelected)
            total += item.quantity;
    }
    return total;
}

// The sort is stable, so entries with the same zIndex keep the order in which they were delivered.
template <class T> void sortByZIndex(QList<T> &list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const T &a, const T &b) { return a.zIndex < b.zIndex; });
}

const QString kFetchingToppings = QStringLiteral("Fetching toppings...");

} // namespace

// Handlers that wait for the repository are coroutines of their own. The synchronous ones are
// wrapped in a lambda that is a coroutine only to return a task: it contains no co_await, so such
// a step is not split by another handler's answer arriving halfway.
CatalogBloc::CatalogBloc(QObject *parent) : Bloc(CatalogInitial{}, parent)
{
    on<FetchingAllCategoriesRequested>([this](const FetchingAllCategoriesRequested &,
                                              Emitter &emit) { return fetchAllCategories(emit); });
    on<GetListProductByClassRequested>(
        [this](const GetListProductByClassRequested &e, Emitter &emit) -> QCoro::Task<> {
            selectSubCategory(e.subCategory, emit);
            co_return;
        });
    on<GetListRegionRequested>(
        [this](const GetListRegionRequested &, Emitter &emit) { return getListRegion(emit); });
    on<GetListSubCategoryRequested>(
        [this](const GetListSubCategoryRequested &e, Emitter &emit) -> QCoro::Task<> {
            selectCategory(e.category, emit);
            co_return;
        });
    on<FetchToppingRequested>(
        [this](const FetchToppingRequested &e, Emitter &emit) { return fetchTopping(e, emit); });
    on<SelectToppingRequested>(
        [this](const SelectToppingRequested &e, Emitter &emit) -> QCoro::Task<> {
            selectTopping(e, emit);
            co_return;
        });
    on<RemoveToppingRequested>(
        [this](const RemoveToppingRequested &e, Emitter &emit) -> QCoro::Task<> {
            removeTopping(e.item, emit);
            co_return;
        });
    on<ApplyToppingToProductRequested>(
        [this](const ApplyToppingToProductRequested &, Emitter &emit) -> QCoro::Task<> {
            applyTopping(emit);
            co_return;
        });
    on<IncreaseQuantityProductRequested>(
        [this](const IncreaseQuantityProductRequested &, Emitter &emit) -> QCoro::Task<> {
            increaseQuantity(emit);
            co_return;
        });
    on<DecreaseQuantityProductRequested>(
        [this](const DecreaseQuantityProductRequested &, Emitter &emit) -> QCoro::Task<> {
            decreaseQuantity(emit);
            co_return;
        });
    on<SoldOutProductRequested>([this](const SoldOutProductRequested &e, Emitter &emit) {
        return soldOutProduct(e.product, emit);
    });
    on<SoldOutProductOptionItemRequested>(
        [this](const SoldOutProductOptionItemRequested &e, Emitter &emit) {
            return soldOutOptionItem(e.item, emit);
        });
    on<FetchToppingHalfAndHalfRequested>(
        [this](const FetchToppingHalfAndHalfRequested &e, Emitter &emit) {
            return fetchToppingHalfAndHalf(e, emit);
        });
    on<FetchingAllMasterCategoriesRequested>(
        [this](const FetchingAllMasterCategoriesRequested &, Emitter &emit) {
            return fetchAllMasterCategories(emit);
        });
    on<FetchReasonMessageRequested>([this](const FetchReasonMessageRequested &, Emitter &emit) {
        return fetchReasonMessages(emit);
    });
    on<RefreshProductRequested>(
        [this](const RefreshProductRequested &, Emitter &emit) -> QCoro::Task<> {
            if (isFetching(true))
                co_return;
            // Equal states reach the screen only once, so the CatalogFetching in between is what
            // makes an unchanged view count as new and be drawn again.
            emit(CatalogFetching{});
            emit(ProductFetchSuccess{fullView()});
        });
}

// Returns a reference in both cases, which is why the empty list is static: a local one would be
// gone on return. With a product set, the reference points into m_product and lasts only until the
// next wizard replaces it.
const QList<ProductOption> &CatalogBloc::toppings() const
{
    static const QList<ProductOption> none;
    return m_product ? m_product->toppings : none;
}

// The guard against overlapping work: it reads the current state, not a separate flag, so it only
// sees handlers that have emitted CatalogFetching and not yet followed it with another state. With
// announce set, the refused event leaves a line in the log; otherwise it is dropped silently.
bool CatalogBloc::isFetching(bool announce) const
{
    if (!holds_alternative<CatalogFetching>(state()))
        return false;
    if (announce)
        qCInfo(lcApplication) << "catalog is fetching";
    return true;
}

// Copies the catalogue selection only. The view's product, regions and reasons are left unset
// here, and the handlers that deliver them fill them in on the returned view.
CatalogView CatalogBloc::fullView() const
{
    CatalogView view;
    view.categories = m_categories;
    view.selectedCategory = m_selectedCategory;
    view.products = m_products;
    view.subCategories = m_subCategories;
    view.selectedSubCategory = m_selectedSubCategory;
    return view;
}

// A group with count 2 on a line of 3 units needs 6 chosen in total. The lower bound of 1 makes a
// quantity of zero count as one unit, so the requirement does not vanish.
qint64 CatalogBloc::requiredCount(const ProductOption &group) const
{
    // The chosen quantities of a line are totals for all its units, so each unit needs `count`.
    return group.count * std::max<qint64>(m_quantity, 1);
}

// The count must match exactly, not just be reached. A group marked isNotCheck is never complete,
// so selectTopping keeps accepting choices for it.
bool CatalogBloc::isGroupComplete(const ProductOption &group) const
{
    return !group.isNotCheck && selectedQuantity(group) == requiredCount(group);
}

// Searches the loaded categories and passes over products that are not displayed, so a hidden
// product gives null just like an unknown code. The pointer leads into m_categories and must not
// be kept across a reload.
const Product *CatalogBloc::findProduct(const QString &code) const
{
    for (const Category &category : m_categories) {
        for (const SubCategory &sub : category.subCategories) {
            for (const Product &product : sub.products) {
                if (product.display && product.code == code)
                    return &product;
            }
        }
    }
    return nullptr;
}

// Decides whether applyTopping may finish with this group, and is more lenient than
// isGroupComplete. Say 1 is required and two items of quantity 1 come with the product: chosen and
// fixed are both 2, above 1, so the group passes. One more added item makes chosen 3 against fixed
// 2, and it fails.
bool CatalogBloc::isGroupSettled(const ProductOption &group) const
{
    if (group.isNotCheck || group.toppingType == ProductOptionType::showAndChoose)
        return true; // nothing to choose, or nothing the staff could change
    const qint64 chosen = selectedQuantity(group);
    if (chosen == requiredCount(group))
        return true;
    // Items that come with the product cannot be removed: when they alone reach the count and
    // nothing was added to them, the group is as full as the staff can make it.
    qint64 fixed = 0;
    for (const ProductOptionItem &item : group.items) {
        if (item.isSelected && item.isShowAndChoose())
            fixed += item.quantity;
    }
    return chosen == fixed && fixed > requiredCount(group);
}

// ---- Catalog ----------------------------------------------------------------------------------

QCoro::Task<> CatalogBloc::fetchAllCategories(Emitter &emit)
{
    if (isFetching(true))
        co_return;
    emit(CatalogFetching{});
    m_scanList.clear();
    try {
        CatalogRepositoty repository;
        QList<Category> categories = co_await repository.fetchAllCategory();
        // Once the emitter is done the answer is no longer wanted, so the handler leaves before it
        // writes any field. The same check has to follow each co_await.
        if (emit.isDone())
            co_return;
        QList<Region> regions = co_await repository.getListRegion();
        if (emit.isDone())
            co_return;
        // Both answers are stored only after the second has arrived, so a failed region read
        // leaves the previous categories and regions in place.
        m_categories = std::move(categories);
        m_regions = std::move(regions);
        // Sorting comes before the list is copied into the state, the selection and the scan list,
        // so that these copies share one order.
        if (Platform::isMobileLayout() && !m_categories.isEmpty()) {
            sortByZIndex(m_categories);
            for (Category &category : m_categories) {
                if (category.subCategories.size() <= 1)
                    continue;
                sortByZIndex(category.subCategories);
                for (SubCategory &sub : category.subCategories) {
                    if (sub.products.size() > 1)
                        sortByZIndex(sub.products);
                }
            }
        }
        CatalogView loaded;
        loaded.categories = m_categories;
        emit(CatalogFetchSuccess{loaded});
        // An empty catalogue ends here, after its CatalogFetchSuccess, because first() below needs
        // at least one element.
        if (m_categories.isEmpty())
            co_return;

        m_selectedCategory = m_categories.first();
        // One pass does two jobs: it finds the remembered category again, falling back on the
        // first one, and collects the products for scanning. The remembered copy is replaced by
        // the newly loaded one so that it carries current data. The list now shares its data with
        // the emitted state, and as_const keeps the loop from making a deep copy.
        for (const Category &category : std::as_const(m_categories)) {
            if (m_rememberedCategory && *m_rememberedCategory == category) {
                m_selectedCategory = category;
                m_rememberedCategory = category;
            }
            // A category without a sub-category list shows only its first sub-category, so only
            // that one is scanned.
            if (category.listsSubCategories()) {
                for (const SubCategory &sub : category.subCategories)
                    m_scanList += sub.products;
            } else if (!category.subCategories.isEmpty()) {
                m_scanList += category.subCategories.first().products;
            }
        }
        // The catch below turns this into a CatalogFetchFailure. Without the check, first() would
        // be called on an empty list. The categories have been stored and announced by then.
        if (m_selectedCategory.subCategories.isEmpty())
            throw std::runtime_error("the selected category has no sub-categories");
        if (m_selectedCategory.listsSubCategories())
            m_subCategories = m_selectedCategory.subCategories;
        m_selectedSubCategory = m_selectedCategory.subCategories.first();
        m_products = m_selectedSubCategory.products;
        emit(ProductFetchSuccess{fullView()});
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(CatalogFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

// Remembers the category so that fetchAllCategories can return to it after a reload, and opens its
// first sub-category. A category without sub-categories is reported as a failure before any field
// changes, so the previous selection stays in force.
void CatalogBloc::selectCategory(const Category &category, Emitter &emit)
{
    if (isFetching(false))
        return;
    emit(CatalogFetching{});
    if (category.subCategories.isEmpty()) {
        const std::runtime_error error("the category has no sub-categories");
        logCatalogException(error);
        emit(RegionFetchFailure{{}, QString::fromUtf8(error.what())});
        return;
    }
    m_selectedCategory = category;
    m_rememberedCategory = category;
    m_subCategories = category.subCategories;
    m_selectedSubCategory = category.subCategories.first();
    m_products = m_selectedSubCategory.products;
    emit(CategorySelectRequestSuccess{fullView()});
}

// The products shown come from the sub-category carried by the event, not from a lookup in
// m_categories, so they are as recent as the copy the sender held.
void CatalogBloc::selectSubCategory(const SubCategory &subCategory, Emitter &emit)
{
    if (isFetching(true))
        return;
    emit(CatalogFetching{});
    m_products = subCategory.products;
    m_selectedSubCategory = subCategory;
    emit(GetListProductByClassRequestedSuccess{fullView()});
}

QCoro::Task<> CatalogBloc::getListRegion(Emitter &emit)
{
    if (isFetching(false))
        co_return;
    emit(CatalogFetching{});
    try {
        CatalogRepositoty repository;
        QList<Region> regions = co_await repository.getListRegion();
        if (emit.isDone())
            co_return;
        m_regions = regions;
        // fullView() does not fill the regions, so they are added by hand. The field receives its
        // copy first, because the local list is moved from afterwards.
        CatalogView view = fullView();
        view.regions = std::move(regions);
        emit(RegionFetchSuccess{std::move(view)});
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(RegionFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

QCoro::Task<> CatalogBloc::fetchReasonMessages(Emitter &emit)
{
    if (isFetching(true))
        co_return;
    emit(CatalogFetching{});
    try {
        CatalogRepositoty repository;
        QList<ReasonMessage> reasons = co_await repository.getListReasonMessage();
        if (emit.isDone())
            co_return;
        // The reasons are handed to the dialog that asked, not kept.
        CatalogView view = fullView();
        view.reasons = std::move(reasons);
        emit(ProductFetchSuccess{std::move(view)});
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(ProductFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

// Replaces the category list alone: the selection, the products shown and the scan list keep their
// values, and the view carries just the categories.
QCoro::Task<> CatalogBloc::fetchAllMasterCategories(Emitter &emit)
{
    emit(CatalogFetching{});
    try {
        CatalogRepositoty repository;
        QList<Category> categories = co_await repository.fetchAllMasterCategory();
        if (emit.isDone())
            co_return;
        m_categories = std::move(categories);
        CatalogView loaded;
        loaded.categories = m_categories;
        emit(CatalogFetchSuccess{std::move(loaded)});
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(CatalogFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

// ---- Sold out ---------------------------------------------------------------------------------

void CatalogBloc::forEachHeldProduct(const QString &code,
                                     const std::function<void(Product &)> &change)
{
    // Products are held by value, so the same product exists as separate copies in the catalogue,
    // the selection, the scan list and the wizard, and a change to one does not reach the others.
    // Each of these places is therefore walked in turn, and the change runs once for each match. A
    // new field that shows products has to be added here, or its copy keeps the old mark.
    auto inList = [&](QList<Product> &products) {
        for (Product &product : products) {
            if (product.code == code)
                change(product);
        }
    };
    auto inSubCategories = [&](QList<SubCategory> &subs) {
        for (SubCategory &sub : subs)
            inList(sub.products);
    };
    for (Category &category : m_categories)
        inSubCategories(category.subCategories);
    inSubCategories(m_selectedCategory.subCategories);
    inSubCategories(m_subCategories);
    inList(m_selectedSubCategory.products);
    inList(m_products);
    inList(m_scanList);
    if (m_product && m_product->code == code)
        change(*m_product);
}

QCoro::Task<> CatalogBloc::soldOutProduct(Product product, Emitter &emit)
{
    if (isFetching(false))
        co_return;
    const bool wasSoldOut = product.isSoldOut;
    // The callback holds product by reference. It is a by-value parameter, so it lives in this
    // coroutine's frame until the awaited call has ended; a reference parameter would depend on
    // how long the event lives.
    co_await toggleSoldOut(product.code, wasSoldOut, emit, [this, &product, wasSoldOut] {
        forEachHeldProduct(product.code, [wasSoldOut](Product &held) {
            // A copy whose flag no longer equals the one at the time of the tap is left alone, for
            // instance when a reload during the request has already brought the new value.
            if (held.isSoldOut == wasSoldOut)
                held.soldOut();
        });
    });
}

QCoro::Task<> CatalogBloc::soldOutOptionItem(ProductOptionItem item, Emitter &emit)
{
    if (isFetching(false))
        co_return;
    // Unlike soldOutProduct, this emits CatalogFetching before the request, so guarded events are
    // refused until toggleSoldOut emits its closing state.
    emit(CatalogFetching{});
    co_await toggleSoldOut(item.code, item.isSoldOut, emit, [this, &item] {
        // The wizard's product is looked up after the answer, not before the request, because the
        // field may have been set or replaced in the meantime.
        if (!m_product)
            return;
        for (ProductOption &group : m_product->toppings) {
            for (ProductOptionItem &held : group.items) {
                if (held.code == item.code && held.isSoldOut == item.isSoldOut)
                    held.soldOut();
            }
        }
    });
}

QCoro::Task<> CatalogBloc::toggleSoldOut(QString code, bool isSoldOut, Emitter &emit,
                                         std::function<void()> markHeld)
{
    try {
        CatalogRepositoty repository;
        // Marks an item on sale sold out, and a sold-out one on sale again.
        const bool accepted = co_await repository.soldOutProduct(
            code, !isSoldOut, FileReader::settings()->checkTypeSoldOut);
        if (emit.isDone())
            co_return;
        // The held copies are marked only after the request was accepted, so a refused or failed
        // one leaves them with their old flag.
        if (accepted)
            markHeld();
        emit(SoldOutProductSuccess{});
        emit(ProductFetchSuccess{fullView()});
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(RegionFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

// ---- Option wizard ----------------------------------------------------------------------------

QCoro::Task<> CatalogBloc::fetchTopping(FetchToppingRequested event, Emitter &emit)
{
    // CatalogFetching is not emitted in this handler, so the guard lets other events through while
    // the options are being read. That is why the wizard's fields are left untouched until the
    // answer has arrived.
    if (isFetching(false))
        co_return;
    try {
        QList<ProductOption> groups;
        bool read = false;
        {
            ScopedBusy busy(kFetchingToppings);
            CatalogRepositoty repository;
            groups = co_await repository.fetchToppingProduct(event.openDate, event.product.code);
            // Must ask the same repository object that made the read, since the outcome is kept
            // there. The enclosing block ends the life of the busy object before the wizard states
            // are emitted, and also when the read throws.
            read = optionsRead(repository, event.product, emit);
        }
        if (emit.isDone() || !read)
            co_return;
        // The wizard's fields are set together when the answer is there, so of two quick taps
        // the later answer sets all of them.
        Product product = event.product;
        product.toppings = std::move(groups);
        m_quantity = 1;
        m_chosen.clear();
        m_editedLine.reset();
        m_parentGroupIndex = -1;
        m_parentItemIndex = -1;
        const std::shared_ptr<OrderItem> &line = event.line;
        if (line) {
            // The line is shared with the order, not copied: it is marked selected at once, and
            // applyTopping later writes the new choices straight into it.
            line->selected = true;
            m_quantity = line->quantity;
            m_editedLine = line;
            // A line keeps only its chosen items.
            if (!line->toppings.isEmpty() && !line->isHalf) {
                for (const ProductOption &group : line->toppings)
                    m_chosen += group.items;
            }
        }
        // The stock a line already holds is its own: an edited line may grow back to it.
        if (product.remainingQuantity)
            m_stockLeft = *product.remainingQuantity - (line ? 0 : 1);
        else
            m_stockLeft.reset();

        // Choices of an edited line may have been split off into order items of their own. They
        // are matched by menu code and group index and put back among the chosen items, so that
        // the wizard shows the whole choice.
        const bool withToppingLines = line && !line->isHalf && !line->toppingItems.isEmpty();
        for (ProductOption &group : product.toppings) {
            for (ProductOptionItem &item : group.items) {
                // An earlier choice is looked up before the default is applied, so an item that
                // comes with the product keeps the quantity saved on the line and is not added to
                // m_chosen a second time.
                if (const ProductOptionItem *found = findChosen(m_chosen, item)) {
                    item.isSelected = true;
                    item.quantity = found->quantity;
                } else if (item.isShowAndChoose()) {
                    // Chosen from the start, and counted in its group like any other choice.
                    item.isSelected = true;
                    m_chosen.append(item);
                }
                if (!withToppingLines)
                    continue;
                for (const OrderItem &topping : std::as_const(line->toppingItems)) {
                    if (topping.menuCode == item.code && topping.toppingGroupId == item.index) {
                        // The choice already exists as a topping line.
                        item.isSelected = true;
                        item.keepInLine = false;
                        m_chosen.append(item);
                    }
                }
            }
        }
        m_product = product;

        // The view carries the product as it was tapped. The groups just read, with their
        // preselection, are in m_product and reach the screen through toppings().
        CatalogView view = fullView();
        view.product = event.product;
        // Only an edited line whose product has options opens the dialog directly, with the line's
        // quantity. A new product, or one without options, goes out as FetchToppingSuccess, where
        // an unset addDirectly counts as true.
        if (line && !product.toppings.isEmpty())
            emit(OpenDialogSelectTopping{std::move(view), line->quantity});
        else
            emit(FetchToppingSuccess{std::move(view), event.addDirectly.value_or(true)});
        emit(ProductFetchSuccess{fullView()});
    } catch (const DecodeError &e) {
        // DecodeError is itself a std::exception, so this handler has to stand before the general
        // one. It ends the tap with the message naming the product, not with the raw error text.
        logCatalogException(e);
        optionsNotRead(event.product, emit);
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(RegionFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

// Opens a wizard for one item inside an option group of a line. The parent indexes stored here are
// what later sends applyTopping's result back into that item: as long as m_parentGroupIndex is not
// -1, it neither updates an edited line nor adds a new product.
QCoro::Task<> CatalogBloc::fetchToppingHalfAndHalf(FetchToppingHalfAndHalfRequested event,
                                                   Emitter &emit)
{
    if (isFetching(false))
        co_return;
    try {
        m_product = event.product;
        m_chosen.clear();
        m_secondLevel = true;
        m_parentGroupIndex = event.parentGroupIndex;
        m_parentItemIndex = event.parentItemIndex;
        m_parentGroup = event.parentGroup;
        m_parentLine = event.line;
        m_quantity = event.line ? event.line->quantity : 1;
        // The tapped item's own choices are what the wizard starts from.
        const QList<ProductOptionItem> &parentItems = event.parentGroup.items;
        // An index outside the group, such as -1, is no error: the wizard then starts without
        // earlier choices.
        if (event.parentItemIndex >= 0 && event.parentItemIndex < parentItems.size()) {
            for (const ProductOption &group : parentItems[event.parentItemIndex].toppings)
                m_chosen += group.items;
        }

        CatalogRepositoty repository;
        QList<ProductOption> groups =
            co_await repository.fetchToppingProduct(event.openDate, event.product.code);
        if (emit.isDone())
            co_return;
        if (!optionsRead(repository, event.product, emit)) {
            // No second-level wizard opens: the next one is a first-level one again.
            m_secondLevel = false;
            co_return;
        }
        for (ProductOption &group : groups) {
            for (ProductOptionItem &item : group.items) {
                for (const ProductOptionItem &chosen : std::as_const(m_chosen)) {
                    if (chosen == item)
                        item.isSelected = true;
                }
            }
        }
        Product product = event.product;
        product.toppings = std::move(groups);
        m_product = product;

        CatalogView view = fullView();
        view.product = std::move(product);
        emit(OpenDialogSelectTopping{std::move(view), 0});
        emit(ProductFetchSuccess{fullView()});
    } catch (const DecodeError &e) {
        logCatalogException(e);
        m_secondLevel = false;
        optionsNotRead(event.product, emit);
    } catch (const std::exception &e) {
        logCatalogException(e);
        emit(RegionFetchFailure{{}, QString::fromUtf8(e.what())});
    }
}

// Tells whether the list just read can be used. On false the closing state has already been
// emitted, so callers simply return and must not emit a failure of their own.
bool CatalogBloc::optionsRead(const CatalogRepositoty &repository, const Product &product,
                              Emitter &emit)
{
    if (repository.lastRequestFailed()) {
        // The REST client has alerted: the failure ends the tap without a second alert.
        emit(FetchToppingFailure{fullView(), QStringLiteral("options not read")});
        return false;
    }
    if (repository.lastOptionReadUnanswered()) {
        optionsNotRead(product, emit);
        return false;
    }
    return true;
}

// The message names the product, or gives its code when the name is empty, so that staff can tell
// which dish was not added.
void CatalogBloc::optionsNotRead(const Product &product, Emitter &emit)
{
    // An empty list would pass for a dish without options: nothing is added or opened.
    qCWarning(lcApplication).noquote() << "options of" << product.code << "not read";
    emit(CatalogActionFailure{fullView(),
                              brevane::tr(QStringLiteral("clientNotification.optionsNotRead"),
                                          {product.name.isEmpty() ? product.code : product.name})});
}

// One tap adds the item for all units of the line. With 2 units and a count of 2 the group needs
// 4: the first tap brings 2, the second 4, and a third changes nothing because the group is
// complete. SelectToppingSuccess is emitted in each case, so the state leaves CatalogFetching even
// when the tap had no effect.
void CatalogBloc::selectTopping(const SelectToppingRequested &event, Emitter &emit)
{
    if (isFetching(false))
        return;
    emit(CatalogFetching{});
    ProductOption *group = nullptr;
    if (m_product) {
        for (ProductOption &candidate : m_product->toppings) {
            if (candidate == event.group) {
                group = &candidate;
                break;
            }
        }
    }
    std::optional<qint64> page;
    if (group && !isGroupComplete(*group)) {
        for (ProductOptionItem &item : group->items) {
            if (!(item == event.item))
                continue;
            item.isSelected = true;
            if (ProductOptionItem *chosen = findChosen(m_chosen, item)) {
                // The quantity is kept twice and both must agree: the completeness checks during
                // the wizard read the items of m_product, while applyTopping takes its quantities
                // from m_chosen.
                chosen->quantity += m_quantity;
                item.quantity = chosen->quantity;
            } else {
                item.quantity = m_quantity;
                m_chosen.append(item);
            }
        }
        // When this tap completes the group, the wizard is sent to the first group that is still
        // short. Without such a group, page stays empty.
        if (isGroupComplete(*group)) {
            for (const ProductOption &other : std::as_const(m_product->toppings)) {
                if (selectedQuantity(other) < requiredCount(other)) {
                    page = other.index;
                    break;
                }
            }
        }
    }
    // Puts the choices in group order. Being stable, the sort keeps the order of tapping within
    // one group.
    std::stable_sort(
        m_chosen.begin(), m_chosen.end(),
        [](const ProductOptionItem &a, const ProductOptionItem &b) { return a.index < b.index; });
    emit(SelectToppingSuccess{fullView(), page});
}

// Takes the item out entirely, not by one step: a quantity of 4 goes to 0. It is cleared in
// m_product and dropped from m_chosen together, and the item's group index is sent along as the
// page.
void CatalogBloc::removeTopping(const ProductOptionItem &item, Emitter &emit)
{
    if (isFetching(false))
        return;
    emit(CatalogFetching{});
    // An item that comes with the product is part of it and stays chosen.
    if (!item.isShowAndChoose()) {
        if (m_product) {
            for (ProductOption &group : m_product->toppings) {
                for (ProductOptionItem &held : group.items) {
                    if (held == item && held.isSelected) {
                        held.isSelected = false;
                        held.quantity = 0;
                    }
                }
            }
        }
        m_chosen.removeIf([&item](const ProductOptionItem &c) { return sameChoice(c, item); });
    }
    emit(SelectToppingSuccess{fullView(), item.index});
}

// A product without a known stock has no limit. With 5 in stock, a new line starts at quantity 1
// with 4 left; four increases bring it to 5 with 0 left, and the next one is answered with the
// failure message and changes nothing.
void CatalogBloc::increaseQuantity(Emitter &emit)
{
    if (isFetching(false))
        return;
    emit(CatalogFetching{});
    if (!m_stockLeft || *m_stockLeft > 0) {
        ++m_quantity;
        if (m_stockLeft)
            --*m_stockLeft;
    } else {
        emit(CatalogActionFailure{
            {},
            brevane::tr(
                QStringLiteral("clientNotification.quantityOfProductNotAvailableForYourOrder"))});
    }
    emit(ProductFetchSuccess{fullView()});
}

// Stops at 1, so the wizard cannot remove a line. Each unit taken off goes back to the stock left,
// which lets increaseQuantity use it again.
void CatalogBloc::decreaseQuantity(Emitter &emit)
{
    if (isFetching(false))
        return;
    emit(CatalogFetching{});
    if (m_quantity > 1) {
        --m_quantity;
        if (m_stockLeft)
            ++*m_stockLeft;
    }
    emit(ProductFetchSuccess{fullView()});
}

// Works on the copy from clone() and clears m_chosen only on success, so after an
// IncompleteToppingError the staff can go on with the choices made so far. Without a product, only
// the closing ProductFetchSuccess is emitted.
void CatalogBloc::applyTopping(Emitter &emit)
{
    if (isFetching(false))
        return;
    emit(CatalogFetching{});
    std::optional<Product> copy = m_product ? m_product->clone() : std::nullopt;
    if (copy) {
        // Cuts each group down to its chosen items, with the quantity from m_chosen, since a line
        // keeps only what was chosen.
        for (ProductOption &group : copy->toppings) {
            QList<ProductOptionItem> kept;
            for (const ProductOptionItem &item : std::as_const(group.items)) {
                if (ProductOptionItem *chosen = findChosen(m_chosen, item)) {
                    ProductOptionItem taken = item;
                    taken.quantity = chosen->quantity;
                    taken.isSelected = true;
                    kept.append(taken);
                }
            }
            group.items = kept;
        }
        bool allComplete = true;
        for (const ProductOption &group : std::as_const(copy->toppings)) {
            if (isGroupSettled(group))
                continue;
            allComplete = false;
            // Equal states reach the screen once, so it sees the first short group only.
            emit(IncompleteToppingError{{}, group});
        }
        // Has to come after the check above: a required group in which nothing was chosen is empty
        // by now, and removing it earlier would let it pass unnoticed.
        copy->toppings.removeIf([](const ProductOption &group) { return group.items.isEmpty(); });
        if (allComplete) {
            m_chosen.clear();
            CatalogView done;
            // A parent index of -1 means a wizard for a whole product: with an edited line the
            // result updates that line, otherwise it goes out as a new product with its quantity.
            // A half line is not written here, though its result is still emitted.
            if (m_editedLine && m_parentGroupIndex == -1) {
                if (!m_editedLine->isHalf) {
                    m_editedLine->toppings = copy->toppings;
                    // Choices that were order items of their own were taken into m_chosen by
                    // fetchTopping and are now part of the toppings, so leaving the separate items
                    // would hold them twice.
                    m_editedLine->toppingItems.clear();
                }
                done.product = *copy;
                emit(UpdateToppingToProductRequestedSuccess{std::move(done), m_quantity});
            } else if (m_parentGroupIndex == -1) {
                done.product = *copy;
                emit(ApplyToppingToProductRequestedSuccess{std::move(done), m_quantity});
            } else {
                // The result belongs to the tapped item of the line's option group.
                if (m_parentGroup && !m_parentGroup->items.isEmpty() && m_parentItemIndex >= 0 &&
                    m_parentItemIndex < m_parentGroup->items.size()) {
                    // m_parentGroup is a copy taken from the event, so the result is also written
                    // to the same item in the order line. The line's lists may be shorter than the
                    // copy, hence the separate index checks.
                    m_parentGroup->items[m_parentItemIndex].toppings = copy->toppings;
                    if (m_parentLine && m_parentGroupIndex < m_parentLine->toppings.size()) {
                        QList<ProductOptionItem> &items =
                            m_parentLine->toppings[m_parentGroupIndex].items;
                        if (m_parentItemIndex < items.size())
                            items[m_parentItemIndex].toppings = copy->toppings;
                    }
                }
                // Back to -1, or the next apply would again be treated as the result for an inner
                // item.
                m_parentGroupIndex = -1;
                m_parentItemIndex = -1;
                emit(UpdateToppingToHalfToppingRequestedSuccess{});
            }
        }
    }
    // Reached whether the options were complete or not, so the state does not stay at
    // CatalogFetching, which would make the guarded handlers refuse further events.
    emit(ProductFetchSuccess{fullView()});
}

} // namespace brevane
