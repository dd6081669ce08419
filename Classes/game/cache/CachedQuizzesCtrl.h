#pragma once

#include "api/ApiObject.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

// The stock of single-game quizzes fetched in the background, kept in
// "cached-quizes.json" (a JSON array of {"id", "isCached", "quizData"}) with
// their pictures in the folder "quizes" of the writable folder, so that a
// game can start from a quiz that is complete on the device. The file is
// rewritten whole after every change, so it always equals the list.
// Main thread; the list lock is taken before the file locks.
class CachedQuizzesCtrl {
public:
    static constexpr const char* kFileName = "cached-quizes.json";
    static constexpr const char* kFolder = "quizes";

    static CachedQuizzesCtrl* getInstance();
    // Reads the stock again from the current writable folder, as a restart
    // of the process does.
    static void resetForTests();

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

    // The picture file names of one quiz reply, in question order: each
    // question's "questionImage" then "answerImage", without gif pictures.
    static std::vector<std::string> pictureFiles(const rapidjson::Value& quizData);

private:
    CachedQuizzesCtrl();

    void setUp();
    // The position of the first entry with that id; -1 when none.
    int find(const std::string& id) const;
    bool hasQuizLocked() const;
    // Deletes the picture files of `names` that no entry left in the stock
    // lists.
    void removePictures(const std::vector<std::string>& names) const;

    std::mutex listMutex_;
    std::mutex fileWriteMutex_;
    std::mutex fileReadMutex_;
    std::atomic<bool> loaded_{false};
    ApiObject entries_;
};

}  // namespace zv
