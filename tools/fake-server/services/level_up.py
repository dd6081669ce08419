"""Level-up games and the first-game notice.

- "getGameMetadataById" checks its "isLevelUp" against the kind of the quiz:
  a quiz handed out by "getGameLevelUp" is a level-up quiz and is refused as
  a plain one; a stock quiz ("getGame", "getGameOnBackground") may be played
  either way, and asked for with "1" it is scored as a level-up game.
- "setFirstGameStarted" {"sid", "idQuiz", "timestamp"} is recorded per session
  (`Session.first_games_started`).
- The per-session profile settings of the quiz-log back end take the level-up
  members, the power-up counts (merged into the profile's) and "zvModifiers",
  each checked.
- A level-up result takes the power-ups the player used off the counts.
"""

from .registry import Fault, method

POWER_UP_KEYS = {"Remove2": "remove2", "CopyCat": "copyCat", "DoubleDown": "doubleDown"}
COUNT_MEMBERS = ("tries", "hours", "triesLeft", "hoursLeft", "minutesLeft")


def level_up_flag(value):
    """"1"/"0", 1/0 or a boolean as True/False; None for anything else."""
    if isinstance(value, bool):
        return value
    if value in (0, 1, "0", "1"):
        return int(value) == 1
    return None


def check_metadata_kind(session, quiz_id, is_level_up):
    """Faults when the quiz cannot be played as asked; marks a stock quiz
    asked for as a level-up game."""
    wanted = level_up_flag(is_level_up)
    if wanted is None:
        raise Fault("client", "isLevelUp must be \"0\" or \"1\"")
    handed = session.handed.get(str(quiz_id))
    if handed is None:
        return
    if handed.level_up and not wanted:
        raise Fault("client", "quiz %s is a level-up quiz" % quiz_id)
    if wanted:
        handed.level_up = True


@method("Game", "setFirstGameStarted", (("sid", "string"), ("idQuiz", "string"), ("timestamp", "string")))
def set_first_game_started(state, args):
    session = state.session(args)
    quiz_id, timestamp = args.get("idQuiz"), args.get("timestamp")
    if not isinstance(quiz_id, str) or not isinstance(timestamp, str) or not timestamp.isdigit():
        raise Fault("client", "idQuiz and timestamp must be decimal text")
    session.first_games_started.append({"idQuiz": quiz_id, "timestamp": timestamp})
    return {"code": 1}


def _is_count(value):
    return isinstance(value, int) and not isinstance(value, bool) and value >= 0


def check_profile_settings(profile):
    """The error text of a profile settings patch's level-up members, power-up
    counts and modifiers, or None."""
    if "isLevelUpActive" in profile and not isinstance(profile["isLevelUpActive"], bool):
        return "isLevelUpActive must be true or false"
    for key in COUNT_MEMBERS:
        if key in profile and not _is_count(profile[key]):
            return "%s must be a whole number of at least 0" % key
    power_ups = profile.get("powerUps", {})
    if not isinstance(power_ups, dict) or any(
            key not in POWER_UP_KEYS.values() or not _is_count(count) for key, count in power_ups.items()):
        return "powerUps must map remove2, copyCat and doubleDown to whole numbers of at least 0"
    modifiers = profile.get("zvModifiers", [])
    if not isinstance(modifiers, list) or not all(isinstance(m, str) for m in modifiers):
        return "zvModifiers must be a list of texts"
    return None


def apply_profile_settings(session, profile):
    """Sets a checked patch; the power-up counts named are merged."""
    patch = dict(profile)
    if "powerUps" in patch:
        counts = dict(session.profile.get("powerUps") or {})
        counts.update(patch.pop("powerUps"))
        session.profile["powerUps"] = counts
    session.profile.update(patch)


def take_used_power_ups(profile, log):
    """The power-ups of the player's checked log leave the profile's counts."""
    counts = dict(profile.get("powerUps") or {})
    for power_up in log.get("powerUps", []):
        key = POWER_UP_KEYS.get(power_up.get("type"))
        if key is not None:
            counts[key] = max(0, int(counts.get(key) or 0) - 1)
    profile["powerUps"] = counts
