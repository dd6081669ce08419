/*
 * Counts points from the left player's panel over to the total and shows bonuses one after
 * another, each added to the total. Public operations record their arguments, check that the
 * widgets are there, and hand over to the run... methods. Transfers tick on the total's scheduler;
 * a bonus chain is driven by a stored step that each finished bonus runs again. Two generation
 * counters, raised by new runs and by deinit(), make callbacks of older runs do nothing. `done` is
 * posted for later when an operation has nothing to animate, so callers are not re-entered.
 */
#include "quizscreens/QSResultScreenCtrl.h"

#include "core/config/Config.h"
#include "core/flow/Scenario.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/Delay.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/app/Scheduler.h"
#include "engine/text/Label.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/QSResultScreenView.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include <memory>

namespace zv {
namespace {

// Posts `done` to the main thread instead of calling it here; an unset callback posts nothing.
void later(const Callback& done) {
    if (done) Scenario::runOnMainThreadUnowned([done] { done(nullptr); });
}

// Zero counts as positive: 5 gives "+5", 0 gives "+0" and -3 gives "-3", whose sign comes from
// std::to_string.
std::string signedText(int points) { return (points >= 0 ? "+" : "") + std::to_string(points); }

// Splits `bonuses` at the limit: the ones that fit, and the rest in
// `overflow` (the bonus that crosses the limit in both, split).
std::vector<QuizBonusModel> walkBonuses(int start, int limit, const std::vector<QuizBonusModel>& bonuses,
                                        std::vector<QuizBonusModel>& overflow) {
    std::vector<QuizBonusModel> fitting;
    // Wider than int, so that adding up the bonuses does not overflow before the comparison with
    // the limit.
    long long sum = start;
    bool crossed = false;
    for (const QuizBonusModel& bonus : bonuses) {
        // Once the limit has been crossed, later bonuses go over whole, whatever their sign.
        if (crossed) {
            overflow.push_back(bonus);
            continue;
        }
        sum += bonus.points;
        if (sum <= limit) {
            fitting.push_back(bonus);
            continue;
        }
        crossed = true;
        // With start 90, limit 100 and bonuses 5, 10, 7, the sum reaches 95 and then 105, so
        // `over` is 5. The second bonus is split into 5 and 5 under the same text, and the 7 goes
        // to the overflow whole.
        const int over = static_cast<int>(sum - limit);
        fitting.emplace_back(bonus.points - over, bonus.text);
        overflow.emplace_back(over, bonus.text);
    }
    return fitting;
}

}  // namespace

void QSResultScreenCtrl::init(ScreenView* screenView) {
    // A screen of another type gives null here, and the operations then act as if no screen were
    // bound.
    view = dynamic_cast<QSResultScreenView*>(screenView);
    ScreenCtrl::init(screenView);
}

void QSResultScreenCtrl::deinit() {
    view = nullptr;
    // Whatever still runs belongs to the widgets that went.
    ++chainGeneration;
    // Callbacks compare the number they captured with this one, so those that arrive after the
    // screen went return before they touch a widget.
    ++bonusGeneration;
    nextBonusStep = nullptr;
    ScreenCtrl::deinit();
}

void QSResultScreenCtrl::setEnabled(bool) {}

// Gate of the public operations: the view only when both the players panel and the total exist,
// else null and a log line naming the operation. Callers record before they ask, so the record is
// complete without a screen too.
QSResultScreenView* QSResultScreenCtrl::bound(const char* operation) const {
    if (view && view->getPlayersPanel() && view->getTotalPoints()) return view;
    ZV_LOG("--- result screen: %s without its widgets", operation);
    return nullptr;
}

PlayerPanel* QSResultScreenCtrl::leftPanel() const { return view ? view->getLeftPlayerPanel() : nullptr; }

FlipScore* QSResultScreenCtrl::total() const { return view ? view->getTotalPoints() : nullptr; }

void QSResultScreenCtrl::setLeftPlayerScore(const std::string& text) {
    record("setLeftPlayerScore(" + text + ")");
    if (bound("setLeftPlayerScore")) leftPanel()->setScore(text);
}

void QSResultScreenCtrl::setLeftPlayerAvatar(const std::string& path) {
    record("setLeftPlayerAvatar(" + path + ")");
    if (bound("setLeftPlayerAvatar")) leftPanel()->setAvatar(path);
}

void QSResultScreenCtrl::setLeftPlayerNickname(const std::string& text) {
    record("setLeftPlayerNickname(" + text + ")");
    if (bound("setLeftPlayerNickname")) leftPanel()->setNickname(text);
}

void QSResultScreenCtrl::setLeftPlayerLevel(const std::string& text) {
    record("setLeftPlayerLevel(" + text + ")");
    if (bound("setLeftPlayerLevel")) leftPanel()->setLevel(text);
}

void QSResultScreenCtrl::setTotalPoints(const std::string& text) {
    record("setTotalPoints(" + text + ")");
    if (bound("setTotalPoints")) total()->setValue(text);
}

// 120 with the bonuses 10 "a" and -5 "b" becomes "120,+10 a,-5 b"; without bonuses only the number
// is left.
std::string QSResultScreenCtrl::describe(int points, const std::vector<QuizBonusModel>& bonuses) {
    std::string text = std::to_string(points);
    for (const QuizBonusModel& bonus : bonuses) text += "," + signedText(bonus.points) + " " + bonus.text;
    return text;
}

// `direct` means the caller's own call is still on the stack, so `done` is posted. Otherwise we
// are already inside a later callback and it can run at once.
void QSResultScreenCtrl::finish(const Callback& done, bool direct) {
    if (direct)
        later(done);
    else if (done)
        done(nullptr);
}

void QSResultScreenCtrl::transferResultPoints(int points, const Callback& done) {
    record("transferResultPoints(" + std::to_string(points) + ")");
    if (!bound("transferResultPoints")) {
        later(done);
        return;
    }
    runTransfer(points, done, true);
}

// Moves the points digit by digit in timed ticks. With no points to move, or a panel showing less
// than 1, nothing is counted and `done` still comes, so a bonus chain behind it goes on.
void QSResultScreenCtrl::runTransfer(int points, const Callback& done, bool direct) {
    FlipScore* totalScore = total();
    PlayerPanel* panel = leftPanel();
    if (!totalScore || !panel || points <= 0) {
        finish(done, direct);
        return;
    }
    const FlipScore* panelScore = panel->getScore();
    const int left = panelScore ? panelScore->getValueInt() : 0;
    if (left < 1) {
        finish(done, direct);
        return;
    }
    // A transfer still running under this key is dropped without its `done`; the new one starts
    // from the values shown now.
    totalScore->unschedule(kTransferKey);
    struct Counters {
        int hundreds, tens, units, remaining, left, total;
    };
    // Shared, so the state lives on between ticks after this method returns. 234 splits into 2, 3
    // and 4 and takes four ticks: 111, 111, 11 and 1. 1250 has 12 hundreds and takes twelve.
    auto c = std::make_shared<Counters>(
        Counters{points / 100, (points % 100) / 10, points % 10, points, left, totalScore->getValueInt()});
    // Ticks until nothing remains, however many hundreds there are.
    totalScore->schedule(
        [c, totalScore, panel, done](float) {
            if (c->hundreds > 0) {
                --c->hundreds;
                c->remaining -= 100;
                c->left -= 100;
                c->total += 100;
            }
            if (c->tens > 0) {
                --c->tens;
                c->remaining -= 10;
                c->left -= 10;
                c->total += 10;
            }
            if (c->units > 0) {
                --c->units;
                c->remaining -= 1;
                c->left -= 1;
                c->total += 1;
            }
            totalScore->singleFlipValue(c->total);
            // A panel that showed fewer points than moved ends blank, never
            // below zero.
            panel->singleFlipScore(c->left > 0 ? std::to_string(c->left) : "", Callback());
            if (c->remaining > 0) return;
            // Copied first, because unscheduling may destroy this lambda together with its
            // captured `done`.
            const Callback finished = done;
            totalScore->unschedule(kTransferKey);
            if (finished) finished(nullptr);
        },
        kTransferInterval, engine::Scheduler::kRepeatForever, 0.0f, kTransferKey);
}

void QSResultScreenCtrl::transferResultPointsAndShowBonuses(int points, const std::vector<QuizBonusModel>& bonuses,
                                                            const Callback& done) {
    record("transferResultPointsAndShowBonuses(" + describe(points, bonuses) + ")");
    if (!bound("transferResultPointsAndShowBonuses")) {
        later(done);
        return;
    }
    runTransferAndBonuses(points, bonuses, done, true);
}

void QSResultScreenCtrl::runTransferAndBonuses(int points, const std::vector<QuizBonusModel>& bonuses,
                                               const Callback& done, bool direct) {
    // Nothing to count, so the bonuses start inside the caller's call and `direct` is passed on
    // unchanged.
    if (points < 1) {
        runBonuses(bonuses, done, direct);
        return;
    }
    const int generation = chainGeneration;
    runTransfer(
        points,
        [this, bonuses, done, generation](void*) {
            // The screen went while the points were counted.
            if (generation != chainGeneration) return;
            // By now the caller's call has returned, hence `false`: with no bonuses `done` runs
            // here without another round of posting.
            runBonuses(bonuses, done, false);
        },
        direct);
}

void QSResultScreenCtrl::transferResultPointsAndShowBonusesLimited(int points, int totalBefore, int limit,
                                                                   const std::vector<QuizBonusModel>& bonuses,
                                                                   int& overflowPoints,
                                                                   std::vector<QuizBonusModel>& overflowBonuses,
                                                                   const Callback& done) {
    // Cleared before `bonuses` is read, so the two must not be the same vector. Both overflow
    // results are complete when this method returns, before any animation ends.
    overflowBonuses.clear();
    const long long reached = static_cast<long long>(points) + totalBefore;
    // With 50 points, a total of 80 and a limit of 100, 130 is reached: 30 overflow and 50 - 30 =
    // 20 are moved.
    overflowPoints = reached > limit ? static_cast<int>(reached - limit) : 0;
    int moved = 0;
    std::vector<QuizBonusModel> shown;
    if (reached > limit) {
        // Whatever the total, no bonus fits above the limit.
        overflowBonuses = bonuses;
        if (totalBefore < limit) moved = points - overflowPoints;
    } else {
        std::vector<QuizBonusModel> fitting = walkBonuses(static_cast<int>(reached), limit, bonuses, overflowBonuses);
        // A total already at the limit shows nothing, though the split into overflow has still
        // been made.
        if (totalBefore < limit) {
            moved = points;
            shown = std::move(fitting);
        }
    }
    record("transferResultPointsAndShowBonusesLimited(" + describe(moved, shown) + ")");
    // The record above holds only the part that is shown. At or above the limit the widgets stay
    // as they are and `done` is posted.
    if (!bound("transferResultPointsAndShowBonusesLimited") || totalBefore >= limit) {
        later(done);
        return;
    }
    runTransferAndBonuses(moved, shown, done, true);
}

void QSResultScreenCtrl::showBonuses(const std::vector<QuizBonusModel>& bonuses, const Callback& done) {
    record("showBonuses(" + describe(0, bonuses).substr(1) + ")");
    if (!bound("showBonuses")) {
        later(done);
        return;
    }
    runBonuses(bonuses, done, true);
}

void QSResultScreenCtrl::runBonuses(const std::vector<QuizBonusModel>& bonuses, const Callback& done, bool direct) {
    // Starting a chain retires the one before it, and also a transfer whose bonuses have not
    // started yet; their `done` is then not called.
    const int chain = ++chainGeneration;
    if (bonuses.empty()) {
        nextBonusStep = nullptr;
        finish(done, direct);
        return;
    }
    // The list is copied and the position shared, because the step is copied around and outlives
    // the caller's vector. Two bonuses take three runs of the step: one for each bonus and one to
    // finish.
    auto list = std::make_shared<const std::vector<QuizBonusModel>>(bonuses);
    auto counter = std::make_shared<size_t>(0);
    // Each bonus ends by running whatever step is stored then, only while
    // its chain is still the running one.
    const Callback advance = [this, chain](void*) {
        if (chain != chainGeneration || !nextBonusStep) return;
        // Run from a copy, as the last step clears nextBonusStep while it is still executing.
        const Callback step = nextBonusStep;
        step(nullptr);
    };
    nextBonusStep = [this, list, counter, done, advance](void*) {
        if (*counter < list->size()) {
            const QuizBonusModel bonus = (*list)[(*counter)++];
            runBonus(bonus, advance);
            return;
        }
        const Callback finished = done;
        // Cleared before `finished` runs, so a callback that starts a new chain keeps the step it
        // has just stored.
        nextBonusStep = nullptr;
        if (finished) finished(nullptr);
    };
    const Callback first = nextBonusStep;
    first(nullptr);
}

void QSResultScreenCtrl::showBonus(const QuizBonusModel& bonus, const Callback& done) {
    record("showBonus(" + signedText(bonus.points) + " " + bonus.text + ")");
    if (!bound("showBonus")) {
        later(done);
        return;
    }
    runBonus(bonus, done);
}

// Fades in both labels, flips the total, holds, fades out and then runs `done`. Only the points
// label's sequence carries the callbacks; the text label just keeps the same timing. Without the
// widgets the total is unchanged and `done` is posted, so a chain still reaches its end.
void QSResultScreenCtrl::runBonus(const QuizBonusModel& bonus, const Callback& done) {
    engine::Label* points = view ? view->getBonusPointsLabel() : nullptr;
    LabelRichTTF* text = view ? view->getBonusTextLabel() : nullptr;
    FlipScore* totalScore = total();
    if (!points || !text || !totalScore) {
        later(done);
        return;
    }
    const Config* config = Config::getInstance();
    const float fade = config->textFadeTime;
    const float hold = config->bonusDelay;
    const int generation = ++bonusGeneration;
    // A bonus shown over another silences the old one.
    points->stopAllActions();
    text->stopAllActions();
    points->setOpacity(0);
    text->setOpacity(0);
    points->setString(signedText(bonus.points));
    text->setString(bonus.text);
    text->runAction(engine::Sequence::create(engine::Delay::create(fade), engine::FadeIn::create(fade)));
    const int change = bonus.points;
    const auto fadeOut = [this, generation, points, text, done, fade, hold](void*) {
        // The call comes from the total's flip, which stopping the labels' actions does not
        // cancel; without this test an older bonus would fade out a newer one's text.
        if (generation != bonusGeneration) return;
        text->runAction(engine::Sequence::create(engine::Delay::create(hold), engine::FadeOut::create(fade)));
        points->runAction(engine::Sequence::create(engine::Delay::create(hold), engine::FadeOut::create(fade),
                                                   engine::Call::create([done] {
                                                       if (done) done(nullptr);
                                                   })));
    };
    points->runAction(engine::Sequence::create(
        engine::Delay::create(fade), engine::FadeIn::create(fade),
        engine::Call::create([this, generation, totalScore, change, fadeOut] {
            if (generation != bonusGeneration) return;
            // The total is read when the flip starts and not when the bonus was requested, so
            // changes made during the fade-in count. A total of 100 and a bonus of -5 flips to 95.
            totalScore->flipValue(totalScore->getValueInt() + change, fadeOut);
        })));
}

}  // namespace zv
