/*
 * Runs the account calls of zv::Session against a fake server and checks which callback each reply
 * reaches, which arguments were sent and what the log shows. Callbacks and analytics events append
 * to one shared list, so a single comparison covers both the choice of callback and the order.
 * Three tables feed parameterized suites: scripted reply codes, sent arguments, and outcomes under
 * the server's own rules. Server replies come after the call has returned, so a test waits with
 * answered, or with settle and pump, before it reads the list. Separate tests cover dropped calls,
 * Facebook logout, log text and one account's whole story.
 */
#include "AccountFixture.h"

#include "account/profile/Profile.h"
#include "core/Lib.h"
#include "platform/JavaClasses.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zv::Callback;
using zv::Session;

// The same text is written out in the RegisterOther reply and in the argument rows below, so a
// change here must be made there too.
const char* const kPassword = "pw-Secret-981";

// The session on the fake server, with every callback and analytics event
// recorded in one list, in the order they came.
class SessionAccountTest : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The handler appends to the same list as the callbacks, which lets a row such as
        // RegisterOk demand that onSuccess comes before the analytics event.
        java.handle(platform::java::kActivityClass, "logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                    [this](const platform::JavaArgs& args) {
                        if (args.size() > 0) heard.push_back("analytics " + args[0].asString());
                        return platform::JavaValue();
                    });
    }

public:
    // A callback that records its name.
    Callback named(const std::string& name) {
        // A non-null argument leaves a mark, so a row that expects a plain "ok" also proves that
        // the callback got null. The name is captured by value because the callback outlives the
        // string passed in. This and withCode are public since the operations below are not
        // members.
        return [this, name](void* argument) { heard.push_back(argument ? name + " <argument>" : name); };
    }
    // A failure callback that records the code it points to.
    Callback withCode(const std::string& name) {
        // The pointer must lead to an int32_t. The code is read at once and stored as text, so
        // nothing depends on the pointer after the callback returns: 25 under the name "fail"
        // becomes "fail 25", and null leaves just "fail".
        return [this, name](void* argument) {
            heard.push_back(argument ? name + " " + std::to_string(*static_cast<int32_t*>(argument)) : name);
        };
    }

protected:
    // An account made by another session; verified when asked.
    void makeAccount(const std::string& email, bool verified) {
        // The account is registered under another sid and through api directly, so the tested
        // session has not registered and heard stays empty. The function returns void because the
        // ASSERT macros need that.
        const std::string other = serverSession();
        ASSERT_FALSE(other.empty());
        zv::ApiObject args;
        args["sid"] = other;
        args["email"] = email;
        args["password"] = kPassword;
        args["userName"] = "";
        int code = -1;
        api.call("Auth", "register", args, [&code](const zv::ApiObject& result) { code = result["code"].getInt(); },
                 {});
        ASSERT_TRUE(waitFor([&code] { return code != -1; }, std::chrono::seconds(20)));
        ASSERT_EQ(code, 1);
        if (verified) {
            ASSERT_TRUE(server.verifyAccount(email));
        }
        // Traffic has to end before the reset, or a late request could land after it. The rows
        // that set account rely on the new account outliving this reset.
        ASSERT_TRUE(settle());
        ASSERT_TRUE(server.reset());
    }

    // The arguments of the one call of the method other than "sid", in name
    // order, after checking that "sid" is the session's.
    std::string sentArgs(const std::string& target) {
        const auto requests = server.requests(target);
        if (requests.size() != 1) return "<" + std::to_string(requests.size()) + " calls>";
        rapidjson::Document sent = args(requests[0]);
        // The type checks stand before GetString because rapidjson asserts on a member that is
        // missing or not a string.
        if (!sent.IsObject() || !sent.HasMember("sid") || !sent["sid"].IsString() || sent["sid"].GetString() != sid)
            return "<not the session's sid>";
        std::vector<std::string> pairs;
        // Values keep their JSON form, so text shows its quotes: an empty user name becomes
        // userName="" and the text "1" differs from the number 1.
        for (const auto& member : sent.GetObject())
            if (std::string(member.name.GetString()) != "sid")
                pairs.push_back(std::string(member.name.GetString()) + "=" + zv::JSONStringify(member.value));
        std::sort(pairs.begin(), pairs.end());
        std::string out;
        // The blank goes in only once there is text before it, so no arguments at all give an
        // empty string, which the Logout row expects.
        for (const auto& pair : pairs) out += (out.empty() ? "" : " ") + pair;
        return out;
    }

    // Tests compare this list whole, so an extra, missing or misplaced entry fails as well as a
    // wrong one; a test with several steps has to clear it between them.
    std::vector<std::string> heard;
};

