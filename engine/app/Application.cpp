/*
 * Publishes the application object process-wide and takes it through its launch into the frame
 * loop supplied by the host. The constructor and destructor maintain the shared pointer; the URL
 * and interval setters check their input before storing it.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cctype>

namespace engine {
namespace {
std::atomic<Application*> current{nullptr};

// "scheme:rest", the scheme a letter then letters, digits, "+", "-", ".".
bool isOpenableURL(const std::string& url) {
    const size_t colon = url.find(':');
    // Refuses ":x", which has no scheme, and "a:", which has nothing after it.
    if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        // The cast matters because the cctype functions are undefined for negative char values.
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (const char ch : url) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted after the scheme.
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    return true;
}

}  // namespace

Application::Application() {
    Application* previous = current.exchange(this);
    if (previous) engine::log("Application: a second application replaces the first");
}

Application::~Application() {
    Application* self = this;
    // Clears the pointer only if it still names this object: after A and then B are constructed,
    // destroying A leaves B current. A failed exchange overwrites its first argument, hence the
    // local copy.
    current.compare_exchange_strong(self, nullptr);
}

Application* Application::getInstance() { return current.load(); }

int Application::run(const FrameLoop& frameLoop) {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        engine::log("Application: the launch callback failed");
        return 1;
    }
    launched_ = true;
    return frameLoop ? frameLoop() : 0;
}

void Application::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) {
        engine::log("Application: animation interval %g ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        engine::log("Application: not a URL to open (%zu bytes); ignored", url.size());
        return false;
    }
    engine::log("Application: open URL %s", url.c_str());
    openedURLs_.push_back(url);
    return true;
}

}  // namespace engine
