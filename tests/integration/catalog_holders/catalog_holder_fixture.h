#pragma once

#include "app/application/catalog/catalog_bloc.h"
#include "app/core/translator.h"
#include "tests/integration/store_clients/store_client_fixture.h"
#include "tests/support/recording_notifier.h"

#include <vector>

namespace brevane::test {

// A signed-in desktop terminal with the demo catalog on the stand-in server; the busy overlay and
// the alerts are recorded.
class CatalogHolderTest : public StoreClientTest
{
protected:
    CatalogHolderTest()
    {
        Translator::instance().setLanguage(QStringLiteral("en"));
        settings.config(
            [&](FileReader::Settings &s) { s.checkTypeSoldOut = QStringLiteral("today"); });
    }

    // Records every state the holder announces.
    template <class B>
    std::vector<typename std::decay_t<decltype(std::declval<B>().state())>> *record(B &bloc)
    {
        using S = std::decay_t<decltype(bloc.state())>;
        auto *seen = new std::vector<S>();
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [seen, &bloc] { seen->push_back(bloc.state()); });
        QObject::connect(&bloc, &QObject::destroyed, [seen] { delete seen; });
        return seen;
    }

    template <class S, class V> static std::size_t countOf(const std::vector<V> &states)
    {
        std::size_t n = 0;
        for (const V &state : states)
            n += holds_alternative<S>(state) ? 1 : 0;
        return n;
    }

    // A holder with the demo catalog loaded.
    BlocPtr<CatalogBloc> loadedCatalog()
    {
        auto bloc = makeBloc<CatalogBloc>();
        bloc->add(FetchingAllCategoriesRequested{});
        EXPECT_TRUE(
            waitUntil([&] { return holds_alternative<ProductFetchSuccess>(bloc->state()); }));
        return bloc;
    }

    // The demo product with this code, as the loaded catalog holds it.
    static Product productOf(const CatalogBloc &bloc, const char *code)
    {
        for (const Category &category : bloc.categories())
            for (const SubCategory &sub : category.subCategories)
                for (const Product &product : sub.products)
                    if (product.code == QLatin1String(code))
                        return product;
        ADD_FAILURE() << "no product " << code;
        return Product{};
    }

    // Opens the wizard for `product` (or for `line`) and waits until it rests again.
    static void openWizard(CatalogBloc &bloc, const Product &product,
                           std::shared_ptr<OrderItem> line = nullptr)
    {
        bloc.add(FetchToppingRequested{product, std::move(line), QStringLiteral("20260115"), {}});
        ASSERT_TRUE(waitUntil([&] {
            return bloc.product() && bloc.product()->code == product.code &&
                   holds_alternative<ProductFetchSuccess>(bloc.state());
        }));
    }

    // The wizard's group titled `title` and its item `code`.
    static std::pair<ProductOption, ProductOptionItem> choice(const CatalogBloc &bloc,
                                                              const char *title, const char *code)
    {
        for (const ProductOption &group : bloc.toppings()) {
            if (group.title != QLatin1String(title))
                continue;
            for (const ProductOptionItem &item : group.items)
                if (item.code == QLatin1String(code))
                    return {group, item};
        }
        ADD_FAILURE() << "no item " << code << " in " << title;
        return {};
    }

    static qint64 consoleCount(const ConsoleCapture &capture, const QString &text)
    {
        return capture.lines().filter(text).size();
    }

    RecordingNotifier notifier;
};

} // namespace brevane::test
