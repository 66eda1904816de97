#!/usr/bin/python3
"""Replays the example sessions in the page, in a real headless Chromium driven through its DevTools
protocol, and compares what the page shows with what the native program shows for the same script: the
transcript and the text output line for line, and a screenshot of the canvas at each capture line and at
the end with the native capture, pixel for pixel.

Usage: web/test_page.py --page DIR --native BUILD [--lang en,ja] [--only CHECKS] [SCRIPT...]
       web/test_page.py --page DIR --measure [--idle SECONDS]   (the figures alone, against no goal)

Besides the sessions it measures what the demo page fetches up to its first drawn menu and how busy an
idle page keeps the browser, and checks them against the page's goals.

A script NAME.txt is replayed by the program ovalNAME where the native build has one (the tour), else by
ovaldemo, and on the picture BUILD/examples/NAME.png where the build draws one. The page counts time as a
replay does (?clock=replay), so that times it shows are the native program's.

The static server and the browser are started here and stopped by their process ids.
Needs Debian's python3-websocket and python3-pil (run with /usr/bin/python3).
"""
import argparse
import base64
import io
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import websocket
from PIL import Image

WIDTH, HEIGHT = 512, 480
# The names of a script's key lines, as the page's keyboard events carry them.
KEYS = {
    "Enter": ("Enter", 13), "Escape": ("Escape", 27), "Backspace": ("Backspace", 8), "Tab": ("Tab", 9),
    "Delete": ("Delete", 46), "Left": ("ArrowLeft", 37), "Right": ("ArrowRight", 39), "Up": ("ArrowUp", 38),
    "Down": ("ArrowDown", 40), "Home": ("Home", 36), "End": ("End", 35), "Space": (" ", 32),
}


# What the page says over the canvas when the program has ended.
ENDED = {"en": "The program has ended.", "ja": "プログラムが終了しました。"}


class Failure(Exception):
    pass


def wait_for(what, check, timeout=20.0, step=0.01):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)


class Process:
    """A child process of the test, stopped by its id."""

    def __init__(self, args, **kwargs):
        self.proc = subprocess.Popen(args, start_new_session=True, **kwargs)

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()


def start_server(folder, log, port=0):
    server = Process([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder,
                      str(port)], stdout=subprocess.PIPE, stderr=log, text=True)
    line = server.proc.stdout.readline()  # "Serving HTTP on 127.0.0.1 port N (...) ..."
    words = line.split()
    if "port" not in words:
        server.stop()
        raise Failure("the web server did not start: " + line)
    return server, int(words[words.index("port") + 1])


