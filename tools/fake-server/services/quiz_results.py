"""Game.sendQuizLogs as a checking back end: every "data" entry is checked
against the quiz it names (quiz_checker.py); the first mismatch refuses the
whole call with a fault and nothing is stored. Accepted quizzes are scored by
the game's question rule and their points go into the session's profile; a
quiz accepted before answers its first result again and counts once.

Per session (`Session.quiz_settings`): the question count, time-out and right
percent of the games handed out from now on, and bonuses added to every
result. Per session the server also keeps the quizzes handed out
(`Session.handed`), the logs it accepted and the refusals it answered.
"""

import json
import os

from . import level_up, quiz_checker
from .registry import Fault

# Points that open the level-up; the total then counts on from 0.
LEVEL_UP_POINTS = 10000
WIN_BONUS = {"points": 50, "text": "Win bonus"}
MAX_LEVEL = 99
# Who plays a game without a matched or friend opponent: the game's own character.
CHARACTER_ID = "0"
ASSET_QUIZ_NAMES = ["getGame_-%d_iphone5.json" % n for n in range(1, 6)]

def remember(session, quiz, timeout, opponents=(), matched=False, level_up=False):
    """Keeps a quiz handed to `session`, with the opponents its log may name
    ("0" always, the matched opponents with `matched`)."""
    return quiz_checker.remember(session.handed, quiz, timeout, set(opponents) | {CHARACTER_ID}, matched,
                                 level_up, [session.profile.get("id")])


def remember_matched(session, player_ids):
    session.matched_opponents.update(str(p) for p in player_ids)


# --- the asset quizzes ------------------------------------------------------

def load_asset_quizzes(folder):
    """The five asset game replies in `folder` ({"result": game} files), as
    (quiz, timeout) pairs; a missing or malformed one is left out."""
    games = []
    for name in ASSET_QUIZ_NAMES:
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as handle:
                game = json.load(handle)["result"]
            games.append((game["quiz"], int(game["timeout"])))
        except (OSError, ValueError, KeyError, TypeError):
            continue
    return games


def _with_assets(state, session):
    """The session's handed quizzes; the asset quizzes count as handed to each."""
    handed = session.handed
    for quiz, timeout in state.asset_quizzes:
        if str(quiz.get("id")) not in handed:
            remember(session, quiz, timeout, matched=True)
    return handed


# --- sending ----------------------------------------------------------------

def _score(session, handed, entry):
    """The result of a newly accepted quiz; its points go into the profile."""
    mine = sum(quiz_checker.question_points(handed, entry["myLog"]))
    theirs = sum(quiz_checker.question_points(handed, entry["opponentsLog"]))
    bonuses = [dict(WIN_BONUS)] if mine > theirs else []
    bonuses += [dict(b) for b in session.quiz_settings["bonuses"]]
    gained = mine + sum(b["points"] for b in bonuses)
    profile = session.profile
    before = int(profile.get("totalPoints") or 0)
    total = before + gained
    achieved = False
    if handed.level_up and profile.get("isLevelUpActive"):
        if mine > theirs:
            profile["level"] = min(MAX_LEVEL, int(profile.get("level") or 1) + 1)
            profile["isLevelUpActive"] = False
            profile["isMaxPointsInLevelUpReached"] = False
            achieved = True
        else:
            profile["triesLeft"] = max(0, int(profile.get("triesLeft") or 0) - 1)
        level_up.take_used_power_ups(profile, entry["myLog"])
    elif not profile.get("isLevelUpActive") and before < LEVEL_UP_POINTS <= total:
        total -= LEVEL_UP_POINTS
        if "withoutLevelUp" in (profile.get("zvModifiers") or []):
            profile["level"] = min(MAX_LEVEL, int(profile.get("level") or 1) + 1)
            achieved = True
        else:
            profile["isLevelUpActive"] = True
            profile["isMaxPointsInLevelUpReached"] = True
            profile["triesLeft"] = profile.get("tries", 3)
    profile["totalPoints"] = total
    return {"code": 1, "idQuiz": entry["idQuiz"], "questionsPoints": mine, "opponentQuestionsPoints": theirs,
            "bonuses": bonuses, "totalPoints": total, "isLevelUpAchieved": achieved,
            "updatedProfile": dict(profile)}


def send_quiz_logs(state, session, args):
    data = args.get("data")
    entries = data if isinstance(data, list) else []
    handed = _with_assets(state, session)
    players = {str(session.profile.get("id"))}
    for entry in entries:
        mismatch = quiz_checker.check_entry(handed, entry, players, session.matched_opponents)
        if mismatch:
            session.quiz_log_refusals.append({"idQuiz": entry.get("idQuiz") if isinstance(entry, dict) else None,
                             "text": mismatch})
            raise Fault("client", mismatch)
    results = []
    for entry in entries:
        quiz = handed[str(entry["idQuiz"])]
        if quiz.result is None:
            quiz.result = _score(session, quiz, entry)
            session.accepted_quiz_logs.append({"idQuiz": entry["idQuiz"], "entry": entry, "result": quiz.result})
        results.append(quiz.result)
    # The game's own send names its quiz; a flush reads nothing of the reply.
    wanted = str(args.get("idQuiz"))
    reply = next((r for r in results if str(r["idQuiz"]) == wanted), results[-1] if results else None)
    if reply is None:
        profile = session.profile
        reply = {"code": 1, "questionsPoints": 0, "opponentQuestionsPoints": 0, "bonuses": [],
                 "totalPoints": int(profile.get("totalPoints") or 0), "isLevelUpAchieved": False,
                 "updatedProfile": dict(profile)}
    return reply


def apply_settings(session, options):
    """Checks and applies a settings patch; the error text, or None."""
    settings = session.quiz_settings
    for key in ("questionCount", "timeout", "rightPercent"):
        if key in options:
            value = options[key]
            bounds = {"questionCount": (1, 10), "timeout": (1000, 600000), "rightPercent": (0, 100)}[key]
            if value is not None and not (isinstance(value, int) and not isinstance(value, bool)
                                          and bounds[0] <= value <= bounds[1]):
                return "%s must be null or an integer from %d to %d" % (key, bounds[0], bounds[1])
    bonuses = options.get("bonuses", settings["bonuses"])
    if not isinstance(bonuses, list) or not all(
            isinstance(b, dict) and isinstance(b.get("points"), int) and isinstance(b.get("text"), str)
            for b in bonuses):
        return "bonuses must be a list of {\"points\": integer, \"text\": text}"
    if not isinstance(options.get("withoutPowerUps", False), bool):
        return "withoutPowerUps must be true or false"
    profile = options.get("profile", {})
    if not isinstance(profile, dict):
        return "profile must be an object"
    error = level_up.check_profile_settings(profile)
    if error:
        return error
    for key in ("questionCount", "timeout", "rightPercent"):
        if key in options:
            settings[key] = options[key]
    settings["bonuses"] = [dict(b) for b in bonuses]
    if "withoutPowerUps" in options:
        settings["withoutPowerUps"] = options["withoutPowerUps"]
    level_up.apply_profile_settings(session, profile)
    return None


def view(session):
    """What the control side reads of one session's quiz logs."""
    return {
        "settings": session.quiz_settings,
        "handed": sorted(session.handed),
        "accepted": session.accepted_quiz_logs,
        "refusals": session.quiz_log_refusals,
        "firstGamesStarted": session.first_games_started,
    }
