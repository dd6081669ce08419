/*
 * Obtains the server's session id, keeps it for the process and sends the calls that depend on it.
 * init() has a stored id checked or a new one created, and a usable answer ends in set(), which
 * publishes the id and then sends what waited for it: the referrer, the push token and the
 * notification pingback. A refused id is deleted and init() runs again, now creating one. Data
 * from Java is moved to the main thread by installJavaCallbacks, then sent at once or kept in the
 * shared state until set(). The account methods go through callAccount, which hands them the code
 * of the reply.
 */
#include "account/session/Session.h"

#include "account/activity/ActivityLogs.h"
#include "account/facebook/Facebook.h"
#include "account/session/QuizStock.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"

#include "engine/app/Director.h"
#include "engine/storage/UserDefault.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zv {

namespace {

// The session state of the process. The id, the waiting push token and the
// notification payload are also touched from the Java caller's thread, so
// they are read and written under one lock; the referrer has a lock of its
// own.
struct ClassState {
    std::mutex mutex;
    std::string sid;
    std::string deviceToken;
    ApiObject openAppNotificationData;
    std::mutex referrerMutex;
    ApiObject referrer;
    // True from the arrival of a notification payload until its pingback is handed to the server
    // call. The payload itself stays, for getOpenAppNotificationCommand.
    std::atomic<bool> pingbackPending{false};
    std::atomic<bool> appStartedByNotification{false};
    // The facade of the session last made; the reports go through it.
    Api* api = nullptr;
};

ClassState& state() {
    // Made on first use, whichever thread comes first; the language makes that initialisation
    // happen once.
    static ClassState instance;
    return instance;
}

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

ApiObject deviceInfo() {
    ApiObject info;
    // Parsed back from its text so that it nests in the arguments as an object and not as a quoted
    // string.
    info.parseJSON(Config::getInstance()->deviceInfo.toJson());
    return info;
}

bool isWholeNumber(const std::string& text) {
    // Skips one sign; the size test then refuses "" and a lone "-", for which all_of would be true
    // on an empty range.
    size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return at < text.size() && std::all_of(text.begin() + static_cast<long>(at), text.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the "checkSession" answer holds a code that reads as a number, and
// whether that number is 1 (the session is valid).
bool readCheckCode(const rapidjson::Value& reply, bool& valid) {
    // The two results must stay apart: {"code": 0} is readable and not valid, which costs the
    // stored session, while {} is unreadable and changes nothing. `valid` is written only when the
    // function returns true.
    if (!reply.IsObject()) return false;
    auto code = reply.FindMember("code");
    if (code == reply.MemberEnd()) return false;
    const rapidjson::Value& value = code->value;
    // Integers first, then numbers such as 1.0, then text such as "1"; each getter is called only
    // on a type it accepts.
    if (value.IsInt64()) {
        valid = value.GetInt64() == 1;
    } else if (value.IsNumber()) {
        valid = value.GetDouble() == 1.0;
    } else if (value.IsString() && isWholeNumber(value.GetString())) {
        valid = zv::stoll(value.GetString()) == 1;
    } else {
        return false;
    }
    return true;
}

// A failed call: the network-failure handling reconnects, which runs the
// start-up again.
void reportFailedCall() { network::newclass::HttpClient::getInstance()->reportFailure(-1); }

}  // namespace

Session::Session(Api& api) : api_(api), self_(std::make_shared<Session*>(this)) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // The static reports have no session object to ask, so the facade of the latest session is
    // left where they find it.
    state().api = &api_;
}

Session::Session() : Session(*Api::getInstance()) {}

Session::~Session() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // A session made later with another facade has replaced the pointer, and that one must stay.
    if (state().api == &api_) state().api = nullptr;
}

Api& Session::reportingApi() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // The lock covers only the reading of the pointer, so the facade has to outlive the call made
    // through it. Without a session the process-wide one is used.
    return state().api ? *state().api : *Api::getInstance();
}

// `done` runs only once a session id is in place. A failed call or an unusable answer does not run
// it.
void Session::init(const Callback& done) {
    const std::string stored = settings()->getStringForKey(kSessionKey, "");
    if (stored.empty()) {
        create(done);
    } else {
        check(stored, done);
    }
}

