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
        self.port = port

        def page_target():
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
            pages = [t for t in targets if t["type"] == "page"]
            return pages[0] if pages else None
        self.connect(wait_for("a tab", page_target))

    def connect(self, target):
        self.target = target["id"]
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], suppress_origin=True)
        self.next_id = 0
        self.send("Page.enable")
        self.send("Runtime.enable")

    def new_tab(self):
        """Goes on in a new tab, closing this one. Each session by touch has one: the browser's touch
        emulation can stay stuck in a tab after a long press (no touch reaches its next page at all)."""
        created = self.send("Target.createTarget", url="about:blank")["targetId"]
        old = self.target
        self.ws.close()
        def target():
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port))
            return next((t for t in targets if t["id"] == created), None)
        self.connect(wait_for("the new tab", target))
        self.send("Target.closeTarget", targetId=old)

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
        """Opens the page on a program that must start and wait for input."""
        self.navigate(url)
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
                         " (ovaldemoPage.waiting && ovaldemoPage.events.length === 0 &&"
                         "  (!ovaldemoPage.wantEvents || ovaldemoPage.keys.length === 0))")

    def mouse(self, kind, x, y, button="none", buttons=None, **more):
        params = dict(type=kind, x=self.box[0] + x + 0.5, y=self.box[1] + y + 0.5, button=button, **more)
        if kind in ("mousePressed", "mouseReleased"):
            params.update(clickCount=1, buttons=0 if kind == "mouseReleased" else (1 if button == "left" else 2))
        if buttons is not None:
            params["buttons"] = buttons
        self.send("Input.dispatchMouseEvent", **params)

    def key(self, key, code, text=None):
        down = dict(type="keyDown", key=key, windowsVirtualKeyCode=code)
        if text is not None:
            down.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, windowsVirtualKeyCode=code)

    def touch(self, steps, hold=0.0):
        """Fingers put down one step at a time (each step the points then down), held, and lifted; waits
        until the page has heard the last finger lifted (touch events may wait for the next frame)."""
        touches = self.eval("ovaldemoPage.touches")
        for points in steps:
            self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[
                dict(x=self.box[0] + x + 0.5, y=self.box[1] + y + 0.5, id=i) for i, (x, y) in enumerate(points)])
        if hold:
            time.sleep(hold)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        wait_for("the touch to end", lambda: self.eval("ovaldemoPage.touches > %d" % touches))

    def open_file(self, path):
        """Opens a file through the page's file input, as a user who picks it; waits for the program."""
        runs = self.eval("ovaldemoPage.runs")
        document = self.send("DOM.getDocument")
        node = self.send("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#picture")
        self.send("DOM.setFileInputFiles", files=[os.path.abspath(path)], nodeId=node["nodeId"])
        wait_for("the program on the picture", lambda: self.eval(
            "ovaldemoPage.runs > %d && (ovaldemoPage.waiting || ovaldemoPage.ended !== null)" % runs))
        if self.eval("ovaldemoPage.ended") is not None:
            raise Failure("the program ended on the picture: " + "\n".join(self.eval("ovaldemoPage.errors")))

    def navigate(self, url):
        """Opens the page and waits until its program waits or has ended, or the page said why not. By way
        of an empty page: the program before is gone, and the same address twice is a new load."""
        self.send("Page.navigate", url="about:blank")
        wait_for("the empty page", lambda: self.eval("location.href") == "about:blank")
        self.send("Page.navigate", url=url)
        wait_for("the page to start", lambda: self.eval(
            "typeof ovaldemoPage === 'object' && (ovaldemoPage.waiting || ovaldemoPage.ended !== null ||"
            " ovaldemoPage.notice !== null)"))

    def notice_on_top(self):
        """The words drawn over the canvas, when they are what is seen at its centre."""
        return self.eval("""(function () {
            var box = ovaldemoPage.canvas.getBoundingClientRect();
            var at = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
            var notice = document.getElementById('notice');
            return notice.contains(at) ? document.getElementById('notice-text').textContent : null;
          })()""")

    def screenshot(self):
        shot = self.send("Page.captureScreenshot", format="png", fromSurface=True,
                         clip=dict(x=self.box[0], y=self.box[1], width=WIDTH, height=HEIGHT, scale=1))
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


