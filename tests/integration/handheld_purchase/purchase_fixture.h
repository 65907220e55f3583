#pragma once

#include "app/bloc/hydrated_storage.h"
#include "app/core/app_paths.h"
#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/unit/domain_records/qt_printers.h"

#include <QDir>
#include <QLabel>
#include <QString>
#include <QToolButton>

#include <ostream>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_purchase/<name>.png for review.
inline void savePurchaseShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_purchase");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The texts shown under `widget` (its text elements and labels), in creation order.
inline QStringList textsUnder(const QWidget *widget)
{
    QStringList texts;
    for (const QWidget *child : widget->findChildren<QWidget *>()) {
        if (const auto *element = qobject_cast<const TextElement *>(child))
            texts << element->text();
        else if (const auto *label = qobject_cast<const QLabel *>(child))
            texts << label->text();
    }
    return texts;
}

// A signed-in handheld of the demo store in its 390x844 window, showing the top screen, its
// window active so that fields take the focus.
class HandheldPurchase : public HandheldShell
{
protected:
    void SetUp() override
    {
        HydratedStorage::open(AppPaths::documentsDir());
        prepareServer();
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));
        ASSERT_TRUE(waitUntil(
            [] { return !mobile::App::instance().systemVariableBloc().variables().isEmpty(); }));
    }

    void TearDown() override
    {
        stop();
        mobile::App::instance().reset();
        HydratedStorage::closeBox();
    }

    // Changes to the demo data before the handheld starts.
    virtual void prepareServer() {}

    // Pushes `page` over the top screen; its result is kept in `result`.
    template <class Page> Page *open(Page *page)
    {
        popped = false;
        result = QVariant();
        navigator().push(page, {}, [this](const QVariant &value) {
            popped = true;
            result = value;
        });
        return page;
    }

    bool popped = false;
    QVariant result;
};

} // namespace brevane::test