using Operation = std::function<void(SessionAccountTest&, Session&)>;

// Each operation with every callback recording its own name.
const Operation kLogin = [](SessionAccountTest& t, Session& s) {
    s.login("kim@example.org", kPassword, t.named("onSuccess"), t.named("onNotVerified"), t.named("onWrongEmail"),
            t.named("onWrongPassword"), t.named("onFail"));
};
const Operation kRegister = [](SessionAccountTest& t, Session& s) {
    s.registerByEmail("kim@example.org", kPassword, t.named("onSuccess"), t.named("onInvalidEmail"),
                      t.named("onFail"));
};
const Operation kLogout = [](SessionAccountTest& t, Session& s) { s.logout(t.named("ok"), t.named("fail")); };
const Operation kCheckUserName = [](SessionAccountTest& t, Session& s) {
    s.checkUserName("Kim_1", t.named("ok"), t.withCode("fail"));
};
const Operation kUpdateUsername = [](SessionAccountTest& t, Session& s) {
    s.updateUsername("Kim_1", t.named("ok"), t.withCode("fail"));
};
const Operation kUpdateAvatar = [](SessionAccountTest& t, Session& s) {
    s.updateAvatar("avatar-2.png", t.named("ok"), t.named("fail"));
};
const Operation kCheckEmail = [](SessionAccountTest& t, Session& s) {
    s.checkEmail("kim@example.org", t.named("ok"), t.named("fail"));
};
const Operation kRecoverPassword = [](SessionAccountTest& t, Session& s) {
    s.recoverPassword("kim@example.org", t.named("ok"), t.named("fail"));
};
const Operation kSendVerificationEmail = [](SessionAccountTest& t, Session& s) {
    s.sendVerificationEmail(t.named("ok"), t.named("fail"));
};
const Operation kSaveSealShown = [](SessionAccountTest& t, Session& s) {
    s.saveSealShown(t.named("ok"), t.named("fail"));
};
const Operation kSendFeedback = [](SessionAccountTest& t, Session& s) { s.sendFeedback("Nice game", t.named("done")); };

