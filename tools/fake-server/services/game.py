"""Game: single games, level-up games and the quiz stock. Every quiz comes
from the question bank (question_bank.py)."""

from .question_bank import bank_of
from .registry import Fault, method

# Points of a right answer, and the bonuses of a result.
POINTS_PER_RIGHT_ANSWER = 20
PLAYED_BONUS = {"points": 10, "text": "Quiz played"}
PERFECT_BONUS = {"points": 50, "text": "<em>Perfect</em> quiz"}
# Points that make a level.
POINTS_PER_LEVEL = 1000


def hand_out(state, session, level_up=False):
    """A new game reply, remembered by the session."""
    if level_up:
        session.level_up_games += 1
    game = bank_of(state).make_game(state.picture_url, session.level_up_games if level_up else 0)
    session.single_games.append(game["quiz"]["id"])
    return game


def player_record(state, player, compatibility):
    return {"id": player["id"], "nickname": player["userName"], "level": player["level"],
            "compatibility": compatibility, "image": state.picture_url(player["picture"])}


@method("Game", "getMatchedOpponents", (("sid", "string"),))
def get_matched_opponents(state, args):
    """The first roster player as the real match, the others in groups of up to three."""
    state.session(args)
    bank = bank_of(state)
    roster = state.world.roster
    records = [player_record(state, player, bank.random.randint(50, 99)) for player in roster]
    groups = [records[i:i + 3] for i in range(1, len(records), 3)]
    return {"realMatch": records[0], "possibleMatches": groups}


@method("Game", "getGame", (("sid", "string"),))
def get_game(state, args):
    return hand_out(state, state.session(args))


@method("Game", "getGameLevelUp", (("sid", "string"),))
def get_game_level_up(state, args):
    return hand_out(state, state.session(args), level_up=True)


@method("Game", "getGameOnBackground", (("sid", "string"),))
def get_game_on_background(state, args):
    return hand_out(state, state.session(args))


@method("Game", "setGameOnBackgroundReceived", (("sid", "string"), ("idQuiz", "string")))
def set_game_on_background_received(state, args):
    state.session(args).background_received.append(args.get("idQuiz"))
    return {"code": 1}


def quiz_id(value):
    """A quiz id sent as a number or as its decimal text; None otherwise."""
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return value
    if isinstance(value, str) and value.isdigit():
        return int(value)
    return None


@method("Game", "getGameMetadataById", (("sid", "string"), ("idQuiz", "string"), ("isLevelUp", "boolean")))
def get_game_metadata_by_id(state, args):
    state.session(args)
    game = bank_of(state).game(quiz_id(args.get("idQuiz")))
    if game is None:
        raise Fault("client", "unknown quiz")
    return game


def right_answers(state, entry):
    """How many answers of one sent quiz log were right, and of how many."""
    bank = bank_of(state)
    log = entry.get("myLog") if isinstance(entry, dict) else None
    items = log.get("items") if isinstance(log, dict) else None
    if not isinstance(items, list):
        return 0, 0
    right = 0
    for item in items:
        if not isinstance(item, dict):
            continue
        answer = bank.right_answer(quiz_id(entry.get("idQuiz")), item.get("idQuestion"))
        if answer is not None and str(item.get("idAnswer")) == answer:
            right += 1
    return right, len(items)


@method("Game", "sendQuizLogs", (("sid", "string"), ("data", "array"), ("idQuiz", "number")))
def send_quiz_logs(state, args):
    """Records the logs as sent and adds their points to the session's profile."""
    session = state.session(args)
    data = args.get("data")
    session.quiz_logs.append({"idQuiz": args.get("idQuiz"), "data": data})
    right, answered = 0, 0
    for entry in data if isinstance(data, list) else []:
        entry_right, entry_answered = right_answers(state, entry)
        right += entry_right
        answered += entry_answered
    bonuses = [dict(PLAYED_BONUS)]
    if answered and right == answered:
        bonuses.append(dict(PERFECT_BONUS))
    questions_points = right * POINTS_PER_RIGHT_ANSWER
    profile = session.profile
    before = profile.get("totalPoints", 0)
    total = before + questions_points + sum(bonus["points"] for bonus in bonuses)
    level_up = total // POINTS_PER_LEVEL > before // POINTS_PER_LEVEL
    profile["totalPoints"] = total
    if level_up:
        profile["level"] = profile.get("level", 1) + 1
    return {"code": 1, "questionsPoints": questions_points, "bonuses": bonuses, "totalPoints": total,
            "isLevelUpAchieved": level_up, "updatedProfile": dict(profile)}
