/*
 * Keeps a stock of quizzes in a JSON file and their pictures in a folder, so that a quiz is ready
 * before it is asked for. Each entry holds "id", "isCached" and "quizData"; the mark turns 1 once
 * the pictures are on disk. preload completes an unfinished entry or, with an empty stock, fetches
 * a quiz from the server, while updateQuiz replaces a quiz's data and takes the downloader over
 * from a running top-up. The list is used under listMutex_, and changes are saved while it is
 * held; preloading_ and downloadingQuizId_ keep the two kinds of download apart.
 */
#include "game/cache/CachedQuizzesCtrl.h"

#include "account/session/QuizStock.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/Lib.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"

#include "engine/storage/FileUtils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <set>

namespace zv {

namespace {

// An id as text: a string as it is, a whole number in decimal.
std::string idText(const rapidjson::Value& value) {
    // Ids are compared as text, so the number 42 and the string "42" are the same quiz. Other
    // types, such as 4.5 or null, give an empty text, which counts as no id.
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (value.IsInt64()) return to_string(static_cast<long long>(value.GetInt64()));
    if (value.IsUint64()) return to_string(static_cast<unsigned long long>(value.GetUint64()));
    return std::string();
}

// FindMember may only be called on an object, so other values answer null here and callers can
// walk into a reply without checking each level.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// The "quiz"."id" of a quiz reply as text; empty when it has none.
std::string quizId(const rapidjson::Value& quizData) {
    const rapidjson::Value* quiz = member(quizData, "quiz");
    const rapidjson::Value* id = quiz ? member(*quiz, "id") : nullptr;
    return id ? idText(*id) : std::string();
}

std::string entryId(const rapidjson::Value& entry) {
    const rapidjson::Value* id = member(entry, "id");
    return id ? idText(*id) : std::string();
}

// An entry's "isCached" mark; 0 when it has none.
int cachedMark(const rapidjson::Value& entry) {
    const rapidjson::Value* mark = member(entry, "isCached");
    if (!mark) return 0;
    // A number or its text is accepted; a mark of another type, such as true, counts as 0, and the
    // quiz is then treated as still incomplete.
    if (mark->IsInt()) return mark->GetInt();
    return mark->IsString() ? zv::stoi(std::string(mark->GetString(), mark->GetStringLength())) : 0;
}

// "", "." and ".." name the folder itself or its parent, never a picture.
bool isPictureName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

}  // namespace

CachedQuizzesCtrl* CachedQuizzesCtrl::getInstance() {
    static CachedQuizzesCtrl instance;
    return &instance;
}

void CachedQuizzesCtrl::resetForTests() {
    CachedQuizzesCtrl* stock = getInstance();
    {
        // Held for this block only. Clearing loaded_ keeps the emptied list from being written
        // over the file before setUp has read it again.
        std::lock_guard<std::mutex> lock(stock->listMutex_);
        stock->loaded_ = false;
        stock->entries_.setArray();
    }
    // Cancelled before the flags are cleared, so that they are not reset under a download still
    // running.
    stock->downloader_.cancelDownloading();
    stock->preloading_ = false;
    stock->downloadingQuizId_.clear();
    stock->topUpDownload_ = false;
    stock->api_ = nullptr;
    stock->setUp();
}

CachedQuizzesCtrl::CachedQuizzesCtrl() {
    entries_.setArray();
    setUp();
}

void CachedQuizzesCtrl::setUp() {
    downloader_.folder = kFolder;
    downloader_.background = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = Files::getInstance()->getFullPath(kFolder);
    // A missing folder is only logged: the stock still loads, and the quizzes themselves do not
    // depend on it.
    if (!files->isDirectoryExist(folder) && !files->createDirectory(folder))
        ZV_LOG("CachedQuizzesCtrl: cannot make the pictures folder");
    loadFromFile();
}

void CachedQuizzesCtrl::loadFromFile() {
    ZV_LOG("CachedQuizzesCtrl::loadFromFile");
    std::lock_guard<std::mutex> lock(fileReadMutex_);
    std::string text = Files::getInstance()->readStringFromFile(kFileName);
    // An empty text, as on a first launch, is read as an empty list and not reported as an error.
    if (text.empty()) text = "[]";
    ApiObject read;
    read.parseJSON(text);
    if (read.isArray()) {
        entries_ = read;
    } else {
        // Read as empty; the next save writes a sound file over it.
        ZV_LOG("CachedQuizzesCtrl::loadFromFile: error load, %s is not a list of quizzes", kFileName);
        entries_.setArray();
    }
    // Set after a bad file as well, because saveToFile writes nothing until this is true.
    loaded_ = true;
}

// Called with listMutex_ held, so the locks are taken in the order listMutex_, then
// fileWriteMutex_; taking them the other way round elsewhere could deadlock.
void CachedQuizzesCtrl::saveToFile() {
    std::lock_guard<std::mutex> lock(fileWriteMutex_);
    if (!loaded_) return;
    Files::getInstance()->writeStringToFile(entries_.getJSONString(), kFileName);
}

// Collects the URLs in question order, the question's picture before the answer's, with repeats
// kept. Missing or wrongly typed parts are passed over, so an odd reply gives a shorter or empty
// list.
std::vector<std::string> CachedQuizzesCtrl::pictureUrls(const rapidjson::Value& quizData) {
    std::vector<std::string> urls;
    const rapidjson::Value* quiz = member(quizData, "quiz");
    const rapidjson::Value* questions = quiz ? member(*quiz, "questions") : nullptr;
    if (!questions || !questions->IsArray()) return urls;
    for (const auto& question : questions->GetArray()) {
        for (const char* key : {"questionImage", "answerImage"}) {
            const rapidjson::Value* url = member(question, key);
            if (!url || !url->IsString() || url->GetStringLength() == 0) continue;
            std::string text(url->GetString(), url->GetStringLength());
            // Gifs are left out at the source, so downloading, the check for missing files and
            // removal agree on which pictures belong to a quiz.
            if (getFileTypeFromUrl(text) == "gif") continue;
            urls.push_back(std::move(text));
        }
    }
    return urls;
}

std::vector<std::string> CachedQuizzesCtrl::pictureFiles(const rapidjson::Value& quizData) {
    std::vector<std::string> names;
    for (const std::string& url : pictureUrls(quizData)) names.push_back(getFileNameFromUrl(url));
    return names;
}

// The caller holds listMutex_, and the position is good only until the list changes or the lock is
// released. An empty id must be refused, as it would otherwise match an entry that has no id.
int CachedQuizzesCtrl::find(const std::string& id) const {
    if (id.empty()) return -1;
    const rapidjson::Value& list = entries_.getData();
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        if (list[i].IsObject() && entryId(list[i]) == id) return static_cast<int>(i);
    return -1;
}

// Expects listMutex_ to be held: std::mutex is not recursive, so methods that already have the
// lock use this and not isQuizesCached.
bool CachedQuizzesCtrl::hasQuizLocked() const { return entries_.size() > 0; }

bool CachedQuizzesCtrl::isQuizesCached() {
    ZV_LOG("CachedQuizzesCtrl::isQuizesCached");
    std::lock_guard<std::mutex> lock(listMutex_);
    return hasQuizLocked();
}

ApiObject CachedQuizzesCtrl::getCachedQuiz() {
    ZV_LOG("CachedQuizzesCtrl::isQuizesCached");
    std::lock_guard<std::mutex> lock(listMutex_);
    ApiObject quiz;
    if (!hasQuizLocked()) return quiz;
    // Takes the first entry whatever its "isCached" mark says, so its pictures may still be
    // missing.
    if (const rapidjson::Value* data = member(entries_.getData()[0], "quizData")) quiz = *data;
    return quiz;
}

ApiObject CachedQuizzesCtrl::getQuiz(const std::string& id) {
    ZV_LOG("CachedQuizzesCtrl::getQuiz");
    std::lock_guard<std::mutex> lock(listMutex_);
    ApiObject quiz;
    const int at = find(id);
    if (at < 0) return quiz;
    if (const rapidjson::Value* data = member(entries_.getData()[at], "quizData")) quiz = *data;
    return quiz;
}

// Deletes the named files unless an entry still in the list uses them. The caller holds listMutex_
// and must have taken the removed quizzes out of the list first. Example: quizzes A and B share
// 1.png; removing A keeps the file, and removing B afterwards deletes it.
void CachedQuizzesCtrl::removePictures(const std::vector<std::string>& names) const {
    std::set<std::string> stillListed;
    for (const auto& entry : entries_.getData().GetArray()) {
        if (const rapidjson::Value* data = member(entry, "quizData")) {
            for (auto& name : pictureFiles(*data)) stillListed.insert(std::move(name));
        }
    }
    for (const std::string& name : names) {
        if (!isPictureName(name) || stillListed.count(name)) continue;
        Files::getInstance()->removeFile(std::string(kFolder) + "/" + name);
    }
}

void CachedQuizzesCtrl::removeQuiz(const std::string& id) {
    ZV_LOG("CachedQuizzesCtrl::removeQuiz");
    std::lock_guard<std::mutex> lock(listMutex_);
    ZV_LOG("quiz size %d", entries_.size());
    const int at = find(id);
    if (at >= 0) {
        std::vector<std::string> names;
        // The names are read before the erase, since the data goes with the entry; the files
        // follow after it, since until then the quiz itself would still count as a user of them.
        if (const rapidjson::Value* data = member(entries_.getData()[at], "quizData")) names = pictureFiles(*data);
        entries_.erase(at);
        removePictures(names);
    }
    ZV_LOG("quiz size %d", entries_.size());
    saveToFile();
}

void CachedQuizzesCtrl::removeAll() {
    ZV_LOG("CachedQuizzesCtrl::removeAll");
    std::lock_guard<std::mutex> lock(listMutex_);
    ZV_LOG("quiz size %d", entries_.size());
    std::vector<std::string> names;
    for (const auto& entry : entries_.getData().GetArray()) {
        if (const rapidjson::Value* data = member(entry, "quizData")) {
            for (auto& name : pictureFiles(*data)) names.push_back(std::move(name));
        }
    }
    // Emptied before removePictures runs, so that no name is still listed and the collected files
    // can go.
    entries_.setArray();
    removePictures(names);
    saveToFile();
}

void CachedQuizzesCtrl::quizCached(const std::string& id) {
    ZV_LOG("CachedQuizzesCtrl::quizCached");
    std::lock_guard<std::mutex> lock(listMutex_);
    const int at = find(id);
    // The quiz may have been removed while its pictures were downloading; then there is nothing to
    // mark.
    if (at >= 0) entries_[at]["isCached"] = 1;
    saveToFile();
}

// Replaces the data of a stocked quiz and sets its mark: 1 when its pictures are on disk, 0 while
// some are missing. A quiz that is not in the stock is not added.
void CachedQuizzesCtrl::setReplaceQuiz(const ApiObject& quiz, int isCached) {
    ZV_LOG("CachedQuizzesCtrl::setQuizUncached");
    const std::string id = quizId(quiz.getData());
    std::lock_guard<std::mutex> lock(listMutex_);
    const int at = find(id);
    if (at >= 0) {
        entries_[at]["isCached"] = isCached;
        entries_[at]["quizData"] = quiz;
    }
    saveToFile();
}

// api_ takes the place of the shared Api while it is set; resetForTests clears it.
Api& CachedQuizzesCtrl::api() const { return api_ ? *api_ : *Api::getInstance(); }

// Tops up the stock, one quiz at a time. With an empty stock and a reply with id 42, the entry
// goes in with mark 0, its pictures are downloaded, the mark becomes 1 and preload runs again; it
// then finds a stock that is neither empty nor incomplete and stops.
void CachedQuizzesCtrl::preload() {
    ZV_LOG("CachedQuizzesCtrl::preload");
    // Testing and setting in one step lets only one of two simultaneous calls go on. Each way a
    // top-up can end must set the flag back to false, or later calls would return here for good.
    if (preloading_.exchange(true)) return;
    // The pictures of a quiz about to be played come first.
    if (!downloadingQuizId_.empty()) {
        preloading_ = false;
        return;
    }
    std::string uncached;
    bool empty = false;
    {
        // The lock covers the scan only: preloadQuiz below takes listMutex_ itself and would
        // deadlock if it were still held.
        std::lock_guard<std::mutex> lock(listMutex_);
        empty = !hasQuizLocked();
        for (rapidjson::SizeType i = 0; i < entries_.getData().Size() && uncached.empty(); ++i) {
            // An entry without an id leaves `uncached` empty, so the scan goes on to the next one.
            if (cachedMark(entries_.getData()[i]) == 0) uncached = entryId(entries_.getData()[i]);
        }
    }
    if (!uncached.empty()) {
        preloadQuiz(uncached);
        return;
    }
    if (!empty) {
        preloading_ = false;
        return;
    }
    ApiObject args;
    args["sid"] = Session::getSid();
    // On success the flag stays set, as onBackgroundQuiz carries the same top-up on; a failed
    // request ends it here.
    api().callInBackground(
        "Game", "getGameOnBackground", args, [this](const ApiObject& reply) { onBackgroundQuiz(reply); },
        [this](void*) { preloading_ = false; });
}

void CachedQuizzesCtrl::onBackgroundQuiz(const ApiObject& reply) {
    const std::string id = quizId(reply.getData());
    // Without an id the entry could not be found again to be completed, marked or removed.
    if (id.empty()) {
        ZV_LOG("CachedQuizzesCtrl: the background quiz has no id; it is not stocked");
        preloading_ = false;
        return;
    }
    ApiObject entry;
    entry["id"] = id;
    entry["isCached"] = 0;
    entry["quizData"] = reply;
    // The entry has to be in the list first, because preloadQuiz looks the quiz up there by its
    // id.
    addNewQuiz(entry);
    preloadQuiz(id);
}

void CachedQuizzesCtrl::addNewQuiz(const ApiObject& entry) {
    ZV_LOG("CachedQuizzesCtrl::addNewQuiz");
    const std::string id = entryId(entry.getData());
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        // A quiz already in stock is left as it is, with its mark, so a repeated reply does not
        // make a second entry.
        if (!id.empty() && find(id) < 0) {
            entries_.pushBack(entry);
            saveToFile();
        }
    }
    // Sent after the lock is released, and also when the quiz was already in stock. The answer is
    // ignored either way.
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idQuiz"] = id;
    api().callInBackground(
        "Game", "setGameOnBackgroundReceived", args, [](const ApiObject&) {}, [](void*) {});
}