// The name becomes part of the test's name, so within a table it must be unique and made of
// letters and digits, as GoogleTest requires. The operation must call the target exactly once,
// since the test counts the requests.
struct CodeRow {
    const char* name;
    const char* target;
    Operation operation;
    const char* result;  // scripted
    std::vector<std::string> heard;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of the struct's raw bytes.
void PrintTo(const CodeRow& row, std::ostream* out) { *out << row.name; }

// For login, codes 1, 3, 5 and 4 each have a callback of their own, while 2, a missing code and a
// result that is not an object all end in onFail. CheckUserNameBlanks sends the text "23" and
// expects the number 23 at the callback; UpdateUsernameNoCode expects a missing code to be read as
// 0. The analytics event is listed only where the success reply brings one.
const CodeRow kCodeRows[] = {
    {"LoginOk", "Auth.login", kLogin, R"({"code":1})", {"onSuccess"}},
    {"LoginNotVerified", "Auth.login", kLogin, R"({"code":3})", {"onNotVerified"}},
    {"LoginWrongEmail", "Auth.login", kLogin, R"({"code":5})", {"onWrongEmail"}},
    {"LoginWrongPassword", "Auth.login", kLogin, R"({"code":4})", {"onWrongPassword"}},
    {"LoginTwo", "Auth.login", kLogin, R"({"code":2})", {"onFail"}},
    {"LoginNoCode", "Auth.login", kLogin, R"({"description":"x"})", {"onFail"}},
    {"LoginNotAnObject", "Auth.login", kLogin, R"("1")", {"onFail"}},
    {"RegisterOk", "Auth.register", kRegister, R"({"code":1})", {"onSuccess", "analytics zv_signed_up_email"}},
    {"RegisterInvalidEmail", "Auth.register", kRegister, R"({"code":3})", {"onInvalidEmail"}},
    {"RegisterOther", "Auth.register", kRegister, R"({"code":0,"password":"pw-Secret-981"})", {"onFail"}},
    {"LogoutOk", "Auth.logout", kLogout, R"({"code":1})", {"ok"}},
    {"LogoutOther", "Auth.logout", kLogout, R"({"code":0})", {"fail"}},
    {"CheckUserNameFree", "Auth.checkUserNameNotTaken", kCheckUserName, R"({"code":1})", {"ok"}},
    {"CheckUserNameTaken", "Auth.checkUserNameNotTaken", kCheckUserName, R"({"code":25})", {"fail 25"}},
    {"CheckUserNameBlanks", "Auth.checkUserNameNotTaken", kCheckUserName, R"({"code":"23"})", {"fail 23"}},
    {"UpdateUsernameOk", "Auth.updateUsername", kUpdateUsername, R"({"code":1})", {"ok"}},
    {"UpdateUsernameLength", "Auth.updateUsername", kUpdateUsername, R"({"code":22})", {"fail 22"}},
    {"UpdateUsernameNoCode", "Auth.updateUsername", kUpdateUsername, R"({})", {"fail 0"}},
    {"UpdateAvatarOk", "Auth.updateAvatar", kUpdateAvatar, R"({"code":1})", {"ok", "analytics zv_customized_picture"}},
    {"UpdateAvatarOther", "Auth.updateAvatar", kUpdateAvatar, R"({"code":0,"description":"no such picture"})",
     {"fail"}},
    {"UpdateAvatarNoDescription", "Auth.updateAvatar", kUpdateAvatar, R"({"code":0,"description":{"a":1}})",
     {"fail"}},
    {"CheckEmailFree", "Auth.checkEmailNotTaken", kCheckEmail, R"({"code":1})", {"ok"}},
    {"CheckEmailTaken", "Auth.checkEmailNotTaken", kCheckEmail, R"({"code":0,"description":"taken"})", {"fail"}},
    {"RecoverPasswordOk", "Auth.passwordRecover", kRecoverPassword, R"({"code":1})", {"ok"}},
    {"RecoverPasswordOther", "Auth.passwordRecover", kRecoverPassword, R"({"code":0})", {"fail"}},
    {"VerificationEmailOk", "Auth.sendVerificationEmail", kSendVerificationEmail, R"({"code":1})", {"ok"}},
    {"VerificationEmailOther", "Auth.sendVerificationEmail", kSendVerificationEmail, R"({"code":2})", {"fail"}},
    {"SealShownOk", "Auth.saveSealShown", kSaveSealShown, R"({"code":1})", {"ok"}},
    {"SealShownOther", "Auth.saveSealShown", kSaveSealShown, R"({"code":0})", {"fail"}},
    {"FeedbackOk", "Auth.sendFeedback", kSendFeedback, R"({"code":1})", {"done"}},
    {"FeedbackOther", "Auth.sendFeedback", kSendFeedback, R"({"code":0})", {"done"}},
    {"FeedbackNoCode", "Auth.sendFeedback", kSendFeedback, R"({})", {"done"}},
};

class SessionAccountCodeTest : public SessionAccountTest, public testing::WithParamInterface<CodeRow> {};

TEST_P(SessionAccountCodeTest, TheReplyCodeCallsExactlyItsCallback) {
    const CodeRow& row = GetParam();
    ASSERT_TRUE(server.replyResult(row.target, row.result));
    row.operation(*this, *session);
    // No callback may run inside the call itself; it comes only while the test waits for the
    // answer.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(answered(row.target, 1));
    EXPECT_EQ(heard, row.heard);
    EXPECT_EQ(server.count(row.target), 1u);
    // A refusal is still a delivered reply, so failures stays at 0 even in the rows that expect
    // "fail"; the dropped calls further down do raise it.
    EXPECT_EQ(failures, 0);
    expectNotLogged(kPassword);
    expectNotLogged(sid);
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionAccountCodeTest, testing::ValuesIn(kCodeRows),
                         [](const testing::TestParamInfo<CodeRow>& info) { return std::string(info.param.name); });

struct ArgsRow {
    const char* name;
    const char* target;
    Operation operation;
    const char* sent;  // the arguments besides "sid"
};

void PrintTo(const ArgsRow& row, std::ostream* out) { *out << row.name; }

// saveSealShown has no row because its report carries the time of the call, which no fixed text
// could match; a test of its own checks it.
const ArgsRow kArgsRows[] = {
    {"Login", "Auth.login", kLogin, R"(email="kim@example.org" password="pw-Secret-981")"},
    {"Register", "Auth.register", kRegister, R"(email="kim@example.org" password="pw-Secret-981" userName="")"},
    {"Logout", "Auth.logout", kLogout, ""},
    {"CheckUserName", "Auth.checkUserNameNotTaken", kCheckUserName, R"(userName="Kim_1")"},
    {"UpdateUsername", "Auth.updateUsername", kUpdateUsername, R"(userName="Kim_1")"},
    {"UpdateAvatar", "Auth.updateAvatar", kUpdateAvatar, R"(filename="avatar-2.png")"},
    {"CheckEmail", "Auth.checkEmailNotTaken", kCheckEmail, R"(email="kim@example.org")"},
    {"RecoverPassword", "Auth.passwordRecover", kRecoverPassword, R"(email="kim@example.org")"},
    {"SendVerificationEmail", "Auth.sendVerificationEmail", kSendVerificationEmail, ""},
    {"SendFeedback", "Auth.sendFeedback", kSendFeedback, R"(text="Nice game")"},
};

class SessionAccountArgsTest : public SessionAccountTest, public testing::WithParamInterface<ArgsRow> {};

TEST_P(SessionAccountArgsTest, TheSessionGoesFirstThenTheArguments) {
    const ArgsRow& row = GetParam();
    ASSERT_TRUE(server.replyResult(row.target, R"({"code":0})"));
    row.operation(*this, *session);
    ASSERT_TRUE(answered(row.target, 1));
    EXPECT_EQ(sentArgs(row.target), row.sent);
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionAccountArgsTest, testing::ValuesIn(kArgsRows),
                         [](const testing::TestParamInfo<ArgsRow>& info) { return std::string(info.param.name); });

TEST_F(SessionAccountTest, TheSealIsReportedWithTheTimeOfTheCall) {
    // The two readings enclose the call but not the wait for its answer, so a stamp taken only
    // when the answer comes could fall past the second one.
    const uint64_t before = zv::Lib::getTimestampInMillis();
    kSaveSealShown(*this, *session);
    const uint64_t after = zv::Lib::getTimestampInMillis();
    ASSERT_TRUE(answered("Auth.saveSealShown", 1));
    EXPECT_EQ(heard, std::vector<std::string>{"ok"});
    rapidjson::Document reports;
    reports.Parse(server.reports(sid).c_str());
    ASSERT_TRUE(reports.IsObject() && reports.HasMember("seals") && reports["seals"].Size() == 1u);
    const std::string stamp = reports["seals"][0]["timestamp"].GetString();
    // stoull stops at the first character that is no digit and would read "12x" as 12, so other
    // characters are ruled out first.
    ASSERT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
    EXPECT_GE(std::stoull(stamp), before);
    EXPECT_LE(std::stoull(stamp), after);
}

TEST_F(SessionAccountTest, ADroppedCallCallsNoCallback) {
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"Auth.login", kLogin},
        {"Auth.register", kRegister},
        {"Auth.logout", kLogout},
        {"Auth.checkUserNameNotTaken", kCheckUserName},
        {"Auth.updateUsername", kUpdateUsername},
        {"Auth.updateAvatar", kUpdateAvatar},
        {"Auth.checkEmailNotTaken", kCheckEmail},
        {"Auth.passwordRecover", kRecoverPassword},
        {"Auth.sendVerificationEmail", kSendVerificationEmail},
        {"Auth.saveSealShown", kSaveSealShown},
        {"Auth.sendFeedback", kSendFeedback},
    };
    for (const auto& [target, operation] : operations) {
        ASSERT_TRUE(server.drop(target));
        operation(*this, *session);
    }
    // With no replies to wait for, the test waits until each request has reached the server;
    // otherwise an empty list could simply mean that nothing had been sent yet.
    for (const auto& [target, operation] : operations) ASSERT_TRUE(waitForRequests(target, 1)) << target;
    ASSERT_TRUE(settle());
    pump();
    EXPECT_TRUE(heard.empty());
    EXPECT_GT(failures, 0);
}

