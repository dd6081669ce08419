#include "play/PlayScenario.h"

#include "core/app/ModelsCtrl.h"
#include "screens/root/AppScreenViewCtrls.h"

namespace zv {

QSQuestionScreenCtrl* PlayScenario::questionScreen() {
    if (screenOverride) return screenOverride;
    AppScreenViewCtrls* ctrls = viewCtrls();
    return ctrls ? &ctrls->qsQuestionScreenCtrl : nullptr;
}

std::shared_ptr<QuestionModel> PlayScenario::currentQuestion() { return models()->getCurrentQuestion(); }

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