// Downloads the pictures of one stocked quiz as part of a top-up, so it is entered with
// preloading_ set. Ending early clears that flag; otherwise the download's callbacks do.
void CachedQuizzesCtrl::preloadQuiz(const std::string& id) {
    ZV_LOG("CachedQuizzesCtrl::preloadQuiz");
    std::vector<std::string> urls;
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        const int at = find(id);
        // Nothing to complete: the top-up ends here, so that the next one can run.
        if (at < 0 || cachedMark(entries_.getData()[at]) != 0) {
            preloading_ = false;
            return;
        }
        if (const rapidjson::Value* data = member(entries_.getData()[at], "quizData")) urls = pictureUrls(*data);
    }
    // The downloader serves one list at a time; the quiz waits for the next top-up.
    if (!downloadingQuizId_.empty()) {
        preloading_ = false;
        return;
    }
    // Set before the download starts, because with no picture missing the success callback runs
    // before the call below returns and clears both again.
    downloadingQuizId_ = id;
    topUpDownload_ = true;
    updateCustomImagesAsync(
        urls,
        [this, id](void*) {
            quizCached(id);
            downloadingQuizId_.clear();
            topUpDownload_ = false;
            preloading_ = false;
            // Comes last: with preloading_ or downloadingQuizId_ still set, preload would return
            // at once. The new run takes the next incomplete quiz, so several are finished one
            // after another.
            preload();
        },
        [this](void*) {
            // The quiz keeps its mark 0, so a later preload tries it again; it is not retried from
            // here, which would loop while the network is down.
            downloadingQuizId_.clear();
            topUpDownload_ = false;
            preloading_ = false;
        });
}

