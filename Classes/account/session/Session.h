#pragma once

#include "api/ApiObject.h"
#include "core/flow/Callback.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;

// The player's session on the game server. The first start asks for a new
// session and keeps its id in the stored setting "zV.session"; every later
// start checks that id, sending the foreground spans recorded since, and
// starts a new session when the server refuses it. The id, the first-run
// flag and the started-by-notification flag are class-wide: one copy per
// process. The id is never written to a log.
class Session {
public:
    static constexpr const char* kSessionKey = "zV.session";
    static constexpr const char* kFirstRunKey = "zV.firstRun";

    // Works through `api`; the game gives the process-wide facade.
    explicit Session(Api& api);
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Checks the stored session or creates one; `done` (may be empty) once
    // a valid session is set. A failed call leaves everything stored as it
    // was, calls nothing and goes to the network-failure handling.
    void init(const Callback& done);
    // Takes the session record {"sid": ...}.
    void set(const std::string& json);

    static std::string getSid();
    static bool isInit();
    static bool isFirstRun();
    static void setFirstRunHappened();
    static void setAppStartedByNotification(bool started);
    static bool isAppStartedByNotification();

    // Back to the class-wide state at load, as a restart of the process does.
    static void resetForTests();

private:
    void check(const std::string& storedSid, const Callback& done);
    void create(const Callback& done);
    void onChecked(const ApiObject& reply, const std::string& storedSid, const std::vector<std::string>& sentSpans,
                   const Callback& done);
    void onCreated(const ApiObject& reply, const std::vector<std::string>& sentSpans, const Callback& done);

    Api& api_;
    // The record last given to set.
    ApiObject record_;
    // Replies that arrive after this session is gone find it expired.
    std::shared_ptr<Session*> self_;
};

}  // namespace zv