def start_browser(profile, log):
    args = ["/usr/bin/chromium", "--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--disable-background-timer-throttling", "--force-color-profile=srgb",
            "--force-device-scale-factor=1", "--window-size=800,1200", "--remote-debugging-port=0",
            "--remote-allow-origins=*", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    browser = Process(args + ["about:blank"], stdout=log, stderr=log)
    port_file = os.path.join(profile, "DevToolsActivePort")
    wait_for("the browser's DevTools port", lambda: os.path.exists(port_file) and open(port_file).read().strip())
    port = int(open(port_file).read().split()[0])
    return browser, port


class Page:
    """One tab, through the DevTools protocol."""

    def __init__(self, port):
        def page_target():
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
            pages = [t for t in targets if t["type"] == "page"]
            return pages[0] if pages else None
        target = wait_for("a tab", page_target)
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], suppress_origin=True)
        self.next_id = 0
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def eval(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure("in the page: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        # By way of an empty page: the program before is gone, and the same address twice is a new load.
        self.send("Page.navigate", url="about:blank")
        wait_for("the empty page", lambda: self.eval("location.href") == "about:blank")
        self.send("Page.navigate", url=url)
        wait_for("the program to start", lambda: self.eval(
            "typeof ovaldemoPage === 'object' && (ovaldemoPage.waiting || ovaldemoPage.ended !== null)"))
        if self.eval("ovaldemoPage.ended") is not None:
            raise Failure("the program ended at once: " + "\n".join(self.eval("ovaldemoPage.output")))
        self.box = self.eval("(function(){var b = ovaldemoPage.canvas.getBoundingClientRect();"
                             "return [b.left, b.top, b.width, b.height];})()")
        if self.box[2:] != [WIDTH, HEIGHT]:
            raise Failure("the canvas is %gx%g on the page, not %dx%d"
                          % (self.box[2], self.box[3], WIDTH, HEIGHT))

    def settled(self):
        # The program waits for input and has taken every mouse event: the picture is presented.
        return self.eval("ovaldemoPage.ended !== null ||"
                         " (ovaldemoPage.waiting && ovaldemoPage.events.length === 0)")

    def mouse(self, kind, x, y, button="none"):
        params = dict(type=kind, x=self.box[0] + x + 0.5, y=self.box[1] + y + 0.5, button=button)
        if kind != "mouseMoved":
            params.update(clickCount=1, buttons=0 if kind == "mouseReleased" else (1 if button == "left" else 2))
        self.send("Input.dispatchMouseEvent", **params)

    def key(self, key, code, text=None):
        down = dict(type="keyDown", key=key, windowsVirtualKeyCode=code)
        if text is not None:
            down.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, windowsVirtualKeyCode=code)

    def screenshot(self):
        shot = self.send("Page.captureScreenshot", format="png", fromSurface=True,
                         clip=dict(x=self.box[0], y=self.box[1], width=WIDTH, height=HEIGHT, scale=1))
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


def script_lines(path):
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip() if not raw.lstrip().startswith("type ") else raw.rstrip("\n")
        if line.startswith("type "):
            # A type line's text runs to the end of the line, as the device reads it.
            text = raw.rstrip("\n")[raw.index("type ") + 5:]
            yield number, ["type", text]
        elif line:
            yield number, line.split()


def compare_pictures(web, native_path, what):
    native = Image.open(native_path).convert("RGB")
    if web.size != native.size:
        raise Failure("%s: the canvas shows %s, the native capture is %s" % (what, web.size, native.size))
    a, b = web.tobytes(), native.tobytes()
    if a != b:
        web.save(native_path[:-len(".png")] + ".page.png")
        differing = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
        first = next(i for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) // 3
        raise Failure("%s: %d pixels differ from the native capture, the first at (%d, %d): %s, not %s"
                      % (what, differing, first % WIDTH, first // WIDTH, tuple(a[3 * first:3 * first + 3]),
                         tuple(b[3 * first:3 * first + 3])))


def run_native(program, script, lang, picture, folder):
    os.makedirs(folder)
    env = dict(os.environ, RADUVOD_VIDEO="headless", RADUVOD_INPUT=os.path.abspath(script), RADUVOD_LANG=lang,
               RADUVOD_TRANSCRIPT=os.path.join(folder, "transcript.txt"),
               RADUVOD_CAPTURE=os.path.join(folder, "final.png"), RADUVOD_CAPTURE_DIR=folder)
    if picture:
        env["RADUVOD_IMAGE"] = picture
    run = subprocess.run([os.path.abspath(program)], cwd=folder, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, timeout=60)
    transcript = open(os.path.join(folder, "transcript.txt"), encoding="utf-8").read().splitlines()
    return (run.returncode, transcript, run.stdout.decode("utf-8").splitlines(),
            run.stderr.decode("utf-8", "replace"))


def replay(page, url, script, native_folder):
    """Plays the script as a user would in the page; answers how many pictures were compared."""
    page.open(url)
    pictures = 0
    for number, words in script_lines(script):
        where = "%s:%d" % (os.path.basename(script), number)
        if page.eval("ovaldemoPage.ended") is not None:
            raise Failure(where + ": the program in the page has already ended")
        kind = words[0]
        if kind == "move":
            page.mouse("mouseMoved", int(words[1]), int(words[2]))
        elif kind == "press":
            x, y = int(words[2]), int(words[3])
            button = "left" if words[1] == "1" else "right"
            # A press line is one event where it happens, as in the script (a move before it would be one
            # more report, and one more step of the replay clock).
            page.mouse("mousePressed", x, y, button)
            page.mouse("mouseReleased", x, y, button)
        elif kind == "idle":
            page.eval("ovaldemoPage.idle(%d)" % int(words[1]))
        elif kind == "type":
            for ch in words[1]:
                if ch.isascii():
                    page.key(ch, ord(ch.upper()) if ch.isalnum() else (32 if ch == " " else 0), ch)
                else:
                    # What a keyboard does not have comes as an input method gives it: composed, then committed.
                    page.send("Input.imeSetComposition", text=ch, selectionStart=1, selectionEnd=1)
                    page.send("Input.insertText", text=ch)
        elif kind == "key":
            key, code = KEYS[words[1]]
            page.key(key, code, " " if key == " " else None)
        elif kind == "capture":
            wait_for(where + ": the page to settle", page.settled)
            compare_pictures(page.screenshot(), os.path.join(native_folder, words[1]), where)
            pictures += 1
            continue
        else:
            raise Failure(where + ": a line this test does not know: " + " ".join(words))
        wait_for(where + ": the page to settle", page.settled)
    return pictures


def check_script(page, base_url, native, served, script, lang, work, save_button=False):
    stem = os.path.basename(script)[:-len(".txt")]
    name = "%s (%s)" % (os.path.basename(script), lang)
    native_folder = os.path.join(work, os.path.basename(os.path.dirname(os.path.abspath(script))) + "-" +
                                 os.path.basename(script) + "." + lang)
    program, query = os.path.join(native, "bin", "oval" + stem), "?scale=1&clock=replay&lang=" + lang
    if os.path.exists(program):
        query += "&program=" + stem
    else:
        program = os.path.join(native, "bin", "ovaldemo")
    picture = os.path.abspath(os.path.join(native, "examples", stem + ".png"))
    if os.path.exists(picture):
        shutil.copy(picture, os.path.join(served, stem + ".png"))
        query += "&image=" + stem + ".png"
    else:
        picture = None
    status, transcript, output, errors = run_native(program, script, lang, picture, native_folder)
    ran_out = "the script ended before the program did" in errors
    if status != 0 and not ran_out:
        raise Failure("%s: the native program failed (status %d): %s" % (name, status, errors))
    pictures = replay(page, base_url + "/index.html" + query, script, native_folder)
    if status == 0:
        wait_for(name + ": the program in the page to end", lambda: page.eval("ovaldemoPage.ended") is not None, 10)
        ended = page.eval("ovaldemoPage.ended")
        if ended != 0:
            raise Failure("%s: the page's program ended with status %s, the native one with 0" % (name, ended))
        notice = page.eval("ovaldemoPage.notice")
        if notice != ENDED[lang]:
            raise Failure("%s: the page says %r over the canvas at the end, not %r" % (name, notice, ENDED[lang]))
        # The words over the canvas are put aside to compare the picture beneath them.
        page.eval("document.getElementById('notice').hidden = true")
    elif page.eval("ovaldemoPage.ended") is not None:
        raise Failure(name + ": the page's program ended, the native one waited for more input")
    web_transcript = page.eval("ovaldemoPage.transcript")
    # The picture's line names its file: the native program by the path it was given, the page by the
    # file's own name.
    transcript = [" ".join([w[0], os.path.basename(w[1])] + w[2:]) if w[:1] == ["image"] and len(w) > 1 else line
                  for line, w in ((line, line.split(" ")) for line in transcript)]
    if web_transcript != transcript:
        raise Failure("%s: transcripts differ\n--- native\n%s\n--- page\n%s" % (name, "\n".join(transcript),
                                                                               "\n".join(web_transcript)))
    web_output = page.eval("ovaldemoPage.output")
    if web_output != output:
        raise Failure("%s: text output differs\n--- native\n%s\n--- page\n%s" % (name, "\n".join(output),
                                                                                "\n".join(web_output)))
    compare_pictures(page.screenshot(), os.path.join(native_folder, "final.png"), name + " at the end")
    saved = ""
    if save_button:
        compare_pictures(save_picture(page, work), os.path.join(native_folder, "final.png"),
                         name + ": the picture the page's button saved")
        saved = ", and the saved picture"
    return "%s: %d transcript lines, %d output lines, %d pictures equal%s" % (name, len(transcript), len(output),
                                                                          pictures + 1, saved)


def save_picture(page, work):
    """Clicks the page's save button and answers the picture it downloaded."""
    folder = os.path.join(work, "downloads")
    os.makedirs(folder, exist_ok=True)
    page.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
    x, y = page.eval("(function(){var b = document.getElementById('save').getBoundingClientRect();"
                     "return [b.left + b.width / 2, b.top + b.height / 2];})()")
    for kind in ("mousePressed", "mouseReleased"):
        page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)
    def downloaded():
        files = [f for f in os.listdir(folder) if f.endswith(".png")]
        return files[0] if files else None
    name = wait_for("the saved picture", downloaded, 10)
    picture = Image.open(os.path.join(folder, name)).convert("RGB")
    os.remove(os.path.join(folder, name))
    return picture


