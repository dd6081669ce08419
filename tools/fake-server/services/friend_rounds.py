"""GameWithFriend between two users of the run: real rounds.

When "idOpponent" names the profile of another session (a user of this run,
not a roster player), the game is kept once for both (`state.shared_games`):
each round holds its quiz, who plays first, and each player's accepted log.
The first player's log becomes the replayed opponent handed to the friend;
the friend's send completes the round. Calls about roster games go on to
game_with_friend.py as before.
"""

from . import game_with_friend, quiz_checker, quiz_results, quizzes
from .registry import METHODS, Fault, method


def shared_games(state):
    if not hasattr(state, "shared_games"):
        state.shared_games = {}
    return state.shared_games


def user_id(session):
    return str(session.profile.get("id"))


def user_session(state, uid):
    """A session whose profile is user `uid`, or None."""
    return next((s for s in state.sessions.values() if str(s.profile.get("id")) == str(uid)), None)


def user_profile(state, uid):
    """User `uid`'s profile: a session's, or an account's nobody is logged in
    as now (one client logs in as each friend in turn); None for nobody."""
    found = user_session(state, uid)
    if found is not None:
        return found.profile
    accounts = getattr(getattr(state, "world", None), "accounts", None) or {}
    return next((a["profile"] for a in accounts.values() if str(a["profile"].get("id")) == str(uid)), None)


def user_record(state, uid):
    profile = user_profile(state, uid) or {}
    return {"id": str(uid), "userName": profile.get("nickname", ""), "fb_name": "", "email": profile.get("email", ""),
            "status": None, "image": profile.get("image", ""), "level": profile.get("level", 1), "text": ""}


def shared_game(state, args):
    return shared_games(state).get(args.get("idGame"))


def other(game_, uid):
    return next(p for p in game_["players"] if p != uid)


def stage_of(round_, uid):
    if round_["logs"].get(round_["second"]) is not None:
        return "results"
    if uid == round_["first"]:
        return "wait"
    return "challenged"


def view(state, game_, uid):
    round_ = game_["rounds"][-1]
    stage = stage_of(round_, uid)
    friend = user_record(state, other(game_, uid))
    friend["text"] = game_with_friend.feed_line(friend["userName"], stage)
    return {"id": game_["id"], "stage": stage, "friend": friend,
            "text": game_with_friend.STAGE_TEXTS.get(stage, ""), "roundNum": len(game_["rounds"]), "declined": False}


def round_reply(state, session, round_, opponent_answers):
    return {"quiz": round_["quiz"], "timeout": round_["timeout"], "opponentAnswers": opponent_answers,
            "withoutPowerUps": round_["withoutPowerUps"],
            "winImage": state.picture_url("friend-win.jpg"), "loseImage": state.picture_url("friend-lose.png")}


def open_round(state, session, game_, opponent):
    quiz = quizzes.make_quiz(state, session, [opponent])
    round_ = {"quiz": quiz, "timeout": quizzes.timeout_of(session), "first": user_id(session), "second": opponent,
              "logs": {}, "points": {}, "levelUp": {},
              "withoutPowerUps": bool(session.quiz_settings.get("withoutPowerUps"))}
    game_["rounds"].append(round_)
    return round_reply(state, session, round_, [])


# What this module wraps: the handlers registered before it.
base_get_current_games = METHODS[("GameWithFriend", "getCurrentGames")][0]
base_start_new_game = METHODS[("GameWithFriend", "startNewGame")][0]
base_get_game_quiz = METHODS[("GameWithFriend", "getGameQuiz")][0]
base_get_game_results = METHODS[("GameWithFriend", "getGameResults")][0]
base_send_quiz_logs = METHODS[("Game", "sendQuizLogs")][0]


@method("GameWithFriend", "getCurrentGames", (("sid", "string"),))
def get_current_games(state, args):
    games = base_get_current_games(state, args)
    uid = user_id(state.session(args))
    return games + [view(state, g, uid) for g in shared_games(state).values() if uid in g["players"]]


@method("GameWithFriend", "startNewGame", (("sid", "string"), ("idOpponent", "string")))
def start_new_game(state, args):
    session = state.session(args)
    uid, opponent = user_id(session), str(args.get("idOpponent"))
    if opponent == uid or user_profile(state, opponent) is None:
        return base_start_new_game(state, args)
    for found in shared_games(state).values():
        # A game of one finished round goes on with its second, the caller first.
        if set(found["players"]) == {uid, opponent} and len(found["rounds"]) == 1 \
                and stage_of(found["rounds"][0], uid) == "results":
            return open_round(state, session, found, opponent)
    game_id = "g%d" % next(state.game_numbers)
    created = {"id": game_id, "players": [uid, opponent], "rounds": []}
    shared_games(state)[game_id] = created
    return open_round(state, session, created, opponent)


def opponent_answers(round_):
    """The first player's log as the friend's replayed opponent, one per question."""
    log = round_["logs"][round_["first"]]["myLog"]
    items = {item["idQuestion"]: item for item in log["items"]}
    power_ups = {p.get("idQuestion"): p for p in log["powerUps"]}
    answers = []
    for question in round_["quiz"]["questions"]:
        qid = str(question.get("id"))
        item, power_up = items.get(qid), power_ups.get(qid)
        answered = item is not None and item["idAnswer"] != ""
        answers.append({
            "idAnswer": item["idAnswer"] if item is not None else "",
            "time": quiz_checker.elapsed_ms(int(item["questionBeginTimestamp"]), int(item["answerTimestamp"]))
            if answered else 0,
            "powerUp": power_up.get("type", "") if power_up else "",
            "powerUpTime": int(power_up.get("timestamp")) - int(item["questionBeginTimestamp"])
            if power_up and item is not None else 0,
        })
    return answers


