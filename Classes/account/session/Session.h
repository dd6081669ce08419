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

    // What the app's Java part reports at moments of its own: each is kept
    // and sent under the session at once when one exists, else by the next
    // set. Main thread; the Java callbacks hand their work over to it.
    //
    // One install-referrer field; a later one with the same key replaces it.
    static void sendReferrer(const std::string& key, const std::string& text);
    // Sends the waiting referrer fields once ("saveReferrer") unless there are none.
    static void sendReferrerOnServer();
    static std::string getReferrer();
    // The push token ("saveDeviceToken"); without a session only the latest waits.
    static void sendDeviceToken(const std::string& token);
    // Asks the Java part for the push token, which comes back through the
    // device-token callback; nothing happens when its method is missing.
    static void getFCMToken();
    // The payload of the notification that opened the app: kept for the app
    // shell, and pinged back ("pushNotificationPingback") when it has a "msgId".
    static void setOpenAppNotificationData(const std::string& json);
    static void sendOpenAppNotificationData(const std::string& msgId, const std::string& action);
    // Shares the payload's document.
    static ApiObject getOpenAppNotificationCommand();
    // Makes the three operations above the handlers of the Java part's
    // callbacks. Each hands its work to the main thread; the
    // started-by-notification flag is set at once.
    static void installJavaCallbacks();

    // Back to the class-wide state at load, as a restart of the process does.
    static void resetForTests();

private:
    void check(const std::string& storedSid, const Callback& done);
    void create(const Callback& done);
    void onChecked(const ApiObject& reply, const std::string& storedSid, const std::vector<std::string>& sentSpans,
                   const Callback& done);
    void onCreated(const ApiObject& reply, const std::vector<std::string>& sentSpans, const Callback& done);

    // Waiting reports are sent through the Api of the session last made.
    static Api& reportingApi();

    Api& api_;
    // The record last given to set.
    ApiObject record_;
    // Replies that arrive after this session is gone find it expired.
    std::shared_ptr<Session*> self_;
};

}  // namespace zv
