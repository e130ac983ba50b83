// The page's side of the browser backend (web_main.cpp): the canvas, keys and
// taps, the wait for input, sound, the player's folder in IndexedDB, the
// player's own word list and the help page.
mergeInto(LibraryManager.library, {
  $TIRVO: {
    width: 240,
    height: 320,
    queue: [],        // input waiting for the game: [kind, code, shift, control, alt, x, y]
    wake: null,       // ends the game's wait, while it waits
    timer: 0,
    image: null,
    context: null,
    canvas: null,
    audio: null,      // the AudioContext, made at the first key or tap
    sounds: {},       // decoded sounds by file
    playing: null,
    playToken: 0,
    syncing: null,    // the promise of the write to IndexedDB under way
    syncAgain: false,
    frames: 0,
    pendingKeyTime: -1,

    // Key codes as the desktop backend numbers them (platform/sdl/key_meaning.h).
    namedKeys: {
      Backspace: 8, Tab: 9, Enter: 13, Escape: 27, ' ': 32,
      F1: (1 << 30) | 58, ArrowRight: (1 << 30) | 79, ArrowLeft: (1 << 30) | 80,
      ArrowDown: (1 << 30) | 81, ArrowUp: (1 << 30) | 82
    },

    // The desktop's key code for a key event, with whether it types a
    // capital; null for a key the game never sees.
    keyCode: function(event) {
      var named = TIRVO.namedKeys[event.key];
      if (named !== undefined) return { code: named, shift: event.shiftKey };
      var shortcut = event.ctrlKey || event.altKey;
      if (event.metaKey) return null;
      if (shortcut) {
        // A shortcut names the key, whatever the layout makes it type.
        var m = /^Key([A-Z])$/.exec(event.code) || /^Digit([0-9])$/.exec(event.code);
        if (!m) return null;
        // Only the game's own shortcuts are taken from the browser.
        var letter = m[1].toLowerCase();
        if (event.ctrlKey && !event.altKey && letter !== 'a' && letter !== 'q') return null;
        return { code: letter.charCodeAt(0), shift: event.shiftKey };
      }
      if (event.key.length !== 1) return null;
      var c = event.key.charCodeAt(0);
      if (c >= 65 && c <= 90) return { code: c + 32, shift: true };  // a capital
      if (c >= 97 && c <= 122) return { code: c, shift: false };
      if (c > 32 && c < 127) return { code: c, shift: false };  // as the layout typed it
      if (c >= 0xC0 && c <= 0xFE) {
        var lower = event.key.toLowerCase().charCodeAt(0);
        return { code: lower, shift: lower !== c };
      }
      return null;
    },

    push: function(entry) {
      TIRVO.queue.push(entry);
      if (TIRVO.wake) {
        var wake = TIRVO.wake;
        TIRVO.wake = null;
        clearTimeout(TIRVO.timer);
        wake();
      }
    },

    // The device pixel under a pointer event.
    devicePoint: function(event) {
      var box = TIRVO.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * TIRVO.width / box.width),
              Math.floor((event.clientY - box.top) * TIRVO.height / box.height)];
    },

    // The largest whole number of device pixels per screen pixel that fits
    // the space above the page's bar, centred on whole device pixels.
    fit: function() {
      var canvas = TIRVO.canvas;
      var ratio = window.devicePixelRatio || 1;
      var bar = document.getElementById('bar');
      var barHeight = bar ? bar.getBoundingClientRect().height : 0;
      var across = Math.round(window.innerWidth * ratio);
      var down = Math.round((window.innerHeight - barHeight) * ratio);
      var factor = Math.max(1, Math.floor(Math.min(across / TIRVO.width, down / TIRVO.height)));
      var w = TIRVO.width * factor, h = TIRVO.height * factor;
      canvas.style.width = (w / ratio) + 'px';
      canvas.style.height = (h / ratio) + 'px';
      canvas.style.left = (Math.floor((across - w) / 2) / ratio) + 'px';
      canvas.style.top = (Math.max(0, Math.floor((down - h) / 2)) / ratio) + 'px';
      Module['tirvoScale'] = factor;
    },

    startAudio: function() {
      if (TIRVO.audio) {
        if (TIRVO.audio.state === 'suspended') TIRVO.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      TIRVO.audio = new Context();
    },

    playBuffer: function(path, buffer) {
      if (TIRVO.playing) {
        try { TIRVO.playing.stop(); } catch (e) {}
      }
      var source = TIRVO.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(TIRVO.audio.destination);
      source.start();
      TIRVO.playing = source;
      (Module['tirvoSoundsStarted'] = Module['tirvoSoundsStarted'] || []).push(path);
    },

    // Writes the player's folder to IndexedDB; a write asked for while one is
    // under way follows it.
    persist: function() {
      if (TIRVO.syncing) {
        TIRVO.syncAgain = true;
        return TIRVO.syncing;
      }
      TIRVO.syncing = new Promise(function(resolve) {
        FS.syncfs(false, function(error) {
          if (error) console.warn('tirvo: the player\'s folder could not be saved in this browser', error);
          TIRVO.syncing = null;
          if (TIRVO.syncAgain) {
            TIRVO.syncAgain = false;
            TIRVO.persist().then(resolve);
          } else {
            resolve();
          }
        });
      });
      return TIRVO.syncing;
    },

    // The player's own word list, chosen on the page: kept in the player's
    // folder, where the desktop game looks for it, and read at the next start.
    wordsFolder: '/player/data/tirvo',
    useWords: function(bytes) {
      var folder = TIRVO.wordsFolder;
      FS.mkdirTree(folder);
      if (bytes) {
        FS.writeFile(folder + '/.tirvowords.txt.new', bytes);
        FS.rename(folder + '/.tirvowords.txt.new', folder + '/tirvowords.txt');
      } else {
        try { FS.unlink(folder + '/tirvowords.txt'); } catch (e) {}
      }
      TIRVO.persist().then(function() { location.reload(); });
    },

    listen: function() {
      var canvas = TIRVO.canvas = document.getElementById('screen');
      TIRVO.context = canvas.getContext('2d', { alpha: false });
      TIRVO.image = TIRVO.context.createImageData(TIRVO.width, TIRVO.height);
      TIRVO.fit();
      window.addEventListener('resize', TIRVO.fit);
      window.addEventListener('keydown', function(event) {
        if (event.target && event.target.tagName === 'INPUT') return;
        TIRVO.startAudio();
        var key = TIRVO.keyCode(event);
        if (!key) return;
        event.preventDefault();
        TIRVO.pendingKeyTime = event.timeStamp;
        TIRVO.push([0, key.code, key.shift ? 1 : 0, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0,
                     event.repeat ? 1 : 0, 0]);
      });
      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        TIRVO.startAudio();
        canvas.setPointerCapture(event.pointerId);
        var p = TIRVO.devicePoint(event);
        TIRVO.push([1, 0, 0, 0, 0, p[0], p[1]]);
      });
      canvas.addEventListener('pointerup', function(event) {
        event.preventDefault();
        var p = TIRVO.devicePoint(event);
        TIRVO.push([2, 0, 0, 0, 0, p[0], p[1]]);
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      // The tab hidden or another window in front is the player leaving, as the
      // desktop window losing the focus is.
      window.addEventListener('blur', function() { TIRVO.push([3, 0, 0, 0, 0, 0, 0]); });
      window.addEventListener('focus', function() { TIRVO.push([4, 0, 0, 0, 0, 0, 0]); });
      document.addEventListener('visibilitychange', function() {
        TIRVO.push([document.hidden ? 3 : 4, 0, 0, 0, 0, 0, 0]);
      });
      var words = document.getElementById('words-file');
      if (words) {
        words.addEventListener('change', function() {
          var file = words.files && words.files[0];
          if (!file) return;
          file.arrayBuffer().then(function(buffer) { TIRVO.useWords(new Uint8Array(buffer)); });
        });
      }
      var shipped = document.getElementById('shipped-words');
      if (shipped) shipped.addEventListener('click', function() { TIRVO.useWords(null); });
      // Every whole write of the player's folder (the game writes a file
      // under another name and renames it into place) goes to IndexedDB.
      var rename = FS.rename;
      FS.rename = function(from, to) {
        rename(from, to);
        if (to.indexOf('/player/') === 0) TIRVO.persist();
      };
      Module['tirvoSaved'] = function() { return TIRVO.syncing || Promise.resolve(); };
    }
  },

  tirvo_now: function() {
    return (performance.timeOrigin + performance.now()) >>> 0;
  },

  tirvo_wait__deps: ['$TIRVO'],
  tirvo_wait: function(milliseconds) {
    // Always through handleSleep, which also ends the rewind when the game
    // wakes up here again.
    Asyncify.handleSleep(function(wakeUp) {
      if (TIRVO.queue.length) {
        wakeUp();
        return;
      }
      TIRVO.wake = wakeUp;
      if (milliseconds >= 0) {
        TIRVO.timer = setTimeout(function() {
          if (TIRVO.wake === wakeUp) {
            TIRVO.wake = null;
            wakeUp();
          }
        }, milliseconds);
      }
    });
  },

  tirvo_take_input__deps: ['$TIRVO'],
  tirvo_take_input: function(fields) {
    var entry = TIRVO.queue.shift();
    if (!entry) return 0;
    for (var i = 0; i < entry.length; ++i) HEAP32[(fields >> 2) + i] = entry[i];
    return 1;
  },

  tirvo_present__deps: ['$TIRVO'],
  tirvo_present: function(rgba, x, y, width, height) {
    var data = TIRVO.image.data;
    for (var row = y; row < y + height; ++row) {
      var from = rgba + (row * TIRVO.width + x) * 4;
      data.set(HEAPU8.subarray(from, from + width * 4), (row * TIRVO.width + x) * 4);
    }
    TIRVO.context.putImageData(TIRVO.image, 0, 0, x, y, width, height);
    TIRVO.frames += 1;
    Module['tirvoFrames'] = TIRVO.frames;
    if (TIRVO.frames === 1) {
      Module['tirvoFirstFrame'] = performance.now();
      document.body.classList.add('playing');
    }
    if (TIRVO.pendingKeyTime >= 0) {
      (Module['tirvoKeyToCanvas'] = Module['tirvoKeyToCanvas'] || []).push(performance.now() - TIRVO.pendingKeyTime);
      TIRVO.pendingKeyTime = -1;
    }
  },

  tirvo_play__deps: ['$TIRVO'],
  tirvo_play: function(file) {
    var path = UTF8ToString(file);
    var audio = TIRVO.audio;
    if (!audio) return;  // silent until the page has had a key or a tap
    var token = ++TIRVO.playToken;
    if (TIRVO.playing) {
      try { TIRVO.playing.stop(); } catch (e) {}
      TIRVO.playing = null;
    }
    var known = TIRVO.sounds[path];
    if (known) {
      TIRVO.playBuffer(path, known);
      return;
    }
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return; }
    audio.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
      .then(function(buffer) {
        TIRVO.sounds[path] = buffer;
        if (token === TIRVO.playToken) TIRVO.playBuffer(path, buffer);
      }, function() {});
  },

  tirvo_open_page: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  tirvo_load_storage__deps: ['$TIRVO', '$IDBFS'],
  tirvo_load_storage: function() {
    // Called again when the game wakes up here: everything is done once,
    // in the call that goes to sleep.
    Asyncify.handleSleep(function(wakeUp) {
      TIRVO.listen();
      FS.mkdir('/player');
      FS.mount(IDBFS, {}, '/player');
      FS.syncfs(true, function(error) {
        if (error) console.warn('tirvo: this browser keeps no files, so scores last only while the page is open', error);
        wakeUp();
      });
    });
  },

  tirvo_ended: function(code) {
    document.body.classList.add('ended');
    Module['tirvoExitCode'] = code;
  }
});
