#pragma once

#include "app/startup/start_up.h"
#include "runner/host_window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevane {

// The main window of the program, in which the application runs. When it opens, it calls the
// application's entry with the command-line arguments and makes the frame the entry built its
// content; it shows itself once that frame's first page is built and laid out, so its first
// paint already shows the page. Closing it releases the application.
class ViewWindow : public HostWindow
{
    Q_OBJECT
public:
    using ApplicationEntry = std::function<std::unique_ptr<RunningApplication>(
        const std::vector<std::string> &arguments)>;
    // What the window runs: the application's entry and the arguments it is given.
    struct Project
    {
        std::vector<std::string> arguments;
        ApplicationEntry entry;
    };

    explicit ViewWindow(Project project);
    ~ViewWindow() override;

    RunningApplication *application() const { return m_application.get(); }

protected:
    bool afterOpen() override;
    void beforeClose() override;

private:
    void revealWhenLaidOut();

    Project m_project;
    std::unique_ptr<RunningApplication> m_application;
};

} // namespace brevane
