"""GameWithFriend: games with friends.

Each session keeps its games as "getCurrentGames" lists them (`games`:
{"id", "stage", "friend", "text", "roundNum", "declined"}) and the data of
each game's last round (`friend_rounds`, game id -> round data).
"""

from . import quizzes
from .friends import friend_record
from .registry import Fault, method

# How many topic pictures "getTopicPictures" lists.
TOPIC_PICTURES = 30

STAGE_TEXTS = {
    "challenged": "Wants to play you.",
    "results": "The results are in.",
    "wait": "Waiting for your friend.",
    "nudged": "You nudged your friend.",
}


@method("GameWithFriend", "getTopicPictures", (("sid", "string"),))
def get_topic_pictures(state, args):
    state.session(args)
    return [state.picture_url("topic-%02d.jpg" % number) for number in range(1, TOPIC_PICTURES + 1)]


# The home feed's line of a game, from the opponent's record: who and where the game stands.
FEED_LINES = {
    "challenged": "%s wants to play you.",
    "results": "The results with %s are in.",
    "wait": "Waiting for %s to play.",
    "nudged": "You nudged %s.",
}


def feed_line(name, stage):
    return FEED_LINES.get(stage, "%s") % name


def set_stage(game, stage):
    """The game's stage, and the opponent's feed line that goes with it."""
    game["stage"] = stage
    friend = game.get("friend")
    if isinstance(friend, dict):
        friend["text"] = feed_line(friend.get("userName", ""), stage)


def game_record(state, game_id, player, stage, round_num):
    friend = friend_record(state, player, "")
    friend["text"] = feed_line(player["userName"], stage)
    return {"id": game_id, "stage": stage, "friend": friend,
            "text": STAGE_TEXTS.get(stage, ""), "roundNum": round_num, "declined": False}


def seed_games(state, session):
    """A new session's games: one challenge and one with results, against
    roster friends."""
    if session.friend_games_seeded:
        return
    session.friend_games_seeded = True
    seeded = []
    for player_id, stage, round_num in (("p101", "challenged", 1), ("p102", "results", 2)):
        player = state.world.player(player_id)
        if player is not None:
            seeded.append(game_record(state, "g%d" % next(state.game_numbers), player, stage, round_num))
    session.games = seeded + session.games


def friend_session(state, args):
    session = state.session(args)
    seed_games(state, session)
    return session


def find_game(session, args):
    game_id = args.get("idGame")
    game = next((g for g in session.games if g.get("id") == game_id), None)
    if game is None:
        raise Fault("client", "unknown game %s" % game_id)
    return game


def round_data(state, session, game_id):
    game = next((g for g in session.games if g.get("id") == game_id), {})
    friend = (game.get("friend") or {}).get("id")
    quiz = quizzes.make_quiz(state, session, [friend] if friend else [])
    data = {
        "quiz": quiz,
        "timeout": quizzes.timeout_of(session),
        "opponentAnswers": [],
        "withoutPowerUps": False,
        "winImage": state.picture_url("friend-win.jpg"),
        "loseImage": state.picture_url("friend-lose.png"),
    }
    session.friend_rounds[game_id] = data
    return data


@method("GameWithFriend", "getCurrentGames", (("sid", "string"),))
def get_current_games(state, args):
    return friend_session(state, args).games


@method("GameWithFriend", "startNewGame", (("sid", "string"), ("idOpponent", "string")))
def start_new_game(state, args):
    session = friend_session(state, args)
    player = state.world.player(args.get("idOpponent"))
    if player is None:
        raise Fault("client", "unknown opponent %s" % args.get("idOpponent"))
    game_id = "g%d" % next(state.game_numbers)
    session.games.append(game_record(state, game_id, player, "wait", 1))
    return round_data(state, session, game_id)


@method("GameWithFriend", "getGameQuiz", (("sid", "string"), ("idGame", "string")))
def get_game_quiz(state, args):
    session = friend_session(state, args)
    game = find_game(session, args)
    game["roundNum"] = int(game.get("roundNum") or 0) + 1
    return round_data(state, session, game["id"])


@method("GameWithFriend", "getGameResults", (("sid", "string"), ("idGame", "string")))
def get_game_results(state, args):
    session = friend_session(state, args)
    game = find_game(session, args)
    played = max(1, int(game.get("roundNum") or 1))
    rounds = [{"questionsPoints": 100 + 10 * n, "opponentQuestionsPoints": 90 + 5 * n} for n in range(played)]
    bonuses = [{"points": 50, "text": "Win bonus"}, {"points": 20, "text": "Fast answers"}]
    gained = sum(r["questionsPoints"] for r in rounds) + sum(b["points"] for b in bonuses)
    total = int(session.profile.get("totalPoints") or 0) + gained
    return {"rounds": rounds, "bonuses": bonuses, "totalPoints": total, "isLevelUpAchieved": False}


def remove_game(state, args):
    """{"code": 1} with the game dropped, 0 for an id the session lacks."""
    session = friend_session(state, args)
    game_id = args.get("idGame")
    kept = [g for g in session.games if g.get("id") != game_id]
    found = len(kept) != len(session.games)
    session.games = kept
    session.friend_rounds.pop(game_id, None)
    return {"code": 1 if found else 0}


@method("GameWithFriend", "declineGame", (("sid", "string"), ("idGame", "string")))
def decline_game(state, args):
    return remove_game(state, args)


@method("GameWithFriend", "dismiss", (("sid", "string"), ("idGame", "string")))
def dismiss(state, args):
    return remove_game(state, args)


@method("GameWithFriend", "nudge", (("sid", "string"), ("idGame", "string")))
def nudge(state, args):
    """The player waits for the friend nudged: the game's stage becomes
    "wait"; {"code": 0} for an id the session lacks."""
    session = friend_session(state, args)
    game = next((g for g in session.games if g.get("id") == args.get("idGame")), None)
    if game is None:
        return {"code": 0}
    set_stage(game, "wait")
    return {"code": 1}
