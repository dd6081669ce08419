"""Question pictures of the fake game server, under device resolution folders.

  GET /pictures/<folder>/<stem>.<jpg|png>

The folders are the game's, lowest resolution first: iphone4s, iphone5, ipad,
iphone6, iphone6plus, ipadair; any other folder answers 404. Each folder
serves the picture at its own size (FOLDER_SIZES). The pictures are drawn
here on first request (a gradient with some noise, coloured by the stem) and
kept in memory. Players' pictures (the default avatars "avatar-N", a new
player's "default", the matching candidates' "match-<name>" and the names
given to `install`) are square, as the avatar frames show them, at the
folder's height: a friendly face, or the player's initial, on a colour.

The stem is a name followed by options, joined by "_":
  <W>x<H>             this size instead of the folder's (at most 4096 a side)
  max-<folder>        hosted at that folder and the lower ones; higher ones 404
  slow-<ms>           answered that many milliseconds late (at most 30000)
  cut[-<folder>]      cut short inside the picture data, status 200; at every
                      folder, or only at that one
  corrupt[-<folder>]  damaged, status 200: a JPEG loses the second half of
                      its scan data before its end marker, a PNG gets a
                      broken chunk
  stray[-<folder>]    a JPEG gets stray bytes between two header segments:
                      libjpeg warns, and the picture is still good (a PNG is
                      left as it is)
So "q1_max-ipad.jpg" asked for under /iphone6/ is missing there and found
under /ipad/, and "q2_cut-iphone6.jpg" is cut short only under /iphone6/.

Scripts of the control endpoint whose target is the request path apply on
top ("status", "raw", "delay", "drop", "times"), and every request is
recorded like the others.
"""

import asyncio
import functools
import hashlib
import io
import logging
import re

from aiohttp import web
from PIL import Image, ImageDraw, ImageFont

import control

PREFIX = "/pictures/"
FOLDERS = ("iphone4s", "iphone5", "ipad", "iphone6", "iphone6plus", "ipadair")
FOLDER_SIZES = {
    "iphone4s": (300, 200),
    "iphone5": (360, 240),
    "ipad": (480, 320),
    "iphone6": (600, 400),
    "iphone6plus": (750, 500),
    "ipadair": (900, 600),
}
TYPES = {"jpg": "image/jpeg", "jpeg": "image/jpeg", "png": "image/png"}
MAX_SIDE = 4096
PLAYER_PREFIXES = ("avatar-", "match-")
# Colours behind players' faces; the theme of the game's own pictures.
PLAYER_COLOURS = ((206, 98, 60), (62, 166, 106), (86, 114, 160), (242, 182, 66), (150, 110, 190), (60, 160, 170))
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
MAX_SLOW_MS = 30000

log = logging.getLogger("fake-server")


class Request:
    """What a picture path asks for; `error` is set when it names nothing."""

    def __init__(self, path):
        self.error = None
        self.folder = ""
        self.name = ""
        self.ext = ""
        self.size = None
        self.max_folder = None
        self.slow_ms = 0
        self.cut = None  # None, or the folder it applies to ("" for all)
        self.corrupt = None
        self.stray = None
        rest = path[len(PREFIX):]
        parts = rest.split("/")
        if len(parts) != 2 or parts[0] not in FOLDERS:
            self.error = "no such folder"
            return
        self.folder = parts[0]
        stem, dot, ext = parts[1].rpartition(".")
        if not dot or ext.lower() not in TYPES or not stem:
            self.error = "no such picture"
            return
        self.ext = ext.lower()
        words = stem.split("_")
        self.name = words[0]
        for word in words[1:]:
            if not self._option(word):
                self.error = "unknown option"
                return

    def _option(self, word):
        size = re.fullmatch(r"(\d{1,4})x(\d{1,4})", word)
        if size:
            width, height = int(size.group(1)), int(size.group(2))
            if not (1 <= width <= MAX_SIDE and 1 <= height <= MAX_SIDE):
                return False
            self.size = (width, height)
            return True
        kind, _, value = word.partition("-")
        if kind == "max" and value in FOLDERS:
            self.max_folder = value
        elif kind == "slow" and value.isdigit() and int(value) <= MAX_SLOW_MS:
            self.slow_ms = int(value)
        elif kind in ("cut", "corrupt", "stray") and (value == "" or value in FOLDERS):
            setattr(self, kind, value)
        else:
            return False
        return True

    def hosted(self):
        return self.max_folder is None or FOLDERS.index(self.folder) <= FOLDERS.index(self.max_folder)

    def damaged(self, kind):
        applies = getattr(self, kind)
        return applies is not None and applies in ("", self.folder)


