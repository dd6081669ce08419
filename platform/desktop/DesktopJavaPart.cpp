/*
 * Plays the app's Java part on a desktop: it gathers facts about the machine once, answers queries
 * with them and turns crash, analytics and notification calls into lines of a log file. The
 * constructor prepares the folder before the device id stored in it, and the facts before
 * registerMethods, which copies them. The dialog and push parts come last and write to the same
 * log. The destructor takes these down before it closes the file. The log is opened by the first
 * line written and is guarded by logMutex_.
 */
#include "platform/desktop/DesktopJavaPart.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "platform/JavaClasses.h"

#include <sys/utsname.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t kDeviceIdLength = 32;

std::string trim(const std::string& text) {
    // The casts below are needed because isspace is undefined for negative values, which non-ASCII
    // bytes have where char is signed. Blank text leaves begin equal to end and gives "".
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// A missing, unreadable or empty file gives "", which callers treat as having no value.
std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return trim(line);
}

std::string withSlash(const std::string& folder) {
    // An empty folder stays empty, so paths built from it are relative to the working directory
    // instead of starting at the root.
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

// Accepts just the form makeDeviceId produces, 32 lowercase hex digits, so a cut or edited file is
// noticed.
bool isDeviceId(const std::string& text) {
    if (text.size() != kDeviceIdLength) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string makeDeviceId() {
    std::random_device source;
    std::string id;
    static const char digits[] = "0123456789abcdef";
    while (id.size() < kDeviceIdLength) {
        unsigned value = source();
        // Takes up to eight digits from one random value, lowest four bits first: 0x1A2B gives
        // "b2a10000". Four values fill the id.
        for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, value >>= 4) id += digits[value & 0xF];
    }
    return id;
}

// Writes next to the target and renames over it, so a crash never leaves half a file.
bool writeWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the file before it is renamed. Flushing inside it brings write
        // errors such as a full disk to light while the target is still untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

// Keeps one entry on one line of the log. Backslashes already in the text are left as they are, so
// the result is for reading and cannot be reliably turned back.
std::string escapeLineBreaks(const std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') escaped += "\\n";
        else if (c == '\r') escaped += "\\r";
        else escaped += c;
    }
    return escaped;
}

std::string utcTimestamp() {
    const uint64_t millis = engine::Clock::nowMillis();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    // gmtime_r fills the caller's own buffer; writeLine calls this before taking its lock, so a
    // shared buffer could be overwritten by another thread.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    // The remainder is padded to three digits: 1500 ms gives second 1 and ".500Z", and a remainder
    // of 7 gives ".007Z".
    return engine::format("%s.%03uZ", text, static_cast<unsigned>(millis % 1000));
}

std::string joinMap(const JavaStringMap& map) {
    std::string text = "{";
    for (const auto& [key, value] : map) {
        // The text starts as "{", so a size above 1 means an entry is already there. Entries come
        // in key order, as in {a=1, b=2}, and an empty map gives {}.
        if (text.size() > 1) text += ", ";
        text += key + "=" + value;
    }
    return text + "}";
}

}  // namespace

DesktopJavaPart::DesktopJavaPart(Options options) : options_(std::move(options)) {
    // Done first, because logPath simply joins the folder and the file name.
    options_.folder = withSlash(options_.folder);
    std::error_code error;
    if (!options_.folder.empty()) fs::create_directories(options_.folder, error);
    // Not fatal: the methods still work, and later writes report their own failures.
    if (error) engine::log("desktop Java part: cannot create folder %s", options_.folder.c_str());
    appVersion_ = ZV_APP_VERSION;
    osVersion_ = readOsVersion(options_.osReleasePath);
    deviceModel_ = readDeviceModel(options_.productNamePath);
    deviceId_ = loadOrCreateDeviceId(options_.folder);
    // The four values above must be set by now, since the registered answers hold copies of them.
    registerMethods();
    // The writer holds `this`, so both parts that receive it must be gone before this object is.
    const auto writeLine = [this](const char* service, const std::string& text) { this->writeLine(service, text); };
    dialogs_ = std::make_unique<DesktopDialogs>(options_.dialogs, writeLine);
    push_ = std::make_unique<DesktopPushMessaging>(options_.push, writeLine);
}

