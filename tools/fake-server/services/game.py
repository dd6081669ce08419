"""Game: single games, level-up games and the quiz stock. Every quiz comes
from the question bank (question_bank.py)."""

from . import level_up, quiz_results
from .question_bank import bank_of
from .registry import Fault, method


def hand_out(state, session, level_up=False):
    """A new game reply, remembered by the session (with the session's quiz
    settings) for checking its quiz log."""
    if level_up:
        session.level_up_games += 1
    settings = session.quiz_settings
    game = bank_of(state).make_game(state.picture_url, session.level_up_games if level_up else 0,
                                    settings["questionCount"], settings["timeout"], settings["rightPercent"])
    session.single_games.append(game["quiz"]["id"])
    quiz_results.remember(session, game["quiz"], game["timeout"], matched=True, level_up=level_up)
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
    quiz_results.remember_matched(state.session(args), [record["id"] for record in records])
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
    session = state.session(args)
    game = bank_of(state).game(quiz_id(args.get("idQuiz")))
    if game is None:
        raise Fault("client", "unknown quiz")
    level_up.check_metadata_kind(session, quiz_id(args.get("idQuiz")), args.get("isLevelUp"))
    return game


@method("Game", "sendQuizLogs", (("sid", "string"), ("data", "array"), ("idQuiz", "number")))
def send_quiz_logs(state, args):
    """Records the call as sent, then checks and scores its logs (quiz_results.py)."""
    session = state.session(args)
    session.quiz_logs.append({"idQuiz": args.get("idQuiz"), "data": args.get("data")})
    return quiz_results.send_quiz_logs(state, session, args)
