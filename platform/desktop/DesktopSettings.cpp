/*
 * Reads settings from JSON, strictly: an unknown member or a wrong type stops the reading with a
 * message, while an absent member keeps the value it had. load reads a file and passes its text to
 * parse, which walks the object with one Reader for each nested object. The readers share a single
 * error string and prefix it with their own path. parse fills a copy, so the caller's settings
 * change only when the whole text was accepted.
 */
#include "platform/desktop/DesktopSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace platform {
namespace {

using Value = rapidjson::Value;

// Reads the members of one object; the first problem stops the reading.
class Reader {
public:
    // The object and the error string are held by reference and must outlive the reader. The path
    // is a ready prefix ending in a dot, or empty at the top, so a stray member of a friend gives:
    // facebook.friends.unknown member "age".
    Reader(const Value& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    // Catches misspelt names, which would otherwise pass as absent members and silently keep the
    // old value.
    bool only(std::initializer_list<const char*> known) {
        for (auto member = object_.MemberBegin(); member != object_.MemberEnd(); ++member) {
            bool found = false;
            for (const char* key : known) found = found || member->name == key;
            if (!found) return fail(std::string("unknown member \"") + member->name.GetString() + "\"");
        }
        return true;
    }
    // Null means absent. A JSON null counts as present, so it fails the type checks of the
    // callers.
    const Value* find(const char* key) const {
        const auto member = object_.FindMember(key);
        return member == object_.MemberEnd() ? nullptr : &member->value;
    }
    // True covers both read and absent; in the second case out is untouched. The other typed
    // readers follow the same rule, which lets calls be chained with &&.
    bool text(const char* key, std::string& out) {
        const Value* value = find(key);
        if (!value) return true;
        if (!value->IsString()) return fail(std::string("\"") + key + "\" must be a string");
        out.assign(value->GetString(), value->GetStringLength());
        return true;
    }
    // Reads into a plain string first, so out is assigned only when a valid member exists.
    bool text(const char* key, std::optional<std::string>& out) {
        std::string read;
        if (!find(key)) return true;
        if (!text(key, read)) return false;
        out = std::move(read);
        return true;
    }
    bool flag(const char* key, bool& out) {
        const Value* value = find(key);
        if (!value) return true;
        if (!value->IsBool()) return fail(std::string("\"") + key + "\" must be true or false");
        out = value->GetBool();
        return true;
    }
    bool count(const char* key, int& out) {
        const Value* value = find(key);
        if (!value) return true;
        // IsInt turns down fractions, 2.0 written as a decimal, and values beyond int such as
        // 3000000000. Zero is accepted.
        if (!value->IsInt() || value->GetInt() < 0) return fail(std::string("\"") + key + "\" must be a count");
        out = value->GetInt();
        return true;
    }
    template <typename Enum>
    bool choice(const char* key, Enum& out, std::initializer_list<std::pair<const char*, Enum>> names) {
        std::string name;
        if (!find(key)) return true;
        if (!text(key, name)) return false;
        for (const auto& [candidate, value] : names)
            if (name == candidate) {
                out = value;
                return true;
            }
        // No name matched; the comparison is case-sensitive. The message lists the choices, for
        // example: purchases."outcome" must be one of success, failure, cancel, deferred.
        std::string allowed;
        for (const auto& entry : names) allowed += std::string(allowed.empty() ? "" : ", ") + entry.first;
        return fail(std::string("\"") + key + "\" must be one of " + allowed);
    }
    bool texts(const char* key, std::vector<std::string>& out) {
        const Value* value = find(key);
        if (!value) return true;
        if (!value->IsArray()) return fail(std::string("\"") + key + "\" must be a list of strings");
        // The given list replaces the earlier one instead of adding to it, so an empty array
        // clears it.
        out.clear();
        for (const auto& item : value->GetArray()) {
            if (!item.IsString()) return fail(std::string("\"") + key + "\" must be a list of strings");
            out.emplace_back(item.GetString(), item.GetStringLength());
        }
        return true;
    }
    // An object member, read by `read` with a reader of its own.
    template <typename Read>
    bool object(const char* key, Read read) {
        const Value* value = find(key);
        if (!value) return true;
        if (!value->IsObject()) return fail(std::string("\"") + key + "\" must be an object");
        // The inner reader writes to the same error string, so its message reaches the caller of
        // parse without being passed along.
        Reader inner(*value, path_ + key + ".", error_);
        return read(inner);
    }
    bool fail(const std::string& why) {
        error_ = path_ + why;
        return false;
    }
    // These two accessors let readFriends build readers for array entries, which object() does not
    // handle.
    const std::string& path() const { return path_; }
    std::string& error() { return error_; }

private:
    const Value& object_;
    std::string path_;
    std::string& error_;
};

// An absent list keeps the friends already set; a present one replaces them. On failure the list
// may be partly filled, which is harmless because parse then drops its copy.
bool readFriends(Reader& reader, std::vector<FacebookUser>& friends) {
    const Value* list = reader.find("friends");
    if (!list) return true;
    if (!list->IsArray()) return reader.fail("\"friends\" must be a list");
    friends.clear();
    for (const auto& entry : list->GetArray()) {
        if (!entry.IsObject()) return reader.fail("\"friends\" entries must be objects");
        Reader item(entry, reader.path() + "friends.", reader.error());
        FacebookUser user;
        if (!item.only({"id", "name", "pictureUrl"}) || !item.text("id", user.id) || !item.text("name", user.name) ||
            !item.text("pictureUrl", user.pictureUrl))
            return false;
        // The text reader accepts a missing member, so the demand for an id is made here.
        if (user.id.empty()) return item.fail("\"id\" must not be empty");
        friends.push_back(std::move(user));
    }
    return true;
}

bool readPurchases(Reader& reader, DesktopPurchases::Settings& purchases) {
    using Outcome = DesktopPurchases::Outcome;
    // The chain stops at the first false, so the error describes the first problem met. Unknown
    // members are checked before any value is stored.
    return reader.only({"outcome", "failureMessage", "productListFailures", "restored"}) &&
           reader.choice("outcome", purchases.outcome,
                         {{"success", Outcome::Success},
                          {"failure", Outcome::Failure},
                          {"cancel", Outcome::Cancel},
                          {"deferred", Outcome::Deferred}}) &&
           reader.text("failureMessage", purchases.failureMessage) &&
           reader.count("productListFailures", purchases.productListFailures) &&
           reader.texts("restored", purchases.restored);
}

bool readFacebook(Reader& reader, DesktopFacebook::Settings& facebook) {
    using Login = DesktopFacebook::LoginOutcome;
    return reader.only({"login", "loginFailureMessage", "accessToken", "friends", "inviteSucceeds", "inviteMessage"}) &&
           reader.choice("login", facebook.login,
                         {{"success", Login::Success}, {"failure", Login::Failure}, {"cancel", Login::Cancel}}) &&
           reader.text("loginFailureMessage", facebook.loginFailureMessage) &&
           reader.text("accessToken", facebook.accessToken) && readFriends(reader, facebook.friends) &&
           reader.flag("inviteSucceeds", facebook.inviteSucceeds) && reader.text("inviteMessage", facebook.inviteMessage);
}

}  // namespace

// On failure error holds the reason and settings is unchanged; on success error is not cleared.
bool DesktopSettings::parse(const std::string& json, DesktopSettings& settings, std::string& error) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                std::to_string(document.GetErrorOffset());
        return false;
    }
    // The readers look up members, which needs an object, so valid JSON such as a bare list is
    // turned away here.
    if (!document.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    using Answer = DesktopDialogs::AlertAnswer;
    // Starting from the caller's values lets a text name only what it changes: {"pushToken": "x"}
    // leaves purchases and dialogs as they were.
    DesktopSettings read = settings;
    Reader reader(document, "", error);
    const bool ok =
        reader.only({"alertAnswer", "feedbackText", "pushToken", "purchases", "facebook"}) &&
        reader.choice("alertAnswer", read.dialogs.alertAnswer,
                      {{"positive", Answer::Positive},
                       {"negative", Answer::Negative},
                       {"neutral", Answer::Neutral},
                       {"open", Answer::Open}}) &&
        reader.text("feedbackText", read.dialogs.feedbackText) && reader.text("pushToken", read.push.pushToken) &&
        reader.object("purchases", [&read](Reader& inner) { return readPurchases(inner, read.purchases); }) &&
        reader.object("facebook", [&read](Reader& inner) { return readFacebook(inner, read.facebook); });
    if (ok) settings = std::move(read);
    return ok;
}

bool DesktopSettings::load(const std::string& path, DesktopSettings& settings, std::string& error) {
    // Binary mode prevents newline translation, so the offset in a parse error matches the bytes
    // of the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    // An empty file leaves the text empty, and parse then reports it as not JSON.
    text << in.rdbuf();
    if (!parse(text.str(), settings, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
