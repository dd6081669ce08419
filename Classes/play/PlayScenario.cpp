#include "play/PlayScenario.h"

#include "core/app/ModelsCtrl.h"
#include "game/quiz/QuestionModel.h"
#include "screens/root/AppScreenViewCtrls.h"

namespace zv {

QSQuestionScreenCtrl* PlayScenario::questionScreen() {
    if (screenOverride) return screenOverride;
    AppScreenViewCtrls* ctrls = viewCtrls();
    return ctrls ? &ctrls->qsQuestionScreenCtrl : nullptr;
}

QuestionModel* PlayScenario::currentQuestion() {
    // The stand-in before the first question has no id.
    QuestionModel* question = models()->getCurrentQuestion();
    return question && !question->getId().empty() ? question : nullptr;
}

uint64_t PlayScenario::timestampOf(const ApiObject& data) {
    return data.isKeySet("timestamp") ? data["timestamp"].getULLInt() : 0;
}

int PlayScenario::intOf(const ApiObject& data, const std::string& key) {
    return data.isKeySet(key) ? data[key].getInt() : 0;
}

std::string PlayScenario::stringOf(const ApiObject& data, const std::string& key) {
    return data.isKeySet(key) ? data[key].getString() : std::string();
}

}  // namespace zv