def face(name, side, seed):
    """A player's picture: a smiling face, or every third one an initial, on
    a colour chosen by the name."""
    colour = PLAYER_COLOURS[seed[0] % len(PLAYER_COLOURS)]
    picture = Image.new("RGB", (side, side), colour)
    pen = ImageDraw.Draw(picture)
    def box(cx, cy, r):
        return [side * (cx - r), side * (cy - r), side * (cx + r), side * (cy + r)]
    ink = (30, 36, 52)
    if seed[1] % 3 == 0:
        letter = (name.split("-")[-1][:1] or "?").upper()
        pen.ellipse(box(0.5, 0.5, 0.36), fill=(250, 242, 226))
        try:
            font = ImageFont.truetype(FONT_FILE, max(1, int(side * 0.4)))
        except OSError:
            font = ImageFont.load_default()
        pen.text((side / 2, side / 2), letter, fill=colour, font=font, anchor="mm")
        return picture
    tone = seed[2] % 4
    skin = ((250, 214, 160), (224, 172, 120), (170, 118, 80), (120, 80, 56))[tone]
    if tone == 3:
        ink = (250, 242, 226)
    hair = ((60, 40, 30), (140, 80, 40), (230, 200, 120), (30, 30, 36))[seed[3] % 4]
    pen.ellipse(box(0.5, 0.5, 0.34), fill=hair)
    pen.ellipse(box(0.5, 0.56, 0.3), fill=skin)
    for cx in (0.4, 0.6):
        pen.ellipse(box(cx, 0.52, 0.04), fill=ink)
    line = max(1, side // 30)
    pen.arc(box(0.5, 0.6, 0.13), 20, 160, fill=ink, width=line)
    return picture


def is_player_picture(name, players=()):
    return name == "default" or name.startswith(PLAYER_PREFIXES) or name in players


@functools.lru_cache(maxsize=512)
def draw(name, width, height, ext, player=False):
    """The picture's bytes: the same name, size and type give the same bytes."""
    seed = hashlib.sha256(name.encode("utf-8")).digest()
    if player:
        picture = face(name, height, seed)
        width = height
    else:
        gradient = Image.linear_gradient("L").resize((width, height))
        across = Image.linear_gradient("L").rotate(90).resize((width, height))
        tint = Image.new("L", (width, height), seed[0])
        picture = Image.merge("RGB", (gradient, across, tint))
    if ext != "png":
        # Some grain, so the JPEG has the weight of a photo.
        noise = Image.effect_noise((width, height), 24 + seed[1] % 16).convert("RGB")
        picture = Image.blend(picture, noise, 0.12 if player else 0.25)
    out = io.BytesIO()
    if ext == "png":
        picture.save(out, "PNG")
    else:
        picture.save(out, "JPEG", quality=85)
    return out.getvalue()


def scan_start(jpeg):
    """Offset of the first byte of entropy-coded data."""
    at = jpeg.find(b"\xff\xda")
    if at < 0:
        return len(jpeg) // 2
    return at + 2 + int.from_bytes(jpeg[at + 2:at + 4], "big")


def cut_short(data, ext):
    if ext == "png":
        return data[:len(data) // 2]
    start = scan_start(data)
    return data[:start + (len(data) - start) // 2]


def corrupted(data, ext):
    if ext == "png":
        # The first chunk after the header, with its CRC no longer matching.
        damaged = bytearray(data)
        damaged[33 + 8] ^= 0xFF
        return bytes(damaged)
    # Premature end of a data segment: the scan stops at the end marker.
    cut = cut_short(data, ext)
    if cut.endswith(b"\xff"):
        cut = cut[:-1]
    return cut + b"\xff\xd9"


def with_stray_bytes(data, ext):
    if ext == "png":
        return data
    segment_end = 4 + int.from_bytes(data[4:6], "big")
    return data[:segment_end] + b"\x12\x34\x56" + data[segment_end:]


class Pictures:
    def __init__(self, control, players=()):
        self.control = control
        self.players = frozenset(players)

    async def handle(self, request):
        path = request.path
        entry = self.control.record(request, "", path)
        wanted = Request(path)
        status, body, content_type = 200, b"", "application/octet-stream"
        delay = 0.0
        if wanted.error or not wanted.hosted():
            status, body, content_type = 404, (wanted.error or "not hosted in this folder").encode(), "text/plain"
        else:
            width, height = wanted.size or FOLDER_SIZES[wanted.folder]
            player = wanted.size is None and is_player_picture(wanted.name, self.players)
            body = draw(wanted.name, width, height, wanted.ext, player)
            if wanted.damaged("cut"):
                body = cut_short(body, wanted.ext)
            if wanted.damaged("corrupt"):
                body = corrupted(body, wanted.ext)
            if wanted.damaged("stray"):
                body = with_stray_bytes(body, wanted.ext)
            content_type = TYPES[wanted.ext]
            delay = wanted.slow_ms / 1000.0

        script = self.control.take(path)
        drop = False
        if script:
            status = script.get("status", status)
            if "raw" in script:
                body, content_type = script["raw"].encode("utf-8"), "text/plain"
            delay = script.get("delay", delay)
            drop = bool(script.get("drop", False))
        await self.control.hold(path, control.hold_seconds(script))
        if delay:
            await asyncio.sleep(delay)
        if drop:
            entry["status"] = "dropped"
            log.info("%s %s -> dropped", request.method, path)
            if request.transport is not None:
                request.transport.abort()
            raise asyncio.CancelledError()
        entry["status"] = status
        log.info("%s %s -> %d", request.method, path, status)
        return web.Response(status=status, body=body, content_type=content_type)


def install(app, control, players=()):
    """Adds the picture routes; call it before the catch-all route. `players`
    are more stems of players' pictures."""
    app.router.add_get(PREFIX + "{tail:.*}", Pictures(control, players).handle)