// Downloads those pictures that are not yet in the folder. With none missing, `ok` runs before
// this returns, so a caller must not hold a lock that its callback needs, such as listMutex_.
void CachedQuizzesCtrl::updateCustomImagesAsync(const std::vector<std::string>& urls, const Callback& ok,
                                                const Callback& fail) {
    std::vector<std::string> missing;
    {
        // Released before a callback runs or the downloader is called.
        std::lock_guard<std::mutex> lock(downloadMutex_);
        std::vector<std::string> wanted(urls);
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string folder = Files::getInstance()->getFullPath(kFolder) + "/";
        for (const std::string& url : wanted) {
            // A URL without a "/" names no picture on the server.
            if (url.empty() || url.find('/') == std::string::npos) continue;
            const std::string name = getFileNameFromUrl(url);
            if (!isPictureName(name) || files->isFileExist(folder + name)) continue;
            missing.push_back(url);
        }
    }
    if (missing.empty()) {
        if (ok) ok(nullptr);
        return;
    }
    downloader_.batchDownloadAndSaveToDisk(missing, ok, [fail](void*) {
        if (fail) fail(nullptr);
    });
}

// Deletes pictures the old version of quiz `id` used and the new one does not. URLs are compared
// against the new version, file names against other quizzes: if a picture keeps its file name but
// its URL changes, the old file goes, so that the new one is downloaded in its place.
void CachedQuizzesCtrl::removeDroppedPictures(const std::vector<std::string>& urls,
                                              const std::vector<std::string>& kept, const std::string& id) {
    std::lock_guard<std::mutex> lock(listMutex_);
    std::set<std::string> usedElsewhere;
    for (const auto& entry : entries_.getData().GetArray()) {
        // The quiz being updated is still in the list with its old data; counting it would make
        // its own old pictures look used.
        if (entryId(entry) == id) continue;
        if (const rapidjson::Value* data = member(entry, "quizData")) {
            for (auto& name : pictureFiles(*data)) usedElsewhere.insert(std::move(name));
        }
    }
    const std::set<std::string> keptUrls(kept.begin(), kept.end());
    for (const std::string& url : urls) {
        if (keptUrls.count(url)) continue;
        const std::string name = getFileNameFromUrl(url);
        if (!isPictureName(name) || usedElsewhere.count(name)) continue;
        Files::getInstance()->removeFile(std::string(kFolder) + "/" + name);
    }
}

