// The page's data folders. They live in IndexedDB (Emscripten's IDBFS), read in before the game
// starts and written back after every save. Writing back takes about a second, so every saved file
// is also copied at once, before the save returns, into localStorage: a journal that the next start
// applies over what IndexedDB holds, and that forgets a copy once IndexedDB has caught up with it.
// One tab holds the folders (a Web Lock); another plays on what it read and saves nothing, and a
// browser without IndexedDB plays on memory alone. The player is told of both, and of a refused save.
var TolvuStorage = {
  ROOT: '/tolvu',
  LOCK: 'tolvu-storage',
  JOURNAL: 'tolvu-journal:',
  // Larger files (none of the game's records) are left to IndexedDB alone.
  JOURNAL_MAX_BYTES: 256 * 1024,

  // 'owner' (this tab keeps the folders), 'guest' (another tab does), 'memory' (no IndexedDB).
  mode: 'memory',
  syncing: false,
  again: false,
  persisted: 0,  // writes to IndexedDB done
  sequence: 0,  // the latest journal entry made
  release: null,  // lets the Web Lock go

  // Runs before the game's main: takes the lock, then reads the folders in.
  mount: function () {
    FS.mkdir(TolvuStorage.ROOT);
    var indexedDB = null;
    try { indexedDB = window.indexedDB; } catch (error) { }
    if (!indexedDB) {
      TolvuStorage.mode = 'memory';
      TolvuStorage.notice('memory');
      console.warn('tolvu: IndexedDB is not available; progress lasts until the page closes');
      return;
    }
    FS.mount(IDBFS, {}, TolvuStorage.ROOT);
    addRunDependency('tolvu-storage');
    TolvuStorage.lock(function (held) {
      TolvuStorage.mode = held ? 'owner' : 'guest';
      FS.syncfs(true, function (error) {
        if (error) {
          TolvuStorage.mode = 'memory';
          TolvuStorage.notice('memory');
          console.warn('tolvu: IndexedDB could not be read, progress lasts until the page closes: ' + error);
        } else if (TolvuStorage.mode === 'owner') {
          if (TolvuStorage.replay() > 0) TolvuStorage.persist();
          TolvuStorage.askToPersist();
        } else {
          // A guest plays on the latest saves too, but leaves their copies to the owner.
          TolvuStorage.replay();
          TolvuStorage.notice('guest');
        }
        removeRunDependency('tolvu-storage');
      });
    });
  },

  // Calls back with whether this tab now holds the folders. Browsers without Web Locks have no
  // way to tell of another tab, and this one saves as the only one.
  lock: function (done) {
    if (!navigator.locks || !navigator.locks.request) { done(true); return; }
    var answered = false;
    var answer = function (held) {
      if (answered) return;
      answered = true;
      done(held);
    };
    navigator.locks.request(TolvuStorage.LOCK, { ifAvailable: true }, function (lock) {
      if (!lock) { answer(false); return; }
      answer(true);
      return new Promise(function (resolve) { TolvuStorage.release = resolve; });
    }).catch(function (error) {
      console.warn('tolvu: no lock on the saved files (' + error + '); saving as the only tab');
      answer(true);
    });
  },

  // A page kept in the back-forward cache lets the lock go; back on screen it takes it again, or
  // plays on without saving when another tab has taken it meanwhile.
  onPageHide: function () {
    TolvuStorage.persist();
    if (TolvuStorage.release) { TolvuStorage.release(); TolvuStorage.release = null; }
  },

  onPageShow: function (event) {
    if (!event.persisted || TolvuStorage.mode !== 'owner') return;
    TolvuStorage.lock(function (held) {
      if (held) return;
      TolvuStorage.mode = 'guest';
      console.warn('tolvu: another tab took the saved files meanwhile; this one plays without saving');
      TolvuStorage.notice('guest');
    });
  },

  // Called by the game for every file it replaced or set aside, before the save returns.
  changed: function (path) {
    if (TolvuStorage.mode !== 'owner') return;
    TolvuStorage.journal(path);
  },

  journal: function (path) {
    var entry = { sequence: ++TolvuStorage.sequence, path: path, data: null };
    try {
      var bytes = FS.readFile(path);
      if (bytes.length > TolvuStorage.JOURNAL_MAX_BYTES) {
        // Too large to copy: an older copy must not be put back over it either.
        localStorage.removeItem(TolvuStorage.JOURNAL + path);
        return;
      }
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      entry.data = btoa(text);
    } catch (error) {
      // The file is gone (set aside): the journal removes it too.
    }
    try {
      localStorage.setItem(TolvuStorage.JOURNAL + path, JSON.stringify(entry));
    } catch (error) {
      // IndexedDB still gets the file within a second; only a close before then would lose it.
      // An older copy must not be put back over it.
      console.warn('tolvu: the saved file ' + path + ' could not be copied to localStorage: ' + error);
      try { localStorage.removeItem(TolvuStorage.JOURNAL + path); } catch (ignored) { }
    }
  },

  journalEntries: function () {
    var entries = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(TolvuStorage.JOURNAL) !== 0) continue;
        try {
          var entry = JSON.parse(localStorage.getItem(key));
          if (entry && typeof entry.path === 'string' && typeof entry.sequence === 'number') entries.push(entry);
        } catch (error) { }
      }
    } catch (error) { }
    return entries;
  },

  // Puts the files IndexedDB had not caught up with back into the folders; returns how many.
  replay: function () {
    var entries = TolvuStorage.journalEntries();
    entries.forEach(function (entry) {
      var path = entry.path;
      // Only the folders' own files; anything else in the journal is not ours to write.
      if (path.indexOf(TolvuStorage.ROOT + '/') !== 0 || path.split('/').indexOf('..') >= 0) return;
      TolvuStorage.sequence = Math.max(TolvuStorage.sequence, entry.sequence);
      try {
        if (entry.data === null) {
          try { FS.unlink(path); } catch (error) { }
          return;
        }
        var text = atob(entry.data);
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
      } catch (error) {
        console.warn('tolvu: the copy of ' + path + ' could not be put back: ' + error);
      }
    });
    return entries.length;
  },

  // Writes the folders back to IndexedDB; a save made while a write is under way gets one more.
  persist: function () {
    if (TolvuStorage.mode !== 'owner') return;
    if (TolvuStorage.syncing) { TolvuStorage.again = true; return; }
    TolvuStorage.syncing = true;
    var covered = TolvuStorage.sequence;
    FS.syncfs(false, function (error) {
      TolvuStorage.syncing = false;
      if (error) {
        console.warn('tolvu: the saved files could not be stored in IndexedDB: ' + error);
        TolvuStorage.notice('refused');
      } else {
        ++TolvuStorage.persisted;
        TolvuStorage.forget(covered);
      }
      if (TolvuStorage.again) { TolvuStorage.again = false; TolvuStorage.persist(); }
    });
  },

  // Drops the journal's copies that IndexedDB now holds (or holds newer).
  forget: function (covered) {
    TolvuStorage.journalEntries().forEach(function (entry) {
      if (entry.sequence <= covered) {
        try { localStorage.removeItem(TolvuStorage.JOURNAL + entry.path); } catch (error) { }
      }
    });
  },

  // Asks the browser to keep the folders under storage pressure; it may say no, which changes nothing.
  askToPersist: function () {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      if (!granted) console.info('tolvu: the browser may clear the saved files under storage pressure');
    }, function () { });
  },

  // A line over the game that the player can close: progress is not being kept.
  notice: function (kind) {
    if (typeof document === 'undefined') return;
    var show = function () {
      var text = TolvuPage.text(kind);
      var element = document.getElementById('tolvu-notice');
      if (!element) {
        element = document.createElement('div');
        element.id = 'tolvu-notice';
        element.setAttribute('role', 'status');
        var line = document.createElement('span');
        var close = document.createElement('button');
        close.type = 'button';
        close.textContent = '\u00d7';
        close.setAttribute('aria-label', TolvuPage.text('close'));
        close.addEventListener('click', function () { element.hidden = true; });
        element.appendChild(line);
        element.appendChild(close);
        document.body.appendChild(element);
      }
      element.dataset.kind = kind;
      element.firstChild.textContent = text;
      element.hidden = false;
    };
    if (document.body) show(); else document.addEventListener('DOMContentLoaded', show);
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () { TolvuStorage.mount(); });
window.addEventListener('pagehide', TolvuStorage.onPageHide);
window.addEventListener('pageshow', TolvuStorage.onPageShow);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') TolvuStorage.persist();
});
window.TolvuStorage = TolvuStorage;
