/*
 * Plays the result of a one-round game with a friend as a chain of callbacks. showResults sets the
 * verdict and flips both counters; when both have reported, showBonuses walks through the list,
 * and showBonus animates one entry and calls back for the next. The caller's completion is handed
 * down this chain and runs at its end. Where the widgets are missing, the steps call their
 * completion directly, so the flow goes on without animation.
 */
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"

#include "core/config/Config.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "game/games/GameModel.h"
#include "game/results/GameWithFriendResultModel.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"
#include "quizscreens/results/FriendRounds.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/Delay.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/text/Label.h"

#include <memory>

namespace zv {
namespace {

// An empty completion is skipped, so the callers need not test for one.
void call(const Callback& done) {
    if (done) done(nullptr);
}


// Delay and fade in one action, which lets the bonus text keep time with the longer sequence that
// runs on the points.
engine::FiniteTimeAction* delayedFade(float delay, engine::FiniteTimeAction* fade) {
    return engine::Sequence::create(engine::Delay::create(delay), fade);
}

}  // namespace

std::string QSResultWithFriendScreenOneRoundCtrl::bonusPointsText(int points) {
    return points > 0 ? "+" + std::to_string(points) : std::to_string(points);
}

QSResultWithFriendScreenOneRoundView* QSResultWithFriendScreenOneRoundCtrl::oneRoundWidgets(
    const char* operation) const {
    // A view of another type gives null just as missing widgets do, so callers have a single case
    // to test.
    return dynamic_cast<QSResultWithFriendScreenOneRoundView*>(widgets(operation));
}

void QSResultWithFriendScreenOneRoundCtrl::showResults(const GameModel& game, const Callback& done) {
    showResults(game.getResultsData(), done);
}

void QSResultWithFriendScreenOneRoundCtrl::showResults(const GameWithFriendResultModel& results,
                                                       const Callback& done) {
    ZV_LOG("--- QSResultWithFriendScreenOneRoundCtrl::showResults");
    // A copy, because the bonuses are shown only after the counters have finished, when the
    // caller's results may be gone.
    std::vector<QuizBonusModel> bonuses = results.getBonuses();
    Callback final = [done](void*) {
        ZV_LOG("--- QSResultWithFriendScreenOneRoundCtrl::showResults callback");
        call(done);
    };
    auto next = [this, bonuses, final](void*) { showBonuses(bonuses, final); };

    const FriendRounds rounds(results.getData());
    const bool hasRound = rounds.count() > 0;
    QSResultWithFriendScreenOneRoundView* v = oneRoundWidgets("showResults");
    if (!hasRound || !v) {
        // Without a round there is no verdict; the bonuses and `done` still
        // come, so that the flow can offer the next game.
        if (!hasRound) ZV_LOG("--- QSResultWithFriendScreenOneRoundCtrl::showResults: no rounds");
        // Runs inside the call. With no widgets, or with an empty list, `done` therefore comes
        // before showResults returns.
        next(nullptr);
        return;
    }
    const int p = rounds.playerPoints(0);
    const int o = rounds.opponentPoints(0);
    v->showResultText(p > o ? "You Won!" : p == o ? "You tied" : "You lost");
    // The 2 stands for the two flips below, which share this callback. It must match their number,
    // or the bonuses would start early or not at all.
    const Callback join = AsyncTools::createWaitCallback(next, 2);
    v->getRightScore()->flipValue(o, join);
    v->getLeftScore()->flipValue(p, join);
    ZV_LOG("--- QSResultWithFriendScreenOneRoundCtrl::showResults 2");
}

void QSResultWithFriendScreenOneRoundCtrl::showBonuses(const std::vector<QuizBonusModel>& bonuses,
                                                       const Callback& done) {
    if (bonuses.empty() || !oneRoundWidgets("showBonuses")) {
        call(done);
        return;
    }
    // The step knows itself weakly; the bonus being shown holds it, so a
    // later showBonuses cannot mix its list into this one.
    auto index = std::make_shared<size_t>(0);
    auto step = std::make_shared<Callback>();
    *step = [this, bonuses, done, index, self = std::weak_ptr<Callback>(step)](void*) {
        // The strong reference goes into the completion given to showBonus and keeps the step, its
        // list and its index alive while the bonus is on show. Capturing it in the step itself
        // would make a cycle that is never freed.
        const std::shared_ptr<Callback> held = self.lock();
        if (held && *index < bonuses.size()) {
            // The index moves on before showBonus is called, since that may complete at once and
            // enter this step again. With two bonuses the index goes 0, 1, 2, and the third entry
            // finds the end and calls `done`.
            const QuizBonusModel& bonus = bonuses[(*index)++];
            showBonus(bonus, [held](void*) { (*held)(nullptr); });
            return;
        }
        call(done);
    };
    // The member owns the step from here on; the next showBonuses replaces it and gives up this
    // hold on the old chain.
    bonusStep = [step](void*) { (*step)(nullptr); };
    bonusStep(nullptr);
}

void QSResultWithFriendScreenOneRoundCtrl::showBonus(const QuizBonusModel& bonus, const Callback& done) {
    QSResultWithFriendScreenOneRoundView* v = oneRoundWidgets("showBonus");
    if (!v) {
        call(done);
        return;
    }
    const Config* config = Config::getInstance();
    const float fade = config->textFadeTime;
    const float hold = config->bonusDelay;
    engine::Label* points = v->getBonusPointsLabel();
    LabelRichTTF* text = v->getBonusText();
    // Cuts off a bonus still on show. Its completion sits in the stopped action on the points, so
    // it does not run any more.
    points->stopAllActions();
    text->stopAllActions();
    points->setString(bonusPointsText(bonus.points));
    text->setString(bonus.text);
    text->runAction(delayedFade(fade, engine::FadeIn::create(fade)));
    // Runs when the points have faded in. Only the points' sequence carries `done`, so it comes
    // once, though two nodes are animated. With a fade of 0.5 s and a hold of 1 s that is 0.5 +
    // 0.5 + 1 + 0.5 = 2.5 s after the start.
    auto holdThenOut = [points, text, fade, hold, done] {
        text->runAction(delayedFade(hold, engine::FadeOut::create(fade)));
        points->runAction(engine::Sequence::create(engine::Delay::create(hold), engine::FadeOut::create(fade),
                                                   engine::Call::create([done] { call(done); })));
    };
    points->runAction(engine::Sequence::create(engine::Delay::create(fade), engine::FadeIn::create(fade),
                                               engine::Call::create(holdThenOut)));
}

}  // namespace zv