@method("GameWithFriend", "getGameQuiz", (("sid", "string"), ("idGame", "string")))
def get_game_quiz(state, args):
    found = shared_game(state, args)
    if found is None:
        return base_get_game_quiz(state, args)
    session = state.session(args)
    uid = user_id(session)
    round_ = found["rounds"][-1]
    if uid != round_["second"] or round_["first"] not in round_["logs"]:
        raise Fault("client", "game %s is not the friend's turn" % found["id"])
    first_items = {i["idQuestion"]: i for i in round_["logs"][round_["first"]]["myLog"]["items"]}
    quiz = dict(round_["quiz"])
    quiz["questions"] = [dict(q, answerCombo=first_items[str(q.get("id"))]["answersCombo"])
                         if str(q.get("id")) in first_items else dict(q) for q in quiz["questions"]]
    known = session.handed.get(str(round_["quiz"].get("id")))
    if known is not None and known.result is not None:
        # The first player sent it from this session under another login:
        # the friend's log is checked and scored afresh.
        del session.handed[str(round_["quiz"].get("id"))]
    quiz_results.remember(session, round_["quiz"], round_["timeout"], [round_["first"]])
    reply = round_reply(state, session, round_, opponent_answers(round_))
    reply["quiz"] = quiz
    return reply


def round_of(state, quiz_id):
    for found in shared_games(state).values():
        for round_ in found["rounds"]:
            if str(round_["quiz"].get("id")) == str(quiz_id):
                return round_
    return None


def replay_mismatch(round_, entry):
    """Where the second player's opponent log departs from the first's answers, or None."""
    first = {i["idQuestion"]: i for i in round_["logs"][round_["first"]]["myLog"]["items"]}
    mine = entry.get("myLog") or {}
    copied = {p.get("idQuestion") for p in mine.get("powerUps") or [] if p.get("type") == "CopyCat"}
    for item in (entry.get("opponentsLog") or {}).get("items") or []:
        qid = item.get("idQuestion")
        logged = first.get(qid)
        if qid in copied or logged is None:
            continue
        try:
            same_time = int(item["answerTimestamp"]) - int(item["questionBeginTimestamp"]) == \
                int(logged["answerTimestamp"]) - int(logged["questionBeginTimestamp"])
        except (KeyError, TypeError, ValueError):
            same_time = False
        if item.get("idAnswer") != logged["idAnswer"] or (logged["idAnswer"] != "" and not same_time):
            return "quiz %s: opponentsLog question %s does not replay the friend's answer" % (
                round_["quiz"].get("id"), qid)
    return None


@method("Game", "sendQuizLogs", (("sid", "string"), ("data", "array"), ("idQuiz", "number")))
def send_quiz_logs(state, args):
    """As before; a log of a shared round's quiz is also kept as that player's record of the round."""
    session = state.session(args)
    uid = user_id(session)
    entries = [e for e in args.get("data") or [] if isinstance(e, dict)]
    for entry in entries:
        round_ = round_of(state, entry.get("idQuiz"))
        if round_ is not None and uid == round_["second"] and round_["first"] in round_["logs"]:
            mismatch = replay_mismatch(round_, entry)
            if mismatch:
                session.quiz_log_refusals.append({"idQuiz": entry.get("idQuiz"), "text": mismatch})
                raise Fault("client", mismatch)
    reply = base_send_quiz_logs(state, args)
    for entry in entries:
        round_ = round_of(state, entry.get("idQuiz"))
        if round_ is None or uid not in (round_["first"], round_["second"]) or uid in round_["logs"]:
            continue
        round_["logs"][uid] = entry
        result = session.handed[str(entry["idQuiz"])].result
        round_["points"][uid] = result["questionsPoints"] if result else 0
        # Whether this player's send of the round reached the next level.
        round_["levelUp"][uid] = bool(result.get("isLevelUpAchieved")) if result else False
    return reply


@method("GameWithFriend", "getGameResults", (("sid", "string"), ("idGame", "string")))
def get_game_results(state, args):
    found = shared_game(state, args)
    if found is None:
        return base_get_game_results(state, args)
    session = state.session(args)
    uid = user_id(session)
    if uid not in found["players"]:
        raise Fault("client", "unknown game %s" % found["id"])
    friend = other(found, uid)
    rounds = [{"questionsPoints": r["points"].get(uid, 0), "opponentQuestionsPoints": r["points"].get(friend, 0)}
              for r in found["rounds"] if stage_of(r, uid) == "results"]
    mine = sum(r["questionsPoints"] for r in rounds)
    theirs = sum(r["opponentQuestionsPoints"] for r in rounds)
    bonuses = [dict(quiz_results.WIN_BONUS)] if rounds and mine > theirs else []
    bonuses += [dict(b) for b in session.quiz_settings["bonuses"]]
    profile = session.profile
    finished = [r for r in found["rounds"] if stage_of(r, uid) == "results"]
    # The level reached by the send of the round these results end.
    achieved = bool(finished and finished[-1].get("levelUp", {}).get(uid))
    return {"rounds": rounds or [{"questionsPoints": 0, "opponentQuestionsPoints": 0}], "bonuses": bonuses,
            "totalPoints": int(profile.get("totalPoints") or 0), "isLevelUpAchieved": achieved,
            "updatedProfile": dict(profile)}