TEST_F(SessionAccountTest, LogoutWithAFacebookUserLogsOutOfFacebookOnly) {
    facebook.setLoggedIn(true);
    kLogout(*this, *session);
    // Read without any waiting: on this path the callback runs inside logout, as no server reply
    // is needed.
    EXPECT_EQ(heard, std::vector<std::string>{"ok"});
    EXPECT_EQ(facebook.count("logout"), 1u);
    // Gives a stray request time to arrive, so that the count of 0 below means something.
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("Auth.logout"), 0u);
    EXPECT_TRUE(log().contains("calling facebook logout..."));
}

// What the fake server answers by its own rules.
struct ServerRow {
    const char* name;
    bool account;  // kim@example.org exists first, verified
    std::function<void(SessionAccountTest&, Session&)> operation;
    std::vector<std::string> heard;
};

void PrintTo(const ServerRow& row, std::ostream* out) { *out << row.name; }

// Captured by value, here and in the two helpers below, because the table keeps the operation and
// runs it long after the argument is gone.
Operation checkName(const std::string& name) {
    return [name](SessionAccountTest& t, Session& s) { s.checkUserName(name, t.named("ok"), t.withCode("fail")); };
}
Operation loginAs(const std::string& email, const std::string& password) {
    return [email, password](SessionAccountTest& t, Session& s) {
        s.login(email, password, t.named("onSuccess"), t.named("onNotVerified"), t.named("onWrongEmail"),
                t.named("onWrongPassword"), t.named("onFail"));
    };
}
Operation registerAs(const std::string& email) {
    return [email](SessionAccountTest& t, Session& s) {
        s.registerByEmail(email, kPassword, t.named("onSuccess"), t.named("onInvalidEmail"), t.named("onFail"));
    };
}

