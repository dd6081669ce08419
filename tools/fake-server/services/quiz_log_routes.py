"""The control routes of the quiz-log back end (quiz_results.py): a session's
quiz settings, the logs it had accepted and the refusals it was answered."""

from aiohttp import web

from . import quiz_results
from .control_routes import json_body


def add_quiz_log_routes(app, server):
    app.router.add_get("/control/quizlogs", lambda request: read_quiz_logs(server, request))
    app.router.add_post("/control/quizlogs/settings", lambda request: set_quiz_settings(server, request))


def _unknown():
    return web.json_response({"ok": False, "error": "unknown session"}, status=404)


async def read_quiz_logs(server, request):
    """?sid=...: {"settings", "handed" (quiz ids), "accepted" ([{"idQuiz",
    "entry", "result"}]), "refusals" ([{"idQuiz", "text"}])}."""
    found = server.state.sessions.get(request.query.get("sid", ""))
    if found is None:
        return _unknown()
    return web.json_response(quiz_results.view(found))


async def set_quiz_settings(server, request):
    """{"sid", "questionCount"?, "timeout"? (ms), "rightPercent"? (each an
    integer, or null for the usual), "bonuses"? ([{"points", "text"}] added to
    every result), "withoutPowerUps"? (the friend rounds it starts from now on),
    "profile"? (members to set)}: answers as the read does."""
    options = await json_body(request)
    if not isinstance(options, dict):
        return web.json_response({"ok": False, "error": "settings are an object"}, status=400)
    sid = options.get("sid")
    found = server.state.sessions.get(sid) if isinstance(sid, str) else None
    if found is None:
        return _unknown()
    error = quiz_results.apply_settings(found, options)
    if error:
        return web.json_response({"ok": False, "error": error}, status=400)
    return web.json_response(quiz_results.view(found))
