#!/usr/bin/env python3
"""The test web site: serves tests/e2e/site on 127.0.0.1, with a few made-up
routes (images, a sound, a redirect, a CGI that echoes, a search, an image map
answered from a map file, slow and big pages).

  site.py [--port N] [--port-file FILE] [--request-log FILE]

Port 0 (the default) takes a free port; the port chosen is written to
--port-file. --request-log gets one line per request answered: the method,
a space and the path as the client sent it. "@PORT@" in a served page becomes the port, so pages can carry
absolute links to the site itself."""

import argparse
import gzip
import html
import os
import random
import re
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlsplit

SITE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")


def gif_image(width=4, height=4):
    """A GIF87a of two colours, red and blue stripes, LZW with a 2-bit code size."""
    header = b"GIF87a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0)
    palette = b"\xff\x00\x00" + b"\x00\x00\xff"
    descriptor = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    pixels = [(y % 2) for y in range(height) for _ in range(width)]
    # Uncompressed LZW: a clear code before every pixel keeps codes 3 bits wide.
    clear, end, bits, nbits = 4, 5, 0, 0
    data = bytearray()
    for code in [c for p in pixels for c in (clear, p)] + [end]:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    return header + palette + descriptor + b"\x02" + blocks + b"\x00;"


def bmp_image(width=4, height=4):
    """A 24-bit BMP, green above and yellow below."""
    row = b""
    rows = []
    for y in range(height):
        colour = b"\x00\xff\x00" if y >= height // 2 else b"\x00\xff\xff"
        row = colour * width
        row += b"\x00" * ((4 - len(row) % 4) % 4)
        rows.append(row)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def sized_png(total):
    """A 2x2 PNG of exactly `total` bytes: a private ancillary chunk (which
    readers skip) holds random padding, so gzip gains nothing on it."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
    rows = b"".join(b"\x00" + b"\xc8\x28\x28" * 2 for _ in range(2))
    idat = chunk(b"IDAT", zlib.compress(rows))
    iend = chunk(b"IEND", b"")
    fixed = 8 + len(ihdr) + 12 + len(idat) + len(iend)
    padding = random.Random(total).randbytes(max(0, total - fixed))
    return b"\x89PNG\r\n\x1a\n" + ihdr + chunk(b"ulVp", padding) + idat + iend


def broken_pictures_page(count):
    images = "".join('<img src="img/missing%d.png" alt="missing %d">\n' % (i, i) for i in range(count))
    return ("<html><head><title>Broken Pictures</title></head><body><h1>Broken Pictures</h1>\n%s</body></html>\n"
            % images).encode()


def wav_sound(samples=800):
    data = bytes(128 + (40 if (i // 10) % 2 else -40) for i in range(samples))
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def big_page(size=20480, title=b"A 20 KB Page"):
    head = b"<html><head><title>" + title + b"</title></head><body><h1>" + title + b"</h1>\n"
    tail = b"</body></html>\n"
    line = b"<p>The quick brown fox jumps over the lazy dog, again and again.</p>\n"
    body = bytearray(head)
    while len(body) + len(line) + len(tail) <= size:
        body += line
    body += b" " * (size - len(body) - len(tail)) + tail
    return bytes(body)


WORDS = ("the council met on tuesday to discuss item of agenda and after long debate members agreed look at "
         "it again next week city budget school road bridge river weather rain sun wind market price bread "
         "milk train station late early morning evening night people say that new plan will cost more than "
         "last year mayor spoke about water park library museum football match team won lost scored goal "
         "police report fire street house family children teacher doctor hospital open closed shop owner "
         "tourist summer winter festival music concert ticket sold out local news story photo video comment "
         "share read more about this topic follow us online sign up newsletter privacy policy cookie settings").split()


def todays_page(size=102400):
    """A page of today's kind: a head of styles and scripts, nested boxes with
    classes, navigation lists and paragraphs of varied text, 100 KB in all."""
    rand = random.Random(100)
    head = (b'<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">\n'
            b"<title>A 100 KB Page</title>\n"
            b'<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            b"<style>body{font-family:sans-serif;margin:0}.nav li{display:inline-block;padding:4px 8px}"
            b".card{border:1px solid #ddd;border-radius:4px;margin:8px;padding:8px}</style>\n"
            b"<script>window.dataLayer=window.dataLayer||[];function gtag(){dataLayer.push(arguments)}</script>\n"
            b"</head><body>\n<h1>A 100 KB Page</h1>\n")
    tail = b"</body></html>\n"
    body = bytearray(head)
    n = 0
    while len(body) < size - 2048:
        n += 1
        words = " ".join(rand.choice(WORDS) for _ in range(rand.randint(25, 60))).encode()
        title = " ".join(rand.choice(WORDS) for _ in range(rand.randint(4, 9))).capitalize().encode()
        body += (b'<div class="card" id="story-%d"><ul class="nav"><li><a href="/section/%d">Section %d</a></li>'
                 b'<li><a href="/tag/%d">Tag %d</a></li></ul>\n<h2 class="title">%s</h2>\n'
                 b'<p class="lead">%s.</p>\n<p class="meta">%d comments, %d shares</p>\n</div>\n'
                 % (n, rand.randint(1, 40), n % 17, rand.randint(1, 300), n % 29, title, words.capitalize(),
                    rand.randint(0, 500), rand.randint(0, 9000)))
    body += b" " * (size - len(body) - len(tail)) + tail
    return bytes(body)


def echo_page(title, text):
    return ("<html><head><title>%s</title></head><body><h1>%s</h1><pre>%s</pre></body></html>\n"
            % (title, title, html.escape(text))).encode("latin-1", "replace")


class SiteHandler(BaseHTTPRequestHandler):
    server_version = "UlvaneTestSite/1.0"

    def log_request(self, code="-", size="-"):
        if self.server.request_log:
            with self.server.request_log_lock, open(self.server.request_log, "a", encoding="latin-1") as log:
                log.write("%s %s\n" % (getattr(self, "command", None), getattr(self, "path", "")))
        super().log_request(code, size)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("site: " + fmt % args + "\n")

    def send_body(self, status, body, content_type="text/html", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        url = urlsplit(self.path)
        path = unquote(url.path)
        if path == "/redirect":
            self.send_body(302, b"<html>moved</html>", extra=[("Location", "/page2.htm")])
        elif path == "/cgi-bin/echo.cgi":
            self.send_body(200, echo_page("Echo", "QUERY=" + unquote(url.query)))
        elif path == "/cgi-bin/search.cgi":
            words = parse_qs(url.query).get("q", [""])[0]
            self.send_body(200, echo_page("Search Results", "You searched for: " + words))
        elif path.startswith("/cgi-bin/imagemap.cgi/"):
            self.send_map_answer(path[len("/cgi-bin/imagemap.cgi"):], url.query)
        elif path == "/img/map.gif":
            self.send_body(200, gif_image(120, 80), "image/gif")
        elif path.startswith("/hostile/form-"):
            self.send_hostile_form(path)
        elif path == "/img/logo.gif":
            self.send_body(200, gif_image(), "image/gif")
        elif path == "/img/pic.bmp":
            self.send_body(200, bmp_image(), "image/bmp")
        elif path == "/sound.wav":
            self.send_body(200, wav_sound(), "audio/wav")
        elif path == "/big.htm":
            self.send_body(200, big_page())
        elif path == "/big100.htm":
            self.send_body(200, todays_page())
        elif re.fullmatch(r"/img/sized-[0-9]{1,8}\.png", path):
            self.send_body(200, sized_png(int(path[len("/img/sized-"):-4])), "image/png")
        elif path == "/broken.htm":
            self.send_body(200, broken_pictures_page(12))
        elif path == "/notes.gz":
            self.send_body(200, gzip.compress(b"notes, already compressed\n" * 200, mtime=0), "application/gzip")
        elif path == "/notes.zip":
            self.send_body(200, b"PK\x05\x06" + b"\x00" * 18, "application/zip")
        elif path == "/slow.htm":
            self.send_slowly()
        elif path == "/forbidden.htm":
            self.send_body(403, b"<html><body>Forbidden</body></html>")
        else:
            self.send_file(path)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(min(length, 1 << 20)).decode("latin-1")
        if urlsplit(self.path).path == "/cgi-bin/echo.cgi":
            self.send_body(200, echo_page("Echo", "POST=" + body))
        else:
            self.send_body(404, b"<html><body>Not Found</body></html>")

    def send_map_answer(self, map_path, query):
        """The server side of an image map: "x,y" matched against a map file
        of the site (rect and default lines), answered with a redirect."""
        try:
            x, y = (int(v) for v in query.split(","))
        except ValueError:
            self.send_body(400, b"<html><body>No position</body></html>")
            return
        full = os.path.realpath(os.path.join(SITE_DIR, map_path.lstrip("/")))
        if not full.startswith(os.path.realpath(SITE_DIR) + os.sep) or not os.path.isfile(full):
            self.send_body(404, b"<html><body>No such map</body></html>")
            return
        target = fallback = "/index.htm"
        with open(full) as f:
            for line in f:
                words = line.replace(",", " ").split()
                if not words or words[0].startswith("#"):
                    continue
                if words[0] == "default" and len(words) >= 2:
                    fallback = target = words[1]
                elif words[0] == "rect" and len(words) >= 6:
                    left, top, right, bottom = (int(v) for v in words[2:6])
                    if left <= x <= right and top <= y <= bottom:
                        target = words[1]
                        break
            else:
                target = fallback
        self.send_body(302, b"<html>moved</html>", extra=[("Location", target)])

    def send_hostile_form(self, path):
        """hostile/form.htm with its method: /hostile/form-get.htm or -post.htm."""
        method = "POST" if path.endswith("-post.htm") else "GET"
        with open(os.path.join(SITE_DIR, "hostile", "form.htm"), "rb") as f:
            self.send_body(200, f.read().replace(b"@METHOD@", method.encode()))

    def send_file(self, path):
        if path.endswith("/"):
            path += "index.htm"
        full = os.path.realpath(os.path.join(SITE_DIR, path.lstrip("/")))
        if not full.startswith(os.path.realpath(SITE_DIR) + os.sep) or not os.path.isfile(full):
            self.send_body(404, b"<html><head><title>404 Not Found</title></head><body>Not Found</body></html>")
            return
        with open(full, "rb") as f:
            body = f.read().replace(b"@PORT@", str(self.server.server_address[1]).encode())
        self.send_body(200, body)

    def send_slowly(self):
        """A page that trickles out for a long time: for stopping a transfer."""
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        try:
            for _ in range(600):
                self.wfile.write(b"<p>slow</p>\n")
                self.wfile.flush()
                time.sleep(0.1)
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--request-log")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), SiteHandler)
    server.daemon_threads = True
    server.verbose = args.verbose
    server.request_log = args.request_log
    server.request_log_lock = threading.Lock()
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % server.server_address[1])
        os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