void Session::check(const std::string& storedSid, const Callback& done) {
    ZV_LOG("Session::init: checking the stored session");
    ApiObject args;
    args["sid"] = storedSid;
    args["deviceInfo"] = deviceInfo();
    std::vector<ActivityLog> spans;
    std::vector<std::string> oldSpans;
    // The keys travel with the request and come back to onChecked, so only the spans listed here
    // are deleted, not those recorded while waiting.
    ActivityLogs::getInstance()->getAllOldActivityLogs(spans, oldSpans);
    ApiObject durations;
    durations.setArray();
    ApiObject timestamps;
    timestamps.setArray();
    // Each span adds one duration and two timestamps. Spans 100 to 160 and 200 to 190 give the
    // durations "60" and "0" and the timestamps "100", "160", "200", "190"; the unsigned
    // difference of the second would otherwise wrap to a huge number.
    for (const ActivityLog& span : spans) {
        const uint64_t begin = span.getActivityBeginTimestamp();
        const uint64_t end = span.getActivityEndTimestamp();
        // A clock set back gives an end before the begin: no time counted.
        durations.pushBack(to_string(static_cast<unsigned long long>(end >= begin ? end - begin : 0)));
        timestamps.pushBack(to_string(static_cast<unsigned long long>(begin)));
        timestamps.pushBack(to_string(static_cast<unsigned long long>(end)));
    }
    args["activityDuration"] = durations;
    args["activityTimestamp"] = timestamps;
    std::weak_ptr<Session*> alive = self_;
    // The failure callback is empty: without an answer, the stored id and the spans stay for the
    // next check.
    api_.call(
        "Auth", "checkSession", args,
        [alive, storedSid, oldSpans, done](const ApiObject& reply) {
            if (auto owner = alive.lock()) (*owner)->onChecked(reply, storedSid, oldSpans, done);
        },
        Callback());
}

void Session::create(const Callback& done) {
    ZV_LOG("Session::init: creating a session");
    // Done before the request leaves, so the quizzes and the game count of the earlier session are
    // gone even if no session is created.
    clearQuizStock();
    Config::getInstance()->resetCountPlayedGames();
    // Spans listed now are what the answer may delete.
    std::vector<ActivityLog> spans;
    std::vector<std::string> oldSpans;
    ActivityLogs::getInstance()->getAllOldActivityLogs(spans, oldSpans);
    ApiObject args;
    args["deviceType"] = Config::getInstance()->getDeviceType();
    args["deviceInfo"] = deviceInfo();
    std::weak_ptr<Session*> alive = self_;
    // The spans are not among the arguments; their keys are only carried to onCreated, which
    // deletes them.
    api_.call(
        "Auth", "createSession", args,
        [alive, oldSpans, done](const ApiObject& reply) {
            if (auto owner = alive.lock()) (*owner)->onCreated(reply, oldSpans, done);
        },
        Callback());
}

void Session::onChecked(const ApiObject& reply, const std::string& storedSid,
                        const std::vector<std::string>& sentSpans, const Callback& done) {
    bool valid = false;
    // Three outcomes: no readable code keeps everything, the code 1 goes on with the stored id,
    // and any other code replaces the session.
    if (!readCheckCode(reply.getData(), valid)) {
        // Not an answer about the session: deleting it would lose a guest's
        // progress, so everything stays for the next check.
        ZV_LOG("Session: the checkSession answer holds no code, the call counts as failed");
        reportFailedCall();
        return;
    }
    if (valid) {
        ZV_LOG("Session: the stored session is valid");
        ApiObject record;
        // The answer is read only for its code, so the id comes from the request.
        record["sid"] = storedSid;
        set(record.getJSONString());
        // The next requests leave before the spans' files are rewritten
        // (the keys copied: the step may drop this answer's handler).
        const std::vector<std::string> sent = sentSpans;
        if (done) done(nullptr);
        ActivityLogs::getInstance()->removeActivityLogs(sent);
        return;
    }
    // The server has answered the request that carried these spans, so they go here; left in
    // place, create() would list them again.
    ActivityLogs::getInstance()->removeActivityLogs(sentSpans);
    ZV_LOG("Session: the stored session was refused, a new one is created");
    // Must come before init(), which would otherwise find the same id and have it checked and
    // refused again without end.
    settings()->deleteValueForKey(kSessionKey);
    init(done);
}

