/*
 * Turns a question's stored answers into four buttons and keeps that choice in the question's JSON
 * record. calcAnswers settles three wrong-answer types through chooseCombo, lets
 * calcAnswersFromCombo deal the right and wrong answers onto random buttons, then writes the
 * outcome into the record, where the getters read it. Because reading a missing member adds it,
 * reads of the record check hasMemeber first. The constructor and set both run processData, so
 * image URLs are filtered before a getter returns them.
 */
#include "game/quiz/QuestionModel.h"

#include "core/Lib.h"
#include "core/log/ZVLog.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <vector>

namespace zv {

const std::map<std::string, int> answersDifficultyByType = {
    {"C1", 6}, {"C2", 5}, {"P1", 4}, {"P2", 3}, {"B1", 2}, {"B2", 1},
};

namespace {

// The wrong-answer types, most tempting first.
const char* const kWrongTypes[] = {"C1", "C2", "P1", "P2", "B1", "B2"};

// A member as text without adding it to the record when it is absent.
std::string memberText(const ApiObject& object, const char* key) {
    return object.hasMemeber(key) ? object[key].getString() : std::string();
}

// The 0 doubles as the mark of an unknown type: isComboUsable and chooseCombo drop types by it, so
// a type added to the table needs a weight above 0.
int weightOf(const std::string& type) {
    auto found = answersDifficultyByType.find(type);
    return found == answersDifficultyByType.end() ? 0 : found->second;
}

bool hasAnswer(const ApiObject& answers, const std::string& type) {
    return answers.hasMemeber(type) && answers[type].getData().IsObject() && answers[type].hasMemeber("id");
}

// A type the question lacks still gets an entry, with empty id and text, so the four buttons
// always have the same members to read.
ApiObject entryFor(const ApiObject& answers, const std::string& type) {
    ApiObject entry;
    if (answers.hasMemeber(type)) {
        entry["id"] = answers[type]["id"].getString();
        entry["text"] = answers[type]["caption"].getString();
    } else {
        entry["id"] = "";
        entry["text"] = "";
    }
    entry["type"] = type;
    return entry;
}

}  // namespace

void calcAnswersFromCombo(const std::string& combo, const ApiObject& answersRecord, ApiObject& choosed,
                          ApiObject& comboIds) {
    // Reading a missing member adds it, so work on a copy of the answers.
    ApiObject answers;
    answers = answersRecord;
    std::vector<int> buttons;
    // Four different numbers from 0 to 3: buttons[0] takes the right answer, buttons[1] to
    // buttons[3] the wrong ones in combo order. With {2, 0, 3, 1} and "C1P1P2", R lands on button
    // 2, C1 on 0, P1 on 3 and P2 on 1; the weights 6, 4 and 3 make button 0 the hardest wrong one.
    Lib::getRandomNonRepeatSeries(4, 0, 3, -1, buttons);

    std::vector<ApiObject> entries(4);
    entries[buttons[0]] = entryFor(answers, "R");
    int hardest = 0;
    int bestWeight = 0;
    for (int k = 1; k <= 3; ++k) {
        // The k-th type starts at 2 * (k - 1), so k = 2 needs at least 4 characters. A combo too
        // short for it gives an empty type instead of substr throwing or returning half a type.
        const std::string type = combo.size() >= static_cast<size_t>(2 * k) ? combo.substr(2 * (k - 1), 2) : "";
        entries[buttons[k]] = entryFor(answers, type);
        comboIds.pushBack(entries[buttons[k]]["id"].getString());
        const int weight = weightOf(type);
        if (weight > bestWeight) {
            bestWeight = weight;
            hardest = buttons[k];
        }
    }

    choosed["rightAnswerIndex"] = buttons[0];
    choosed["hardestWrongAnswerIndex"] = hardest;
    ApiObject data;
    data.setArray();
    for (const ApiObject& entry : entries) data.pushBack(entry);
    choosed["data"] = data;
}

QuestionModel::QuestionModel() = default;

QuestionModel::QuestionModel(const ApiObject& record) : record_(record) { processData(); }

void QuestionModel::set(const std::string& text) {
    record_ = ApiObject();
    record_.parseJSON(text);
    processData();
}

// The URL is blanked in the record itself, so whoever shares the record also sees no picture, and
// the isHave checks turn false without a rule of their own.
void QuestionModel::processData() {
    for (const char* key : {"questionImage", "answerImage"}) {
        const std::string url = memberText(record_, key);
        if (!url.empty() && getFileTypeFromUrl(url) == "gif") record_[key] = "";
    }
}

std::string QuestionModel::getId() const { return memberText(record_, "id"); }
std::string QuestionModel::getQuestionText() const { return memberText(record_, "questionText"); }
std::string QuestionModel::getQuestionImage() const { return memberText(record_, "questionImage"); }
std::string QuestionModel::getAnswerImage() const { return memberText(record_, "answerImage"); }
std::string QuestionModel::getQuestionTextOnImage() const { return memberText(record_, "questionTextOnImage"); }
std::string QuestionModel::getAnswerTextOnImage() const { return memberText(record_, "answerTextOnImage"); }
std::string QuestionModel::getAnswerCombo() const { return memberText(record_, "answerCombo"); }

double QuestionModel::getDifficulty() const {
    return record_.hasMemeber("difficulty") ? record_["difficulty"].getDouble() : 0.0;
}

bool QuestionModel::isComboUsable(const std::string& combo, const ApiObject& answers) {
    if (combo.size() != 6) return false;
    std::vector<std::string> types;
    for (size_t at = 0; at < 6; at += 2) {
        const std::string type = combo.substr(at, 2);
        // Both tests are needed: the weight rejects keys that are no wrong-answer type, and
        // hasAnswer rejects known types this question has no answer object with an id for.
        if (weightOf(type) == 0 || !hasAnswer(answers, type)) return false;
        // A repeated type, as in "C1C1P1", would put the same answer on two buttons.
        if (std::find(types.begin(), types.end(), type) != types.end()) return false;
        types.push_back(type);
    }
    return true;
}

std::string QuestionModel::chooseCombo(const std::string& given) const {
    ApiObject answers;
    if (record_.hasMemeber("answers")) answers = record_["answers"];
    const std::string stored = getAnswerCombo();
    if (!stored.empty()) {
        if (isComboUsable(stored, answers)) return stored;
        ZV_LOG("--- question %s: stored answer combo \"%s\" is not three types it has, trying \"%s\"",
               getId().c_str(), stored.c_str(), given.c_str());
    }
    if (isComboUsable(given, answers)) return given;

    // The given combo's types the question has, then the others it has,
    // most tempting first; types it lacks only when it has fewer than three.
    std::vector<std::string> types;
    // Ignores a type when three are taken, when it is unknown or when it is already in the list,
    // so the three passes below may offer the same types again.
    auto take = [&types](const std::string& type) {
        if (types.size() < 3 && weightOf(type) > 0 && std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    };
    // If "C1C2P1" is given and the question has C1, P1, P2 and B1, this pass takes C1 and P1, the
    // next one adds P2, and the result is "C1P1P2".
    for (size_t at = 0; at + 2 <= given.size(); at += 2) {
        const std::string type = given.substr(at, 2);
        if (hasAnswer(answers, type)) take(type);
    }
    for (const char* type : kWrongTypes)
        if (hasAnswer(answers, type)) take(type);
    // Fills up to three in any case, as kWrongTypes holds six different weighted types. A question
    // without any wrong answers ends with "C1C2P1" and shows empty entries.
    for (const char* type : kWrongTypes) take(type);
    std::string combo;
    for (const std::string& type : types) combo += type;
    ZV_LOG("--- question %s: answer combo \"%s\" is not three types it has, using \"%s\"", getId().c_str(),
           given.c_str(), combo.c_str());
    return combo;
}

void QuestionModel::calcAnswers(const std::string& combo) {
    ApiObject choosed;
    ApiObject comboIds;
    comboIds.setArray();
    const std::string used = chooseCombo(combo);
    // Storing the combo makes later calls settle on the same three types as long as the question
    // still has them; only their buttons change.
    if (used != getAnswerCombo()) record_["answerCombo"] = used;

    ApiObject answers;
    if (record_.hasMemeber("answers")) answers = record_["answers"];
    calcAnswersFromCombo(used, answers, choosed, comboIds);
    record_["choosedAnswers"] = choosed;
    record_["answersComboIds"] = comboIds;

    ApiObject idToButton;
    // Maps each shown answer id to its button. Entries with the same id, such as two missing
    // answers with an empty one, share a key, and the higher button number stays.
    for (int i = 0; i < 4; ++i) idToButton[choosed["data"][i]["id"].getString()] = i;
    // The map is kept inside "answers", which this line creates if the record had none. Its key is
    // not in the weight table, so it can't be taken for a wrong-answer type.
    record_["answers"]["idAnswerToButtonIndex"] = idToButton;
}

ApiObject QuestionModel::getChoosedAnswers() const {
    ApiObject copy;
    copy.setArray();
    if (record_.hasMemeber("choosedAnswers") && record_["choosedAnswers"].hasMemeber("data"))
        copy = record_["choosedAnswers"]["data"];
    return copy;
}

int QuestionModel::getRightAnswerIndex() const {
    // 0 is also a real button, so the value alone does not tell whether calcAnswers has run.
    if (!record_.hasMemeber("choosedAnswers")) return 0;
    ApiObjectItem choosed = record_["choosedAnswers"];
    return choosed.hasMemeber("rightAnswerIndex") ? choosed["rightAnswerIndex"].getInt() : 0;
}

int QuestionModel::getHardestWrongAnswerIndex() const {
    if (!record_.hasMemeber("choosedAnswers")) return 0;
    ApiObjectItem choosed = record_["choosedAnswers"];
    return choosed.hasMemeber("hardestWrongAnswerIndex") ? choosed["hardestWrongAnswerIndex"].getInt() : 0;
}

std::string QuestionModel::getIdAnswer(int index) const {
    if (index < 0 || index > 3 || !record_.hasMemeber("choosedAnswers")) return std::string();
    ApiObjectItem choosed = record_["choosedAnswers"];
    if (!choosed.hasMemeber("data")) return std::string();
    ApiObjectItem entry = choosed["data"][index];
    return entry.hasMemeber("id") ? entry["id"].getString() : std::string();
}

ApiObject QuestionModel::getAnswesComboIds() const {
    ApiObject copy;
    copy.setArray();
    if (record_.hasMemeber("answersComboIds")) copy = record_["answersComboIds"];
    return copy;
}

}  // namespace zv
