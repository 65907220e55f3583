#pragma once

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/input_events.h"

#include <QDate>
#include <QDir>

#include "app/widgets/lazy_list_view.h"

#include <functional>
#include <map>
#include <string>

namespace brevane::test {

// Scrolls the result list of `body` row by row and gives each row as it comes into view to
// `visit`, until `visit` answers true; that row is returned, in view (null when none).
template <class Row> Row *scrollThroughRows(QWidget *body, const std::function<bool(Row *)> &visit)
{
    auto *list = body->findChild<LazyListView *>();
    for (int i = 0; list && i < list->count(); ++i) {
        list->scrollToIndex(i);
        if (auto *row = qobject_cast<Row *>(list->shownRow(i)); row && visit(row))
            return row;
    }
    return nullptr;
}

// Saves `widget` to build/dev/shots/handheld_customer/<name>.png for review.
inline void saveCustomerShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_customer");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A signed-in handheld of brand "BR7" on the stand-in store server, in its 390x844 window with
// the top screen, the store's features as the test sets them.
class HandheldCustomer : public HandheldShell
{
protected:
    static constexpr const char *kBrand = "BR7";

    HandheldCustomer()
    {
        env.settings.config(
            [](FileReader::Settings &s) { s.dateFormat = QStringLiteral("dd/MM/yyyy"); });
    }

    // Sets the feature `id`: active, inactive, present without "is_active" (nullopt) or absent
    // (`present` false).
    void setFeature(const std::string &id, std::optional<bool> active, bool present = true)
    {
        server.data().updateAll([&](Json &documents) {
            Json &features = documents["store"]["features"];
            Json kept = Json::array();
            for (const Json &feature : features)
                if (feature.value("feature_id", "") != id)
                    kept.push_back(feature);
            if (present) {
                Json feature = {{"feature_id", id}, {"feature_name", id}, {"mandatory", false}};
                if (active)
                    feature["is_active"] = *active;
                kept.push_back(feature);
            }
            features = kept;
        });
    }

    // Today's local time as the server writes it.
    static std::string todayAt(const char *time)
    {
        return QDate::currentDate().toString(Qt::ISODate).toStdString() + "T" + time;
    }

    // Changes the customer of `id` on the server.
    void changeCustomer(const std::string &id, const std::map<std::string, Json> &values)
    {
        server.data().update("customers", [&](Json &document) {
            for (Json &customer : document["customers"])
                if (customer.value("id", "") == id)
                    for (const auto &[key, value] : values)
                        customer[key] = value;
        });
    }

    void signIn()
    {
        storeConnection();
        // The handheld's own brand, which the frame reads when it starts: told apart from the
        // POS's brand (B01) in the requests.
        awaitTask(
            SharedPreferencesData::save(PreferenceKeys::BRAND_NO, QString::fromLatin1(kBrand)));
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
        // The POS is fetched and the features are asked again after it.
        AppFeatureBloc &features = mobile::App::instance().appFeatureBloc();
        ASSERT_TRUE(waitUntil([&] {
            return mobile::App::instance().posBloc().hasFetchedPos() &&
                   count("GET", "/pos/features/") >= 2 && features.runningHandlers() == 0 &&
                   holds_alternative<AppFeatureFetchSuccess>(features.state());
        }));
        server.requests().clear();
    }

    // The customer the server hands out for `key`.
    Customer serverCustomer(const QString &key)
    {
        const Json document = server.data().get("customers");
        for (const Json &c : document["customers"])
            if (c.value("id", "") == key.toStdString() ||
                c.value("unique_code", "") == key.toStdString())
                return Customer::fromJson(c);
        ADD_FAILURE() << "no customer " << key.toStdString();
        return {};
    }

    // Waits for the page of type `Page` on top.
    template <class Page> Page *waitForPage()
    {
        Page *shown = nullptr;
        waitUntil([&] { return (shown = pageAs<Page>()) != nullptr; });
        return shown;
    }
};

} // namespace brevane::test
