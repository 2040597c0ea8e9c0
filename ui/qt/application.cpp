/*
 * Starts Qt's widget application, or accepts one the host process already made, and returns an
 * empty string on success or the reason it cannot start. startApplication first refuses when
 * another major Qt is loaded. It then accepts an existing application only if it is a QApplication
 * and the call comes from its thread. Otherwise it probes candidate platforms (plugin file
 * installed, display reachable) and creates a QApplication on a static argument list. screenSize
 * and flushPainting serve code that runs once the application exists.
 */
#include "ui/qt/application.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ledgix_qt {
namespace {

std::string envText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Another major Qt in the process: two toolkits would fight over the display
// and the event loop.
std::string otherQtLoaded() {
    // RTLD_NOLOAD only finds a library already in the process and never loads one; the handle is
    // closed at once to drop the reference it added.
    for (const char* library : {"libQt5Core.so.5", "libQtCore.so.4"}) {
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(handle);
            return library;
        }
    }
    return {};
}

// A platform plugin of that name is installed.
bool platformPluginInstalled(const std::string& name) {
    // A name such as xcb maps to libqxcb.so in a platforms directory under any of Qt's library
    // paths.
    const QString file = QStringLiteral("libq") + QString::fromStdString(name) + ".so";
    for (const QString& dir : QCoreApplication::libraryPaths())
        if (QFileInfo::exists(dir + "/platforms/" + file)) return true;
    return false;
}

template <typename T>
T symbol(void* library, const char* name) {
    return reinterpret_cast<T>(dlsym(library, name));
}

// Opens and closes a connection to the X server, as the xcb plugin would.
bool xServerOpens(std::string* why) {
    // The library is opened only for this probe and closed again afterwards.
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) {
        *why = "libxcb.so.1 is missing";
        return false;
    }
    auto connect = symbol<void* (*)(const char*, int*)>(xcb, "xcb_connect");
    auto hasError = symbol<int (*)(void*)>(xcb, "xcb_connection_has_error");
    auto disconnect = symbol<void (*)(void*)>(xcb, "xcb_disconnect");
    bool opened = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        // A null display name makes xcb use DISPLAY. A connection in an error state is still a
        // connection and must be disconnected.
        void* connection = connect(nullptr, nullptr);
        opened = connection != nullptr && hasError(connection) == 0;
        if (connection != nullptr) disconnect(connection);
    }
    dlclose(xcb);
    if (!opened) *why = "no X display opens at DISPLAY=\"" + envText("DISPLAY") + "\"";
    return opened;
}

bool waylandOpens(std::string* why) {
    void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (wayland == nullptr) {
        *why = "libwayland-client.so.0 is missing";
        return false;
    }
    auto connect = symbol<void* (*)(const char*)>(wayland, "wl_display_connect");
    auto disconnect = symbol<void (*)(void*)>(wayland, "wl_display_disconnect");
    bool opened = false;
    if (connect != nullptr && disconnect != nullptr) {
        // A null name makes the Wayland client use WAYLAND_DISPLAY.
        if (void* display = connect(nullptr)) {
            opened = true;
            disconnect(display);
        }
    }
    dlclose(wayland);
    if (!opened)
        *why = "no Wayland display opens at WAYLAND_DISPLAY=\"" + envText("WAYLAND_DISPLAY") + "\"";
    return opened;
}

// Whether Qt's platform `entry` ("xcb", "offscreen", "wayland:args") can start.
bool platformStarts(const std::string& entry, std::string* why) {
    // Anything after a colon is the platform's options and plays no part in the checks. An empty
    // name, as from ";;", fails without giving a reason.
    const std::string name = entry.substr(0, entry.find(':'));
    if (name.empty()) return false;
    if (!platformPluginInstalled(name)) {
        *why = "Qt's platform plugin \"" + name + "\" is not installed";
        return false;
    }
    if (name == "xcb") return xServerOpens(why);
    // Names beginning with wayland, such as wayland-egl, are probed as Wayland.
    if (name.rfind("wayland", 0) == 0) return waylandOpens(why);
    return true;  // offscreen, minimal and the like need no display
}

// The platform to start: the first of QT_QPA_PLATFORM's list that starts, or
// else Wayland or X as the display variables say.
std::string choosePlatform(std::string* why) {
    std::vector<std::string> candidates;
    const std::string asked = envText("QT_QPA_PLATFORM");
    if (!asked.empty()) {
        size_t start = 0;
        // Splitting on ';' keeps empty pieces and keeps the order, so with "wayland;xcb" Wayland
        // is tried first.
        while (start <= asked.size()) {
            const size_t end = asked.find(';', start);
            candidates.push_back(asked.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    } else {
        if (!envText("WAYLAND_DISPLAY").empty()) candidates.push_back("wayland");
        if (!envText("DISPLAY").empty()) candidates.push_back("xcb");
        if (candidates.empty()) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    // When every candidate fails, why holds the reason of the last one tried.
    for (const auto& candidate : candidates)
        if (platformStarts(candidate, why)) return candidate;
    return {};
}

}  // namespace

std::string startApplication() {
    if (const std::string other = otherQtLoaded(); !other.empty())
        return "the process already runs another Qt (" + other + ")";
    // An application the host made is used as it is, since Qt widgets may only be used from that
    // application's thread.
    if (QCoreApplication* host = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(host) == nullptr)
            return "the host's Qt application has no widgets (it is no QApplication)";
        if (QThread::currentThread() != host->thread())
            return "called outside the thread of the host's Qt application";
        return {};
    }
    std::string why;
    const std::string platform = choosePlatform(&why);
    if (platform.empty()) return why;
    // Qt keeps argc and argv for the application's life: static storage.
    static std::string name = program_invocation_short_name;
    static std::string option = "-platform";
    static std::string chosen;
    // argv points into these strings' buffers. Later calls never reach this point, because they
    // return early once the application exists.
    chosen = platform;
    static int argc = 3;
    static char* argv[] = {name.data(), option.data(), chosen.data(), nullptr};
    // Never deleted: it serves every library of the process until its end.
    new QApplication(argc, argv);
    // This keeps Qt from quitting the application when a dialog or form that was the last window
    // closes.
    QApplication::setQuitOnLastWindowClosed(false);
    return {};
}

ScreenSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 x 768 screen is assumed.
    if (screen == nullptr) return {1024, 768};
    const QRect r = screen->geometry();
    return {r.width(), r.height()};
}

void flushPainting() {
    // Handles pending events such as painting but not user input, so windows get drawn during busy
    // work without the person's clicks or keys being acted on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ledgix_qt