def next_words(path, number):
    """The words of the script's next line after line number."""
    return next((words for n, words in script_lines(path) if n > number), [])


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


def run_native(program, script, lang, picture, folder, args=()):
    """The native program on the script; the picture as RADUVOD_IMAGE, or on the command line with args
    (the measuring program's)."""
    os.makedirs(folder)
    env = dict(os.environ, RADUVOD_VIDEO="headless", RADUVOD_INPUT=os.path.abspath(script), RADUVOD_LANG=lang,
               RADUVOD_TRANSCRIPT=os.path.join(folder, "transcript.txt"),
               RADUVOD_CAPTURE=os.path.join(folder, "final.png"), RADUVOD_CAPTURE_DIR=folder)
    command = [os.path.abspath(program)]
    if picture and os.path.basename(program) == "ovalmeasure":
        command += [picture] + list(args)
    elif picture:
        env["RADUVOD_IMAGE"] = picture
    run = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, timeout=60)
    transcript = open(os.path.join(folder, "transcript.txt"), encoding="utf-8").read().splitlines()
    return (run.returncode, transcript, run.stdout.decode("utf-8").splitlines(),
            run.stderr.decode("utf-8", "replace"))


def replay(page, url, script, native_folder, touch=False, open_picture=None):
    """Plays the script as a user would in the page, with the mouse or by touch; answers how many pictures
    were compared. With open_picture the page is opened bare and the picture is then opened from a file."""
    if touch:
        page.new_tab()
    if open_picture:
        page.open(url)
        page.open_file(open_picture)
    else:
        page.open(url)
    pictures = 0
    presses = 0
    # A script with release lines lets its keys go itself (a program of input events hears both).
    releases = any(words[0] == "release" for _, words in script_lines(script))
    held = 0
    dragging = None
    for number, words in script_lines(script):
        where = "%s:%d" % (os.path.basename(script), number)
        if page.eval("ovaldemoPage.ended") is not None:
            raise Failure(where + ": the program in the page has already ended")
        kind = words[0]
        if kind == "move":
            page.mouse("mouseMoved", int(words[1]), int(words[2]),
                       "left" if held & 1 else ("right" if held & 2 else "none"), buttons=held)
        elif kind == "press" and releases:
            button = "left" if words[1] == "1" else "right"
            held |= 1 if words[1] == "1" else 2
            page.mouse("mousePressed", int(words[2]), int(words[3]), button, buttons=held)
        elif kind == "release":
            button = "left" if words[1] == "1" else "right"
            held &= ~(1 if words[1] == "1" else 2)
            page.mouse("mouseReleased", int(words[2]), int(words[3]), button, buttons=held)
        elif kind == "wheel":
            page.mouse("mouseWheel", int(words[2]), int(words[3]), deltaX=0, deltaY=-100 * int(words[1]))
        elif touch and releases and kind == "press" and words[1] == "1" and not dragging and \
                next_words(script, number)[:2] != ["release", "1"]:
            # A finger put down that drags: its moves and its lift follow.
            dragging = (int(words[2]), int(words[3]))
            drag_touches = page.eval("ovaldemoPage.touches")
            page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(
                x=page.box[0] + dragging[0] + 0.5, y=page.box[1] + dragging[1] + 0.5, id=0)])
            continue
        elif touch and dragging and kind == "move":
            page.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[dict(
                x=page.box[0] + int(words[1]) + 0.5, y=page.box[1] + int(words[2]) + 0.5, id=0)])
        elif touch and dragging and kind == "release":
            page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            wait_for(where + ": the touch to end", lambda: page.eval("ovaldemoPage.touches > %d" % drag_touches))
            dragging = None
        elif touch and releases and kind == "release" and words[1] == "1":
            continue  # a tap's release came with it
        elif kind == "press" and touch and not (releases and words[1] == "2"):
            # The first key is a tap; the second a long press and a tap of two fingers in turn.
            x, y = int(words[2]), int(words[3])
            try:
                if words[1] == "1":
                    page.touch([[(x, y)]])
                elif presses % 2 == 0:
                    page.touch([[(x, y)]], hold=0.6)
                else:
                    page.touch([[(x, y)], [(x, y), (x + 40, y + 20)]])
            except Failure as failure:
                raise Failure(where + ": " + str(failure))
            presses += words[1] == "2"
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
        elif kind == "key" and words[1] in KEYS:
            key, code = KEYS[words[1]]
            page.key(key, code, " " if key == " " else None)
        elif kind == "key":
            # A letter is its key in lower case; a sign is itself.
            ch = words[1].lower()
            page.key(ch, ord(ch.upper()) if ch.isalnum() else 0, ch)
        elif kind == "capture":
            wait_for(where + ": the page to settle", page.settled)
            compare_pictures(page.screenshot(), os.path.join(native_folder, words[1]), where)
            pictures += 1
            continue
        else:
            raise Failure(where + ": a line this test does not know: " + " ".join(words))
        wait_for(where + ": the page to settle", page.settled)
    return pictures


