#pragma once

#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace brevane::test {

// A main window with a navigator on its first page, as the desktop frame has, without the
// app-wide holders.
class FrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        navigator = new Navigator(RouteGenerator::table(), window.get());
        window->setCentralWidget(navigator);
        window->resize(1280, 720);
        WindowHelper::setWindow(window.get());
        window->show();
        navigator->pushNamed(QStringLiteral("/"));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        WindowHelper::setWindow(nullptr);
        window.reset();
        pumpEvents();
    }

    // Clicks a button found by object name inside `root`.
    static void click(QWidget *root, const QString &name)
    {
        auto *button = root->findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        pumpEvents();
    }

    // A press on the dimmed area of a dialog, outside its card.
    static void pressOutside(QDialog *dialog)
    {
        const QPointF at(3, 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, dialog->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
        pumpEvents();
    }

    std::unique_ptr<QMainWindow> window;
    Navigator *navigator = nullptr;
};

} // namespace brevane::test
