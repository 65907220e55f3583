/*
 * Follows the chosen window size both ways. Going out, an event changes the bloc's state, the
 * state is stored as JSON and the frame resizes; coming back, a stored record sets the frame's
 * size when it is shown. A record that cannot be understood counts as no choice and gives a
 * maximised window. The last test covers the on-screen keyboard, which depends on a setting and
 * not on the size.
 */
#include "app/application/screen_resolution/screen_resolution_bloc.h"
#include "app/widgets/window_helper.h"
#include "desktop_fixture.h"

namespace brevane {
namespace {

class WindowSizeTest : public test::DesktopFixture
{
protected:
    // The starter is global and one test's starter refers to a local list, so it is cleared here.
    // A destructor does this even when a test stops early.
    ~WindowSizeTest() override { WindowHelper::setProgramStarter({}); }

    std::optional<Json> stored() const
    {
        return HydratedStorage::instance()->read(QStringLiteral("ScreenResolutionBloc"));
    }
};

TEST_F(WindowSizeTest, ChoosingASizeFromFullScreenEmitsTwoStatesAndSizesTheWindow)
{
    showFrame();
    ScreenResolutionBloc &bloc = App::instance().screenResolutionBloc();
    EXPECT_TRUE(holds_alternative<ScreenResolutionInitial>(bloc.state()));
    EXPECT_FALSE(stored().has_value());
    EXPECT_TRUE(frame->isMaximized()); // first start: nothing stored

    QList<ScreenResolutionFields> seen;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        // A failed ASSERT leaves only this lambda, not the test; the state is then missing from
        // the list and the count below fails too.
        ASSERT_TRUE(holds_alternative<ScreenResolutionChangedState>(bloc.state()));
        seen.append(fieldsOf(bloc.state()));
    });
    bloc.add(ScreenResolutionChangedEvent{{1366, 768}});
    bloc.add(ScreenResolutionFullScreenChangedEvent{false});
    test::pumpEvents();
    ASSERT_EQ(seen.size(), 2);
    // A size alone does not leave full screen: the first state has the new size with the flag
    // still true, and the second event turns it off.
    EXPECT_EQ(seen[0], (ScreenResolutionFields{ScreenResolution{1366, 768}, true}));
    EXPECT_EQ(seen[1], (ScreenResolutionFields{ScreenResolution{1366, 768}, false}));
    // Both sides are compared as parsed JSON, so the line break and spaces in the literal do not
    // matter.
    EXPECT_EQ(stored(), Json::parse(R"({"screen_resolution":{"width":1366,"height":768},
                                        "is_fullscreen":false})"));
    EXPECT_FALSE(frame->isMaximized());
    // The chosen size is also the smallest one, so the window cannot be made smaller than 1366 by
    // 768.
    EXPECT_EQ(frame->minimumSize(), QSize(1366, 768));
    EXPECT_EQ(frame->size(), QSize(1366, 768));

    // The same choice again emits nothing.
    bloc.add(ScreenResolutionChangedEvent{{1366, 768}});
    bloc.add(ScreenResolutionFullScreenChangedEvent{false});
    test::pumpEvents();
    EXPECT_EQ(seen.size(), 2);

    // Back to full screen: maximised, the minimum size stays.
    bloc.add(ScreenResolutionFullScreenChangedEvent{true});
    test::pumpEvents();
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(WindowSizeTest, StoredChoiceIsRestoredWhenTheWindowIsReady)
{
    // The record has to be stored before the frame is shown, as it is read on the way to a ready
    // window.
    HydratedStorage::instance()->write(
        QStringLiteral("ScreenResolutionBloc"),
        Json::parse(R"({"screen_resolution":{"width":1366,"height":768},"is_fullscreen":false})"));
    showFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Brevane"));
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), QSize(1366, 768));
    EXPECT_EQ(frame->minimumSize(), QSize(1366, 768));
    // The holder restores the same record.
    const auto &state = App::instance().screenResolutionBloc().state();
    // A restored choice is a loaded state, not the changed state that an event gives.
    ASSERT_TRUE(holds_alternative<ScreenResolutionLoadedState>(state));
    EXPECT_EQ(fieldsOf(state).screenResolution, (ScreenResolution{1366, 768}));
}

TEST_F(WindowSizeTest, DamagedRecordsMeanFullScreen)
{
    // Each record is valid JSON with the wrong shape: no size, a null size, a width that is text,
    // a flag that is text, and a list in place of an object.
    for (const char *record :
         {R"({"is_fullscreen":false})", R"({"screen_resolution":null,"is_fullscreen":false})",
          R"({"screen_resolution":{"width":"wide","height":768},"is_fullscreen":false})",
          R"({"screen_resolution":{"width":1366,"height":768},"is_fullscreen":"no"})", R"([])"}) {
        EXPECT_TRUE(holds_alternative<ScreenResolutionInitial>(
            ScreenResolutionBloc::stateFromJson(Json::parse(record))))
            << record;
    }
    // The first of these records now goes through the storage, to show that the frame also falls
    // back.
    HydratedStorage::instance()->write(QStringLiteral("ScreenResolutionBloc"),
                                       Json::parse(R"({"is_fullscreen":false})"));
    showFrame();
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(WindowSizeTest, OnScreenKeyboardFollowsTheSetting)
{
    QStringList started;
    // Takes the place of launching a program: it notes the name and reports success.
    WindowHelper::setProgramStarter([&started](const QString &program) {
        started.append(program);
        return true;
    });
    settings.config([&](FileReader::Settings &s) { s.isShowOnScreenKeyboard = false; });
    // With the setting off the call returns false before it reaches the starter, so the list stays
    // empty.
    EXPECT_FALSE(WindowHelper::openOnScreenKeyboard());
    EXPECT_TRUE(started.isEmpty());
    settings.config([&](FileReader::Settings &s) { s.isShowOnScreenKeyboard = true; });
    EXPECT_TRUE(WindowHelper::openOnScreenKeyboard());
    // Exactly one entry: the refused call left nothing behind.
    EXPECT_EQ(started, QStringList{WindowHelper::onScreenKeyboardProgram()});
}

} // namespace
} // namespace brevane
