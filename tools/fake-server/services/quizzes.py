"""The quizzes the fake server hands out with games with friends.

`make_quiz(state, session)` is the one place a friend round's quiz comes
from: {"id": int, "questions": [...]}, ids from the server's counter, every
quiz remembered in the session's `handed_quizzes` (id -> quiz). Questions
follow the client's question format: "id", "questionText", the pictures
"questionImage" and "answerImage" (hosted under the players' device folder;
some empty, some ".gif", which the game never fetches), the texts on the
pictures, "difficulty" and seven typed "answers" {"id", "caption"}.
"""

import itertools

QUESTIONS_PER_QUIZ = 10
TIMEOUT_MS = 19000
WRONG_TYPES = ("C1", "C2", "P1", "P2", "B1", "B2")

_question_numbers = itertools.count(1)


def question_pictures(state, quiz_id, index):
    """(questionImage, answerImage): the third question has no answer picture,
    the fifth a GIF question picture, the ninth neither."""
    stem = "fq%d-%d" % (quiz_id, index + 1)
    question = state.picture_url(stem + "q.jpg")
    answer = state.picture_url(stem + "a.png")
    if index == 2:
        answer = ""
    elif index == 4:
        question = state.picture_url(stem + "q.gif")
    elif index == 8:
        question, answer = "", ""
    return question, answer


def make_question(state, quiz_id, index):
    number = next(_question_numbers)
    question_image, answer_image = question_pictures(state, quiz_id, index)
    answers = {"R": {"id": str(number * 10), "caption": "Right %d" % number}}
    for offset, kind in enumerate(WRONG_TYPES, start=1):
        answers[kind] = {"id": str(number * 10 + offset), "caption": "%s %d" % (kind, number)}
    return {
        "id": str(number),
        "questionText": "Question %d of quiz %d?" % (index + 1, quiz_id),
        "questionImage": question_image,
        "answerImage": answer_image,
        "questionTextOnImage": "",
        "answerTextOnImage": "",
        "difficulty": float(index % 5),
        "answers": answers,
    }


def make_quiz(state, session):
    """A new quiz for `session`, remembered as handed to it."""
    quiz_id = next(state.quiz_numbers)
    quiz = {"id": quiz_id, "questions": [make_question(state, quiz_id, i) for i in range(QUESTIONS_PER_QUIZ)]}
    session.handed_quizzes[quiz_id] = quiz
    return quiz