def check_script(page, base_url, native, served, script, lang, work, save_button=False, touch=False,
                 picture_file=None):
    """One script in the page against the native program. With touch its presses are touches; with
    picture_file the picture is not fetched by the page but opened from that file."""
    stem = os.path.basename(script)[:-len(".txt")]
    name = "%s (%s%s%s)" % (os.path.basename(script), lang, ", by touch" if touch else "",
                            ", the picture opened from " + os.path.basename(picture_file) if picture_file else "")
    native_folder = os.path.join(work, os.path.basename(os.path.dirname(os.path.abspath(script))) + "-" +
                                 os.path.basename(script) + "." + lang)
    program, query = os.path.join(native, "bin", "oval" + stem), "?scale=1&clock=replay&lang=" + lang
    if os.path.exists(program):
        query += "&program=" + stem
    else:
        program = os.path.join(native, "bin", "ovaldemo")
    picture = os.path.abspath(os.path.join(native, "examples", stem + ".png"))
    if picture_file:
        picture = os.path.abspath(picture_file)
    elif os.path.exists(picture):
        shutil.copy(picture, os.path.join(served, stem + ".png"))
        query += "&image=" + stem + ".png"
    else:
        picture = None
    status, transcript, output, errors = run_native(program, script, lang, picture, native_folder)
    ran_out = "the script ended before the program did" in errors
    if status != 0 and not ran_out:
        raise Failure("%s: the native program failed (status %d): %s" % (name, status, errors))
    pictures = replay(page, base_url + "/index.html" + query, script, native_folder, touch, picture_file)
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
    if stem == "measure":
        saved += ", " + compare_results(page, native_folder, work)
    return "%s: %d transcript lines, %d output lines, %d pictures equal%s" % (name, len(transcript), len(output),
                                                                          pictures + 1, saved)


def compare_results(page, native_folder, work):
    """The measuring program's results files as the page's DOWNLOAD button saves them, against the native
    program's."""
    names = sorted(f for f in os.listdir(native_folder) if f.endswith(".csv"))
    if not names or page.eval("ovaldemoPage.resultFiles().sort()") != names:
        raise Failure("results files: the page has %s, the native program wrote %s"
                      % (page.eval("ovaldemoPage.resultFiles()"), names))
    folder = os.path.join(work, "results-downloads")
    os.makedirs(folder, exist_ok=True)
    page.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
    page.eval("document.getElementById('download').click()")
    wait_for("the downloaded results", lambda: sorted(f for f in os.listdir(folder) if f.endswith(".csv")) == names, 10)
    for name in names:
        with open(os.path.join(folder, name), "rb") as a, open(os.path.join(native_folder, name), "rb") as b:
            if a.read() != b.read():
                raise Failure("the results file %s the page saved differs from the native one" % name)
        os.remove(os.path.join(folder, name))
    return "the downloaded results files %s equal" % ", ".join(names)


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


