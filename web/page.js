// The page around the program. It owns the canvas, brings the mouse, touch and the keyboard in as one
// ordered queue of mouse events in device pixels and one of typed input, draws the frames the device
// presents, and passes the page's settings (its URL query) and files (the glyphs, a picture) to the
// device as its environment. Each run of the program is a fresh instance of it, so the page starts it
// again on a picture the user opens, or after it ended. The device's waits resolve when input arrives or
// when a time the program asked for is up, so an idle page does nothing.
var ovaldemoPage = (function () {
  var WIDTH = 512, HEIGHT = 480;
  // How many typed inputs wait at most; a dialog takes only what is typed while it is open.
  var KEYS_KEPT = 256;
  var KEY_NAMES = {
    Enter: 'Enter', Escape: 'Escape', Backspace: 'Backspace', Delete: 'Delete',
    ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Home: 'Home', End: 'End'
  };
  // (Tab is left to the browser, so that the keyboard can leave the canvas.)
  // The page's settings and the device's variables they set.
  var SETTINGS = { lang: 'RADUVOD_LANG', workmem: 'RADUVOD_WORKMEM', memories: 'RADUVOD_MEMORIES' };
  var PAGE_SETTINGS = ['image', 'scale', 'program', 'clock', 'pixel-size', 'snap'];
  var PROGRAMS = { demo: 'ovaldemo', tour: 'ovaltour', measure: 'ovalmeasure' };
  // The glyphs in the device's compact form, at the path the page's font setting names.
  var FONT_FILE = 'glyphs.bin', FONT_PATH = '/usr/share/ovaldemo/glyphs.bin';
  var PICTURE_FOLDER = '/pictures';
  // Touch: a press held still this long is the second key; a finger that moves more than this many CSS
  // pixels drags the cursor instead of pressing.
  var LONG_PRESS_MS = 500, STILL_PX = 10;

  var page = {
    canvas: document.getElementById('display'),
    events: [],      // mouse events, oldest first: {x, y, code} (code 0 a move, 1 or 2 a press)
    keys: [],        // typed input, oldest first: {text} or {key}
    waiting: false,  // the program waits for input
    frames: 0,       // frames drawn in this run
    transcript: [],  // this run's transcript, line by line
    output: [],      // this run's text output, line by line
    errors: [],      // this run's messages of the device, line by line
    ended: null,     // the exit status once the program has ended
    notice: null,    // the words drawn over the canvas, when there are any
    runs: 0,         // how many times the program was started
    touches: 0,      // touches ended (the last finger lifted): what each brought is in the queue
    scale: 1,
    // ?clock=replay: time counts as in a replay, a fixed step for every event, so that a test of the
    // page shows the same times as the headless program.
    replayClock: false
  };
  var context = page.canvas.getContext('2d', { alpha: false });
  var image = context.createImageData(WIDTH, HEIGHT);
  var wakeUp = null;
  var query = new URLSearchParams(location.search);
  page.replayClock = query.get('clock') === 'replay';
  var lang = query.get('lang') || ((navigator.language || '').slice(0, 2) === 'ja' ? 'ja' : 'en');
  document.documentElement.lang = lang === 'ja' ? 'ja' : 'en';

  // ---- words ----
  var WORDS = {
    en: {
      notPicture: 'it is not a PNG or JPEG file.',
      cutShort: 'the file is cut short.',
      damaged: 'the file is damaged ({0}).',
      tooLarge: 'it is too large ({0}).',
      unreadable: 'it could not be read ({0}).',
      picture: 'The picture {0} could not be opened: {1}',
      fetch: 'The picture {0} could not be fetched from the server: {1}.',
      setting: 'The setting ?{0}={1} is not valid: expected {2}.',
      unknownSetting: 'The setting ?{0}= is not known.',
      cannotStart: 'The program could not start: {0}',
      ended: 'The program has ended.',
      stopped: 'The program stopped (status {0}).',
      failed: 'The program stopped: {0}',
      again: 'Start again',
      loading: 'Loading\u2026',
      running: 'Running.',
      scaleRange: 'a whole number from 1 to 16',
      program: 'demo, tour or measure',
      touchHint: 'Tap: first key. Long press or two-finger tap: second key.',
      choosePicture: 'Open a picture to measure: the button under the display, or drop it onto the display.'
    },
    ja: {
      notPicture: 'PNG または JPEG のファイルではありません。',
      cutShort: 'ファイルが途中で切れています。',
      damaged: 'ファイルが壊れています（{0}）。',
      tooLarge: '大きすぎます（{0}）。',
      unreadable: '読み込めませんでした（{0}）。',
      picture: '画像 {0} を開けませんでした: {1}',
      fetch: '画像 {0} をサーバーから取得できませんでした: {1}。',
      setting: '設定 ?{0}={1} は使えません（{2}を指定してください）。',
      unknownSetting: '設定 ?{0}= はありません。',
      cannotStart: 'プログラムを開始できませんでした: {0}',
      ended: 'プログラムが終了しました。',
      stopped: 'プログラムが停止しました（状態 {0}）。',
      failed: 'プログラムが停止しました: {0}',
      again: 'もう一度始める',
      loading: '読み込み中\u2026',
      running: '実行中。',
      scaleRange: '1 から 16 までの整数',
      program: 'demo、tour または measure',
      touchHint: 'タップ: 左キー。長押しまたは二本指タップ: 右キー。',
      choosePicture: '測る画像を開いてください: 画面の下のボタンから、または画面にドロップして。'
    }
  };
  function say(key) {
    var text = (WORDS[lang] || WORDS.en)[key];
    for (var i = 1; i < arguments.length; i++) text = text.split('{' + (i - 1) + '}').join(arguments[i]);
    return text;
  }

  function status(text) { document.getElementById('status').textContent = text; }
  function show(id, line) {
    var element = document.getElementById(id);
    element.textContent += line + '\n';
    element.scrollTop = element.scrollHeight;
  }

  // Words drawn over the canvas, with a button to start the program again (none when it cannot help).
  var noticeBox = document.getElementById('notice');
  function notify(text, again) {
    page.notice = text;
    document.getElementById('notice-text').textContent = text;
    var button = document.getElementById('notice-again');
    button.textContent = say('again');
    button.hidden = !again;
    noticeBox.hidden = false;
    status(text);
  }
  function clearNotice() {
    page.notice = null;
    noticeBox.hidden = true;
  }
  document.getElementById('notice-again').addEventListener('click', function () { start(current); });

  // The device's messages are written for its settings and files; the page words the ones a user of the
  // page can meet in terms of what the user gave. Answers null for a message it does not know.
  function worded(line, pictureName) {
    var at = line.indexOf('RADUVOD_IMAGE: ');
    if (at >= 0 && pictureName) {
      var rest = line.slice(at + 'RADUVOD_IMAGE: '.length), reason = null;
      var unreadable = 'cannot read the picture ' + pictureName + ': ', told = 'the picture ' + pictureName + ' ';
      if (rest.indexOf(unreadable) === 0) {
        reason = say('unreadable', rest.slice(unreadable.length));
      } else if (rest.indexOf(told) === 0) {
        var why = rest.slice(told.length);
        if (/^is not a PNG/.test(why)) reason = say('notPicture');
        else if (/^is cut short/.test(why)) reason = say('cutShort');
        else if (/^is damaged: /.test(why)) reason = say('damaged', why.slice('is damaged: '.length));
        else if (/^is too large: /.test(why)) reason = say('tooLarge', why.slice('is too large: '.length));
        else if (/^is larger than /.test(why)) reason = say('tooLarge', why.slice(3).replace(/, the most .*$/, ''));
        else reason = say('unreadable', why);
      }
      if (reason) return say('picture', pictureName, reason);
    }
    var m = /RADUVOD_(\w+)="(.*)" is not valid: expected (.*)$/.exec(line);
    if (m) return say('setting', m[1].toLowerCase(), m[2], m[3]);
    return null;
  }

  // ---- the display ----

  // The largest whole scale at which the display fits the window, in the screen's own pixels (so that a
  // display pixel is a whole number of them at any zoom), unless ?scale= fixes one in CSS pixels.
  var fixedScale = 0;
  var scaleSetting = query.get('scale');
  var settingError = null;
  if (scaleSetting !== null) {
    if (/^[0-9]+$/.test(scaleSetting) && +scaleSetting >= 1 && +scaleSetting <= 16) fixedScale = +scaleSetting;
    else settingError = say('setting', 'scale', scaleSetting, say('scaleRange'));
  }
  var programName = query.get('program') || 'demo';
  if (!PROGRAMS[programName] && !settingError)
    settingError = say('setting', 'program', programName, say('program'));
  function fit() {
    var s = fixedScale, css = s;
    if (!s) {
      var ratio = window.devicePixelRatio || 1;
      s = Math.floor(Math.min((window.innerWidth - 32) * ratio / WIDTH,
                              (window.innerHeight - 200) * ratio / HEIGHT));
      s = Math.max(1, s);
      css = s / ratio;
    }
    page.scale = s;
    page.canvas.style.width = WIDTH * css + 'px';
    page.canvas.style.height = HEIGHT * css + 'px';
  }
  fit();
  window.addEventListener('resize', fit);
  context.fillStyle = '#000';
  context.fillRect(0, 0, WIDTH, HEIGHT);

  page.present = function (pixels) {
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    if (page.frames++ === 0) firstFrame();
  };

  // ---- waiting ----

  function wake() {
    if (wakeUp) wakeUp();
  }
  // Waits until input arrives or timeout_ms have passed; a negative timeout waits for input alone.
  page.wait = function (timeoutMs) {
    var run = page.runs;
    return new Promise(function (resolve) {
      var timer = timeoutMs >= 0 ? setTimeout(done, timeoutMs) : null;
      function done() {
        if (timer !== null) clearTimeout(timer);
        wakeUp = null;
        page.waiting = false;
        // A run the page has left behind sleeps on: it is never resumed.
        if (run === page.runs) resolve();
      }
      wakeUp = done;
      page.waiting = true;
    });
  };

  // ---- the mouse ----

  // Device pixels of a pointer event: the canvas's box maps onto the display exactly, clamped to its edge.
  function position(event) {
    var box = page.canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * WIDTH / box.width);
    var y = Math.floor((event.clientY - box.top) * HEIGHT / box.height);
    return { x: Math.min(Math.max(x, 0), WIDTH - 1), y: Math.min(Math.max(y, 0), HEIGHT - 1) };
  }
  // Moves in a row make one move (only where the mouse is matters); a move after a press waits behind it.
  function pushMouse(e) {
    var last = page.events[page.events.length - 1];
    if (e.code === 0 && !e.release && !e.wheel && last && last.code === 0 && !last.steps && !last.release &&
        !last.wheel && last.buttons === e.buttons)
      page.events[page.events.length - 1] = e;
    else page.events.push(e);
    wake();
  }
  page.takeMouse = function () {
    var e = page.events.shift();
    if (e) page.position = { x: e.x, y: e.y };
    return e;
  };
  page.position = { x: WIDTH / 2 - 1, y: HEIGHT / 2 - 1 };
  // A replay's idle line: one report where the mouse is that moves the replay clock by steps.
  page.idle = function (steps) {
    var at = page.events.length ? page.events[page.events.length - 1] : page.position;
    page.events.push({ x: at.x, y: at.y, code: 0, steps: steps });
    wake();
  };
  page.takeKey = function () { return page.keys.shift(); };

  // Pointer events, whose positions keep their fractions (those of mouse events are cut to whole CSS
  // pixels, which at a fractional offset of the canvas would be a pixel off). A key pressed while
  // another is held comes as a move whose button is set.
  var BUTTON_BITS = { 0: 1, 2: 2 };
  function pointer(event) {
    if (event.pointerType === 'touch') return touch(event);
    var p = position(event);
    var held = event.buttons & 3;
    if (event.type === 'pointerup' || event.type === 'pointercancel') {
      // A key let go is an event only for a program that takes input events; the demo hears nothing.
      if (page.wantEvents && event.button in BUTTON_BITS)
        pushMouse({ x: p.x, y: p.y, code: 0, release: event.button === 0 ? 1 : 2, buttons: held });
      return;
    }
    var pressed = event.type === 'pointerdown' ||
        (event.button in BUTTON_BITS && (event.buttons & BUTTON_BITS[event.button]) !== 0);
    if (pressed && !(event.button in BUTTON_BITS)) return;
    pushMouse({ x: p.x, y: p.y, code: pressed ? (event.button === 0 ? 1 : 2) : 0, buttons: held });
    if (pressed) {
      if (event.pointerType === 'mouse') typing.focus({ preventScroll: true });
      else page.canvas.focus();
      event.preventDefault();
    }
  }

  // ---- touch ----
  // A tap is the first key where the finger was; a press held still for LONG_PRESS_MS (or longer) is the
  // second key, and so is a tap of two fingers; a finger that moves drags the cursor (with the first key
  // held, for a program of input events).
  var fingers = {};     // by pointer id: {start, at, x, y, moved}
  var gesture = null;   // the touch under way: {first, long (timer), done, two}
  function touch(event) {
    event.preventDefault();
    var id = event.pointerId;
    if (event.type === 'pointerdown') {
      // The first finger down starts a new touch: whatever a finger lifted unheard left is dropped.
      if (event.isPrimary) {
        if (gesture) clearTimeout(gesture.long);
        fingers = {};
        gesture = null;
      }
      showTouchHint();
      page.canvas.focus({ preventScroll: true });
      fingers[id] = { x: event.clientX, y: event.clientY, at: position(event), moved: false };
      if (!gesture) {
        gesture = { first: id, done: false, two: false,
                    long: setTimeout(function () { longPress(id); }, LONG_PRESS_MS) };
      } else if (!gesture.done) {
        // A second finger: a two-finger tap, unless a finger moves before both are lifted.
        gesture.two = true;
        clearTimeout(gesture.long);
      }
      return;
    }
    var finger = fingers[id];
    if (!finger) return;
    if (Math.hypot(event.clientX - finger.x, event.clientY - finger.y) > STILL_PX) finger.moved = true;
    finger.now = { x: event.clientX, y: event.clientY };
    if (event.type === 'pointermove') {
      if (gesture && gesture.two && page.wantEvents) return twoFingers(event);
      if (finger.moved && gesture && id === gesture.first && !gesture.two) {
        clearTimeout(gesture.long);
        if (!gesture.done) {
          gesture.done = 'drag';
          // For a program of input events the finger drags with the first key held (a dot, in the
          // measuring program); for the demo it only moves the cursor.
          if (page.wantEvents) {
            gesture.dragging = true;
            pushMouse({ x: finger.at.x, y: finger.at.y, code: 1, buttons: 1 });
          }
        }
        var p = position(event);
        pushMouse({ x: p.x, y: p.y, code: 0, buttons: gesture.dragging ? 1 : 0 });
      } else if (finger.moved && gesture && gesture.two) {
        gesture.done = gesture.done || 'moved';
      }
      return;
    }
    // pointerup or pointercancel: the finger's last moves may come only with it
    if (gesture && gesture.two && page.wantEvents) twoFingers(event);
    delete fingers[id];
    if (!gesture) return;
    if (gesture.dragging && id === gesture.first) {
      var end = position(event);
      pushMouse({ x: end.x, y: end.y, code: 0, release: 1, buttons: 0 });
      gesture.dragging = false;
    }
    if (gesture.panning) {
      var at = gesture.panAt;
      pushMouse({ x: at.x, y: at.y, code: 0, release: 2, buttons: 0 });
      gesture.panning = false;
      gesture.done = 'pan';
    }
    if (event.type === 'pointerup' && !gesture.done) {
      if (gesture.two) {
        if (!finger.moved) {
          var first = fingers[gesture.first] || finger;
          click(first.at, 2);
        }
        gesture.done = 'two';
      } else if (!finger.moved) {
        click(finger.at, 1);
        gesture.done = 'tap';
      }
    }
    if (Object.keys(fingers).length === 0) {
      clearTimeout(gesture.long);
      gesture = null;
      page.touches++;
    }
  }
  function longPress(id) {
    var finger = fingers[id];
    if (!gesture || gesture.done || gesture.two || !finger || finger.moved) return;
    gesture.done = 'long';
    click(finger.at, 2);
  }
  // A press of a key where the finger was, and for a program of input events its release.
  function click(at, key) {
    pushMouse({ x: at.x, y: at.y, code: key, buttons: key });
    if (page.wantEvents) pushMouse({ x: at.x, y: at.y, code: 0, release: key, buttons: 0 });
  }
  // Two fingers, for a program of input events: spread or pinched, they turn the wheel where they are
  // (a step for each quarter of their distance); moved together, they drag with the second key held.
  // Which of the two a gesture is, is decided once, by what changed more when the fingers first moved.
  var PINCH_STEP = 1.25;
  function twoFingers(event) {
    var ids = Object.keys(fingers);
    if (ids.length < 2) return;
    var a = fingers[ids[0]], b = fingers[ids[1]];
    var pa = a.now || a, pb = b.now || b;
    var centre = { clientX: (pa.x + pb.x) / 2, clientY: (pa.y + pb.y) / 2 };
    var distance = Math.max(1, Math.hypot(pa.x - pb.x, pa.y - pb.y));
    if (!gesture.start) {
      var da = a, db = b;
      gesture.start = { distance: Math.max(1, Math.hypot(da.x - db.x, da.y - db.y)),
                        x: (da.x + db.x) / 2, y: (da.y + db.y) / 2 };
    }
    var start = gesture.start;
    if (!gesture.mode) {
      // The fingers move one after the other: a pan once both have gone the same way, a pinch once they
      // have gone different ways or one has gone far while the other stayed.
      var ax = pa.x - a.x, ay = pa.y - a.y, bx = pb.x - b.x, by = pb.y - b.y;
      var la = Math.hypot(ax, ay), lb = Math.hypot(bx, by);
      if (la > STILL_PX / 2 && lb > STILL_PX / 2) gesture.mode = ax * bx + ay * by > 0 ? 'pan' : 'pinch';
      else if (Math.max(la, lb) > 3 * STILL_PX) gesture.mode = 'pinch';
      else return;
      gesture.done = gesture.mode;
      gesture.steps = 0;
    }
    var at = position(centre);
    if (gesture.mode === 'pinch') {
      var steps = Math.round(Math.log(distance / start.distance) / Math.log(PINCH_STEP));
      if (steps !== gesture.steps) {
        pushMouse({ x: at.x, y: at.y, code: 0, wheel: steps - gesture.steps, buttons: 0 });
        gesture.steps = steps;
      }
      return;
    }
    if (!gesture.panning) {
      gesture.panning = true;
      var from = position({ clientX: start.x, clientY: start.y });
      pushMouse({ x: from.x, y: from.y, code: 2, buttons: 2 });
    }
    gesture.panAt = at;
    pushMouse({ x: at.x, y: at.y, code: 0, buttons: 2 });
  }
  var hintShown = false;
  function showTouchHint() {
    if (hintShown) return;
    hintShown = true;
    var hint = document.getElementById('touch-hint');
    hint.textContent = say('touchHint');
    hint.hidden = false;
    setTimeout(function () { hint.hidden = true; }, 6000);
  }

  ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'].forEach(function (type) {
    page.canvas.addEventListener(type, pointer);
  });
  // The wheel: a step for each notch (or 100 pixels of a smooth wheel), positive away from the user.
  var wheelRest = 0;
  page.canvas.addEventListener('wheel', function (event) {
    if (!page.wantEvents) return;
    event.preventDefault();
    wheelRest -= event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
    var steps = wheelRest > 0 ? Math.floor(wheelRest) : Math.ceil(wheelRest);
    if (steps === 0 && wheelRest !== 0) steps = wheelRest > 0 ? 1 : -1;
    wheelRest = 0;
    var p = position(event);
    pushMouse({ x: p.x, y: p.y, code: 0, wheel: steps, buttons: event.buttons & 3 });
  }, { passive: false });
  page.canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // ---- the keyboard ----
  // A hidden text field over the canvas takes the keyboard after a click with the mouse, so that an input
  // method (Japanese kana and kanji) can compose into it; what it commits is typed text. Named keys come
  // from keydown. (After a touch the canvas keeps the focus: no on-screen keyboard for a tap.)
  var typing = document.getElementById('typing');
  function pushKey(input) {
    if (page.keys.length >= KEYS_KEPT) page.keys.shift();
    page.keys.push(input);
    wake();
  }
  document.addEventListener('keydown', function (event) {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing || event.keyCode === 229) return;
    var target = event.target;
    if (target !== page.canvas && target !== document.body && target !== typing) return;
    if (KEY_NAMES[event.key]) {
      pushKey({ key: KEY_NAMES[event.key] });
      event.preventDefault();
    } else if (target !== typing && Array.from(event.key).length === 1) {
      pushKey({ text: event.key });
      event.preventDefault();
    }
  });
  typing.addEventListener('input', function (event) {
    if (!event.isComposing && (event.inputType === 'insertText' || event.inputType === 'insertFromPaste') &&
        typing.value) {
      pushKey({ text: typing.value });
    }
    if (!event.isComposing) typing.value = '';
  });
  typing.addEventListener('compositionend', function (event) {
    if (event.data) pushKey({ text: event.data });
    typing.value = '';
  });

  document.getElementById('save').addEventListener('click', function () {
    page.canvas.toBlob(function (blob) {
      download(blob, 'ovaldemo-' + new Date().toISOString().replace(/[:.]/g, '-') + '.png');
    }, 'image/png');
  });
  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // ---- pictures from the user's disk ----
  // A file picked or dropped onto the canvas restarts the program on it. It stays in the page: the bytes
  // go from the file to the program's memory, never to a server.
  document.getElementById('picture').addEventListener('change', function (event) {
    var file = event.target.files[0];
    if (file) openFile(file);
    event.target.value = '';
  });
  page.canvas.addEventListener('dragover', function (event) {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  page.canvas.addEventListener('drop', function (event) {
    event.preventDefault();
    var file = event.dataTransfer.files[0];
    if (file) openFile(file);
  });
  function openFile(file) {
    file.arrayBuffer().then(function (bytes) {
      return asPng(file.name, new Uint8Array(bytes));
    }).then(function (picture) { start(picture); });
  }

  var PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  // The device reads PNG; any other picture the browser decodes (JPEG, WebP, GIF, BMP ...) is handed to
  // it as a PNG of the same pixels, under the file's own name. Bytes the browser cannot decode are handed
  // on as they are, and the device says what is wrong with them.
  function asPng(name, bytes) {
    var png = PNG_SIGNATURE.every(function (b, i) { return bytes[i] === b; });
    if (png || typeof createImageBitmap !== 'function') return Promise.resolve({ name: name, bytes: bytes });
    return createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
      .then(function (bitmap) {
        var canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        canvas.getContext('2d').drawImage(bitmap, 0, 0);
        bitmap.close();
        return new Promise(function (resolve) { canvas.toBlob(resolve, 'image/png'); });
      }).then(function (blob) {
        return blob.arrayBuffer();
      }).then(function (converted) {
        return { name: name, bytes: new Uint8Array(converted) };
      }, function () {
        return { name: name, bytes: bytes };
      });
  }

  // ---- running the program ----

  var current = null;       // the picture of this run: {name, bytes}, or null
  var glyphs = null;        // a promise of the glyph file's bytes, fetched once
  var programLoaded = null; // a promise of the program's factory, its script loaded once
  function loadProgram() {
    if (!programLoaded) {
      programLoaded = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = PROGRAMS[programName] + '.js';
        script.onload = function () { resolve(window.ovalProgram); };
        script.onerror = function () { reject(new Error(script.src)); };
        document.body.appendChild(script);
      });
    }
    return programLoaded;
  }
  function fetchBytes(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (bytes) { return new Uint8Array(bytes); });
  }

  // Runs inside each instance before its main (called from program.js, linked into the program).
  page.prepare = function (FS, ENV, font) {
    ENV.RADUVOD_VIDEO = 'web';
    var dev = FS.makedev(64, 0);
    FS.registerDevice(dev, lineDevice(page.transcript, 'transcript'));
    FS.mkdev('/dev/transcript', dev);
    ENV.RADUVOD_TRANSCRIPT = '/dev/transcript';
    FS.mkdirTree(FONT_PATH.slice(0, FONT_PATH.lastIndexOf('/')));
    FS.writeFile(FONT_PATH, font);
    ENV.RADUVOD_FONT = FONT_PATH;
    query.forEach(function (value, key) {
      if (SETTINGS[key]) ENV[SETTINGS[key]] = value;
    });
    // The picture under its own name in the current folder: the device names it so. The measuring
    // program takes it on its command line, and writes its results files beside it.
    FS.mkdir(PICTURE_FOLDER);
    FS.chdir(PICTURE_FOLDER);
    page.files = FS;
    if (current) {
      FS.writeFile(current.name, current.bytes);
      if (programName !== 'measure') ENV.RADUVOD_IMAGE = current.name;
    }
  };
  // The measuring program's command line from the page's settings.
  function programArguments() {
    if (programName !== 'measure') return [];
    var args = current ? [current.name] : [];
    if (query.get('pixel-size')) {
      args.push('--pixel-size');
      query.get('pixel-size').split(/\s+/).forEach(function (word) { if (word) args.push(word); });
    }
    if (query.get('snap')) args.push('--snap', query.get('snap'));
    return args;
  }
  // The results files the measuring program wrote, kept in the page's memory, saved by the button.
  page.resultFiles = function () {
    if (!page.files) return [];
    return page.files.readdir(PICTURE_FOLDER).filter(function (name) { return /\.csv$/.test(name); });
  };
  var downloadButton = document.getElementById('download');
  downloadButton.hidden = programName !== 'measure';
  downloadButton.addEventListener('click', function () {
    page.resultFiles().forEach(function (name) {
      var bytes = page.files.readFile(PICTURE_FOLDER + '/' + name);
      download(new Blob([bytes], { type: 'text/csv' }), name);
    });
  });

  function start(picture) {
    page.runs++;
    var run = page.runs;
    if (wakeUp) wakeUp();  // the run before is left asleep
    current = picture;
    page.events = [];
    page.keys = [];
    page.transcript = [];
    page.output = [];
    page.errors = [];
    page.ended = null;
    page.frames = 0;
    page.waiting = false;
    page.wantEvents = false;
    page.files = null;
    document.getElementById('transcript').textContent = '';
    document.getElementById('output').textContent = '';
    clearNotice();
    status(say('loading'));
    if (!glyphs) glyphs = fetchBytes(FONT_FILE);
    Promise.all([loadProgram(), glyphs]).then(function (loaded) {
      if (run !== page.runs) return;
      var font = loaded[1];
      loaded[0]({
        print: function (line) {
          if (run !== page.runs) return;
          page.output.push(line);
          show('output', line);
          console.log(line);
        },
        printErr: function (line) {
          if (run !== page.runs) return;
          page.errors.push(line);
          show('output', line);
          console.error(line);
        },
        onExit: function (code) {
          if (run !== page.runs) return;
          page.ended = code;
          var words = null;
          for (var i = 0; i < page.errors.length && !words; i++)
            words = worded(page.errors[i], current && current.name);
          if (code === 0) notify(say('ended'), true);
          else if (words) notify(words, true);
          else if (page.frames === 0 && page.errors.length)
            notify(say('cannotStart', page.errors[page.errors.length - 1].replace(/^raduvod: /, '')), true);
          else notify(say('stopped', code), true);
        },
        onAbort: function (what) {
          if (run !== page.runs) return;
          page.ended = -1;
          notify(say('failed', what), true);
        },
        onRuntimeInitialized: function () { if (run === page.runs) status(say('running')); },
        arguments: programArguments(),
        pageFont: font
      });
    }, function (error) {
      if (run !== page.runs) return;
      page.ended = -1;
      notify(say('cannotStart', error.message), true);
    });
  }

  // A file of the device that takes the transcript's lines.
  function lineDevice(lines, id) {
    var pending = [];
    var decoder = new TextDecoder('utf-8');
    return {
      open: function () {}, close: function () {},
      read: function () { return 0; },
      // The device appends to its transcript, which seeks to the end first: it is always there.
      llseek: function () { return 0; },
      write: function (stream, buffer, offset, length) {
        for (var i = 0; i < length; i++) {
          var b = buffer[offset + i];
          if (b === 10) {
            var line = decoder.decode(new Uint8Array(pending));
            pending = [];
            lines.push(line);
            show(id, line);
            console.log(line);
          } else {
            pending.push(b);
          }
        }
        return length;
      }
    };
  }

  // ---- offline ----
  // The service worker keeps the page's files, so that a page once opened works without its server. It
  // is registered once the first menu is drawn, so that what it fetches does not delay the menu.
  function firstFrame() {
    if ('serviceWorker' in navigator && !page.serviceWorker) {
      page.serviceWorker = navigator.serviceWorker.register('service-worker.js').catch(function (error) {
        console.warn('the page will not work offline: ' + error.message);
      });
    }
  }

  // ---- start-up ----
  query.forEach(function (value, key) {
    if (!SETTINGS[key] && PAGE_SETTINGS.indexOf(key) < 0) show('output', say('unknownSetting', key));
  });
  if (settingError) {
    page.ended = 2;
    notify(settingError, false);
  } else if (query.get('image')) {
    // ?image=URL: the picture is fetched from the page's server.
    var url = query.get('image');
    var name = decodeURIComponent(url.split('?')[0].split('/').pop()) || 'picture.png';
    status(say('loading'));
    fetchBytes(url).then(function (bytes) {
      return asPng(name, bytes);
    }).then(start, function (error) {
      page.ended = 2;
      notify(say('fetch', url, error.message), false);
    });
  } else if (programName === 'measure') {
    // The measuring program needs a picture: it starts once one is opened.
    notify(say('choosePicture'), false);
  } else {
    start(null);
  }
  return page;
})();