DesktopJavaPart::~DesktopJavaPart() {
    // Both parts and the registered methods can call writeLine, which would open the file again if
    // it ran after the close below.
    push_.reset();
    dialogs_.reset();
    methods_.clear();
    std::lock_guard<std::mutex> lock(logMutex_);
    if (log_) std::fclose(log_);
    log_ = nullptr;
}

std::string DesktopJavaPart::logPath() const { return options_.folder + kLogFile; }

std::string DesktopJavaPart::readOsVersion(const std::string& osReleasePath) {
    std::string version = "Linux";
    utsname machine{};
    // A failed uname leaves plain "Linux". Otherwise the result looks like "Linux 6.1.0", followed
    // by the distribution's name in brackets when the file gives one.
    if (uname(&machine) == 0) version = std::string(machine.sysname) + " " + machine.release;

    std::ifstream in(osReleasePath);
    std::string line;
    while (in && std::getline(in, line)) {
        // Searching backwards from position 0 can match just the start of the line, so this is a
        // prefix test; the 12 below is the length of that prefix.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string name = trim(line.substr(12));
        // Quotes are removed only as a matching pair, and the size test keeps a lone quote from
        // counting as both ends.
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        if (!name.empty()) version += " (" + name + ")";
        break;
    }
    return version;
}

// Gives for example "Linux desktop (x86_64)" when the product name cannot be read.
std::string DesktopJavaPart::readDeviceModel(const std::string& productNamePath) {
    std::string architecture = "unknown";
    utsname machine{};
    if (uname(&machine) == 0) architecture = machine.machine;
    std::string product = readFirstLine(productNamePath);
    if (product.empty()) product = "Linux desktop";
    return product + " (" + architecture + ")";
}

std::string DesktopJavaPart::loadOrCreateDeviceId(const std::string& folder) {
    const std::string path = withSlash(folder) + kDeviceIdFile;
    std::error_code error;
    // This overload reports errors instead of throwing; a path that cannot be checked counts as
    // missing. A missing file gets a new id silently, an invalid one with a log line.
    if (fs::exists(path, error)) {
        const std::string stored = readFirstLine(path);
        if (isDeviceId(stored)) return stored;
        engine::log("desktop Java part: device id file %s is not valid; making a new id", path.c_str());
    }
    // The line break added when storing is trimmed again by readFirstLine on the next run.
    const std::string id = makeDeviceId();
    if (!writeWhole(path, id + "\n"))
        engine::log("desktop Java part: cannot store the device id in %s; it lasts this run only",
                    path.c_str());
    return id;
}

void DesktopJavaPart::writeLine(const char* service, const std::string& text) {
    // Built before the lock to keep it short, so lines from two threads may land slightly out of
    // time order.
    const std::string line = utcTimestamp() + " " + service + ": " + escapeLineBreaks(text) + "\n";
    std::lock_guard<std::mutex> lock(logMutex_);
    if (!log_) {
        // Append mode keeps the lines of earlier runs. After a failure log_ stays null, so the
        // next line tries again.
        log_ = std::fopen(logPath().c_str(), "a");
        if (!log_) {
            engine::log("desktop Java part: cannot open %s", logPath().c_str());
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), log_);
    // Flushed after each line, so what was written survives if the process dies.
    std::fflush(log_);
}

