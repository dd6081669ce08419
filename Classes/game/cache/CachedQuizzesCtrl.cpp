#include "game/cache/CachedQuizzesCtrl.h"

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
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (value.IsInt64()) return to_string(static_cast<long long>(value.GetInt64()));
    if (value.IsUint64()) return to_string(static_cast<unsigned long long>(value.GetUint64()));
    return std::string();
}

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
        std::lock_guard<std::mutex> lock(stock->listMutex_);
        stock->loaded_ = false;
        stock->entries_.setArray();
    }
    stock->setUp();
}

CachedQuizzesCtrl::CachedQuizzesCtrl() {
    entries_.setArray();
    setUp();
}

void CachedQuizzesCtrl::setUp() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = Files::getInstance()->getFullPath(kFolder);
    if (!files->isDirectoryExist(folder) && !files->createDirectory(folder))
        ZV_LOG("CachedQuizzesCtrl: cannot make the pictures folder");
    loadFromFile();
}

void CachedQuizzesCtrl::loadFromFile() {
    ZV_LOG("CachedQuizzesCtrl::loadFromFile");
    std::lock_guard<std::mutex> lock(fileReadMutex_);
    std::string text = Files::getInstance()->readStringFromFile(kFileName);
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
    loaded_ = true;
}

void CachedQuizzesCtrl::saveToFile() {
    std::lock_guard<std::mutex> lock(fileWriteMutex_);
    if (!loaded_) return;
    Files::getInstance()->writeStringToFile(entries_.getJSONString(), kFileName);
}

std::vector<std::string> CachedQuizzesCtrl::pictureFiles(const rapidjson::Value& quizData) {
    std::vector<std::string> names;
    const rapidjson::Value* quiz = member(quizData, "quiz");
    const rapidjson::Value* questions = quiz ? member(*quiz, "questions") : nullptr;
    if (!questions || !questions->IsArray()) return names;
    for (const auto& question : questions->GetArray()) {
        for (const char* key : {"questionImage", "answerImage"}) {
            const rapidjson::Value* url = member(question, key);
            if (!url || !url->IsString() || url->GetStringLength() == 0) continue;
            const std::string text(url->GetString(), url->GetStringLength());
            if (getFileTypeFromUrl(text) == "gif") continue;
            names.push_back(getFileNameFromUrl(text));
        }
    }
    return names;
}

int CachedQuizzesCtrl::find(const std::string& id) const {
    if (id.empty()) return -1;
    const rapidjson::Value& list = entries_.getData();
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        if (list[i].IsObject() && entryId(list[i]) == id) return static_cast<int>(i);
    return -1;
}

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
    entries_.setArray();
    removePictures(names);
    saveToFile();
}

void CachedQuizzesCtrl::quizCached(const std::string& id) {
    ZV_LOG("CachedQuizzesCtrl::quizCached");
    std::lock_guard<std::mutex> lock(listMutex_);
    const int at = find(id);
    if (at >= 0) entries_[at]["isCached"] = 1;
    saveToFile();
}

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

}  // namespace zv
