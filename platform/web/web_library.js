// The page's side of the browser backend (web_main.cpp): the canvas, keys and
// taps, the wait for input, sound, the player's folder in IndexedDB, the
// player's own word list and the help page.
mergeInto(LibraryManager.library, {
  $TIRVO: {
    width: 0,         // the device screen, as the game tells it (tirvo_set_screen)
    height: 0,
    queue: [],        // input waiting for the game: { kind, key, code, shift, control, alt, x, y }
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

    // The keys without a character that the game reads (DOM key names);
    // what each key means is the game's to work out (web_main.cpp).
    gameKeys: ['Backspace', 'Tab', 'Enter', 'Escape', 'F1',
               'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp'],

    // Whether the page takes a key from the browser and hands it to the game.
    takesKey: function(event) {
      if (TIRVO.gameKeys.indexOf(event.key) >= 0) return true;
      if (event.metaKey) return false;
      if (event.ctrlKey || event.altKey) {
        // A shortcut names the key, whatever the layout makes it type; only
        // the game's own shortcuts are taken from the browser.
        if (!/^(Key[A-Z]|Digit[0-9])$/.test(event.code)) return false;
        return !(event.ctrlKey && !event.altKey && ['KeyA', 'KeyC', 'KeyQ'].indexOf(event.code) < 0);
      }
      return event.key.length === 1;
    },

    input: function(kind, fields) {
      var entry = { kind: kind, key: '', code: '', shift: 0, control: 0, alt: 0, x: 0, y: 0,
                    repeat: 0 };
      for (var name in fields) entry[name] = fields[name];
      TIRVO.push(entry);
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

    // A game's result: the device's share sheet where it has one (phones),
    // else the clipboard, else a box on the page with the text selected.
    share: function(text) {
      Module['tirvoShared'] = text;
      var box = function() {
        var area = document.getElementById('result-text');
        if (!area) return;
        area.value = text;
        area.hidden = false;
        area.focus();
        area.select();
      };
      var copy = function() {
        if (!navigator.clipboard || !navigator.clipboard.writeText) return box();
        navigator.clipboard.writeText(text).then(function() { Module['tirvoCopied'] = text; }, box);
      };
      if (navigator.share && (!navigator.canShare || navigator.canShare({ text: text }))) {
        navigator.share({ text: text }).catch(function(error) {
          if (!error || error.name !== 'AbortError') copy();
        });
      } else {
        copy();
      }
    },

    listen: function() {
      var canvas = TIRVO.canvas = document.getElementById('screen');
      canvas.width = TIRVO.width;
      canvas.height = TIRVO.height;
      TIRVO.context = canvas.getContext('2d', { alpha: false });
      TIRVO.image = TIRVO.context.createImageData(TIRVO.width, TIRVO.height);
      TIRVO.fit();
      window.addEventListener('resize', TIRVO.fit);
      window.addEventListener('keydown', function(event) {
        if (event.target && event.target.tagName === 'INPUT') return;
        TIRVO.startAudio();
        if (!TIRVO.takesKey(event)) return;
        event.preventDefault();
        TIRVO.pendingKeyTime = event.timeStamp;
        TIRVO.input(0, { key: event.key, code: event.code, shift: event.shiftKey ? 1 : 0,
                         control: event.ctrlKey ? 1 : 0, alt: event.altKey ? 1 : 0,
                         repeat: event.repeat ? 1 : 0 });
      });
      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        TIRVO.startAudio();
        canvas.setPointerCapture(event.pointerId);
        var p = TIRVO.devicePoint(event);
        TIRVO.input(1, { x: p[0], y: p[1] });
      });
      canvas.addEventListener('pointerup', function(event) {
        event.preventDefault();
        var p = TIRVO.devicePoint(event);
        TIRVO.input(2, { x: p[0], y: p[1] });
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      // The tab hidden or another window in front is the player leaving, as the
      // desktop window losing the focus is.
      window.addEventListener('blur', function() { TIRVO.input(3, {}); });
      window.addEventListener('focus', function() { TIRVO.input(4, {}); });
      document.addEventListener('visibilitychange', function() {
        TIRVO.input(document.hidden ? 3 : 4, {});
      });
      var words = document.getElementById('words-file');
      if (words) {
        words.addEventListener('change', function() {
          var file = words.files && words.files[0];
          if (!file) return;
          file.arrayBuffer().then(function(buffer) { TIRVO.useWords(new Uint8Array(buffer)); });
        });
      }
      // Share result: as Ctrl+C, the result of the game that has ended.
      var share = document.getElementById('share-result');
      if (share) share.addEventListener('click', function() {
        TIRVO.input(0, { key: 'c', code: 'KeyC', control: 1 });
      });
      var shipped = document.getElementById('shipped-words');
      if (shipped) shipped.addEventListener('click', function() { TIRVO.useWords(null); });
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
  tirvo_take_input: function(fields, key, code, size) {
    var entry = TIRVO.queue.shift();
    if (!entry) return 0;
    // In the order of web_main.cpp's InputField.
    var values = [entry.kind, entry.shift, entry.control, entry.alt, entry.x, entry.y, entry.repeat];
    for (var i = 0; i < values.length; ++i) HEAP32[(fields >> 2) + i] = values[i];
    stringToUTF8(entry.key, key, size);
    stringToUTF8(entry.code, code, size);
    return 1;
  },

  tirvo_set_screen__deps: ['$TIRVO'],
  tirvo_set_screen: function(width, height) {
    TIRVO.width = width;
    TIRVO.height = height;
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
  tirvo_play: function(file, bytes, length) {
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
    audio.decodeAudioData(HEAPU8.slice(bytes, bytes + length).buffer)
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

  // The game's storage put a file in place in the player's folder.
  tirvo_persist__deps: ['$TIRVO'],
  tirvo_persist: function() {
    TIRVO.persist();
  },

  tirvo_share__deps: ['$TIRVO'],
  tirvo_share: function(text) {
    TIRVO.share(UTF8ToString(text));
  },

  tirvo_ended: function(code) {
    document.body.classList.add('ended');
    Module['tirvoExitCode'] = code;
  }
});
