// The data folder in the browser: /data is a folder in memory while the page lives, read from
// IndexedDB before the game starts and written back in the frame of every save, in one
// transaction. A write that fails is said (the game shows its "could not be saved" line) and
// tried again; the memory copy keeps everything meanwhile.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';

  // The database's layout is the one earlier builds kept their files in, so their saves are read.
  var DIR = '/data', DB_NAME = '/data', DB_VERSION = 21, STORE = 'FILE_DATA';

  var db = null;
  var opening = false;
  var stored = {};       // path -> stamp of the copy known to be in IndexedDB
  var failing = null;    // why the last write or open failed, or null
  var retryTimer = 0, retryDelay = 1000;

  function factory() {
    try { return window.indexedDB || null; } catch (e) { return null; }  // some private modes throw
  }

  function open(done) {
    var idb = factory();
    if (!idb) return done('this browser keeps no IndexedDB for the page');
    var req;
    try { req = idb.open(DB_NAME, DB_VERSION); } catch (e) { return done(e); }
    req.onupgradeneeded = function () {
      var store = req.result.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE)
        : req.result.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      var d = req.result;
      // Another tab of a newer build upgrading the database: let it, and open again when needed.
      d.onversionchange = function () { d.close(); if (db === d) db = null; };
      d.onclose = function () { if (db === d) db = null; };
      done(null, d);
    };
    req.onerror = function (e) { e.preventDefault(); done(req.error || 'IndexedDB would not open'); };
  }

  // What a file looks like now: a commit writes a new file and renames it over the old one, so
  // the file number changes with every save even within one millisecond.
  function stamp(st) { return st.ino + ':' + st.size + ':' + st.mtime.getTime(); }

  function localFiles() {
    var files = {};
    FS.readdir(DIR).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = DIR + '/' + name, st = FS.stat(path);
      if (FS.isFile(st.mode)) files[path] = st;
    });
    return files;
  }

  function say(text) { console.warn('tessarine: ' + text); }

  function failed(why) {
    if (failing === null) say('progress could not be saved to IndexedDB (' + why + '); the page keeps it and tries again');
    failing = String(why);
    Module.tessarineStorageFailing = 1;
    if (factory()) retryLater();
  }

  function succeeded() {
    if (failing !== null) say('progress reaches IndexedDB again');
    failing = null;
    Module.tessarineStorageFailing = 0;
    retryDelay = 1000;
  }

  function retryLater() {
    if (retryTimer) return;
    retryTimer = setTimeout(function () { retryTimer = 0; save(); }, retryDelay);
    retryDelay = Math.min(retryDelay * 2, 15000);
  }

  // Every file that differs from its stored copy, and the stored files that are gone, in one
  // transaction started now: IndexedDB runs a store's transactions in the order they began,
  // so an older picture of the folder never lands over a newer one.
  function save() {
    if (typeof FS === 'undefined') return;
    if (!db) {
      if (!opening && factory()) {
        opening = true;
        open(function (err, d) {
          opening = false;
          if (err) return failed(err);
          db = d;
          save();
        });
      } else if (!factory()) {
        failed('this browser keeps no IndexedDB for the page');
      }
      return;
    }
    var files = localFiles(), sent = {};
    var tx;
    try {
      tx = db.transaction([STORE], 'readwrite');
      var store = tx.objectStore(STORE);
      Object.keys(files).forEach(function (path) {
        var s = stamp(files[path]);
        if (stored[path] === s) return;
        store.put({ timestamp: files[path].mtime, mode: files[path].mode, contents: FS.readFile(path) }, path);
        sent[path] = s;
      });
      Object.keys(stored).forEach(function (path) {
        if (!files[path]) { store.delete(path); sent[path] = null; }
      });
    } catch (e) {
      if (tx) try { tx.abort(); } catch (ignored) { /* already over */ }
      db = null;  // a closed or broken connection: open again
      return failed(e);
    }
    if (!Object.keys(sent).length) {
      if (failing !== null) succeeded();
      return;
    }
    tx.oncomplete = function () {
      Object.keys(sent).forEach(function (path) {
        if (sent[path] === null) delete stored[path]; else stored[path] = sent[path];
      });
      succeeded();
    };
    // A full quota aborts the transaction with no error event on the request's side.
    tx.onabort = function () { failed(tx.error || 'the write was refused'); };
    if (tx.commit) tx.commit();  // on its way now, not when the browser gets round to it
  }

  function load(done) {
    open(function (err, d) {
      if (err) return done(err);
      db = d;
      var tx;
      try {
        tx = d.transaction([STORE], 'readonly');
      } catch (e) {
        return done(e);
      }
      var req = tx.objectStore(STORE).openCursor();
      var entries = [];
      req.onsuccess = function () {
        var cursor = req.result;
        if (!cursor) return;
        entries.push([cursor.primaryKey, cursor.value]);
        cursor.continue();
      };
      tx.oncomplete = function () {
        entries.forEach(function (e) {
          var path = e[0], v = e[1];
          if (typeof path !== 'string' || path.indexOf(DIR + '/') !== 0 || !v || !v.contents) return;
          FS.writeFile(path, v.contents);
          if (v.timestamp) FS.utime(path, v.timestamp.getTime(), v.timestamp.getTime());
          stored[path] = stamp(FS.stat(path));
        });
        done(null);
      };
      tx.onabort = function () { done(tx.error || 'reading was refused'); };
    });
  }

  Module.tessarineSave = save;
  Module.tessarineStorageFailing = 0;
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(DIR);
    addRunDependency('tessarine-data');
    load(function (err) {
      if (err) failed(err);
      removeRunDependency('tessarine-data');
    });
  });
})();
