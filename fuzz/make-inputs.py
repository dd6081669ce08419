#!/usr/bin/python3
"""Writes the fuzz targets' seed inputs into OUT/seeds/<target>/ and the
known hostile inputs (too large to keep in the repository) into
OUT/regressions/<target>/. Usage: make-inputs.py OUT"""

import gzip
import os
import struct
import sys
import zlib


def png(width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\x80\x40\x20\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def jpeg():
    try:
        from io import BytesIO
        from PIL import Image
    except ImportError:
        return None
    out = BytesIO()
    Image.new("RGB", (8, 8), (200, 100, 50)).save(out, "JPEG", quality=50)
    return out.getvalue()


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">' + body + "</plist>").encode()


def frame2(name, rect, rotated, offset, size):
    return ("<key>%s</key><dict><key>frame</key><string>%s</string><key>offset</key><string>%s</string>"
            "<key>rotated</key>%s<key>sourceSize</key><string>%s</string></dict>"
            % (name, rect, offset, "<true/>" if rotated else "<false/>", size))


def frame0(name, reals):
    keys = ["x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"]
    return "<key>%s</key><dict>%s</dict>" % (
        name, "".join("<key>%s</key><real>%s</real>" % (k, v) for k, v in zip(keys, reals)))


def sheet(frames, fmt):
    return plist("<dict><key>frames</key><dict>%s</dict><key>metadata</key><dict><key>format</key>"
                 "<integer>%d</integer><key>textureFileName</key><string>sheet.png</string></dict></dict>"
                 % (frames, fmt))


NUMBERS = [b"0e52", b"0." + b"0" * 23, b"9" * 67 + b"e300", b"12345678901234567890123", b"-1.5E-7"]
DEEP = 180000

SEEDS = {
    "fuzz_api_object": [
        b'{"type":"jsonwsp/response","result":[{"user":"7","name":"a\\u00e9"},{"user":12345678901234}]}',
        b'[1,2.5,true,null,"x"]', b'"text"', b"42",
    ] + [b"[" + n + b"]" for n in NUMBERS],
    "fuzz_jsonwsp_body": [
        b'{"servicename":"Tips","url":"https://127.0.0.1/api/tips"}',
        b'{"type":"jsonwsp/fault","fault":{"code":"server","string":"oops"}}',
        b'{"type":"jsonwsp/response","result":{"a":[1,2,{"b":null}]}}',
    ],
    "fuzz_engineio_packet": [
        b'0{"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000}',
        b"2probe", b"3", b'42["message","hi"]', b"6",
    ] + [b'0{"pingInterval":' + n + b',"pingTimeout":' + n + b"}" for n in NUMBERS],
    "fuzz_socketio_packet": [
        b'2["message","{\\"result\\":{\\"user\\":\\"7\\"}}"]', b'212["ask",{"a":[1,2]}]',
        b'2/chat,7["a"]', b'4{"message":"Not authorized"}', b'51-["up",{"_placeholder":true,"num":0}]',
        b"0", b"1", "2[\"u\",\"\u00e9\U0001F600\"]".encode(),
    ] + [b'2["n",' + n + b"]" for n in NUMBERS],
    "fuzz_plist": [
        plist("<dict><key>a</key><integer>1</integer><key>b</key><real>2.5</real><key>c</key><string>x</string>"
              "<key>d</key><array><true/><false/><date>2020-01-01T00:00:00Z</date></array>"
              "<key>e</key><dict/></dict>"),
    ],
    "fuzz_sprite_sheet": [
        sheet(frame2("a.png", "{{0,0},{30,40}}", False, "{0,0}", "{30,40}") +
              frame2("b.png", "{{40,0},{50,20}}", True, "{2,-3}", "{60,26}"), 2),
        sheet(frame0("old.png", [4, 5, 6, 7, 0.5, -1, -8, 9]), 0),
        sheet("<key>s.png</key><dict><key>textureRect</key><string>{{10,10},{20,30}}</string>"
              "<key>spriteOffset</key><string>{1,1}</string><key>textureRotated</key><false/>"
              "<key>spriteSourceSize</key><string>{22,32}</string>"
              "<key>aliases</key><array><string>alias.png</string></array></dict>", 3),
    ],
    "fuzz_bmfont": [
        b'info face="Font" size=32 bold=0 italic=0 charset="" unicode=1\n'
        b"common lineHeight=40 base=30 scaleW=256 scaleH=256 pages=1 packed=0\n"
        b'page id=0 file="font.png"\nchars count=2\n'
        b"char id=65 x=0 y=0 width=20 height=30 xoffset=0 yoffset=2 xadvance=22 page=0 chnl=15\n"
        b"char id=86 x=20 y=0 width=20 height=30 xoffset=0 yoffset=2 xadvance=22 page=0 chnl=15\n"
        b"kernings count=1\nkerning first=65 second=86 amount=-2\n",
    ],
    "fuzz_label_rich_markup": [
        b"What is <em>the</em> answer?<br>Pick one &quot;a&quot; &amp; b",
        "caf&eacute; 20&deg; \u00e9t\u00e9".encode(), b"<em><em></em></em><br><br>&", b"",
    ],
}

images = [png(4, 3), png(1, 1), gzip.compress(png(2, 2))]
if jpeg():
    images.append(jpeg())
SEEDS["fuzz_image_defended"] = images

# Inputs that crashed or misbehaved before their parsers were mended; the
# small ones live in fuzz/crashes/, these are made here.
deep = b"[" * DEEP
REGRESSIONS = {
    "fuzz_api_object": [deep, b'{"a":' * DEEP],
    "fuzz_jsonwsp_body": [deep, deep + b"]" * DEEP],
    "fuzz_engineio_packet": [b"0" + deep, b'0{"a":' + deep],
    "fuzz_socketio_packet": [b"2" + deep, b'2["e",' + deep, b"4" + deep],
    "fuzz_plist": [plist("<array>" * 20000)],
}


def write(folder, inputs):
    os.makedirs(folder, exist_ok=True)
    for i, data in enumerate(inputs):
        with open(os.path.join(folder, "%02d" % i), "wb") as f:
            f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    for target, inputs in SEEDS.items():
        write(os.path.join(out, "seeds", target), inputs)
    for target, inputs in REGRESSIONS.items():
        write(os.path.join(out, "regressions", target), inputs)


main()
