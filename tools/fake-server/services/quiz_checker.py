"""Checks the quiz logs of "sendQuizLogs" against the quizzes handed out, and
scores them as the game does.

The server remembers every quiz it hands to a session (`remember`) with the
time-out and the opponents the log may name. A "data" entry is refused with
the first mismatch found (`check_entry` answers its text); an accepted quiz
keeps its result, so a send repeated after a lost reply answers the same.
"""

import math
import re

WRONG_TYPES = ("C1", "C2", "P1", "P2", "B1", "B2")
POWER_UPS = ("Remove2", "CopyCat", "DoubleDown")
DECIMAL = re.compile(r"^[0-9]+$")
# Points stop counting down after this many milliseconds of the question.
FAST_ANSWER_MS = 2000


class HandedQuiz:
    """One quiz handed to a session: its record, time-out text, the ids its
    opponent log may name (with `matched`, also every matched opponent the
    session was handed), the player ids its own log may name (the session's
    player when it was handed out, besides the current one), whether it is a
    level-up game, and the result once accepted."""

    def __init__(self, quiz, timeout, opponents, matched=False, level_up=False, players=()):
        self.quiz = quiz
        self.timeout = str(timeout)
        self.opponents = set(str(o) for o in opponents)
        self.players = set(str(p) for p in players)
        self.matched = matched
        self.level_up = level_up
        self.result = None

    def question(self, question_id):
        return next((q for q in self.quiz.get("questions", []) if str(q.get("id")) == question_id), None)

    def question_index(self, question_id):
        for index, question in enumerate(self.quiz.get("questions", [])):
            if str(question.get("id")) == question_id:
                return index
        return -1


def remember(handed, quiz, timeout, opponents, matched=False, level_up=False, players=()):
    """Keeps `quiz` in the session's `handed` map (quiz id text -> HandedQuiz)."""
    quiz_id = str(quiz.get("id"))
    known = handed.get(quiz_id)
    if known is not None:
        known.opponents.update(str(o) for o in opponents)
        known.players.update(str(p) for p in players)
        known.matched = known.matched or matched
        return known
    handed[quiz_id] = HandedQuiz(quiz, timeout, opponents, matched, level_up, players)
    return handed[quiz_id]


def answer_id(question, answer_type):
    answer = question.get("answers", {}).get(answer_type)
    return str(answer.get("id")) if isinstance(answer, dict) else None


def elapsed_ms(begin, answer):
    """Milliseconds from the question's start to the answer, as the game takes
    them: the difference cut to a signed 32-bit number."""
    t = (answer - begin) & 0xFFFFFFFF
    return t - (1 << 32) if t >= (1 << 31) else t


def points(t, timeout):
    """A right answer's points after t ms of a T ms question, as the game counts them."""
    if t < 0:
        return 71
    if t <= FAST_ANSWER_MS:
        return 90
    if t > timeout:
        return 71
    # The game's operand order: T * 19 / (T - 2000), plus 19 / (2000 - T) * t, rounded up.
    a = float(timeout) * 19.0 / float(timeout - FAST_ANSWER_MS)
    b = 19.0 / float(FAST_ANSWER_MS - timeout) * float(t)
    return 71 + int(math.ceil(a + b))


def _is_decimal(value):
    return isinstance(value, str) and DECIMAL.match(value) is not None


def _check_combo(question, item, where):
    combo = item.get("answersCombo")
    ids = item.get("answersComboIds")
    if not isinstance(combo, str) or len(combo) != 6:
        return "%s: combo %r is not three answer types" % (where, combo)
    types = [combo[i:i + 2] for i in range(0, 6, 2)]
    if any(t not in WRONG_TYPES for t in types) or len(set(types)) != 3:
        return "%s: combo %r is not three distinct answer types" % (where, combo)
    expected = [answer_id(question, t) for t in types]
    if not isinstance(ids, list) or [str(i) if not isinstance(i, str) else i for i in ids] != expected \
            or any(not isinstance(i, str) for i in ids):
        return "%s: answersComboIds %r are not the ids of %s" % (where, ids, combo)
    return None


