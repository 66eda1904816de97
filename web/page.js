// The page around the program (linked in before the program's own script). It owns the canvas, brings
// the mouse and the keyboard in as one ordered queue of mouse events in device pixels and one of typed
// input, draws the frames the device presents, and passes the page's settings (its URL query) to the
// device as its environment. The device's waits resolve when input arrives or their time is up, so an
// idle page only wakes once a frame.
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

  var page = {
    canvas: document.getElementById('display'),
    events: [],      // mouse events, oldest first: {x, y, code} (code 0 a move, 1 or 2 a press)
    keys: [],        // typed input, oldest first: {text} or {key}
    waiting: false,  // the program waits for input
    frames: 0,       // frames drawn
    transcript: [],  // the device's transcript, line by line
    output: [],      // the program's text output, line by line
    ended: null,     // the exit status once the program has ended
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

  function status(text) { document.getElementById('status').textContent = text; }
  function show(id, line) {
    var element = document.getElementById(id);
    element.textContent += line + '\n';
    element.scrollTop = element.scrollHeight;
  }

  // The largest whole scale at which the display fits the window, in the screen's own pixels (so that a
  // display pixel is a whole number of them at any zoom), unless ?scale= fixes one in CSS pixels.
  function fit() {
    var s = parseInt(query.get('scale') || '0', 10);
    var css = s;
    if (!(s >= 1 && s <= 16)) {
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

  function wake() {
    if (wakeUp) wakeUp();
  }
  // Waits until input arrives or timeout_ms have passed.
  page.wait = function (timeoutMs) {
    return new Promise(function (resolve) {
      var timer = setTimeout(done, timeoutMs);
      function done() {
        clearTimeout(timer);
        wakeUp = null;
        page.waiting = false;
        resolve();
      }
      wakeUp = done;
      page.waiting = true;
    });
  };

  // Device pixels of a mouse event: the canvas's box maps onto the display exactly, clamped to its edge.
  function position(event) {
    var box = page.canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * WIDTH / box.width);
    var y = Math.floor((event.clientY - box.top) * HEIGHT / box.height);
    return { x: Math.min(Math.max(x, 0), WIDTH - 1), y: Math.min(Math.max(y, 0), HEIGHT - 1) };
  }
  // Moves in a row make one move (only where the mouse is matters); a move after a press waits behind it.
  function pushMouse(e) {
    var last = page.events[page.events.length - 1];
    if (e.code === 0 && last && last.code === 0) page.events[page.events.length - 1] = e;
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
    var p = position(event);
    var pressed = event.type === 'pointerdown' ||
        (event.button in BUTTON_BITS && (event.buttons & BUTTON_BITS[event.button]) !== 0);
    if (pressed && !(event.button in BUTTON_BITS)) return;
    pushMouse({ x: p.x, y: p.y, code: pressed ? (event.button === 0 ? 1 : 2) : 0 });
    if (pressed) {
      if (event.pointerType === 'mouse') typing.focus({ preventScroll: true });
      else page.canvas.focus();
      event.preventDefault();
    }
  }
  page.canvas.addEventListener('pointermove', pointer);
  page.canvas.addEventListener('pointerdown', pointer);
  page.canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // Typing: a hidden text field over the canvas takes the keyboard after a click with the mouse, so that
  // an input method (Japanese kana and kanji) can compose into it; what it commits is typed text. Named
  // keys come from keydown. (After a touch the canvas keeps the focus: no on-screen keyboard for a tap.)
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

  page.present = function (pixels) {
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    page.frames++;
  };

  document.getElementById('save').addEventListener('click', function () {
    page.canvas.toBlob(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'ovaldemo-' + new Date().toISOString().replace(/[:.]/g, '-') + '.png';
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    }, 'image/png');
  });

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

  context.fillStyle = '#000';
  context.fillRect(0, 0, WIDTH, HEIGHT);

  Module.print = function (line) {
    page.output.push(line);
    show('output', line);
    console.log(line);
  };
  Module.printErr = function (line) {
    show('output', line);
    console.error(line);
  };
  Module.onExit = function (code) {
    page.ended = code;
    status('The program has ended (status ' + code + '). Reload the page to run it again.');
  };
  Module.onAbort = function (what) {
    page.ended = -1;
    status('The program stopped: ' + what);
  };
  Module.onRuntimeInitialized = function () { status('Running.'); };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.RADUVOD_VIDEO = 'web';
    var dev = FS.makedev(64, 0);
    FS.registerDevice(dev, lineDevice(page.transcript, 'transcript'));
    FS.mkdev('/dev/transcript', dev);
    ENV.RADUVOD_TRANSCRIPT = '/dev/transcript';
    query.forEach(function (value, key) {
      if (SETTINGS[key]) ENV[SETTINGS[key]] = value;
      else if (['image', 'scale', 'program', 'clock'].indexOf(key) < 0)
        show('output', 'page: the setting ?' + key + '= is not known');
    });
    // ?image=URL: the picture is fetched and loaded into the first gray memory.
    var url = query.get('image');
    if (url) {
      addRunDependency('image');
      fetch(url).then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function (bytes) {
        FS.mkdir('/image');
        var path = '/image/' + (url.split('/').pop().split('?')[0] || 'picture.png');
        FS.writeFile(path, new Uint8Array(bytes));
        ENV.RADUVOD_IMAGE = path;
      }).catch(function (error) {
        show('output', 'page: the picture ' + url + ' could not be fetched: ' + error.message);
        ENV.RADUVOD_IMAGE = url;  // the device says that it cannot read it, and stops
      }).finally(function () { removeRunDependency('image'); });
    }
  });
  return page;
})();
