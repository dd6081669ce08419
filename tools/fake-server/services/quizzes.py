"""The quizzes the fake server hands out with games with friends.

`make_quiz(state, session)` is the one place a friend round's quiz comes
from: a quiz of the question bank (question_bank.py), remembered in the
session's `handed_quizzes` (id -> quiz).
"""

from . import question_bank

TIMEOUT_MS = 19000


def make_quiz(state, session):
    """A new quiz for `session` from the question bank, remembered as handed to it."""
    quiz = question_bank.make_quiz(state, session)
    session.handed_quizzes[quiz["id"]] = quiz
    return quiz