void Session::onCreated(const ApiObject& reply, const std::vector<std::string>& sentSpans, const Callback& done) {
    const rapidjson::Value& sid = reply.getData();
    // The answer is the bare id and not an object. An empty id is refused, because isInit() takes
    // an empty one for no session.
    if (!sid.IsString() || sid.GetStringLength() == 0) {
        ZV_LOG("Session: the createSession answer is not a session id, the call counts as failed");
        reportFailedCall();
        return;
    }
    ActivityLogs::getInstance()->removeActivityLogs(sentSpans);
    const std::string created(sid.GetString(), sid.GetStringLength());
    ApiObject record;
    record["sid"] = created;
    set(record.getJSONString());
    // From now on the next start finds this id and goes through check() instead of create().
    settings()->setStringForKey(kSessionKey, created);
    if (done) done(nullptr);
}

void Session::set(const std::string& json) {
    ZV_LOG("Session::set");
    ApiObject record;
    record.parseJSON(json);
    const rapidjson::Value& data = record.getData();
    auto sid = data.IsObject() ? data.FindMember("sid") : data.MemberEnd();
    if (!data.IsObject() || sid == data.MemberEnd() || !(sid->value.IsString() || sid->value.IsInt64())) {
        ZV_LOG("Session::set: the record holds no session id, the current one is kept");
        return;
    }
    // Replaced only after the test above, so a bad record leaves both the old record and the old
    // id in force.
    record_ = record;
    // The id is kept as text in either case: {"sid": 42} makes getSid() return "42".
    const std::string text = sid->value.IsString()
                                 ? std::string(sid->value.GetString(), sid->value.GetStringLength())
                                 : to_string(static_cast<long long>(sid->value.GetInt64()));
    std::string token;
    ApiObject payload;
    {
        // Publishing the id and taking the waiting token form one step. A token arriving on
        // another thread is either stored before it and taken here, or sees the id and is sent
        // directly, so none is left behind. The block ends before the sends, because they take the
        // same lock, which is not recursive.
        std::lock_guard<std::mutex> lock(state().mutex);
        state().sid = text;
        token.swap(state().deviceToken);
        payload = state().openAppNotificationData;
    }
    // What waited for a session.
    if (getReferrer() != "{}") sendReferrerOnServer();
    if (!token.empty()) sendDeviceToken(token);
    // The flag is still set only when the payload came before there was a session, so a later
    // set() does not repeat the pingback. Without a "msgId" there is nothing to report.
    if (state().pingbackPending && payload.isKeySet("msgId"))
        sendOpenAppNotificationData(payload["msgId"].getString(),
                                    payload.isKeySet("action") ? payload["action"].getString() : std::string());
}

void Session::sendReferrer(const std::string& key, const std::string& text) {
    {
        // The block must end before sendReferrerOnServer, which takes this lock itself.
        std::lock_guard<std::mutex> lock(state().referrerMutex);
        // Only the log line is masked; the text stored below is the full one. A secret key name
        // hides the whole value, other text is scrubbed.
        const std::string shown = LogScrubber::isSecretName(key) ? LogScrubber::kMask : LogScrubber::scrub(text);
        ZV_LOG("--- sendReferrer: key=%s text=%s", key.c_str(), shown.c_str());
        // Pairs gather here until they are sent together; a repeated key keeps its latest text.
        state().referrer[key] = text;
    }
    if (isInit()) {
        sendReferrerOnServer();
    } else {
        ZV_LOG("--- no session, remember referrer");
    }
}

void Session::sendReferrerOnServer() {
    // Held until the referrer is emptied, so a pair added by another thread cannot fall between
    // the sending and the reset. getSid() and reportingApi() take the state lock meanwhile, so no
    // code may ask for this lock while holding that one.
    std::lock_guard<std::mutex> lock(state().referrerMutex);
    ApiObject& referrer = state().referrer;
    // Taken before the session id is added, since after that the object would no longer read as
    // empty.
    const std::string text = referrer.getJSONString();
    if (text == "{}") {
        ZV_LOG("referrer is empty");
        return;
    }
    ZV_LOG("--- send referrer on server");
    ZV_LOG("sendReferrerOnServer: %s", LogScrubber::scrub(text).c_str());
    referrer["sid"] = getSid();
    reportingApi().call("Auth", "saveReferrer", referrer, [](const ApiObject&) {}, Callback());
    // Sent at most once, whatever the server answers.
    referrer = ApiObject();
}

