"""The control routes of the question bank: read a handed-out game and
revise one of its quiz's pictures."""

from aiohttp import web

from .control_routes import json_body
from .question_bank import bank_of


def add_quiz_routes(app, server):
    app.router.add_get("/control/quiz", lambda request: read_quiz(server, request))
    app.router.add_post("/control/quiz", lambda request: revise_quiz(server, request))


async def read_quiz(server, request):
    """?id=<quiz id>: the game reply as handed out, with its current quiz."""
    text = request.query.get("id", "")
    game = bank_of(server.state).game(int(text)) if text.isdigit() else None
    if game is None:
        return web.json_response({"ok": False, "error": "unknown quiz"}, status=404)
    return web.json_response(game)


async def revise_quiz(server, request):
    """{"idQuiz": n, "question": i, "key": "questionImage"|"answerImage",
    "picture": file name on this server, or "" to drop the picture}: answers
    the revised game."""
    options = await json_body(request)
    picture = options.get("picture") if isinstance(options, dict) else None
    if not isinstance(picture, str) or "/" in picture:
        return web.json_response({"ok": False, "error": "picture must be a file name or empty"}, status=400)
    url = server.state.picture_url(picture) if picture else ""
    game = bank_of(server.state).revise(options.get("idQuiz"), options.get("question"), options.get("key"), url)
    if game is None:
        return web.json_response({"ok": False, "error": "no such quiz, question or key"}, status=400)
    return web.json_response(game)