# How far a finger goes before it drags rather than taps, in device pixels at scale 1 (the page's STILL_PX).
STILL_PX = 10


def without_moves(script, folder):
    """The script as a session by touch plays it, in a folder of its own: a finger cannot hover, so it has
    no moves but those of a drag, and it is compared from its first touch on (the cursor where no input has
    put it yet is not a matter of touch). In a script of releases a press of the first key let go where it
    was is a tap, whose release comes with it; a drag's moves start once the finger has gone STILL_PX."""
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, os.path.basename(script))
    lines = open(script, encoding="utf-8").read().splitlines(True)
    words = [line.split("#", 1)[0].split() if not line.lstrip().startswith("type ") else ["type"] for line in lines]
    releases = any(w[:1] == ["release"] for w in words)
    pressed, held, skip, start = False, 0, set(), None
    with open(out, "w", encoding="utf-8") as o:
        for i, (line, w) in enumerate(zip(lines, words)):
            first = w[:1]
            if i in skip:
                continue
            if first == ["press"] and releases and w[1] == "1":
                end = next((j for j in range(i + 1, len(words)) if words[j][:2] == ["release", "1"]), None)
                if end is None or not any(words[j][:1] == ["move"] for j in range(i + 1, end)):
                    o.write(line)
                    if end is not None:
                        o.write(lines[end])
                        skip.add(end)
                    pressed = True
                    continue
                start = (int(w[2]), int(w[3]))
            if first == ["press"]:
                held |= int(w[1])
            if first == ["release"]:
                held &= ~int(w[1])
                start = None
            pressed = pressed or first == ["press"]
            if first == ["move"]:
                if not held:
                    continue
                if start and (abs(int(w[1]) - start[0]) ** 2 + abs(int(w[2]) - start[1]) ** 2) ** 0.5 <= STILL_PX:
                    continue
                start = None
            if pressed or first != ["capture"]:
                o.write(line)
    return out


def check_picture_files(page, base_url, native, served, work):
    """A picture opened from the user's disk: the session on it agrees with the native program on the
    same file, which the transcript names by its own name; a JPEG that the page decodes opens too."""
    folder = os.path.join(work, "files")
    os.makedirs(folder)
    source = os.path.join(native, "examples", "photo.png")
    picture = os.path.join(folder, "holiday.png")
    shutil.copy(source, picture)
    script = os.path.join(folder, "photo.txt")
    shutil.copy(os.path.join("examples", "photo.txt"), script)
    done = check_script(page, base_url, native, served, script, "en", work, picture_file=picture)
    jpeg = os.path.join(folder, "beach.jpg")
    Image.open(source).convert("RGB").save(jpeg, quality=92)
    page.open(base_url + "/index.html?scale=1&clock=replay&lang=en")
    page.open_file(jpeg)
    lines = [line for line in page.eval("ovaldemoPage.transcript") if line.startswith("image ")]
    width, height = Image.open(source).size
    if not lines or not lines[0].startswith("image beach.jpg %dx%d " % (width, height)):
        raise Failure("the JPEG opened from a file: the transcript says %r" % lines)
    said = lines[0] + " from a JPEG file"
    measure_picture = os.path.join(native, "examples", "measure.png")
    if os.path.exists(os.path.join(served, "ovalmeasure.js")) and os.path.exists(measure_picture):
        # The measuring program opened without a picture asks for one, and starts on the file opened.
        mine = os.path.join(folder, "bench-sample.png")
        shutil.copy(measure_picture, mine)
        page.navigate(base_url + "/index.html?program=measure&scale=1&lang=en")
        if page.eval("ovaldemoPage.runs") != 0 or not page.notice_on_top():
            raise Failure("the measuring program without a picture: the page shows %r" % page.notice_on_top())
        page.open_file(mine)
        # (Its status line names the picture by its stem.)
        named = [line for line in page.eval("ovaldemoPage.transcript") if " bench-sample " in line]
        if not named or page.eval("ovaldemoPage.notice") is not None:
            raise Failure("the measuring program on a picture opened from a file: its transcript names %s"
                          % page.eval("ovaldemoPage.transcript")[:12])
        said += "; the measuring program asked for a picture and started on bench-sample.png"
    return done + "; " + said


