"""The question bank: trivia questions made at start from the JSON files of
Debian's iso-codes package (countries, currencies, languages, regions and
scripts), and the quizzes handed out from it.

Every question carries the keys the game reads: "id", "questionText",
"questionImage" and "answerImage" (pictures on this server, empty, or now and
then a ".gif" the game never shows), "questionTextOnImage",
"answerTextOnImage", "difficulty" (below 0 when unknown, else lower is
harder) and the seven "answers" "R", "C1" … "B2", each {"id", "caption"} with
ids distinct within the question (some JSON integers). The wrong answers are
typed by closeness to the right one: "C" the closest, "P" middling, "B" far.

Everything drawn comes from one random generator seeded at start, so a run
with the same seed and the same calls hands out the same quizzes.
"""

import copy
import itertools
import json
import os
import random

DEFAULT_FOLDER = "/usr/share/iso-codes/json"
DEFAULT_SEED = 1
QUESTIONS_PER_QUIZ = 10
TIMEOUT_MS = 15000


class BankError(Exception):
    pass


def _read(folder, name, key):
    path = os.path.join(folder, name)
    try:
        with open(path, encoding="utf-8") as handle:
            entries = json.load(handle)[key]
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise BankError("cannot read %s: %s" % (path, error))
    if not isinstance(entries, list):
        raise BankError("%s holds no list under %s" % (path, key))
    return [e for e in entries if isinstance(e, dict)]


def marked_up(text):
    """Text for the game's rich labels, which read these entities."""
    return text.replace("&", "&amp;").replace('"', "&quot;")


def closeness(code_a, name_a, code_b, name_b):
    """How alike two items look to a player: shared code prefix, then the
    name's first letter and shared letters."""
    prefix = len(os.path.commonprefix([code_a.lower(), code_b.lower()]))
    same_initial = 1 if name_a[:1].lower() == name_b[:1].lower() else 0
    letters = len(set(code_a.lower()) & set(code_b.lower()))
    return prefix * 4 + same_initial * 2 + letters


class Category:
    """One kind of question over a list of (code, caption, extra) items."""

    def __init__(self, name, items, ask, pictures):
        self.name = name
        # Captions must tell the answers apart.
        seen = set()
        self.items = []
        for code, caption, extra in items:
            if code and caption and caption not in seen:
                seen.add(caption)
                self.items.append((code, caption, extra))
        self.ask = ask
        self.pictures = pictures


