/*
 * Builds the standing scenarios from the models and the Api. Ids and the auth level are passed as
 * lambdas that read the models when called, so a profile loaded later is seen; they hold the
 * models by reference and must not outlive them.
 */
#include "core/app/Scenarios.h"

#include "account/session/Session.h"
#include "core/app/ModelsCtrl.h"

namespace zv {

namespace {

QuizLogScenario::Sources quizLogSources(ModelsCtrl& models) {
    QuizLogScenario::Sources sources;
    sources.playerId = [&models] { return models.playerProfile.getId(); };
    sources.opponentId = [&models] { return models.opponentProfile.getId(); };
    return sources;
}

}  // namespace

Scenarios::Scenarios(ModelsCtrl& models, Api& api)
    : quizLogScenario(quizLogSources(models)),
      networkScenario(api),
      categoryScreenScenario(api),
      facebookScenario(api),
      socketMangerScenario(api),
      easyStartScreenScenario([] { return Session::getSid(); },
                              [&models] { return models.playerProfile.getJSON()["authLevel"].getInt(); }),
      stateLoggerScenario(api) {}

}  // namespace zv