# Pictures and settings that the page must refuse in words over the canvas: (what is served under which
# name, the query, the words in English and in Japanese).
REFUSALS = [
    ("holiday.jpg", b"These are not the bytes of a picture.\n", "image=holiday.jpg",
     "The picture holiday.jpg could not be opened: it is not a PNG or JPEG file.",
     "画像 holiday.jpg を開けませんでした: PNG または JPEG のファイルではありません。"),
    (None, None, "scale=0",
     "The setting ?scale=0 is not valid: expected a whole number from 1 to 16.",
     "設定 ?scale=0 は使えません（1 から 16 までの整数を指定してください）。"),
    (None, None, "scale=2x",
     "The setting ?scale=2x is not valid: expected a whole number from 1 to 16.", None),
    (None, None, "workmem=lots", "The setting ?workmem=lots is not valid: expected ", None),
    (None, None, "image=missing.png",
     "The picture missing.png could not be fetched from the server: 404 File not found.", None),
]


def check_refusals(page, base_url, served):
    said = []
    for name, content, setting, english, japanese in REFUSALS:
        if name:
            with open(os.path.join(served, name), "wb") as f:
                f.write(content)
        for lang, words in (("en", english), ("ja", japanese)):
            if words is None:
                continue
            page.navigate(base_url + "/index.html?" + setting + "&lang=" + lang)
            wait_for("?%s: words over the canvas" % setting, lambda: page.eval("ovaldemoPage.notice"))
            shown = page.notice_on_top()
            if shown is None or not shown.startswith(words) or (not words.endswith(" ") and shown != words):
                raise Failure("?%s&lang=%s: the page shows %r over the canvas, not %r"
                              % (setting, lang, shown, words))
            said.append(shown)
    return "the page refused %d settings and pictures in words over the canvas" % len(said)


def check_touch_hint(page, base_url):
    """The first touch brings a hint of the keys, which covers no part of the canvas."""
    page.open(base_url + "/index.html?scale=1&lang=en")
    if page.eval("document.getElementById('touch-hint').hidden") is not True:
        raise Failure("the touch hint shows before any touch")
    page.touch([[(300, 300)]])
    wait_for("the touch hint", lambda: page.eval("!document.getElementById('touch-hint').hidden"), 5)
    text = page.eval("document.getElementById('touch-hint').textContent")
    covered = page.eval("""(function () {
        var box = ovaldemoPage.canvas.getBoundingClientRect(), n = 0;
        var hint = document.getElementById('touch-hint');
        for (var y = 0; y < box.height; y += 8)
          for (var x = 0; x < box.width; x += 8)
            if (hint.contains(document.elementFromPoint(box.left + x + 0.5, box.top + y + 0.5))) n++;
        return n;
      })()""")
    if covered:
        raise Failure("with the touch hint shown, %d points of the canvas are covered" % covered)
    return "the first touch brought the hint %r, which covers none of the canvas" % text


