#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace brevane {

// Chooses the application frame: the handheld frame on a small handheld, the desktop frame
// everywhere else.
class MainApp
{
public:
    using FrameFactory = std::function<std::unique_ptr<QWidget>()>;

    static std::unique_ptr<QWidget> build();
    // The handheld frame registers itself here.
    static void setMobileAppFactory(FrameFactory factory);
};

} // namespace brevane
