// The window tests run in a Qt 6 host (this program) on Qt's offscreen
// platform: the plugin uses this program's application object, and a test
// works the real widgets as a person would, with synthetic mouse and key
// events, from steps the event loop runs while a window is modal.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

#include "tests/ui/ui_fixture.h"

class QtTest : public UiTest {
  protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() != nullptr) return;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "ui_qt_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    void TearDown() override {
        delete owner_;
        UiTest::TearDown();
    }
    void SetUp() override {
        UiTest::SetUp();
        setenv("LEDGIX_UI", "gui", 1);
        setenv("LEDGIX_UI_PLUGIN", UI_QT_PLUGIN, 1);
    }

    // Steps run one per pass of whichever event loop runs (the form's, a
    // message dialog's): a step that opens a modal window lets the next
    // step work that window. Each step has its own single-shot timer, set
    // before the step runs (a timer does not fire inside its own handler).
    void steps(std::deque<std::function<void()>> list) {
        delete owner_;  // the steps of an earlier window that closed first
        owner_ = new QObject;
        steps_ = std::move(list);
        next();
    }
    bool stepsDone() const { return steps_.empty(); }

    // The shown top-level window of that object name, or nullptr.
    static QWidget* window(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }
    template <typename T>
    static T* child(const char* window, const char* name) {
        QWidget* w = QtTest::window(window);
        return w != nullptr ? w->findChild<T*>(name) : nullptr;
    }

  private:
    void next() {
        QTimer::singleShot(0, owner_, [this] {
            if (steps_.empty()) {
                // A window still waiting for a person when the steps are
                // done is a fault: closed, so the test fails, not hangs.
                if (QWidget* open = QApplication::activeModalWidget()) {
                    ADD_FAILURE() << open->objectName().toStdString() << " left open";
                    next();
                    open->close();
                }
                return;
            }
            auto step = std::move(steps_.front());
            steps_.pop_front();
            next();
            step();
        });
    }

    std::deque<std::function<void()>> steps_;
    QPointer<QObject> owner_;
};
