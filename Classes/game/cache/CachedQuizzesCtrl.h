#pragma once

#include "core/json/ApiObject.h"
#include "api/Downloader.h"
#include "core/flow/Callback.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

class Api;

// The stock of single-game quizzes fetched in the background, kept in
// "cached-quizes.json" (a JSON array of {"id", "isCached", "quizData"}) with
// their pictures in the folder "quizes" of the writable folder, so that a
// game can start from a quiz that is complete on the device. The file is
// rewritten whole after every change, so it always equals the list.
// The top-up keeps at most one quiz in stock: when the stock is empty it asks
// the server for one in the background and downloads its pictures; a quiz
// about to be played is first replaced by its newer version.
// Main thread; the list lock is taken before the file locks.
class CachedQuizzesCtrl {
public:
    static constexpr const char* kFileName = "cached-quizes.json";
    static constexpr const char* kFolder = "quizes";

    static CachedQuizzesCtrl* getInstance();
    // Reads the stock again from the current writable folder, as a restart
    // of the process does.
    // Also ends a running top-up and download without their callbacks.
    static void resetForTests();
    // The server calls of the top-up go through `api`; null: the
    // process-wide facade.
    void setApi(Api* api) { api_ = api; }

    // True when the stock holds a quiz, cached or not.
    bool isQuizesCached();
    // A copy of the first quiz's reply; {} when the stock is empty.
    ApiObject getCachedQuiz();
    // A copy of that quiz's reply; {} when it is not stocked.
    ApiObject getQuiz(const std::string& id);
    std::string getCachedQuizFolder() const { return kFolder; }

    // The quiz and those of its pictures that no other stocked quiz uses.
    void removeQuiz(const std::string& id);
    void removeAll();
    // Marks the quiz as having every picture on disk.
    void quizCached(const std::string& id);
    // Replaces the reply of the stocked quiz with `quiz`'s "quiz"."id" and
    // sets its mark.
    void setReplaceQuiz(const ApiObject& quiz, int isCached);

    void loadFromFile();
    void saveToFile();

    // Starts a top-up unless one runs: completes the first uncached quiz's
    // pictures, or, with an empty stock, asks the server for a quiz in the
    // background. Returns at once.
    void preload();
    // Replaces the stocked quiz of `quiz`'s id (when stocked) by this newer
    // version, deletes the pictures it no longer uses and downloads the
    // missing ones, the first batch as a foreground download; `ok` once
    // every picture is on disk, `fail` when the download fails.
    void updateQuiz(const ApiObject& quiz, const Callback& ok, const Callback& fail);

    // Appends the entry unless its id is stocked, and tells the server it
    // was received.
    void addNewQuiz(const ApiObject& entry);
    // Downloads the missing pictures of a stocked uncached quiz and marks it
    // cached; the top-up ends either way.
    void preloadQuiz(const std::string& id);
    // Downloads into the pictures folder the URLs whose file is missing;
    // `ok` at once when none is.
    void updateCustomImagesAsync(const std::vector<std::string>& urls, const Callback& ok, const Callback& fail);

    bool isPreloading() const { return preloading_; }
    const std::string& getDownloadingQuizId() const { return downloadingQuizId_; }
    newclass::Downloader& getDownloader() { return downloader_; }

    // The picture file names of one quiz reply, in question order: each
    // question's "questionImage" then "answerImage", without gif pictures.
    static std::vector<std::string> pictureFiles(const rapidjson::Value& quizData);
    // The same pictures as URLs.
    static std::vector<std::string> pictureUrls(const rapidjson::Value& quizData);

private:
    CachedQuizzesCtrl();

    void setUp();
    // The position of the first entry with that id; -1 when none.
    int find(const std::string& id) const;
    bool hasQuizLocked() const;
    // Deletes the picture files of `names` that no entry left in the stock
    // lists.
    void removePictures(const std::vector<std::string>& names) const;
    // The reply of the "getGameOnBackground" call.
    void onBackgroundQuiz(const ApiObject& reply);
    // Deletes the files of `urls` that neither `kept` nor another stocked
    // quiz than `id` uses.
    void removeDroppedPictures(const std::vector<std::string>& urls, const std::vector<std::string>& kept,
                               const std::string& id);
    Api& api() const;

    std::mutex listMutex_;
    std::mutex fileWriteMutex_;
    std::mutex fileReadMutex_;
    std::atomic<bool> loaded_{false};
    ApiObject entries_;

    std::mutex downloadMutex_;
    std::atomic<bool> preloading_{false};
    newclass::Downloader downloader_;
    std::string downloadingQuizId_;
    // The running download is a top-up's (not one of updateQuiz).
    bool topUpDownload_ = false;
    Api* api_ = nullptr;
};

}  // namespace zv
