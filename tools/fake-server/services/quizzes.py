"""The quizzes the fake server hands out with games with friends.

`make_quiz(state, session)` is the one place a friend round's quiz comes
from: a quiz of the question bank (question_bank.py), remembered in the
session's `handed_quizzes` (id -> quiz).
"""

from . import question_bank, quiz_results

TIMEOUT_MS = 19000


def timeout_of(session):
    """The time-out of the friend rounds handed to `session` from now on."""
    return session.quiz_settings["timeout"] or TIMEOUT_MS


def make_quiz(state, session, opponents=()):
    """A new quiz for `session` from the question bank, remembered as handed to
    it, with the opponents (the friend) its quiz log may name."""
    quiz = question_bank.make_quiz(state, session, session.quiz_settings["questionCount"] or
                                   question_bank.QUESTIONS_PER_QUIZ)
    session.handed_quizzes[quiz["id"]] = quiz
    quiz_results.remember(session, quiz, timeout_of(session), opponents)
    return quiz
