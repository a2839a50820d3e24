// The page's side of the game: options from the address, the data folder in IndexedDB, the
// audio's first gesture, the back gesture, and window.tessarine for tests.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';

  // ?autoplay&games=2&seed=3&locale=de_DE becomes --autoplay --games 2 --seed 3 --locale de_DE.
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  // The game draws only what changed over the picture of the frame before, so the canvas keeps
  // its drawing buffer; a 2D game has no use for a depth buffer.
  var getContext = Module.canvas.getContext;
  Module.canvas.getContext = function (type, attributes) {
    if (/webgl/.test(type)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true, depth: false });
    return getContext.call(this, type, attributes);
  };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  // ---- the data folder: IndexedDB under /data, loaded before main runs ----
  var saving = false, again = false;
  function save() {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('tessarine: saving to IndexedDB failed: ' + err);
      if (again) { again = false; save(); }
    });
  }
  Module.tessarineSave = save;
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tessarine-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tessarine: reading IndexedDB failed: ' + err + '; starting with no saved progress');
      removeRunDependency('tessarine-data');
    });
  });
  // A phone may close a hidden page without a word: what is there goes to IndexedDB now.
  function hidden() {
    if (typeof FS === 'undefined' || !Module.calledRun) return;
    save();
  }
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') hidden(); });
  window.addEventListener('pagehide', hidden);

  // ---- sound starts with the first touch, click or key (browsers ask for a gesture) ----
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'mouseup', 'keydown', 'pointerup'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // ---- the back gesture pauses a game in play, as a phone's back key does ----
  var trapped = false;
  Module.tessarinePlaying = function (playing) {
    if (playing && !trapped) {
      history.pushState({ tessarine: 'play' }, '');
      trapped = true;
    }
  };
  window.addEventListener('popstate', function () {
    if (!trapped) return;
    trapped = false;
    Module._tess_back();
  });

  // ---- start-up and failure ----
  Module.tessarineFailed = function (why) {
    var box = document.getElementById('status');
    if (box) { box.textContent = why; box.hidden = false; }
  };
  Module.tessarineReady = function () {
    Module.tessarinePlayShown = performance.now();
    var box = document.getElementById('status');
    if (box) box.hidden = true;
    window.tessarine = api;
    document.dispatchEvent(new Event('tessarine-ready'));
  };

  // ---- window.tessarine: where to touch, and what the game shows ----
  function pagePoint(text) {
    if (!text) return null;
    // x y in the window's units, then the window's size.
    var v = text.split(' ').map(Number);
    var r = Module.canvas.getBoundingClientRect();
    return { x: r.left + v[0] * r.width / v[2], y: r.top + v[1] * r.height / v[3] };
  }
  function str(fn) {
    var args = Array.prototype.slice.call(arguments, 1);
    return Module.UTF8ToString(fn.apply(null, args));
  }
  var api = {
    query: function (command) { return str(Module._tess_query, allocString(command)).replace(/\n$/, ''); },
    controlPoint: function (name) { return pagePoint(str(Module._tess_control_point, allocString(name))); },
    trayPoint: function (slot) { return pagePoint(str(Module._tess_tray_point, slot | 0)); },
    dropPoint: function (slot, x, y) { return pagePoint(str(Module._tess_drop_point, slot | 0, x | 0, y | 0)); },
    // The sound's state in the browser: 'suspended' until a gesture lets it start, then 'running'.
    audio: function () {
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      return ctx ? ctx.state : 'none';
    },
    // For measurements: frames run, and when the first one and the home screen came.
    frames: function () { return Module._tess_frames(); },
    firstFrame: function () { return Module.tessarineFirstFrame; },
    playShown: function () { return Module.tessarinePlayShown; },
  };
  // One buffer for the strings handed in, reused: the answers are read before the next call.
  var buffer = 0, bufferSize = 0;
  function allocString(s) {
    var bytes = new TextEncoder().encode(String(s));
    if (bytes.length + 1 > bufferSize) {
      if (buffer) Module._free(buffer);
      bufferSize = Math.max(256, bytes.length + 1);
      buffer = Module._malloc(bufferSize);
    }
    HEAPU8.set(bytes, buffer);
    HEAPU8[buffer + bytes.length] = 0;
    return buffer;
  }
})();