def _check_log(handed, log, expected_users, role, own):
    """The first mismatch of one player's log, or None."""
    if not isinstance(log, dict):
        return "%s is not a log" % role
    user = log.get("idUser")
    if not isinstance(user, str) or user not in expected_users:
        return "%s user %r is not %s" % (role, user, "the session's player" if own else "the expected opponent")
    if str(log.get("idQuiz")) != str(handed.quiz.get("id")):
        return "%s is of another quiz id (%r)" % (role, log.get("idQuiz"))
    items = log.get("items")
    power_ups = log.get("powerUps")
    if not isinstance(items, list) or not isinstance(power_ups, list):
        return "%s has no items or power-ups" % role
    last_index = -1
    shown = {}
    for number, item in enumerate(items):
        where = "%s item %d" % (role, number)
        if not isinstance(item, dict):
            return "%s is not an object" % where
        question_id = item.get("idQuestion")
        index = handed.question_index(question_id) if isinstance(question_id, str) else -1
        if index < 0:
            return "%s: question %r is not in the quiz" % (where, question_id)
        if index <= last_index:
            return "%s: question %r is out of question order" % (where, question_id)
        last_index = index
        for key in ("questionBeginTimestamp", "answerTimestamp", "clicked", "explanationDisplayedTime"):
            if not _is_decimal(item.get(key)):
                return "%s: %s %r is not decimal text" % (where, key, item.get(key))
        question = handed.question(question_id)
        mismatch = _check_combo(question, item, where)
        if mismatch:
            return mismatch
        right = answer_id(question, "R")
        wrong = list(item["answersComboIds"])
        answer = item.get("idAnswer")
        clicked = item["clicked"]
        if answer == "":
            if clicked != "0":
                return "%s: clicked %s for no answer" % (where, clicked)
        elif answer != right and answer not in wrong:
            return "%s: answer %r is not among the four shown" % (where, answer)
        elif clicked not in ("1", "2", "3", "4"):
            return "%s: clicked %s for answer %r" % (where, clicked, answer)
        shown[question_id] = wrong
    used = set()
    for number, power_up in enumerate(power_ups):
        where = "%s power-up %d" % (role, number)
        if not isinstance(power_up, dict):
            return "%s is not an object" % where
        kind = power_up.get("type")
        if kind not in POWER_UPS:
            return "%s: type %r" % (where, kind)
        if not _is_decimal(power_up.get("timestamp")):
            return "%s: timestamp %r is not decimal text" % (where, power_up.get("timestamp"))
        affected = power_up.get("affectedAsnwersIds")
        if not isinstance(affected, list):
            return "%s: affectedAsnwersIds is not a list" % where
        # The simulated opponent may log one double-down twice; a player uses each power-up once.
        if own and kind in used:
            return "%s: %s used twice" % (where, kind)
        used.add(kind)
        if kind == "Remove2" and affected:
            wrong = shown.get(power_up.get("idQuestion"))
            if wrong is None or len(affected) != 2 or len(set(affected)) != 2 or any(a not in wrong for a in affected):
                return "%s: removed %r are not shown wrong answers" % (where, affected)
    return None


def check_entry(handed_map, entry, player_ids, matched=()):
    """The first mismatch of one "data" entry, or None. `handed_map` is the
    session's quizzes by id text, `player_ids` the ids its player's log may
    name, `matched` the matched opponents handed to the session.

    Every text begins with "quiz <id>" and names no other quiz that way: the
    game charges a refusal to the quizzes its text names like that."""
    if not isinstance(entry, dict):
        return "an entry is not an object"
    quiz_id = entry.get("idQuiz")
    handed = handed_map.get(str(quiz_id)) if isinstance(quiz_id, (str, int)) and not isinstance(quiz_id, bool) \
        else None
    if handed is None:
        return "quiz %s was not handed to this session" % (quiz_id,)
    timeout = entry.get("timeout")
    if not isinstance(timeout, str) or timeout != handed.timeout:
        return "quiz %s: timeout %r is not the %s ms it was handed with" % (quiz_id, timeout, handed.timeout)
    mismatch = _check_log(handed, entry.get("myLog"), set(player_ids) | handed.players, "myLog", True)
    if mismatch:
        return "quiz %s: %s" % (quiz_id, mismatch)
    opponents = handed.opponents | (set(str(m) for m in matched) if handed.matched else set())
    mismatch = _check_log(handed, entry.get("opponentsLog"), opponents, "opponentsLog", False)
    if mismatch:
        return "quiz %s: %s" % (quiz_id, mismatch)
    return None


def question_points(handed, log):
    """Points per question of the quiz for one checked log, in question order."""
    timeout = int(handed.timeout)
    doubled = {p["idQuestion"] for p in log["powerUps"] if p.get("type") == "DoubleDown"}
    by_question = {item["idQuestion"]: item for item in log["items"]}
    result = []
    for question in handed.quiz.get("questions", []):
        question_id = str(question.get("id"))
        item = by_question.get(question_id)
        value = 0
        if item is not None and item["idAnswer"] != "" and item["idAnswer"] == answer_id(question, "R"):
            elapsed = elapsed_ms(int(item["questionBeginTimestamp"]), int(item["answerTimestamp"]))
            value = points(elapsed, timeout)
            if question_id in doubled:
                value *= 2
        result.append(value)
    return result