class QuestionBank:
    def __init__(self, folder=DEFAULT_FOLDER, seed=DEFAULT_SEED):
        self.random = random.Random(seed)
        # (category, item index) of every question; a question is written out
        # when first handed out, which keeps the start quick.
        self.entries = []
        self._written = {}
        self._quiz_ids = itertools.count(1001)
        # Every quiz handed out, and every game reply around one, by quiz id;
        # a game's "quiz" is the quiz itself, so both show its current version.
        self.quizzes = {}
        self.games = {}
        for category in self._categories(folder):
            self.entries.extend((category, index) for index in range(len(category.items)))
        if len(self.entries) < QUESTIONS_PER_QUIZ:
            raise BankError("too few questions in %s" % folder)

    # --- building ----------------------------------------------------------

    def _categories(self, folder):
        countries = _read(folder, "iso_3166-1.json", "3166-1")
        currencies = _read(folder, "iso_4217.json", "4217")
        languages = _read(folder, "iso_639-2.json", "639-2")
        scripts = _read(folder, "iso_15924.json", "15924")
        regions = _read(folder, "iso_3166-2.json", "3166-2")
        country_names = {c.get("alpha_2"): c.get("name") for c in countries}
        # One region per country, so the country answers stay distinct.
        first_region = {}
        for region in regions:
            code = region.get("code", "")
            country = code.split("-")[0]
            if country in country_names and country not in first_region and region.get("name"):
                first_region[country] = region
        return [
            Category("country", [(c.get("alpha_2", ""), c.get("name", ""), c.get("alpha_3", "")) for c in countries],
                     lambda code, extra: "Which country has the code <em>%s</em>?" % code,
                     lambda code: ("country-%s.jpg" % code.lower(), "country-%s-map.png" % code.lower())),
            Category("country3", [(c.get("alpha_3", ""), c.get("name", ""), c.get("numeric", "")) for c in countries
                                  if c.get("numeric")],
                     lambda code, extra: "Which country has the code <em>%s</em> (number %s)?" % (code, extra),
                     lambda code: ("", "country3-%s.jpg" % code.lower())),
            Category("currency", [(c.get("alpha_3", ""), c.get("name", ""), "") for c in currencies],
                     lambda code, extra: "Which currency has the code <em>%s</em>?" % code,
                     lambda code: ("currency-%s.png" % code.lower(), "")),
            Category("language", [(c.get("alpha_2", ""), c.get("name", ""), c.get("alpha_3", ""))
                                  for c in languages if c.get("alpha_2")],
                     lambda code, extra: "Which language has the code <em>%s</em>?" % code,
                     lambda code: ("", "")),
            Category("script", [(c.get("alpha_4", ""), c.get("name", ""), "") for c in scripts],
                     lambda code, extra: "Which script has the code <em>%s</em>?" % code,
                     lambda code: ("script-%s.gif" % code.lower(), "script-%s.jpg" % code.lower())),
            Category("region", [(country, country_names[country], first_region[country].get("name", ""))
                                for country in sorted(first_region)],
                     lambda code, extra: "In which country lies the region &quot;%s&quot;?" % marked_up(extra),
                     lambda code: ("region-%s.jpg" % code.lower(), "")),
        ]

    def _wrong_answers(self, category, index):
        """Six other items of the category: the two closest, two middling, two far."""
        code, caption, _ = category.items[index]
        others = [item for i, item in enumerate(category.items) if i != index]
        scored = sorted(others, key=lambda item: (-closeness(code, caption, item[0], item[1]), self.random.random()))
        quarter = max(1, len(scored) // 4)
        close = scored[:2]
        middle = self.random.sample(scored[quarter:2 * quarter], 2)
        far = self.random.sample(scored[-quarter:], 2)
        return close + middle + far

    def _question(self, category, index):
        code, caption, extra = category.items[index]
        number = self.entries.index((category, index)) + 1
        question_picture, answer_picture = category.pictures(code)
        # Now and then a question goes without its pictures.
        if self.random.random() < 0.15:
            question_picture, answer_picture = "", ""
        wrong = self._wrong_answers(category, index)
        integer_ids = number % 2 == 0
        answers = {}
        for k, (kind, item) in enumerate(zip(("R", "C1", "C2", "P1", "P2", "B1", "B2"), [category.items[index]] + wrong)):
            answer_id = number * 10 + k if integer_ids else "a%d-%d" % (number, k)
            answers[kind] = {"id": answer_id, "caption": marked_up(item[1])}
        known = self.random.random() < 0.7
        return {
            "id": number if integer_ids else "q%d" % number,
            "category": category.name,
            "questionText": category.ask(code, extra),
            # Picture names here; URLs on this server when handed out.
            "questionImage": question_picture,
            "answerImage": answer_picture,
            "questionTextOnImage": code if question_picture else "",
            "answerTextOnImage": marked_up(caption) if answer_picture else "",
            "difficulty": round(self.random.random(), 2) if known else -1,
            "answers": answers,
        }

    # --- handing out ---------------------------------------------------------

    def make_quiz(self, picture_url, count=QUESTIONS_PER_QUIZ):
        """A new quiz {"id", "questions"}: `count` different questions, each
        picture a URL made by `picture_url(name)`."""
        chosen = self.random.sample(range(len(self.entries)), min(count, len(self.entries)))
        questions = []
        for entry in chosen:
            if entry not in self._written:
                self._written[entry] = self._question(*self.entries[entry])
            question = copy.deepcopy(self._written[entry])
            del question["category"]
            for key in ("questionImage", "answerImage"):
                if question[key]:
                    question[key] = picture_url(question[key])
            questions.append(question)
        quiz = {"id": next(self._quiz_ids), "questions": questions}
        self.quizzes[quiz["id"]] = quiz
        return quiz

    def make_game(self, picture_url, level_up_counter=0, count=None, timeout=None, right_percent=None):
        """A game reply around a new quiz, remembered under its quiz id; the
        count, time-out and right percent given replace the usual ones."""
        quiz = self.make_quiz(picture_url, count or QUESTIONS_PER_QUIZ)
        drawn = self.random.randint(40, 85)
        game = {
            "quiz": quiz,
            "timeout": timeout or TIMEOUT_MS,
            "opponentBehaviour": {"rightPercent": drawn if right_percent is None else right_percent},
            "winImage": picture_url("win.jpg"),
            "loseImage": picture_url("lose.jpg"),
            "levelUpCounter": level_up_counter,
        }
        self.games[quiz["id"]] = game
        return game

    def game(self, quiz_id):
        """The current version of a game handed out; None when unknown."""
        return self.games.get(quiz_id)

    def revise(self, quiz_id, question, key, picture_url):
        """Changes one picture of a handed-out quiz: `picture_url` is the new
        URL, or "" to drop it. The new version, or None when nothing matches."""
        game = self.games.get(quiz_id)
        if game is None or key not in ("questionImage", "answerImage"):
            return None
        questions = game["quiz"]["questions"]
        if not isinstance(question, int) or not 0 <= question < len(questions):
            return None
        questions[question][key] = picture_url
        return game

    def right_answer(self, quiz_id, question_id):
        """The id (as text) of the right answer of one question of a quiz."""
        quiz = self.quizzes.get(quiz_id)
        if quiz is None:
            return None
        for question in quiz["questions"]:
            if str(question["id"]) == str(question_id):
                return str(question["answers"]["R"]["id"])
        return None


def bank_of(state):
    """The server's bank, made with the defaults when none was set up."""
    if getattr(state, "question_bank", None) is None:
        state.question_bank = QuestionBank()
    return state.question_bank


def make_quiz(state, session=None, count=QUESTIONS_PER_QUIZ):
    """One quiz {"id", "questions"} from the bank, its pictures on this server."""
    return bank_of(state).make_quiz(state.picture_url, count)
