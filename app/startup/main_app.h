#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace brevane {

// Chooses the application frame: the handheld frame (MobileApp) when the program's view is a small
// handheld's, the desktop frame everywhere else.
class MainApp
{
public:
    using FrameFactory = std::function<std::unique_ptr<QWidget>()>;

    static std::unique_ptr<QWidget> build();
    // Replaces the handheld frame that build() makes (tests); an empty factory restores it.
    static void setMobileAppFactory(FrameFactory factory);
};

} // namespace brevane
