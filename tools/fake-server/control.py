"""Scripted answers and the record of requests, for tests.

A script names a target, either "Service.method" for calls or a request path
such as "/spec/v.3/api-game-jsonwsp.json" for descriptions, and says how to
answer it:

  "status": HTTP status (default 200)
  "result": the call's result, wrapped in a normal JSON-WSP response
  "body":   any JSON value sent whole as the body (a reply without "result")
  "raw":    text sent as the body as it is (a reply that is not JSON)
  "delay":  seconds to wait before answering (with any of the others)
  "drop":   true to close the connection without an answer
  "times":  how many requests it answers (default: every one until reset)
  "hold":   true (or a bound in seconds) to keep the answer until
            POST /control/release names the target; after the bound
            (HOLD_SECONDS for true) it is sent all the same

Without "result", "body", "raw" or "drop" the method answers as usual, with
the scripted status, delay and hold. Scripts of one target are used in the order
they were given; one whose times ran out is dropped.

The record keeps every request the game server side received: method, path,
header lines, body and the status answered. It is handed only to the control
endpoint, never written to the log.
"""

import asyncio
import collections

JOURNAL_LIMIT = 10000
HOLD_SECONDS = 30
ACTIONS = ("status", "result", "body", "raw", "delay", "drop", "times", "hold", "target")


class ScriptError(Exception):
    pass


def check_script(script):
    if not isinstance(script, dict):
        raise ScriptError("a script is an object")
    target = script.get("target")
    if not isinstance(target, str) or not target:
        raise ScriptError("a script needs a target")
    unknown = [key for key in script if key not in ACTIONS]
    if unknown:
        raise ScriptError("unknown script members: %s" % ", ".join(sorted(unknown)))
    status = script.get("status", 200)
    if not isinstance(status, int) or isinstance(status, bool) or not 100 <= status <= 599:
        raise ScriptError("status must be an HTTP status")
    delay = script.get("delay", 0)
    if not isinstance(delay, (int, float)) or isinstance(delay, bool) or not 0 <= delay <= 120:
        raise ScriptError("delay must be 0 to 120 seconds")
    times = script.get("times")
    if times is not None and (not isinstance(times, int) or isinstance(times, bool) or times < 1):
        raise ScriptError("times must be a positive count")
    hold = script.get("hold", False)
    if not (isinstance(hold, bool) or (isinstance(hold, (int, float)) and 0 < hold <= 120)):
        raise ScriptError("hold must be true, false or 0 to 120 seconds")
    if "raw" in script and not isinstance(script["raw"], str):
        raise ScriptError("raw must be text")
    if sum(1 for key in ("result", "body", "raw") if key in script) > 1:
        raise ScriptError("give at most one of result, body and raw")
    return dict(script)


def hold_seconds(script):
    """How long a script keeps its answer back; 0 when it does not."""
    hold = script.get("hold", False) if script else False
    if hold is True:
        return HOLD_SECONDS
    if hold is False:
        return 0
    return float(hold)


class Control:
    def __init__(self):
        self.scripts = collections.defaultdict(list)
        self.journal = collections.deque(maxlen=JOURNAL_LIMIT)
        self._sequence = 0
        # target -> the events of the answers held now
        self._held = collections.defaultdict(list)

    async def hold(self, target, seconds):
        """Waits until the target is released or `seconds` have passed."""
        if seconds <= 0:
            return
        released = asyncio.Event()
        self._held[target].append(released)
        try:
            await asyncio.wait_for(released.wait(), seconds)
        except asyncio.TimeoutError:
            pass
        finally:
            waiting = self._held.get(target)
            if waiting and released in waiting:
                waiting.remove(released)

    def release(self, target=None):
        """Lets the held answers of the target (every target for None) go;
        how many were held."""
        targets = [target] if target is not None else list(self._held)
        count = 0
        for name in targets:
            for released in self._held.pop(name, []):
                released.set()
                count += 1
        return count

    def add(self, script):
        script = check_script(script)
        self.scripts[script["target"]].append(script)

    def take(self, target):
        """The script that answers the next request of target, or None."""
        queue = self.scripts.get(target)
        if not queue:
            return None
        script = queue[0]
        times = script.get("times")
        if times is not None:
            if times <= 1:
                queue.pop(0)
            else:
                script["times"] = times - 1
        return script

    def record(self, request, body_text, target):
        self._sequence += 1
        entry = {
            "seq": self._sequence,
            "method": request.method,
            "path": request.path,
            "headers": [[name, value] for name, value in request.headers.items()],
            "body": body_text,
            "target": target,
            "status": None,
        }
        self.journal.append(entry)
        return entry

    def reset(self):
        self.scripts.clear()
        self.journal.clear()
        self.release()