// No reply is scripted here. Names of 2 and 13 characters both give 22, a blank gives 23, a
// leading digit 24 and the $ sign 26. The name "ada" and the roster address are taken although
// account is false, so the server knows them from the start. EmailTaken asks in capitals for an
// address registered in small letters and is still refused, so case does not count.
const ServerRow kServerRows[] = {
    {"NameFree", false, checkName("Zed_9"), {"ok"}},
    {"NameEmpty", false, checkName(""), {"fail 21"}},
    {"NameTooShort", false, checkName("ab"), {"fail 22"}},
    {"NameTooLong", false, checkName("Abcdefghijklm"), {"fail 22"}},
    {"NameWithBlanks", false, checkName("Ann Lee"), {"fail 23"}},
    {"NameFirstNotALetter", false, checkName("9lives"), {"fail 24"}},
    {"NameTaken", false, checkName("ada"), {"fail 25"}},
    {"NameOtherCharacters", false, checkName("ab$cd"), {"fail 26"}},
    {"RegisterNoAt", false, registerAs("kim.example.org"), {"onInvalidEmail"}},
    {"RegisterTaken", true, registerAs("kim@example.org"), {"onFail"}},
    {"RegisterRosterAddress", false, registerAs("ada@example.org"), {"onFail"}},
    {"RegisterFree", false, registerAs("new@example.org"), {"onSuccess", "analytics zv_signed_up_email"}},
    {"LoginUnknown", true, loginAs("nobody@example.org", kPassword), {"onWrongEmail"}},
    {"LoginWrongPassword", true, loginAs("kim@example.org", "pw-Wrong"), {"onWrongPassword"}},
    {"LoginOk", true, loginAs("kim@example.org", kPassword), {"onSuccess"}},
    {"AvatarDefault", false,
     [](SessionAccountTest& t, Session& s) { s.updateAvatar("avatar-3.png", t.named("ok"), t.named("fail")); },
     {"ok", "analytics zv_customized_picture"}},
    {"AvatarUnknown", false,
     [](SessionAccountTest& t, Session& s) { s.updateAvatar("nope.png", t.named("ok"), t.named("fail")); },
     {"fail"}},
    {"EmailTaken", true,
     [](SessionAccountTest& t, Session& s) { s.checkEmail("KIM@example.org", t.named("ok"), t.named("fail")); },
     {"fail"}},
    {"RecoverUnknown", false,
     [](SessionAccountTest& t, Session& s) { s.recoverPassword("kim@example.org", t.named("ok"), t.named("fail")); },
     {"fail"}},
    {"RecoverKnown", true,
     [](SessionAccountTest& t, Session& s) { s.recoverPassword("kim@example.org", t.named("ok"), t.named("fail")); },
     {"ok"}},
};