// Brings a quiz up to date and calls `ok` once its pictures are on disk. The order matters: the
// old data is read before it is replaced, and dropped files are deleted before the check for
// missing ones, so that a picture with a new URL under an old name counts as missing.
void CachedQuizzesCtrl::updateQuiz(const ApiObject& quiz, const Callback& ok, const Callback& fail) {
    const std::string id = quizId(quiz.getData());
    const ApiObject old = getQuiz(id);
    const std::vector<std::string> oldUrls = pictureUrls(old.getData());
    const std::vector<std::string> newUrls = pictureUrls(quiz.getData());
    removeDroppedPictures(oldUrls, newUrls, id);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = Files::getInstance()->getFullPath(kFolder) + "/";
    std::vector<std::string> missing;
    for (const std::string& url : newUrls) {
        const std::string name = getFileNameFromUrl(url);
        if (isPictureName(name) && !files->isFileExist(folder + name)) missing.push_back(url);
    }
    if (missing.empty()) {
        // No picture is missing, so the entry is complete at once; `ok` runs before this method
        // returns, and a running top-up is left alone.
        setReplaceQuiz(quiz, 1);
        if (ok) ok(nullptr);
        return;
    }
    // Saved as incomplete before the download begins, so if the game is closed midway, the next
    // preload after loading picks the quiz up.
    setReplaceQuiz(quiz, 0);
    // A top-up downloading now hears nothing more of its pictures: it ends
    // here, its quiz stays uncached and the next preload completes it.
    if (topUpDownload_) {
        topUpDownload_ = false;
        preloading_ = false;
    }
    downloader_.cancelDownloading();
    // While this is set, preload and preloadQuiz step back, so a top-up does not take the
    // downloader away from the waiting player.
    downloadingQuizId_ = id;
    // The player waits for these: the first batch goes out as a foreground
    // download, later batches and retries in the background.
    downloader_.background = false;
    updateCustomImagesAsync(
        missing,
        [this, id, ok](void*) {
            // Cleared before `ok` runs, so that a preload started from there is not turned away.
            downloadingQuizId_.clear();
            quizCached(id);
            if (ok) ok(nullptr);
        },
        [this, fail](void*) {
            // A stocked quiz stays marked 0 with its new data, and a later preload completes its
            // pictures.
            downloadingQuizId_.clear();
            if (fail) fail(nullptr);
        });
    downloader_.background = true;
}

// Drops the quizzes with their pictures and saves the empty list, so they do not return at the
// next launch.
void clearQuizStock() { CachedQuizzesCtrl::getInstance()->removeAll(); }

}  // namespace zv