def check_pinch(page, base_url):
    """In the measuring program two fingers spread apart zoom in where they are, and moved together they
    pan the view, as the wheel and a drag with the second key do."""
    page.new_tab()
    page.open(base_url + "/index.html?program=measure&image=measure.png&scale=1&clock=replay&lang=en")

    def views():
        return [line for line in page.eval("ovaldemoPage.transcript") if line.startswith("view ")]

    def fingers(kind, points):
        self_points = [dict(x=page.box[0] + x, y=page.box[1] + y, id=i) for i, (x, y) in enumerate(points)]
        page.send("Input.dispatchTouchEvent", type=kind, touchPoints=self_points)

    def gesture(steps):
        before, touches = len(views()), page.eval("ovaldemoPage.touches")
        fingers("touchStart", [steps[0][0]])
        fingers("touchStart", steps[0])
        for points in steps[1:]:
            fingers("touchMove", points)
        page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        wait_for("the touch to end", lambda: page.eval("ovaldemoPage.touches > %d" % touches))
        wait_for("the page to settle", page.settled)
        return views()[before:]

    spread = gesture([[(226 - 20 * k, 240), (286 + 20 * k, 240)] for k in range(6)])
    if not spread:
        raise Failure("two fingers spread apart: no new view")
    zoom_before = float(views()[0].split()[1]) if len(views()) > len(spread) else None
    zoom_after = float(spread[-1].split()[1])
    if zoom_before is not None and not zoom_after > zoom_before:
        raise Failure("two fingers spread apart: the zoom went from %g to %g" % (zoom_before, zoom_after))
    panned = gesture([[(200 + 15 * k, 200 + 10 * k), (260 + 15 * k, 200 + 10 * k)] for k in range(8)])
    if not panned or panned[-1].split()[1] != spread[-1].split()[1]:
        raise Failure("two fingers moved together: the views %s after %s" % (panned, spread[-1]))
    # The fingers moved 105 x 70 display pixels: the picture moves with them.
    zoom = float(spread[-1].split()[1])
    moved = [(float(a) - float(b)) * zoom for a, b in zip(spread[-1].split()[2:], panned[-1].split()[2:])]
    if abs(moved[0] - 105) > 3 or abs(moved[1] - 70) > 3:
        raise Failure("two fingers moved together by 105 x 70 pixels: the view moved by %.1f x %.1f (%s to %s)"
                      % (moved[0], moved[1], spread[-1], panned[-1]))
    return "two fingers zoomed in (%s) and panned the view (%s)" % (spread[-1], panned[-1])


def check_start_again(page, base_url, native, work):
    """A program that ended says so with a button that starts it again, and the run again is as the first."""
    folder = os.path.join(work, "again")
    script = os.path.join("examples", "tilted.txt")
    _, transcript, _, _ = run_native(os.path.join(native, "bin", "ovaldemo"), script, "en", None, folder)
    page.open(base_url + "/index.html?scale=1&clock=replay&lang=en")
    for _, words in script_lines(script):
        if words[0] == "press":
            page.mouse("mousePressed", int(words[2]), int(words[3]), "left" if words[1] == "1" else "right")
            page.mouse("mouseReleased", int(words[2]), int(words[3]), "left" if words[1] == "1" else "right")
        elif words[0] == "move":
            page.mouse("mouseMoved", int(words[1]), int(words[2]))
        wait_for("the page to settle", page.settled)
    wait_for("the program to end", lambda: page.eval("ovaldemoPage.ended") is not None)
    if page.notice_on_top() != ENDED["en"]:
        raise Failure("the ended program: the page shows %r over the canvas" % page.notice_on_top())
    x, y = page.eval("(function(){var b = document.getElementById('notice-again').getBoundingClientRect();"
                     "return [b.left + b.width / 2, b.top + b.height / 2];})()")
    for kind in ("mousePressed", "mouseReleased"):
        page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)
    wait_for("the program started again", lambda: page.eval(
        "ovaldemoPage.runs === 2 && ovaldemoPage.waiting && ovaldemoPage.frames > 0"))
    again = page.eval("ovaldemoPage.transcript")
    if not again or again != transcript[:len(again)] or page.eval("ovaldemoPage.notice") is not None:
        raise Failure("started again, the page shows %r, not the start of %r" % (again, transcript))
    return "the ended program started again from its button: %d transcript lines as the first run's" % len(again)


