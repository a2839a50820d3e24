// The page's side of the game: options from the address, a hidden page (paused, quiet, saved), the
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

  // ---- the page's own lines, in the device's language (web/site.py puts them in the page) ----
  function text(key) {
    var t = window.tessarineText;
    return t ? t(key) : key;
  }
  function toast(key, seconds) {
    var box = document.getElementById('toast');
    if (!box) return;
    box.textContent = text(key);
    box.hidden = false;
    clearTimeout(box.timer);
    box.timer = setTimeout(function () { box.hidden = true; }, seconds * 1000);
  }

  // ---- hidden: the game pauses, its sound stops and nothing is drawn; what changed is saved ----
  // The sound waits for the game: a game paused on hiding stays quiet until Resume.
  var gamePaused = false;
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !gamePaused && document.visibilityState !== 'hidden') ctx.resume();
  }
  function hidden() {
    if (typeof FS === 'undefined' || !Module.calledRun) return;
    if (Module._tess_hidden(1)) gamePaused = true;
    var ctx = audioContext();
    if (ctx && ctx.state === 'running') ctx.suspend();
    // A phone may close a hidden page without a word: what is there goes to IndexedDB now.
    Module.tessarineSave();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') return hidden();
    if (!Module.calledRun) return;
    Module._tess_hidden(0);
    resumeAudio();
  });
  window.addEventListener('pagehide', function () { if (Module.calledRun) Module.tessarineSave(); });
  // What the game shows, as far as the page's own lines care: the home screen with nothing over
  // it, a paused game.
  var onHome = false;
  Module.tessarineScreen = function (home, paused) {
    onHome = !!home;
    gamePaused = !!paused;
    resumeAudio();
    homeLines();
  };

  // ---- on the home screen: a phone held sideways is asked to turn; a new version is offered ----
  var updateReady = false;
  function homeLines() {
    var turn = document.getElementById('turn'), update = document.getElementById('update');
    var sideways = window.innerWidth > window.innerHeight && window.matchMedia('(pointer: coarse)').matches;
    if (turn) {
      turn.textContent = text('^web_turn_phone');
      turn.hidden = !(onHome && sideways);
    }
    if (update) {
      update.textContent = text('^web_update_ready');
      update.hidden = !(onHome && updateReady);
    }
  }
  Module.tessarineUpdateReady = function () {
    updateReady = true;
    homeLines();
  };
  document.addEventListener('DOMContentLoaded', function () {
    var update = document.getElementById('update');
    // What the game holds is in storage already (every save goes there in its own frame).
    if (update) update.addEventListener('click', function () { Module.tessarineSave(); location.reload(); });
  });

  // ---- a turned phone, a browser's bar sliding away: the game is laid out for the new size ----
  // The window's resize reaches the game through its window; the visual viewport's and the
  // screen's own changes are passed on as one.
  function resized() {
    homeLines();
  }
  window.addEventListener('resize', resized);
  function passOn() { window.dispatchEvent(new Event('resize')); }
  if (window.visualViewport) window.visualViewport.addEventListener('resize', passOn);
  window.addEventListener('orientationchange', passOn);

  // ---- sound starts with the first touch, click or key (browsers ask for a gesture) ----
  ['touchend', 'mouseup', 'keydown', 'pointerup'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // ---- the back gesture is the phone's back key: it pauses, closes a panel, and leaves only
  // when pressed twice on the home screen ----
  // The page keeps one entry of its own in the history for the gesture to take. Browsers skip
  // entries a page added without a gesture, so it is added on the player's first one.
  var trapped = false, leaveUntil = 0;
  function trap() {
    if (trapped || !window.tessarine) return;
    history.pushState({ tessarine: 'back' }, '');
    trapped = true;
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, trap, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!trapped) return;
    trapped = false;
    if (Module._tess_back() === 1) {
      if (performance.now() < leaveUntil) { history.back(); return; }
      leaveUntil = performance.now() + 2000;
      toast('^web_back_again', 2);
    }
    trap();
  });

  // ---- start-up and failure ----
  Module.tessarineFailed = function (why) {
    var box = document.getElementById('status');
    if (box) { box.textContent = why; box.hidden = false; }
  };
  Module.tessarineReady = function () {
    // The button is on the screen once the browser has painted the frame that draws it, which
    // is over when the frame after it starts.
    requestAnimationFrame(function () {
      requestAnimationFrame(function (start) { Module.tessarinePlayShown = start; });
    });
    var box = document.getElementById('status');
    if (box) box.hidden = true;
    window.tessarine = api;
    trap();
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