# Mouse events that all arrive before the program takes any: every move, before a press and after it, is
# kept in its place, and the presses are taken in order by whatever waits for them (the help box).
BURST = """move 300 200
press 1 412 11
move 200 300
press 1 250 250
move 123 321
"""


def check_burst(page, base_url, native, work):
    name = "mouse events in one burst"
    folder = os.path.join(work, "burst")
    script = os.path.join(work, "burst.txt")
    with open(script, "w") as f:
        f.write(BURST)
    status, transcript, _, errors = run_native(os.path.join(native, "bin", "ovaldemo"), script, "en", None, folder)
    if "the script ended before the program did" not in errors:
        raise Failure("%s: the native program did not wait for more input (status %d): %s" % (name, status, errors))
    page.open(base_url + "/index.html?scale=1&clock=replay&lang=en")
    events = []
    for _, words in script_lines(script):
        if words[0] == "move":
            events.append(dict(type="pointermove", x=int(words[1]), y=int(words[2]), button=-1, buttons=0))
        else:
            events.append(dict(type="pointerdown", x=int(words[2]), y=int(words[3]), button=0, buttons=1))
    # Dispatched in one task, so that the program runs only after all of them are queued.
    queued = page.eval("""(function (events) {
        var canvas = ovaldemoPage.canvas, box = canvas.getBoundingClientRect();
        events.forEach(function (e) {
          canvas.dispatchEvent(new PointerEvent(e.type, {
            clientX: box.left + e.x + 0.5, clientY: box.top + e.y + 0.5, button: e.button, buttons: e.buttons,
            bubbles: true }));
        });
        return ovaldemoPage.events.length;
      })(%s)""" % json.dumps(events))
    if queued != len(events):
        raise Failure("%s: %d events were queued, not %d" % (name, queued, len(events)))
    wait_for(name + ": the page to settle", page.settled)
    web_transcript = page.eval("ovaldemoPage.transcript")
    if web_transcript != transcript:
        raise Failure("%s: transcripts differ\n--- native\n%s\n--- page\n%s" % (name, "\n".join(transcript),
                                                                               "\n".join(web_transcript)))
    compare_pictures(page.screenshot(), os.path.join(folder, "final.png"), name + " at the end")
    return "%s: %d events queued, %d transcript lines and the picture equal" % (name, queued, len(transcript))