void DesktopJavaPart::registerMethods() {
    const std::string activity = java::kActivityClass;
    const std::string& appInfo = java::kAppInfoClass;
    const auto answer = [](const std::string& value) {
        // Captures a copy of the value, so changing the member later does not change the answer.
        return [value](const JavaArgs&) { return JavaValue::string(value); };
    };
    methods_.add(appInfo, "getAppVersion", "()Ljava/lang/String;", answer(appVersion_));
    methods_.add(appInfo, "getOSVersion", "()Ljava/lang/String;", answer(osVersion_));
    methods_.add(appInfo, "getDeviceRealType", "()Ljava/lang/String;", answer(deviceModel_));
    methods_.add(appInfo, "getDeviceID", "()Ljava/lang/String;", answer(deviceId_));

    // Writes one line per call; `describe` turns the arguments into its text.
    const auto record = [this](const char* service, auto describe) {
        // The inner function outlives this call, so it copies `service` and `describe`; `service`
        // is a bare pointer and must be a literal. It also holds `this`, which is why the
        // destructor clears the methods.
        return [this, service, describe](const JavaArgs& args) {
            writeLine(service, describe(args));
            return JavaValue();
        };
    };
    // Lookups go by class, name and signature together, so the spelling here must match exactly
    // what callers pass.
    methods_.add(activity, "intiCrashlytic", "()V",
                 record("crash", [](const JavaArgs&) { return std::string("init"); }));
    methods_.add(activity, "setCrashlyticUserData", "(Ljava/lang/String;Ljava/lang/String;)V",
                 record("crash", [](const JavaArgs& a) {
                     return "user " + a[0].asString() + " " + a[1].asString();
                 }));
    methods_.add(activity, "crashliticCrash", "()V", record("crash", [](const JavaArgs&) {
                     return std::string("crash requested; the desktop keeps running");
                 }));
    methods_.add(activity, "crashliticThrowException", "()V", [this](const JavaArgs&) {
        writeLine("crash", "test exception raised");
        // This leaves an exception pending and the method still returns normally; callStaticMethod
        // then finds it and reports a failed call.
        JavaRegistry::throwException("java/lang/RuntimeException", "test exception");
        return JavaValue();
    });
    methods_.add(activity, "crashlyticLog", "(Ljava/lang/String;)V",
                 record("crash", [](const JavaArgs& a) { return "log " + a[0].asString(); }));

    methods_.add(activity, "initFirebase", "()V",
                 record("analytics", [](const JavaArgs&) { return std::string("init"); }));
    methods_.add(activity, "setFirebaseUserId", "(Ljava/lang/String;)V",
                 record("analytics", [](const JavaArgs& a) { return "user id " + a[0].asString(); }));
    methods_.add(activity, "logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                 record("analytics", [](const JavaArgs& a) {
                     // A null map passes the signature check and reads as an empty one, so it is
                     // logged as {}.
                     return "event " + a[0].asString() + " " + joinMap(a[1].asStringMap());
                 }));
    methods_.add(activity, "logFirebaseScreen", "(Ljava/lang/String;)V",
                 record("analytics", [](const JavaArgs& a) { return "screen " + a[0].asString(); }));
    methods_.add(activity, "setFirebaseUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V",
                 record("analytics", [](const JavaArgs& a) {
                     return "user property " + a[0].asString() + "=" + a[1].asString();
                 }));

    methods_.add(activity, "showLocalNotification", "(Ljava/lang/String;II)V",
                 record("notification", [](const JavaArgs& a) {
                     // Nothing is scheduled. The numbers go before the free text, which may hold
                     // spaces: ("Hi", 5, 60) is logged as "show 5 60 Hi".
                     return engine::format("show %d %d ", a[1].asInt(), a[2].asInt()) + a[0].asString();
                 }));
    methods_.add(activity, "cancelLocalNotification", "(I)V", record("notification", [](const JavaArgs& a) {
                     return "cancel " + std::to_string(a[0].asInt());
                 }));
    methods_.add(activity, "cancelAllNotification", "()V",
                 record("notification", [](const JavaArgs&) { return std::string("cancel all"); }));
}

}  // namespace platform