std::string Session::getReferrer() {
    std::lock_guard<std::mutex> lock(state().referrerMutex);
    return state().referrer.getJSONString();
}

void Session::sendDeviceToken(const std::string& token) {
    std::string sid;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // The test and the storing share one lock with set(), so the id cannot appear between
        // them. Only the latest waiting token is kept.
        if (state().sid.empty()) {
            state().deviceToken = token;
            return;
        }
        sid = state().sid;
    }
    ZV_LOG("--- send device token on server");
    ApiObject args;
    args["sid"] = sid;
    args["deviceToken"] = token;
    // Outside the lock, because reportingApi() takes it too.
    reportingApi().call("Auth", "saveDeviceToken", args, [](const ApiObject&) {}, Callback());
}

// Gives no token back: it only runs a static Java method, and does nothing when that is not found.
// Tokens that Java hands over come in through the handler set by installJavaCallbacks.
void Session::getFCMToken() {
    platform::JniMethodInfo info;
    if (!platform::JniHelper::getStaticMethodInfo(info, platform::java::kPushMessagingClass, "sendToken", "()V")) return;
    platform::JniHelper::callStaticVoidMethod(info);
}

void Session::setOpenAppNotificationData(const std::string& json) {
    ZV_LOG("--- open app by notification command: %s", LogScrubber::scrub(json).c_str());
    ApiObject payload;
    payload.parseJSON(json);
    std::string sid;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().openAppNotificationData = payload;
        sid = state().sid;
    }
    state().pingbackPending = true;
    state().appStartedByNotification = true;
    // Without a session the pingback waits. A payload {"msgId": "7", "action": "shop"} that comes
    // first is stored, and set() sends both values once the id is there.
    if (sid.empty() || !payload.isKeySet("msgId")) return;
    sendOpenAppNotificationData(payload["msgId"].getString(),
                                payload.isKeySet("action") ? payload["action"].getString() : std::string());
}

void Session::sendOpenAppNotificationData(const std::string& msgId, const std::string& action) {
    ZV_LOG("--- send open app notification id");
    ZV_LOG("%s", msgId.c_str());
    ApiObject args;
    args["sid"] = getSid();
    args["msgId"] = msgId;
    if (!action.empty()) args["action"] = action;
    reportingApi().call("Auth", "pushNotificationPingback", args, [](const ApiObject&) {}, Callback());
    // Cleared when the call is made and not when it is answered, so a failed pingback is not
    // repeated.
    state().pingbackPending = false;
}

ApiObject Session::getOpenAppNotificationCommand() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Still returns the payload after its pingback has gone, until the next notification replaces
    // it.
    return state().openAppNotificationData;
}

void Session::installJavaCallbacks() {
    // Queued without an owner: a reset of the game's queued work keeps them.
    auto onMainThread = [](std::function<void()> work) {
        engine::Director::getInstance()->runOnMainThread(std::move(work));
    };
    // The handlers run on the Java caller's thread and only queue the work. The texts are captured
    // by value, because the references may end with the Java call before the main thread gets to
    // them.
    platform::setReferrerHandler([onMainThread](const std::string& key, const std::string& text) {
        onMainThread([key, text] { sendReferrer(key, text); });
    });
    platform::setDeviceTokenHandler(
        [onMainThread](const std::string& token) { onMainThread([token] { sendDeviceToken(token); }); });
    platform::setOpenAppNotificationDataHandler([onMainThread](const std::string& payload) {
        // Set right here and not only in the queued work, so start-up code that asks earlier
        // already gets the true answer.
        state().appStartedByNotification = true;
        onMainThread([payload] { setOpenAppNotificationData(payload); });
    });
}

std::string Session::getSid() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().sid;
}

bool Session::isInit() { return !getSid().empty(); }