def measure_idle(page, url, seconds, verbose=False):
    """The share of a core that the renderer's main thread is busy while the program waits on its menu."""
    page.open(url)
    time.sleep(2)  # past start-up and the files fetched after the menu
    page.send("Performance.enable", timeDomain="threadTicks")

    def metrics():
        return {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
    before = metrics()
    frames = page.eval("ovaldemoPage.frames")
    start = time.monotonic()
    time.sleep(seconds)
    after = metrics()
    wall = time.monotonic() - start
    page.send("Performance.disable")
    if verbose:
        for name in ("TaskDuration", "ScriptDuration", "LayoutDuration", "RecalcStyleDuration"):
            busy = after[name] - before[name]
            print("%-20s %.4f s of %.2f s = %.2f %%" % (name, busy, wall, 100 * busy / wall))
        print("frames drawn while idle: %d" % (page.eval("ovaldemoPage.frames") - frames))
    return (after["TaskDuration"] - before["TaskDuration"]) / wall


def served_bytes(log_path, folder, start, end):
    """The bytes of the files the server sent between two offsets of its log: the requests it logged."""
    with open(log_path, "rb") as log:
        log.seek(start)
        text = log.read(end - start).decode("utf-8", "replace")
    files = []
    for line in text.splitlines():
        words = line.split('"')
        if len(words) < 3 or not words[1].startswith("GET "):
            continue
        code = words[2].split()[0]
        path = urllib.parse.unquote(words[1].split()[1].split("?")[0]).lstrip("/") or "index.html"
        if code == "200":
            files.append((path, os.path.getsize(os.path.join(folder, path))))
    return files


def measure_load(page, url, server_log, folder):
    """What the page fetches up to its first drawn menu, from a browser that has kept nothing of it, and
    how long that takes: (files with their sizes, seconds)."""
    origin = url.split("/index.html")[0]
    page.send("Page.navigate", url="about:blank")
    wait_for("the empty page", lambda: page.eval("location.href") == "about:blank")
    page.send("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
    page.send("Network.enable")
    page.send("Network.clearBrowserCache")
    page.send("Network.setCacheDisabled", cacheDisabled=True)
    start_offset = os.path.getsize(server_log)
    start = time.monotonic()
    page.send("Page.navigate", url=url)
    wait_for("the first drawn menu", lambda: page.eval(
        "typeof ovaldemoPage === 'object' && ovaldemoPage.frames > 0 && ovaldemoPage.waiting"), step=0.002)
    seconds = time.monotonic() - start
    end_offset = os.path.getsize(server_log)
    page.send("Network.setCacheDisabled", cacheDisabled=False)
    page.send("Network.disable")
    return served_bytes(server_log, folder, start_offset, end_offset), seconds


# What the page may cost: the bytes it fetches up to its first drawn menu, and the share of a core that an
# idle page keeps the renderer's main thread busy.
LOAD_BYTES_GOAL = 1000000
IDLE_GOAL = 0.005


class Checks:
    """Runs named checks, printing each one's line, and counts the failures."""

    def __init__(self, only):
        self.only = set(only.split(",")) if only else None
        self.failures = 0

    def wanted(self, name):
        return self.only is None or name in self.only

    def run(self, check, *args):
        try:
            print("ok   " + check(*args), flush=True)
        except Failure as failure:
            self.failures += 1
            print("FAIL " + str(failure), flush=True)


def check_load(page, base_url, server, measure_only):
    files, seconds = measure_load(page, base_url + "/index.html?lang=en", server.log_path, server.folder)
    total = sum(size for _, size in files)
    what = "the demo page fetched %d bytes up to its first drawn menu, in %.2f s (%s)" % (
        total, seconds, ", ".join("%s %d" % f for f in files))
    if not measure_only and total > LOAD_BYTES_GOAL:
        raise Failure(what + ": more than %d" % LOAD_BYTES_GOAL)
    return what


def check_idle(page, base_url, program, seconds, measure_only):
    query = "?lang=en" + ("&program=" + program if program != "demo" else "")
    busy = measure_idle(page, base_url + "/index.html" + query, seconds, verbose=measure_only)
    what = "the %s idle on its menu for %g s: the renderer's main thread busy %.3f %% of a core" % (
        program, seconds, 100 * busy)
    if not measure_only and busy > IDLE_GOAL:
        raise Failure(what + ": more than %.1f %%" % (100 * IDLE_GOAL))
    return what


class Server:
    """The static server of the test's folder, on a port that stays the same when it starts again."""

    def __init__(self, folder, log_path):
        self.folder, self.log_path, self.port, self.process = folder, log_path, 0, None

    def start(self):
        log = open(self.log_path, "a")
        self.process, self.port = start_server(self.folder, log, self.port)
        log.close()

    def stop(self):
        if self.process:
            self.process.stop()
            self.process = None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", required=True, help="the built page's folder")
    parser.add_argument("--native", help="the native build folder (its bin/ and examples/)")
    parser.add_argument("--lang", default="en,ja")
    parser.add_argument("--idle", type=float, default=10, help="seconds of each idle measure (10)")
    parser.add_argument("--only", help="the checks to run, separated by commas: burst, scripts, load, idle")
    parser.add_argument("--measure", action="store_true",
                        help="only print the load and idle figures, checking them against no goal")
    parser.add_argument("scripts", nargs="*")
    args = parser.parse_args()
    if args.measure:
        args.only = "load,idle"
    work = tempfile.mkdtemp(prefix="ovaldemo-web-")
    log = open(os.path.join(work, "browser.log"), "w")
    server = browser = None
    checks = Checks(args.only)
    try:
        # The page's files and the pictures the scripts need are served from a folder of the test's.
        served = os.path.join(work, "served")
        os.makedirs(served)
        for f in os.listdir(args.page):
            os.symlink(os.path.abspath(os.path.join(args.page, f)), os.path.join(served, f))
        server = Server(served, os.path.join(work, "server.log"))
        server.start()
        browser, devtools_port = start_browser(os.path.join(work, "profile"), log)
        page = Page(devtools_port)
        base_url = "http://127.0.0.1:%d" % server.port
        if checks.wanted("load"):
            checks.run(check_load, page, base_url, server, args.measure)
        if checks.wanted("idle"):
            for program in ("demo", "tour"):
                checks.run(check_idle, page, base_url, program, args.idle, args.measure)
        if checks.wanted("burst"):
            checks.run(check_burst, page, base_url, args.native, work)
        scripts = args.scripts or sorted(os.path.join("examples", f) for f in os.listdir("examples")
                                         if f.endswith(".txt") and f != "CMakeLists.txt")
        if checks.wanted("scripts"):
            for script in scripts:
                for lang in args.lang.split(","):
                    save = script.endswith("tilted.txt") and lang == "en"
                    checks.run(check_script, page, base_url, args.native, served, script, lang, work, save)
        # The tour again with a name in kana and kanji, typed through the input method's path.
        tour = os.path.join("examples", "tour.txt")
        if checks.wanted("scripts") and not args.scripts and os.path.exists(tour):
            os.makedirs(os.path.join(work, "ime"))
            script = os.path.join(work, "ime", "tour.txt")
            with open(tour, encoding="utf-8") as f, open(script, "w", encoding="utf-8") as out:
                out.write(f.read().replace("type Ada Lovelace", "type 山田 はなこ"))
            checks.run(lambda: check_script(page, base_url, args.native, served, script, "ja", work)
                       + " (a name typed through an input method)")
    finally:
        if browser:
            browser.stop()
        if server:
            server.stop()
        log.close()
    if checks.failures:
        print("%d of the page's checks failed (the files are in %s)" % (checks.failures, work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