class SessionAccountServerTest : public SessionAccountTest, public testing::WithParamInterface<ServerRow> {};

TEST_P(SessionAccountServerTest, TheServersRulesReachTheCallbacks) {
    const ServerRow& row = GetParam();
    if (row.account) makeAccount("kim@example.org", true);
    row.operation(*this, *session);
    // A row names no target, so the test waits for all traffic to end instead of for one answer.
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(heard, row.heard);
    EXPECT_EQ(failures, 0);
    expectNotLogged(kPassword);
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionAccountServerTest, testing::ValuesIn(kServerRows),
                         [](const testing::TestParamInfo<ServerRow>& info) { return std::string(info.param.name); });

TEST_F(SessionAccountTest, TheFailureLogsShowTheDescriptionScrubbed) {
    // The token stands beside the description in the same reply, so the test can demand that the
    // one is readable in the log and the other is not.
    ASSERT_TRUE(server.replyResult("Auth.updateAvatar", R"({"code":0,"description":"no such picture","token":"t-77"})"));
    ASSERT_TRUE(server.replyResult("Auth.checkEmailNotTaken", R"({"code":0,"description":"taken"})"));
    ASSERT_TRUE(server.replyResult("Auth.passwordRecover", R"({"code":0})"));
    kUpdateAvatar(*this, *session);
    kCheckEmail(*this, *session);
    kRecoverPassword(*this, *session);
    ASSERT_TRUE(answered("Auth.passwordRecover", 1));
    EXPECT_TRUE(log().contains("updateAvatar error: no such picture"));
    EXPECT_TRUE(log().contains("Session::updateAvatar ->{\"code\":0,\"description\":\"no such picture\""));
    EXPECT_TRUE(log().contains("email already taken: taken"));
    EXPECT_TRUE(log().contains("recover password failed: (no description)"));
    expectNotLogged("t-77");
}