bool Session::isFirstRun() {
    // Either sign is enough: an item in the data store means an earlier run, whatever the setting
    // says. Without one the setting decides, and it counts as a first run until
    // setFirstRunHappened() writes false.
    if (DataStore::getInstance()->isItemExists(kFirstRunKey)) return false;
    return settings()->getBoolForKey(kFirstRunKey, true);
}

void Session::setFirstRunHappened() { settings()->setBoolForKey(kFirstRunKey, false); }

void Session::setAppStartedByNotification(bool started) { state().appStartedByNotification = started; }

bool Session::isAppStartedByNotification() { return state().appStartedByNotification; }

void Session::callAccount(const std::string& method, const ApiObject& args,
                          std::function<void(int code, const ApiObject& reply)> onCode) {
    // Nothing here captures the session object, so the answer is delivered even after the session
    // is gone. A call that fails runs neither the success nor the failure callback of the account
    // methods.
    api_.call(
        "Auth", method, args,
        [onCode = std::move(onCode)](const ApiObject& reply) {
            // A reply without a code becomes 0, which the methods below treat like any other
            // unsuccessful code.
            const int code = reply.isKeySet("code") ? reply["code"].getInt() : 0;
            onCode(code, reply);
        },
        Callback());
}

namespace {

// Callers may leave out callbacks; an empty one is skipped here, so the account methods need no
// tests of their own.
void call(const Callback& callback, void* argument = nullptr) {
    if (callback) callback(argument);
}

// The reply's "description" for a log line; a reply without a text one
// says so.
std::string describe(const ApiObject& reply) {
    if (!reply.isKeySet("description")) return "(no description)";
    const rapidjson::Value& description = reply["description"].getData();
    // Only text and numbers are printed; a list, an object or null would say nothing useful in the
    // log line.
    if (!description.IsString() && !description.IsNumber()) return "(no description)";
    return LogScrubber::scrub(reply["description"].getString());
}

// The arguments of an account call: the session id first.
ApiObject accountArgs() {
    ApiObject args;
    // Read at the time of the call; before set() has run it is an empty text.
    args["sid"] = Session::getSid();
    return args;
}

// The failure callback of a user-name call gets the code itself.
void callWithCode(const Callback& callback, int code) {
    // The callback gets the address of this local, so it must read the int32_t before it returns
    // and must not keep the pointer.
    int32_t value = code;
    call(callback, &value);
}

}  // namespace

void Session::login(const std::string& email, const std::string& password, const Callback& onSuccess,
                    const Callback& onNotVerified, const Callback& onWrongEmail, const Callback& onWrongPassword,
                    const Callback& onFail) {
    ApiObject args = accountArgs();
    args["email"] = email;
    args["password"] = password;
    callAccount("login", args, [=](int code, const ApiObject&) {
        // Each known code has its own callback; any other, including the 0 of a reply without a
        // code, ends in onFail.
        switch (code) {
            case 1: call(onSuccess); break;
            case 3: call(onNotVerified); break;
            case 5: call(onWrongEmail); break;
            case 4: call(onWrongPassword); break;
            default: call(onFail); break;
        }
    });
}

void Session::registerByEmail(const std::string& email, const std::string& password, const Callback& onSuccess,
                              const Callback& onInvalidEmail, const Callback& onFail) {
    ApiObject args = accountArgs();
    args["email"] = email;
    args["password"] = password;
    args["userName"] = "";
    callAccount("register", args, [=](int code, const ApiObject& reply) {
        ZV_LOG("--- Auth register %s", LogScrubber::scrub(reply.getJSONString()).c_str());
        if (code == 1) {
            call(onSuccess);
            FirebaseManager::logEvent("zv_signed_up_email", {});
        } else if (code == 3) {
            call(onInvalidEmail);
        } else {
            call(onFail);
        }
    });
}

void Session::logout(const Callback& ok, const Callback& fail) {
    // A Facebook login is ended by that class alone, which receives both callbacks, and no
    // "logout" call is made from here. In either case this method leaves the session id and its
    // stored copy as they are.
    if (Facebook::getInstance()->isLoggedIn()) {
        ZV_LOG("    calling facebook logout...");
        Facebook::getInstance()->logout(ok, fail);
        return;
    }
    ZV_LOG("    calling local logout...");
    callAccount("logout", accountArgs(), [=](int code, const ApiObject&) { call(code == 1 ? ok : fail); });
}