def check_offline(page, base_url, server, native, work):
    """The page, once opened, installs its service worker within seconds of its first menu, is installable,
    and plays a session from a reload while its server is stopped."""
    page.send("Page.navigate", url="about:blank")
    wait_for("the empty page", lambda: page.eval("location.href") == "about:blank")
    page.send("Storage.clearDataForOrigin", origin=base_url, storageTypes="all")
    page.open(base_url + "/index.html?scale=1&clock=replay&lang=en")
    start = time.monotonic()
    wait_for("the service worker to control the page", lambda: page.eval(
        "navigator.serviceWorker.controller !== null || (navigator.serviceWorker.getRegistration().then("
        "function (r) { window.swActive = !!(r && r.active && r.active.state === 'activated'); }), "
        "window.swActive === true)"), timeout=10, step=0.05)
    active = time.monotonic() - start
    errors = page.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
    if errors:
        raise Failure("the page is not installable: %s" % errors)
    server.stop()
    try:
        done = check_script(page, base_url, native, os.path.join(work, "served"),
                            without_moves(os.path.join("examples", "tilted.txt"), os.path.join(work, "offline")),
                            "en", work)
    finally:
        server.start()
    return "the service worker was active %.2f s after the first menu, no installability errors; " \
           "the server stopped, a reload played %s" % (active, done)


# What the page may cost: the bytes it fetches up to its first drawn menu, and the share of a core that an
# idle page keeps the renderer's main thread busy.
LOAD_BYTES_GOAL = 1000000
IDLE_GOAL = 0.005


class Checks:
    """Runs named checks, printing each one's line, and counts the failures."""

    def __init__(self, only):
        self.only = set(only.split(",")) if only else None
        self.failures = self.passed = 0

    def wanted(self, name):
        return self.only is None or name in self.only

    def run(self, check, *args):
        try:
            print("ok   " + check(*args), flush=True)
            self.passed += 1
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
    if program == "measure":
        query += "&image=measure.png"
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
    parser.add_argument("--only", help="the checks to run, separated by commas: load, idle, burst, refusals, again, files, "
                        "touch, offline, scripts")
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
        # The measuring program idles on its example's picture.
        if args.native and os.path.exists(os.path.join(args.native, "examples", "measure.png")):
            shutil.copy(os.path.join(args.native, "examples", "measure.png"), served)
        server = Server(served, os.path.join(work, "server.log"))
        server.start()
        browser, devtools_port = start_browser(os.path.join(work, "profile"), log)
        page = Page(devtools_port)
        base_url = "http://127.0.0.1:%d" % server.port
        if checks.wanted("load"):
            checks.run(check_load, page, base_url, server, args.measure)
        if checks.wanted("idle"):
            for program in ("demo", "tour", "measure"):
                if program != "measure" or os.path.exists(os.path.join(args.page, "ovalmeasure.js")):
                    checks.run(check_idle, page, base_url, program, args.idle, args.measure)
        if checks.wanted("burst"):
            checks.run(check_burst, page, base_url, args.native, work)
        if checks.wanted("refusals"):
            checks.run(check_refusals, page, base_url, served)
        if checks.wanted("again"):
            checks.run(check_start_again, page, base_url, args.native, work)
        if checks.wanted("files"):
            checks.run(check_picture_files, page, base_url, args.native, served, work)
        if checks.wanted("touch"):
            checks.run(check_touch_hint, page, base_url)
            for script in (os.path.join("examples", f) for f in ("too-few.txt", "tour.txt", "measure.txt")):
                if os.path.exists(script):
                    touch_script = without_moves(script, os.path.join(work, "touch"))
                    checks.run(check_script, page, base_url, args.native, served, touch_script, "en", work,
                               False, True)
        if checks.wanted("touch") and os.path.exists(os.path.join(args.page, "ovalmeasure.js")):
            checks.run(check_pinch, page, base_url)
        if checks.wanted("offline"):
            checks.run(check_offline, page, base_url, server, args.native, work)
        scripts = args.scripts or sorted(os.path.join("examples", f) for f in os.listdir("examples")
                                         if f.endswith(".txt") and f != "CMakeLists.txt")
        if checks.wanted("scripts"):
            for script in scripts:
                stem = os.path.basename(script)[:-len(".txt")]
                if (os.path.exists(os.path.join(args.native, "bin", "oval" + stem)) and
                        not os.path.exists(os.path.join(args.page, "oval" + stem + ".js"))):
                    print("skip %s: the page does not hold oval%s" % (os.path.basename(script), stem), flush=True)
                    continue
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
    print("%d passed, %d failed" % (checks.passed, checks.failures))
    if checks.failures:
        print("the files of the failed checks are in %s" % work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
