/*
 * Runs a small start-up against a given server: it prepares settings, activity span, HTTP client
 * and facade, then drives engine frames until a callback sets finished_ or time runs out. Loading
 * the service descriptions leads to openSession(), whose own callback stores the session id.
 * Failure callbacks set the same flag, so success is judged by the id alone. The callbacks capture
 * this, which is why the destructor detaches the ones left on the shared facade and client.
 */
#include "desktop/ServerCheck.h"

#include "account/activity/ActivityLogs.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/storage/UserDefault.h"

#include <cstdio>
#include <thread>
#include <utility>

namespace desktop {

using zv::network::newclass::HttpClient;

int ServerCheck::runIfAsked(const host::HostOptions& options) {
    if (options.serverAddress.empty()) return 0;
    ServerCheck check(options.serverAddress, options.caFile, *zv::Api::getInstance());
    if (!check.run()) {
        std::fprintf(stderr, "zevolant: no session with the game server at %s: %s\n", options.serverAddress.c_str(),
                     check.failure().c_str());
        return 1;
    }
    std::string names;
    for (const auto& name : check.servicesLoaded()) names += (names.empty() ? "" : ", ") + name;
    std::printf("zevolant: services loaded (%zu): %s\n", check.servicesLoaded().size(), names.c_str());
    std::printf("zevolant: session %s: %s\n", check.checkedStoredSession() ? "checked" : "created",
                check.maskedSessionId().c_str());
    std::fflush(stdout);
    return 0;
}

void ServerCheck::endActivitySpan() {
    zv::ActivityLog* span = zv::ActivityLogs::getInstance()->getCurrentActivityLog();
    // An id of 0 or an end time already set means there is no open span to end.
    if (span->getId() == 0 || span->getActivityEndTimestamp() != 0) return;
    span->logActivityEnd();
    ZV_LOG("--- desktop host: activity span %d ended", span->getId());
}

ServerCheck::ServerCheck(std::string serverAddress, std::string caFile, zv::Api& api)
    : api_(api), serverAddress_(std::move(serverAddress)), caFile_(std::move(caFile)) {}

ServerCheck::~ServerCheck() {
    // The facade and the client outlive this check: they must not call back
    // into it.
    api_.setFailListener({});
    if (http_) http_->failCallback = nullptr;
}

bool ServerCheck::run(std::chrono::milliseconds limit) {
    // The game reads its server from the stored settings.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kServerAddressKey, serverAddress_);
    const std::string address = settings->getStringForKey(kServerAddressKey);

    // The span of this foreground time, unless the game's launch opened it already.
    zv::ActivityLogs* spans = zv::ActivityLogs::getInstance();
    // The reverse of the test in endActivitySpan(): a new span begins only when none is open, so
    // one begun by the launch is carried on.
    const zv::ActivityLog* open = spans->getCurrentActivityLog();
    if (open->getId() == 0 || open->getActivityEndTimestamp() != 0) {
        spans->resetCurrentActivityLog();
        spans->getCurrentActivityLog()->logActivityBegin();
        ZV_LOG("--- desktop host: activity span %d begun", spans->getCurrentActivityLog()->getId());
    }

    HttpClient* http = HttpClient::getInstance();
    http_ = http;
    http->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
    http->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
    // Without a CA file the client's verification setting is left as it is.
    if (!caFile_.empty()) http->setSSLVerification(caFile_);

    zv::Api* api = &api_;
    api->setServerAddress(address);
    // Both general failure callbacks keep a reason that is already there, so the first of them to
    // report is the one shown. Both end the wait at once instead of letting it run to the limit.
    api->setFailListener([this](void*) {
        if (failure_.empty()) failure_ = "a request failed (see the log)";
        finished_ = true;
    });
    http->failCallback = [this](int) {
        if (failure_.empty()) failure_ = "an answer of the server could not be used (see the log)";
        finished_ = true;
    };
    ZV_LOG("--- desktop host: loading the game services from %s", address.c_str());
    api->init([this](void*) { openSession(); },
              [this](void*) {
                  failure_ = "a service description did not load";
                  finished_ = true;
              });

    engine::Director* director = engine::Director::getInstance();
    using Clock = std::chrono::steady_clock;
    // The limit counts from here, after the requests were set going, and is tested between frames,
    // so a long frame can overrun it.
    const auto deadline = Clock::now() + limit;
    const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
    auto last = Clock::now();
    while (!finished_ && Clock::now() < deadline) {
        // Frames are spaced from the start of the previous one. With an interval of 20 ms, a frame
        // that took 35 ms is followed at once by the next, which is told that about 35 ms passed.
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(interval));
        const auto now = Clock::now();
        director->mainLoop(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    if (!finished_) failure_ = "no answer in time";
    // finished_ is also true after a failure, so it cannot serve as the result.
    return hasSession();
}

void ServerCheck::openSession() {
    services_ = api_.getServiceNames();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Read before init(), which may replace the stored key; the callback needs the old value to
    // compare.
    const std::string stored = settings->getStringForKey(zv::Session::kSessionKey);
    session_ = std::make_unique<zv::Session>(api_);
    session_->init([this, settings, stored](void*) {
        // The same non-empty key before and after means the stored session was accepted. No key
        // before, or a different one after, counts as created.
        sessionId_ = zv::Session::getSid();
        // A refused session is replaced by a new one.
        checked_ = !stored.empty() && settings->getStringForKey(zv::Session::kSessionKey) == stored;
        ZV_LOG("--- desktop host: session %s: %s", checked_ ? "checked" : "created", maskedSessionId().c_str());
        finished_ = true;
    });
}

std::string ServerCheck::maskedSessionId() const {
    return "******** (" + std::to_string(sessionId_.size()) + " characters)";
}

}  // namespace desktop
