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
    source: null,     // the 240 x 320 picture the game draws, in screen pixels
    context: null,    // of the canvas the player sees, in device pixels
    canvas: null,
    factor: 1,        // device pixels per screen pixel, across and down
    touch: false,     // the phone's layout: a keyboard of the page's below the screen
    panel: { up: false, looks: [] },  // the game's input panel, as web_main.cpp reports it
    fingers: [],      // pointers down on the page's keyboard, in the order they went down
    suspendTimer: 0,
    played: false,    // input has reached the game since it started
    audio: null,      // the AudioContext, made at the first key or tap
    sounds: {},       // decoded sounds by file
    playing: null,
    playToken: 0,
    syncing: null,    // the promise of the write to IndexedDB under way
    syncAgain: false,
    holds: 0,         // saves of this tab under way that hold the player's folder
    letGo: null,      // lets the other tabs' saves have the folder again
    frames: 0,
    pendingKeyTime: -1,
    mirrored: {},     // the page's control of each mirrored node of the game's windows, by id
    mirrorFocus: null,  // the mirrored control that has the game's focus, in the window in front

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

    // The layout of the page: the screen at the largest whole number of
    // device pixels per screen pixel that fits, so that every screen pixel is
    // a square of whole device pixels. The canvas holds those device pixels
    // and its page size is worked out from them. On a touch device the
    // page's keyboard has its room beside the screen: below it when the
    // window is upright, to its right when it lies on its side.
    fit: function() {
      var canvas = TIRVO.canvas;
      var ratio = window.devicePixelRatio || 1;
      var bar = document.getElementById('bar');
      var barHeight = bar ? bar.getBoundingClientRect().height : 0;
      var width = window.innerWidth, height = window.innerHeight - barHeight;
      TIRVO.touch = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ||
                    navigator.maxTouchPoints > 0;
      var upright = height >= width;
      // The keyboard's least room: four rows of 48 page pixels, or ten keys of 44 across.
      var roomBelow = TIRVO.touch && upright ? 4 * 48 + 8 : 0;
      var roomBeside = TIRVO.touch && !upright ? 10 * 44 + 8 : 0;
      var across = Math.floor((width - roomBeside) * ratio);
      var down = Math.floor((height - roomBelow) * ratio);
      var factor = Math.max(1, Math.floor(Math.min(across / TIRVO.width, down / TIRVO.height)));
      var w = TIRVO.width * factor, h = TIRVO.height * factor;
      // Whole device pixels from the page's corner.
      var left = TIRVO.touch && !upright ? 0 : Math.floor((Math.floor(width * ratio) - w) / 2);
      var top = TIRVO.touch ? 0 : Math.max(0, Math.floor((down - h) / 2));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      canvas.style.width = (w / ratio) + 'px';
      canvas.style.height = (h / ratio) + 'px';
      canvas.style.left = (left / ratio) + 'px';
      canvas.style.top = (top / ratio) + 'px';
      var mirror = document.getElementById('mirror');
      if (mirror) {
        mirror.style.width = canvas.style.width;
        mirror.style.height = canvas.style.height;
        mirror.style.left = canvas.style.left;
        mirror.style.top = canvas.style.top;
      }
      TIRVO.factor = factor;
      Module['tirvoScale'] = factor;
      Module['tirvoLaidOutAt'] = ratio;
      TIRVO.context = canvas.getContext('2d', { alpha: false });
      TIRVO.context.imageSmoothingEnabled = false;
      TIRVO.draw(0, 0, TIRVO.width, TIRVO.height);
      var keys = document.getElementById('keys');
      if (TIRVO.touch && upright) {
        TIRVO.placeKeys(keys, 0, h / ratio, width, Math.min(height - h / ratio, 4 * 72));
      } else if (TIRVO.touch) {
        TIRVO.placeKeys(keys, w / ratio, 0, width - w / ratio, Math.min(height, 4 * 72));
      }
    },

    // The box of the game's picture, drawn on the canvas at the scale.
    draw: function(x, y, width, height) {
      var f = TIRVO.factor;
      TIRVO.context.drawImage(TIRVO.source, x, y, width, height, x * f, y * f, width * f, height * f);
    },

    // The page's keyboard: the keys of the game's input panel in its layout
    // (three rows of letters, each shifted half a key further right than the
    // one above, and Backspace and Enter), every key a button as large as its
    // cell, so that the keys touch and a thumb between two hits one of them.
    rows: ['QWERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM'],
    makeKeys: function(keys) {
      // Each types as the desktop keyboard's key of the same DOM key and code.
      var add = function(label, domKey, code, name) {
        var key = document.createElement('button');
        key.type = 'button';
        key.tabIndex = -1;
        key.dataset.key = domKey;
        key.dataset.code = code;
        key.setAttribute('aria-label', name);
        var face = document.createElement('span');
        face.className = 'face';
        face.textContent = label;
        key.appendChild(face);
        keys.appendChild(key);
      };
      TIRVO.rows.forEach(function(row) {
        for (var i = 0; i < row.length; ++i) add(row[i], row[i].toLowerCase(), 'Key' + row[i], row[i]);
      });
      add('Backspace', 'Backspace', 'Backspace', 'Backspace');
      add('Enter', 'Enter', 'Enter', 'Enter');
    },
    placeKeys: function(keys, left, top, width, height) {
      keys.style.left = left + 'px';
      keys.style.top = top + 'px';
      keys.style.width = width + 'px';
      keys.style.height = height + 'px';
      var unit = width / 10, rowHeight = height / 4;
      var buttons = keys.querySelectorAll('button');
      var n = 0;
      var place = function(button, x, y, w) {
        button.style.left = x + 'px';
        button.style.top = y + 'px';
        button.style.width = w + 'px';
        button.style.height = rowHeight + 'px';
      };
      TIRVO.rows.forEach(function(row, r) {
        var indent = r * unit / 2 + (r === 2 ? unit / 2 : 0);
        for (var i = 0; i < row.length; ++i) place(buttons[n++], indent + i * unit, r * rowHeight, unit);
      });
      place(buttons[n++], 0, 3 * rowHeight, width / 2);
      place(buttons[n++], width / 2, 3 * rowHeight, width / 2);
    },

    // A COLORREF (0x00BBGGRR) as CSS.
    colour: function(value) {
      return 'rgb(' + (value & 255) + ',' + ((value >> 8) & 255) + ',' + ((value >> 16) & 255) + ')';
    },

    // Shows the page's keyboard while the game's panel would be up, each
    // letter in the look the game gave the panel's key.
    showKeys: function() {
      var up = TIRVO.touch && TIRVO.panel.up && !document.body.classList.contains('ended');
      document.body.classList.toggle('keys-up', up);
      var buttons = document.querySelectorAll('#keys button');
      for (var i = 0; i < 26 && i < buttons.length; ++i) {
        var letter = buttons[i].dataset.key.charCodeAt(0) - 97;
        var look = TIRVO.panel.looks[letter];
        var face = buttons[i].firstChild;
        var custom = look && look[0];
        buttons[i].classList.toggle('coloured', !!custom);
        face.style.background = custom ? TIRVO.colour(look[1]) : '';
        face.style.color = custom ? TIRVO.colour(look[2]) : '';
        face.style.boxShadow = custom ? 'inset 0 0 0 ' + Math.min(2, Math.max(1, look[4])) + 'px ' +
                                        TIRVO.colour(look[3]) : '';
      }
    },

    // Every finger that goes down and comes up on a key types that key once,
    // in the order the fingers went down: a finger that comes up waits for
    // those that went down before it.
    keyDown: function(event) {
      var key = event.target.closest && event.target.closest('#keys button');
      if (!key) return;
      event.preventDefault();
      TIRVO.startAudio();
      key.classList.add('down');
      TIRVO.fingers.push({ id: event.pointerId, key: key, state: 'down' });
    },
    keyUp: function(event, cancelled) {
      var finger = null;
      for (var i = 0; i < TIRVO.fingers.length; ++i) {
        if (TIRVO.fingers[i].id === event.pointerId && TIRVO.fingers[i].state === 'down') finger = TIRVO.fingers[i];
      }
      if (!finger) return;
      event.preventDefault();
      finger.key.classList.remove('down');
      var box = finger.key.getBoundingClientRect();
      var on = event.clientX >= box.left && event.clientX < box.right &&
               event.clientY >= box.top && event.clientY < box.bottom;
      finger.state = !cancelled && on ? 'typed' : 'lost';
      while (TIRVO.fingers.length && TIRVO.fingers[0].state !== 'down') {
        var first = TIRVO.fingers.shift();
        if (first.state === 'typed') TIRVO.typeKey(first.key);
      }
    },
    typeKey: function(button) {
      TIRVO.played = true;
      TIRVO.input(0, { key: button.dataset.key, code: button.dataset.code });
    },

    // What the game wrote for the player (an unusable word list, with its
    // file and line), shown on the page as well as in the console.
    say: function(text) {
      var message = document.getElementById('message');
      if (!message) return;
      var line = document.createElement('p');
      line.textContent = text;
      message.appendChild(line);
    },

    // Sound can start only after a key or a tap: the audio system is made
    // at the first, and suspended 1.5 s after the last sound ends, so that an
    // idle tab spends nothing on it; the next sound resumes it.
    startAudio: function() {
      if (TIRVO.audio) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      TIRVO.audio = new Context();
      TIRVO.restAudio();
    },
    restAudio: function() {
      clearTimeout(TIRVO.suspendTimer);
      TIRVO.suspendTimer = setTimeout(function() {
        if (TIRVO.audio && TIRVO.audio.state === 'running') TIRVO.audio.suspend();
      }, 1500);
    },

    playBuffer: function(path, buffer) {
      if (TIRVO.playing) {
        try { TIRVO.playing.stop(); } catch (e) {}
      }
      clearTimeout(TIRVO.suspendTimer);
      if (TIRVO.audio.state === 'suspended') TIRVO.audio.resume();
      var source = TIRVO.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(TIRVO.audio.destination);
      source.onended = function() {
        if (TIRVO.playing === source) TIRVO.playing = null;
        if (!TIRVO.playing) TIRVO.restAudio();
      };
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
    // A list larger than any honest one (64 KB holds some 11,000 words of
    // five letters) is refused on the page; a game under way is ended only
    // when the player says so.
    wordsFolder: '/player/data/tirvo',
    wordsLimit: 65536,
    chooseWords: function(file) {
      var message = document.getElementById('message');
      if (message) message.textContent = '';
      if (file && file.size > TIRVO.wordsLimit) {
        TIRVO.say('"' + file.name + '" is ' + Math.ceil(file.size / 1024) + ' KB: a word list may be at most ' +
                  (TIRVO.wordsLimit / 1024) + ' KB. The words in use stay.');
        return;
      }
      TIRVO.askThen('Start the game again with the new words? The game under way ends.', function() {
        if (!file) {
          TIRVO.useWords(null);
          return;
        }
        file.arrayBuffer().then(function(buffer) { TIRVO.useWords(new Uint8Array(buffer)); });
      });
    },
    // Starts the game again at once before any input has reached it, and
    // otherwise once the player says so.
    askThen: function(question, go) {
      var ask = document.getElementById('ask');
      if (!TIRVO.played || !ask || !ask.showModal) {
        go();
        return;
      }
      document.getElementById('ask-text').textContent = question;
      var yes = document.getElementById('ask-yes'), no = document.getElementById('ask-no');
      var done = function(start) {
        yes.onclick = no.onclick = ask.oncancel = null;
        ask.close();
        if (start) go();
      };
      yes.onclick = function() { done(true); };
      no.onclick = function() { done(false); };
      ask.oncancel = function() { done(false); };
      ask.showModal();
      no.focus();
    },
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

    // Whether the focus is in the mirror of the game's windows.
    inMirror: function() {
      var mirror = document.getElementById('mirror');
      return !!(mirror && document.activeElement && mirror.contains(document.activeElement));
    },

    // The game's boxes, dialogs, menu bar and open menu (web_main.cpp's
    // MirrorOf) as the page's own controls, each over the one the game
    // draws: the screen reader finds them, says them, and presses them,
    // which presses the game's control. The focus follows the game's: into
    // the window in front as it opens, from control to control as the keys
    // move it, and back to the screen when the window closes.
    mirror: function(nodes) {
      var root = document.getElementById('mirror');
      if (!root) return;
      var hadFocus = TIRVO.inMirror();
      var roles = { dialog: 'dialog', button: 'button', checkbox: 'checkbox', radio: 'radio',
                    menubar: 'menubar', menu: 'menu', menuitem: 'menuitem' };
      // The window in front: the open menu, else the dialog that takes input.
      var front = -1;
      nodes.forEach(function(node, i) {
        if (node.parent < 0 && (node.role === 'menu' || (node.role === 'dialog' && node.enabled))) front = i;
      });
      var made = {}, elements = [], target = null;
      nodes.forEach(function(node, i) {
        var role = node.role === 'menuitem' && node.checked ? 'menuitemcheckbox' : roles[node.role];
        var key = String(node.id);
        var element = TIRVO.mirrored[key];
        if (!element || element.dataset.role !== node.role + (role || '')) {
          element = document.createElement(node.role === 'text' ? 'p' : 'div');
          element.dataset.node = key;
          element.dataset.role = node.role + (role || '');
          element.id = 'mirror-' + key;
          if (role) element.setAttribute('role', role);
          if (node.parent >= 0 && role) element.tabIndex = -1;
        }
        made[key] = element;
        elements.push(element);
        if (element.textContent !== node.name && node.role !== 'dialog' && node.role !== 'menu' &&
            node.role !== 'menubar') {
          element.textContent = node.name;
        }
        var set = function(name, value) {
          if (value === null) element.removeAttribute(name);
          else if (element.getAttribute(name) !== value) element.setAttribute(name, value);
        };
        if (node.role === 'dialog' || node.role === 'menu' || node.role === 'menubar') {
          set('aria-label', node.name || 'Tirvo');
          element.tabIndex = -1;
        }
        set('aria-modal', node.role === 'dialog' && i === front ? 'true' : null);
        set('aria-checked', role === 'checkbox' || role === 'radio' || role === 'menuitemcheckbox'
                            ? String(node.checked) : null);
        set('aria-disabled', node.parent >= 0 && role && !node.enabled ? 'true' : null);
        set('aria-posinset', node.size > 0 ? String(node.position) : null);
        set('aria-setsize', node.size > 0 ? String(node.size) : null);
        var opens = node.role === 'menuitem' && node.parent >= 0 && nodes[node.parent].role === 'menubar';
        set('aria-haspopup', opens ? 'menu' : null);
        set('aria-expanded', opens ? String(node.focused) : null);
        // A dialog under a box takes no input: the screen reader leaves it.
        element.inert = node.role === 'dialog' && !node.enabled;
        // Where it stands: a window on the screen, a part within its window.
        var box = node.place, width = TIRVO.width, height = TIRVO.height;
        if (node.parent >= 0) {
          var within = nodes[node.parent].place;
          box = [box[0] - within[0], box[1] - within[1], box[2] - within[0], box[3] - within[1]];
          width = Math.max(1, within[2] - within[0]);
          height = Math.max(1, within[3] - within[1]);
        }
        element.style.left = (box[0] * 100 / width) + '%';
        element.style.top = (box[1] * 100 / height) + '%';
        element.style.width = ((box[2] - box[0]) * 100 / width) + '%';
        element.style.height = ((box[3] - box[1]) * 100 / height) + '%';
        if (front >= 0 && (i === front ? !target : node.parent === front && node.focused)) target = element;
      });
      // In the game's order, a window's parts within it; moved only when out of place.
      var place = function(parent, children) {
        children.forEach(function(child, k) {
          if (parent.children[k] !== child) parent.insertBefore(child, parent.children[k] || null);
        });
        while (parent.children.length > children.length) parent.lastElementChild.remove();
      };
      place(root, elements.filter(function(element, i) { return nodes[i].parent < 0; }));
      nodes.forEach(function(node, i) {
        if (node.parent >= 0 || node.role === 'text') return;
        var parts = elements.filter(function(element, k) { return nodes[k].parent === i; });
        place(elements[i], parts);
        // A dialog is described by what it says.
        var texts = parts.filter(function(element, k) { return element.tagName === 'P'; });
        if (node.role === 'dialog') {
          var said = texts.map(function(element) { return element.id; }).join(' ');
          if (said) elements[i].setAttribute('aria-describedby', said);
          else elements[i].removeAttribute('aria-describedby');
        }
      });
      TIRVO.mirrored = made;
      TIRVO.mirrorFocus = target;
      // The focus is the game's while it is on the screen or in the mirror
      // (or was, and its control went): never taken from the page's own controls.
      var active = document.activeElement;
      var ours = hadFocus || !active || active === document.body || active === TIRVO.canvas ||
                 root.contains(active);
      var ask = document.getElementById('ask');
      if (!ours || (ask && ask.open) || document.body.classList.contains('ended')) return;
      if (target) {
        if (active !== target) target.focus({ preventScroll: true });
      } else if (hadFocus || root.contains(active)) {
        TIRVO.canvas.focus({ preventScroll: true });
      }
    },

    // Whether the keys are the page's, not the game's: while the page asks
    // a question, and while one of its controls has the focus from the
    // keyboard (a button clicked with the mouse gives the keys back to the
    // game).
    onPageControl: function() {
      var ask = document.getElementById('ask');
      if (ask && ask.open) return true;
      var focus = document.activeElement;
      if (!focus || focus === document.body || focus === TIRVO.canvas) return false;
      if (TIRVO.inMirror()) return false;
      try {
        return focus.matches(':focus-visible');
      } catch (e) {
        return true;
      }
    },

    listen: function() {
      var canvas = TIRVO.canvas = document.getElementById('screen');
      TIRVO.source = document.createElement('canvas');
      TIRVO.source.width = TIRVO.width;
      TIRVO.source.height = TIRVO.height;
      TIRVO.sourceContext = TIRVO.source.getContext('2d', { alpha: false });
      TIRVO.image = TIRVO.sourceContext.createImageData(TIRVO.width, TIRVO.height);
      Module['tirvoPicture'] = TIRVO.source;
      Module['tirvoSay'] = TIRVO.say;
      Module['tirvoFile'] = function(path) { return FS.readFile(path); };
      Module['tirvoAudioState'] = function() { return TIRVO.audio ? TIRVO.audio.state : 'none'; };
      var keys = document.getElementById('keys');
      TIRVO.makeKeys(keys);
      TIRVO.fit();
      // The game's own panel leaves the screen to the page's keyboard.
      if (TIRVO.touch) TIRVO.input(5, { x: 0 });
      window.addEventListener('resize', TIRVO.fit);
      // A new device-pixel ratio (another screen, the browser's zoom) is no
      // resize of the window: it is watched for as a media query.
      var watchRatio = function() {
        if (!window.matchMedia) return;
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var changed = function() {
          query.removeEventListener('change', changed);
          TIRVO.fit();
          watchRatio();
        };
        query.addEventListener('change', changed);
      };
      watchRatio();
      keys.addEventListener('pointerdown', TIRVO.keyDown);
      keys.addEventListener('pointerup', function(event) { TIRVO.keyUp(event, false); });
      keys.addEventListener('pointercancel', function(event) { TIRVO.keyUp(event, true); });
      keys.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      // The screen reader pressed a control of the mirror.
      var mirror = document.getElementById('mirror');
      if (mirror) mirror.addEventListener('click', function(event) {
        var control = event.target.closest && event.target.closest('[data-node]');
        if (!control || !control.getAttribute('role') || control.getAttribute('aria-disabled')) return;
        event.preventDefault();
        TIRVO.startAudio();
        TIRVO.played = true;
        TIRVO.input(6, { x: Number(control.dataset.node) | 0 });
      });
      window.addEventListener('keydown', function(event) {
        if (event.key === 'F6') {
          // Between the game and the page's buttons.
          event.preventDefault();
          var focus = document.activeElement;
          if (focus === canvas || TIRVO.inMirror()) {
            document.querySelector('#bar input, #bar button').focus();
          } else if (TIRVO.mirrorFocus && TIRVO.mirrorFocus.isConnected) {
            TIRVO.mirrorFocus.focus();  // the control of the box in front
          } else {
            canvas.focus();
          }
          return;
        }
        if (TIRVO.onPageControl() || document.body.classList.contains('ended')) return;
        TIRVO.startAudio();
        if (!TIRVO.takesKey(event)) return;
        event.preventDefault();
        TIRVO.played = true;
        TIRVO.pendingKeyTime = event.timeStamp;
        TIRVO.input(0, { key: event.key, code: event.code, shift: event.shiftKey ? 1 : 0,
                         control: event.ctrlKey ? 1 : 0, alt: event.altKey ? 1 : 0,
                         repeat: event.repeat ? 1 : 0 });
      });
      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        TIRVO.startAudio();
        TIRVO.played = true;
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
          words.value = '';
          if (file) TIRVO.chooseWords(file);
        });
      }
      // Share result: as Ctrl+C, the result of the game that has ended.
      var share = document.getElementById('share-result');
      if (share) share.addEventListener('click', function() {
        TIRVO.input(0, { key: 'c', code: 'KeyC', control: 1 });
      });
      var shipped = document.getElementById('shipped-words');
      if (shipped) shipped.addEventListener('click', function() { TIRVO.chooseWords(null); });
      var again = document.getElementById('again');
      if (again) again.addEventListener('click', function() { location.reload(); });
      // Daily Run: the page again at its #daily link, which starts the day's run.
      var daily = document.getElementById('daily');
      if (daily) daily.addEventListener('click', function(event) {
        event.preventDefault();
        TIRVO.askThen('Start the day\'s run? The game under way ends.', function() {
          history.replaceState(null, '', '#daily');
          location.reload();
        });
      });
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
    TIRVO.sourceContext.putImageData(TIRVO.image, 0, 0, x, y, width, height);
    TIRVO.draw(x, y, width, height);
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

  tirvo_hold_storage__deps: ['$TIRVO', '$IDBFS'],
  tirvo_hold_storage: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (TIRVO.holds > 0) {
        TIRVO.holds += 1;
        wakeUp();
        return;
      }
      TIRVO.holds = 1;
      // What this tab saved last is in IndexedDB before the folder is read
      // back from it. Every file another tab wrote since comes back; what
      // only this tab has (a folder it has just made for its first save)
      // stays, where a whole reload from IndexedDB would remove it.
      var readAgain = function() {
        (TIRVO.syncing || Promise.resolve()).then(function() {
          var said = function(error) {
            if (error) console.warn('tirvo: the player\'s folder could not be read again', error);
            wakeUp();
          };
          var mount = FS.lookupPath('/player').node.mount;
          IDBFS.getLocalSet(mount, function(error, here) {
            if (error) return said(error);
            IDBFS.getRemoteSet(mount, function(error, kept) {
              if (error) return said(error);
              Object.keys(here.entries).forEach(function(path) {
                if (!kept.entries[path]) delete here.entries[path];
              });
              IDBFS.reconcile(kept, here, said);
            });
          });
        });
      };
      if (!navigator.locks) {
        readAgain();
        return;
      }
      navigator.locks.request('tirvo-player-folder', function() {
        return new Promise(function(release) {
          TIRVO.letGo = release;
          readAgain();
        });
      });
    });
  },

  // Each text in a new paragraph in place of the last, so that the same
  // text said twice is spoken twice; texts said in one turn of the page
  // (a time-out and the next row) are added to each other, so that the
  // screen reader hears them all, but for the echo of a key, which a text
  // of the game's own replaces. `source`: 0 the game, 1 an echo, 2 the
  // platform's windows.
  tirvo_say__deps: ['$TIRVO'],
  tirvo_say: function(text, urgent, source) {
    // The screen reader says the mirrored window and control with the focus itself.
    if (source === 2 && TIRVO.inMirror()) return;
    var region = document.getElementById(urgent ? 'said-urgent' : 'said');
    if (!region) return;
    var line = document.createElement('p');
    line.textContent = UTF8ToString(text);
    if (source === 1) line.className = 'echo';
    if (region.dataset.turn) {
      if (source !== 1) region.querySelectorAll('.echo').forEach(function(echo) { echo.remove(); });
      region.appendChild(line);
      return;
    }
    region.replaceChildren(line);
    region.dataset.turn = '1';
    setTimeout(function() { delete region.dataset.turn; }, 0);
  },

  tirvo_mirror__deps: ['$TIRVO'],
  tirvo_mirror: function(json) {
    TIRVO.mirror(JSON.parse(UTF8ToString(json)));
  },

  tirvo_daily_asked: function() {
    return location.hash === '#daily' ? 1 : 0;
  },

  tirvo_release_storage__deps: ['$TIRVO'],
  tirvo_release_storage: function() {
    TIRVO.holds -= 1;
    if (TIRVO.holds > 0) return;
    var letGo = TIRVO.letGo;
    TIRVO.letGo = null;
    TIRVO.persist().then(function() { if (letGo) letGo(); });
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

  tirvo_panel__deps: ['$TIRVO'],
  tirvo_panel: function(up, looks) {
    var list = [];
    for (var i = 0; i < 26; ++i) list.push(Array.prototype.slice.call(HEAP32.subarray((looks >> 2) + i * 5, (looks >> 2) + i * 5 + 5)));
    TIRVO.panel = { up: !!up, looks: list };
    TIRVO.showKeys();
  },

  tirvo_waiting__deps: ['$TIRVO'],
  tirvo_waiting: function(menuOpen) {
    if (menuOpen || !TIRVO.frames) return;
    if (!TIRVO.calm) {
      TIRVO.calm = document.createElement('canvas');
      TIRVO.calm.width = TIRVO.width;
      TIRVO.calm.height = TIRVO.height;
    }
    TIRVO.calm.getContext('2d').drawImage(TIRVO.source, 0, 0);
  },

  tirvo_ended__deps: ['$TIRVO'],
  tirvo_ended: function(code) {
    // The game's last screen without a menu open (the one Quit was chosen from).
    if (TIRVO.calm) {
      TIRVO.sourceContext.drawImage(TIRVO.calm, 0, 0);
      TIRVO.image = TIRVO.sourceContext.getImageData(0, 0, TIRVO.width, TIRVO.height);
      TIRVO.draw(0, 0, TIRVO.width, TIRVO.height);
    }
    document.body.classList.add('ended');
    TIRVO.showKeys();
    // The game's windows are gone with it.
    var mirror = document.getElementById('mirror');
    if (mirror) mirror.replaceChildren();
    TIRVO.mirrored = {};
    Module['tirvoExitCode'] = code;
    var again = document.getElementById('again');
    if (again) again.focus();
  }
});
