#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

#include <functional>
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

    // The account calls of the sign-up, log-in and settings screens. Each
    // sends the session id with its own arguments and calls exactly one of
    // its callbacks (each may be empty) with null, as the reply's "code"
    // says; a call that fails in transport calls none of them and goes to
    // the network-failure handling. Nothing of a request is logged.
    //
    // 1 onSuccess, 3 onNotVerified, 5 onWrongEmail, 4 onWrongPassword, any
    // other onFail.
    void login(const std::string& email, const std::string& password, const Callback& onSuccess,
               const Callback& onNotVerified, const Callback& onWrongEmail, const Callback& onWrongPassword,
               const Callback& onFail);
    // 1 onSuccess, then the analytics event "zv_signed_up_email"; 3
    // onInvalidEmail; any other onFail. The user name is chosen later.
    void registerByEmail(const std::string& email, const std::string& password, const Callback& onSuccess,
                         const Callback& onInvalidEmail, const Callback& onFail);
    // With a Facebook user logged in, the Facebook log-out alone; otherwise
    // the server's: 1 ok, any other fail.
    void logout(const Callback& ok, const Callback& fail);
    // 1 ok; any other code `fail` with a pointer to the int code, valid
    // during the call.
    void checkUserName(const std::string& userName, const Callback& ok, const Callback& fail);
    void updateUsername(const std::string& userName, const Callback& ok, const Callback& fail);
    // The picture's file name; 1 ok, then the analytics event
    // "zv_customized_picture"; any other fail.
    void updateAvatar(const std::string& filename, const Callback& ok, const Callback& fail);
    // 1 ok (the address is free); any other fail.
    void checkEmail(const std::string& email, const Callback& ok, const Callback& fail);
    void recoverPassword(const std::string& email, const Callback& ok, const Callback& fail);
    void sendVerificationEmail(const Callback& ok, const Callback& fail);
    // Reports that the hard log-in prompt was shown, with the time of the call.
    void saveSealShown(const Callback& ok, const Callback& fail);
    // `done` on every reply, whatever its code.
    void sendFeedback(const std::string& text, const Callback& done);

    // Back to the class-wide state at load, as a restart of the process does.
    static void resetForTests();

private:
    void check(const std::string& storedSid, const Callback& done);
    void create(const Callback& done);
    void onChecked(const ApiObject& reply, const std::string& storedSid, const std::vector<std::string>& sentSpans,
                   const Callback& done);
    void onCreated(const ApiObject& reply, const std::vector<std::string>& sentSpans, const Callback& done);

    // Calls the account method of "Auth" with `args`; `onCode` gets the
    // reply's "code" (0 when it has none) and the reply.
    void callAccount(const std::string& method, const ApiObject& args,
                     std::function<void(int code, const ApiObject& reply)> onCode);

    // Waiting reports are sent through the Api of the session last made.
    static Api& reportingApi();

    Api& api_;
    // The record last given to set.
    ApiObject record_;
    // Replies that arrive after this session is gone find it expired.
    std::shared_ptr<Session*> self_;
};

}  // namespace zv