void Session::checkUserName(const std::string& userName, const Callback& ok, const Callback& fail) {
    ApiObject args = accountArgs();
    args["userName"] = userName;
    callAccount("checkUserNameNotTaken", args, [=](int code, const ApiObject&) {
        if (code == 1) {
            call(ok);
            return;
        }
        ZV_LOG("userName already taken");
        // Any code but 1 arrives here, whatever the log line says, so the caller has to read the
        // code to tell a taken name from another refusal.
        callWithCode(fail, code);
    });
}

void Session::updateUsername(const std::string& userName, const Callback& ok, const Callback& fail) {
    ApiObject args = accountArgs();
    args["userName"] = userName;
    callAccount("updateUsername", args, [=](int code, const ApiObject&) {
        if (code == 1) {
            call(ok);
            return;
        }
        ZV_LOG("updateUsername error");
        // As in checkUserName, the failure callback receives the code.
        callWithCode(fail, code);
    });
}

void Session::updateAvatar(const std::string& filename, const Callback& ok, const Callback& fail) {
    ApiObject args = accountArgs();
    // Only the name is sent; this call carries no picture data.
    args["filename"] = filename;
    callAccount("updateAvatar", args, [=](int code, const ApiObject& reply) {
        ZV_LOG("Session::updateAvatar ->%s<-", LogScrubber::scrub(reply.getJSONString()).c_str());
        if (code == 1) {
            call(ok);
            FirebaseManager::logEvent("zv_customized_picture", {});
            return;
        }
        ZV_LOG("updateAvatar error: %s", describe(reply).c_str());
        call(fail);
    });
}

void Session::checkEmail(const std::string& email, const Callback& ok, const Callback& fail) {
    ApiObject args = accountArgs();
    args["email"] = email;
    callAccount("checkEmailNotTaken", args, [=](int code, const ApiObject& reply) {
        if (code == 1) {
            call(ok);
            return;
        }
        ZV_LOG("email already taken: %s", describe(reply).c_str());
        // Unlike the user-name calls, the failure callback gets a null argument; the reason
        // appears only in the log.
        call(fail);
    });
}

void Session::recoverPassword(const std::string& email, const Callback& ok, const Callback& fail) {
    ApiObject args = accountArgs();
    args["email"] = email;
    callAccount("passwordRecover", args, [=](int code, const ApiObject& reply) {
        if (code == 1) {
            call(ok);
            return;
        }
        ZV_LOG("recover password failed: %s", describe(reply).c_str());
        call(fail);
    });
}

void Session::sendVerificationEmail(const Callback& ok, const Callback& fail) {
    callAccount("sendVerificationEmail", accountArgs(),
                [=](int code, const ApiObject&) { call(code == 1 ? ok : fail); });
}

void Session::saveSealShown(const Callback& ok, const Callback& fail) {
    ApiObject args = accountArgs();
    // The device's clock in milliseconds, sent as text.
    args["timestamp"] = to_string(static_cast<unsigned long long>(Lib::getTimestampInMillis()));
    callAccount("saveSealShown", args, [=](int code, const ApiObject&) { call(code == 1 ? ok : fail); });
}

void Session::sendFeedback(const std::string& text, const Callback& done) {
    ApiObject args = accountArgs();
    args["text"] = text;
    // The code is ignored: any answer runs `done`, even a refusal, but a failed call does not.
    callAccount("sendFeedback", args, [=](int, const ApiObject&) { call(done); });
}

void Session::resetForTests() {
    // Clears the shared state only. The facade pointer and the stored session id stay, so a
    // following init() still checks that id. The two locks are taken one after the other, not
    // nested.
    ClassState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.sid.clear();
        s.deviceToken.clear();
        s.openAppNotificationData = ApiObject();
    }
    {
        std::lock_guard<std::mutex> lock(s.referrerMutex);
        s.referrer = ApiObject();
    }
    s.pingbackPending = false;
    s.appStartedByNotification = false;
}

}  // namespace zv