TEST_F(SessionAccountTest, RegisterVerifyLogInAndRenameAgainstTheServer) {
    const std::string email = "e2e@example.org";
    zv::Profile profile(api);
    // The failure callback is empty, so a load that fails shows up as a wait that runs out and
    // returns false. It is called after each change of account, so the checks read what the server
    // now holds.
    auto reload = [&] {
        bool loaded = false;
        profile.load([&loaded](void*) { loaded = true; }, {});
        return waitFor([&loaded] { return loaded; }, std::chrono::seconds(30));
    };
    // Clearing first lets each step be judged alone. It fits operations that leave exactly one
    // entry; registering leaves two and is therefore written out below.
    auto step = [&](const Operation& operation, const std::string& expected) {
        heard.clear();
        operation(*this, *session);
        EXPECT_TRUE(settle());
        pump();
        EXPECT_EQ(heard, std::vector<std::string>{expected});
    };

    ASSERT_TRUE(reload());
    const std::string guestId = profile.getId();
    ASSERT_FALSE(guestId.empty());
    EXPECT_EQ(profile.getAuthLevel(), 0);

    heard.clear();
    registerAs(email)(*this, *session);
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(heard, (std::vector<std::string>{"onSuccess", "analytics zv_signed_up_email"}));
    ASSERT_TRUE(reload());
    EXPECT_EQ(profile.getId(), guestId);  // the guest's progress is the account's
    EXPECT_TRUE(profile.isEmailVerificationRequired());
    EXPECT_TRUE(profile.isUserNameRequired());
    step(loginAs(email, kPassword), "onNotVerified");

    step(kSendVerificationEmail, "ok");
    ASSERT_TRUE(server.verifyAccount(email));
    EXPECT_FALSE(server.verifyAccount("nobody@example.org"));

    step(kLogout, "ok");
    ASSERT_TRUE(reload());
    // Logging out leaves the session with a fresh guest, not with the account's profile; logging
    // in again below has to bring the old id back.
    EXPECT_NE(profile.getId(), guestId);
    EXPECT_EQ(profile.getAuthLevel(), 0);

    step(loginAs(email, "pw-Wrong"), "onWrongPassword");
    step(loginAs(email, kPassword), "onSuccess");
    ASSERT_TRUE(reload());
    EXPECT_EQ(profile.getId(), guestId);
    EXPECT_EQ(profile.getAuthLevel(), 2);
    EXPECT_FALSE(profile.isEmailVerificationRequired());

    step([](SessionAccountTest& t, Session& s) { s.updateUsername("Zed_9", t.named("ok"), t.withCode("fail")); },
         "ok");
    ASSERT_TRUE(reload());
    EXPECT_EQ(profile.getNickname(), "Zed_9");
    EXPECT_FALSE(profile.isUserNameRequired());
    // The player's own name is free for them, taken for everyone else.
    step(checkName("zed_9"), "ok");
    // This goes through api with a sid of its own, because a call through session would ask as the
    // player who holds the name. The two spellings differ in the first letter's case, and 25 still
    // means taken.
    zv::ApiObject other;
    other["sid"] = serverSession();
    other["userName"] = "zed_9";
    int code = -1;
    api.call("Auth", "checkUserNameNotTaken", other,
             [&code](const zv::ApiObject& result) { code = result["code"].getInt(); }, {});
    ASSERT_TRUE(waitFor([&code] { return code != -1; }, std::chrono::seconds(20)));
    EXPECT_EQ(code, 25);
    expectNotLogged(kPassword);
    EXPECT_EQ(server.log().find(kPassword), std::string::npos);
}

}  // namespace
