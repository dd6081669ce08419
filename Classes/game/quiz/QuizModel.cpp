/*
 * Builds question objects from a quiz record and picks question indices by difficulty. Both set
 * overloads end in processData, which rebuilds the list that getQuestion and the pickers read, so
 * indices taken earlier belong to the former list.
 */
#include "game/quiz/QuizModel.h"

#include "core/Lib.h"
#include "core/log/ZVLog.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace zv {

void QuizModel::set(const std::string& text) {
    record_ = ApiObject();
    record_.parseJSON(text);
    processData();
}

void QuizModel::set(const ApiObject& record) {
    record_ = record;
    processData();
}

void QuizModel::processData() {
    ApiObject questions;
    questions.setArray();
    if (record_.hasMemeber("questions")) questions = record_["questions"];
    // Cleared before the type check, so a record with a malformed "questions" leaves an empty quiz
    // and not the former quiz's questions.
    questions_.clear();
    if (!questions.isArray()) {
        ZV_LOG("--- quiz %s: \"questions\" is not a list", getId().c_str());
        return;
    }
    for (int i = 0; i < questions.size(); ++i)
        questions_.push_back(std::make_shared<QuestionModel>(ApiObject(questions[i])));
}

std::string QuizModel::getId() const { return record_.hasMemeber("id") ? record_["id"].getString() : std::string(); }

std::shared_ptr<QuestionModel> QuizModel::getQuestion(int index) const {
    if (index < 0 || index >= getQuestionsCount()) {
        ZV_LOG("--- quiz %s: no question %d of %d", getId().c_str(), index, getQuestionsCount());
        return nullptr;
    }
    return questions_[index];
}

void QuizModel::getKnownDifficultyQuestionsIndices(std::vector<int>& known, std::vector<int>& unrated) const {
    known.clear();
    unrated.clear();
    for (int i = 0; i < getQuestionsCount(); ++i) (questions_[i]->getDifficulty() < 0 ? unrated : known).push_back(i);
}

void QuizModel::getHardestQuestionsIndices(int count, std::vector<int>& out) const { pick(count, true, out); }

void QuizModel::getEasiestQuestionsIndices(int count, std::vector<int>& out) const { pick(count, false, out); }

// With difficulties {5, -1, 2, 2}, asking for the 4 hardest gives 2, 3, 0 and then the unrated 1.
// The stable sort keeps equally hard questions in quiz order.
void QuizModel::pick(int count, bool hardestFirst, std::vector<int>& out) const {
    out.clear();
    if (count > getQuestionsCount()) {
        ZV_LOG("--- quiz %s: %d questions asked for, it has %d", getId().c_str(), count, getQuestionsCount());
        count = getQuestionsCount();
    }
    if (count <= 0) return;

    std::vector<int> known;
    std::vector<int> unrated;
    getKnownDifficultyQuestionsIndices(known, unrated);
    std::stable_sort(known.begin(), known.end(), [this, hardestFirst](int a, int b) {
        const double da = questions_[a]->getDifficulty();
        const double db = questions_[b]->getDifficulty();
        return hardestFirst ? da < db : da > db;
    });
    out.assign(known.begin(), known.begin() + std::min<size_t>(count, known.size()));

    // Since count is at most the number of questions, and each is either known or unrated, missing
    // never exceeds unrated.size() and the random series can be filled without repeats.
    const int missing = count - static_cast<int>(out.size());
    if (missing <= 0) return;
    std::vector<int> positions;
    Lib::getRandomNonRepeatSeries(missing, 0, static_cast<int>(unrated.size()) - 1, -1, positions);
    for (int position : positions) out.push_back(unrated[position]);
}

}  // namespace zv
