// The browser's half of the web backend, put in front of the generated loader. The C++ half calls
// these through EM_JS; they own the canvas, the pictures and texts drawn on it, touches, sound,
// and fetch; storage.js keeps the saved files and lifecycle.js the page's life.
var TolvuWeb = {
  canvas: null,
  context: null,
  pictures: new Map(),
  events: [],
  fingers: new Map(),
  safeProbe: null,
  framesDrawn: 0,  // frames that drew: a frame that would show what is already shown draws nothing
  firstFrameAt: -1,
  textsDrawn: new Set(),  // every text drawn since the page loaded, for its automation

  start: function () {
    TolvuWeb.hasLater = TolvuWeb.laterPending = !!(window.TolvuPage && TolvuPage.later);
    var canvas = document.getElementById('canvas');
    TolvuWeb.canvas = canvas;
    // Its drawing context is made by the first frame that draws: a canvas that has one is copied
    // for the compositor in every frame the browser shows meanwhile (the loading screen's).
    TolvuWeb.resize();
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    TolvuWeb.safeProbe = probe;

    TolvuWeb.startSound();
    TolvuWeb.decodeEarly();
    TolvuWeb.startTyping();
    TolvuWeb.startHistory();
    canvas.addEventListener('touchstart', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('touchmove', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('touchend', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('touchcancel', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('mousedown', TolvuWeb.onMouse);
    window.addEventListener('mousemove', TolvuWeb.onMouse);
    window.addEventListener('mouseup', TolvuWeb.onMouse);
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    canvas.addEventListener('contextrestored', function () { TolvuWeb.wholeRedraw = true; });
    // What may need a frame while the game idles (see takeWake).
    var wake = function () { TolvuWeb.woken = true; };
    ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchend', 'keydown', 'keyup', 'input', 'paste', 'wheel',
     'resize', 'orientationchange', 'popstate', 'focus', 'blur', 'pageshow'].forEach(function (name) {
      window.addEventListener(name, wake, { capture: true, passive: true });
    });
    document.addEventListener('visibilitychange', wake);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', wake);
  },

  // Runs `callback` in a task of its own as soon as the browser has done what waits (input, a
  // frame to show): the game's start goes in parts this way, none of them long on a slow phone.
  // A message, unlike a timer, is not held back by the browser's minimum delay.
  soonQueue: [],
  channel: null,
  soon: function (callback) {
    if (!TolvuWeb.channel) {
      TolvuWeb.channel = new MessageChannel();
      TolvuWeb.channel.port1.onmessage = function () { TolvuWeb.soonQueue.shift()(); };
    }
    TolvuWeb.soonQueue.push(callback);
    TolvuWeb.channel.port2.postMessage(0);
  },

  // Whether a frame must run although the game said nothing is due: an event came since the last
  // frame, or the page has work a frame takes up (input, pictures, copies, answers, history).
  woken: false,
  takeWake: function () {
    var woken = TolvuWeb.woken;
    TolvuWeb.woken = false;
    var canvas = TolvuWeb.canvas, ratio = window.devicePixelRatio || 1;
    return woken || TolvuWeb.events.length > 0 || TolvuWeb.typed.length > 0 || TolvuWeb.keys !== 0 ||
      TolvuWeb.compositionChanged || TolvuWeb.redraw.length > 0 || TolvuWeb.wanted.length > 0 ||
      TolvuWeb.decodingPictures > 0 || TolvuWeb.finished.length > 0 || TolvuWeb.rearmAt >= 0 || TolvuWeb.wholeRedraw ||
      canvas.width !== Math.max(1, Math.round(canvas.clientWidth * ratio)) ||
      canvas.height !== Math.max(1, Math.round(canvas.clientHeight * ratio)) ? 1 : 0;
  },

  // The canvas has as many pixels as the window shows at its device pixel ratio.
  resize: function () {
    var canvas = TolvuWeb.canvas;
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
  },

  // Screen pixels from the lower left, as the engine counts them.
  toScreen: function (clientX, clientY) {
    var canvas = TolvuWeb.canvas;
    var box = canvas.getBoundingClientRect();
    var x = (clientX - box.left) * (canvas.width / Math.max(1, box.width));
    var y = canvas.height - (clientY - box.top) * (canvas.height / Math.max(1, box.height));
    return [x, y];
  },

  // Actions as the engine numbers them: 0 down, 1 move, 2 up, 3 cancel.
  push: function (id, action, clientX, clientY) {
    var at = TolvuWeb.toScreen(clientX, clientY);
    TolvuWeb.events.push(id, action, at[0], at[1]);
  },

  // Each finger keeps one small id (1 and up) while it is down; 0 is the mouse.
  onTouch: function (event) {
    event.preventDefault();
    var action = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 }[event.type];
    for (var i = 0; i < event.changedTouches.length; ++i) {
      var touch = event.changedTouches[i];
      var id = TolvuWeb.fingers.get(touch.identifier);
      if (id === undefined) {
        if (action !== 0) continue;
        for (id = 1; id < 10; ++id) {
          var used = false;
          TolvuWeb.fingers.forEach(function (value) { if (value === id) used = true; });
          if (!used) break;
        }
        if (id >= 10) continue;
        TolvuWeb.fingers.set(touch.identifier, id);
      }
      TolvuWeb.push(id, action, touch.clientX, touch.clientY);
      if (action >= 2) TolvuWeb.fingers.delete(touch.identifier);
    }
  },

  mouseDown: false,
  onMouse: function (event) {
    if (event.button !== 0 && event.type !== 'mousemove') return;
    if (event.type === 'mousedown') {
      TolvuWeb.mouseDown = true;
      TolvuWeb.push(0, 0, event.clientX, event.clientY);
    } else if (event.type === 'mousemove') {
      if (TolvuWeb.mouseDown) TolvuWeb.push(0, 1, event.clientX, event.clientY);
    } else if (TolvuWeb.mouseDown) {
      TolvuWeb.mouseDown = false;
      TolvuWeb.push(0, 2, event.clientX, event.clientY);
    }
  },

  // Typed text for an input field; a backspace is "\b" and Enter "\n", as the desktop sends them.
  // A canvas takes no text, so a real text element lies over the focused field: the soft keyboard,
  // input methods and paste reach it, and what it is given is handed on and taken out of it again.
  typed: '',
  composition: '',
  compositionChanged: false,
  keys: 0,  // since the last frame: 1, a key was pressed; 2, the back key
  editor: null,

  startTyping: function () {
    var editor = document.createElement('textarea');
    editor.setAttribute('autocomplete', 'off');
    editor.setAttribute('aria-label', 'text');
    editor.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;' +
      'outline:none;resize:none;overflow:hidden;background:transparent;color:transparent;caret-color:transparent;' +
      'font-size:16px;opacity:0;display:none;z-index:1';
    editor.addEventListener('keydown', TolvuWeb.onEditorKey);
    editor.addEventListener('beforeinput', TolvuWeb.onBeforeInput);
    editor.addEventListener('paste', function (event) {
      event.preventDefault();
      var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      TolvuWeb.typed += text.replace(/\r/g, '');
    });
    editor.addEventListener('compositionstart', TolvuWeb.onComposition);
    editor.addEventListener('compositionupdate', TolvuWeb.onComposition);
    editor.addEventListener('compositionend', function (event) {
      TolvuWeb.setComposition('');
      TolvuWeb.typed += event.data || '';
      // The committed text is still the element's until this event is over.
      setTimeout(function () { if (!TolvuWeb.composition) editor.value = ''; }, 0);
    });
    // The element holds no text of its own: the field does.
    editor.addEventListener('input', function (event) { if (!event.isComposing) editor.value = ''; });
    document.body.appendChild(editor);
    TolvuWeb.editor = editor;
    window.addEventListener('keydown', TolvuWeb.onKey);
    // A focused element would have the page scrolled to it when the keyboard opens; the game
    // keeps its own layout instead.
    window.addEventListener('scroll', function () { if (window.scrollX || window.scrollY) window.scrollTo(0, 0); });
  },

  onKey: function (event) {
    TolvuWeb.keys |= 1;
    if (event.key === 'Escape' && !event.isComposing) {
      TolvuWeb.keys |= 2;
      event.preventDefault();
    }
  },

  onEditorKey: function (event) {
    if (event.isComposing || event.keyCode === 229 || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === 'Backspace') TolvuWeb.typed += '\b';
    else if (event.key === 'Enter') TolvuWeb.typed += '\n';
    else return;
    event.preventDefault();
  },

  onBeforeInput: function (event) {
    var type = event.inputType;
    if (type === 'insertCompositionText') return;
    event.preventDefault();
    if (type === 'insertLineBreak' || type === 'insertParagraph') TolvuWeb.typed += '\n';
    else if (type === 'deleteContentBackward') TolvuWeb.typed += '\b';
    else if (type.indexOf('insert') === 0) {
      var text = event.data;
      if (text == null && event.dataTransfer) text = event.dataTransfer.getData('text/plain');
      TolvuWeb.typed += (text || '').replace(/\r/g, '');
    }
  },

  onComposition: function (event) { TolvuWeb.setComposition(event.data || ''); },

  setComposition: function (text) {
    if (text === TolvuWeb.composition) return;
    TolvuWeb.composition = text;
    TolvuWeb.compositionChanged = true;
  },

  // The focused field's rectangle in screen pixels from the lower left (width 0: no field has the
  // focus). The element goes over it and takes the focus, so a phone opens its keyboard.
  followField: function (x, y, width, height) {
    var editor = TolvuWeb.editor;
    if (width <= 0) {
      if (editor.style.display === 'none') return;
      editor.style.display = 'none';
      if (document.activeElement === editor) editor.blur();
      editor.value = '';
      TolvuWeb.setComposition('');
      return;
    }
    var canvas = TolvuWeb.canvas;
    var box = canvas.getBoundingClientRect();
    var scaleX = box.width / Math.max(1, canvas.width), scaleY = box.height / Math.max(1, canvas.height);
    editor.style.left = (box.left + x * scaleX) + 'px';
    editor.style.top = (box.top + (canvas.height - y - height) * scaleY) + 'px';
    editor.style.width = Math.max(1, width * scaleX) + 'px';
    editor.style.height = Math.max(1, height * scaleY) + 'px';
    editor.style.display = 'block';
    if (document.activeElement !== editor) editor.focus({ preventScroll: true });
  },

  // The keys pressed since the last frame, as `keys` counts them.
  takeKeys: function () {
    var keys = TolvuWeb.keys;
    TolvuWeb.keys = 0;
    return keys;
  },

  // The composition into `pointer` when it changed since the last call (its length), else -1.
  takeComposition: function (pointer, capacity) {
    if (!TolvuWeb.compositionChanged) return -1;
    TolvuWeb.compositionChanged = false;
    stringToUTF8(TolvuWeb.composition, pointer, capacity);
    return TolvuWeb.composition.length;
  },

  // The browser's back (a phone's back gesture) is the game's back button. An entry of the page's
  // history stands in front of the game: a back takes it and closes the topmost panel, and it is
  // put back once the game has answered; where the game would quit, the page is left instead.
  leaving: false,
  rearmAt: -1,

  startHistory: function () {
    window.addEventListener('popstate', function () {
      if (TolvuWeb.leaving || (history.state && history.state.tolvu)) return;
      TolvuWeb.keys |= 2;
      // The game answers within a frame or two; then the entry is put back.
      TolvuWeb.rearmAt = TolvuWeb.framesRun + 4;
    });
  },

  // Browsers skip history entries made before the player did anything, so this waits for a gesture.
  armHistory: function () {
    if (TolvuWeb.leaving || TolvuWeb.rearmAt >= 0 || (history.state && history.state.tolvu)) return;
    history.pushState({ tolvu: 1 }, '');
  },

  afterFrame: function () {
    if (TolvuWeb.rearmAt >= 0 && TolvuWeb.framesRun >= TolvuWeb.rearmAt) {
      TolvuWeb.rearmAt = -1;
      TolvuWeb.armHistory();
    }
  },

  // The game asked to quit: the page goes back to where the player came from. A page opened
  // first in its tab has nowhere to go and plays on.
  leave: function () {
    TolvuWeb.leaving = true;
    TolvuWeb.rearmAt = -1;
    history.back();
    setTimeout(function () { TolvuWeb.leaving = false; }, 1000);
  },

  // Moves the typed text into `pointer` (UTF-8, at most `capacity` bytes with its end); what does
  // not fit waits for the next frame.
  takeText: function (pointer, capacity) {
    var text = TolvuWeb.typed;
    while (text.length && lengthBytesUTF8(text) >= capacity) text = text.slice(0, -1);
    TolvuWeb.typed = TolvuWeb.typed.slice(text.length);
    stringToUTF8(text, pointer, capacity);
    return text.length;
  },

  // Copies up to `max` queued events (4 floats each) to `pointer`; returns how many.
  takeEvents: function (pointer, max) {
    var count = Math.min(max, TolvuWeb.events.length / 4);
    var base = pointer >> 2;
    for (var i = 0; i < count * 4; ++i) HEAPF32[base + i] = TolvuWeb.events[i];
    TolvuWeb.events.splice(0, count * 4);
    return count;
  },

  // Left, bottom, right, top insets in screen pixels.
  safeInsets: function (pointer) {
    var style = getComputedStyle(TolvuWeb.safeProbe);
    var ratio = window.devicePixelRatio || 1;
    var base = pointer >> 2;
    HEAPF32[base] = (parseFloat(style.paddingLeft) || 0) * ratio;
    HEAPF32[base + 1] = (parseFloat(style.paddingBottom) || 0) * ratio;
    HEAPF32[base + 2] = (parseFloat(style.paddingRight) || 0) * ratio;
    HEAPF32[base + 3] = (parseFloat(style.paddingTop) || 0) * ratio;
  },

  beginFrame: function (r, g, b) {
    ++TolvuWeb.frame;
    TolvuWeb.partDrawn = TolvuWeb.canvas.width * TolvuWeb.canvas.height;
    var context = TolvuWeb.context || (TolvuWeb.context = TolvuWeb.canvas.getContext('2d', { alpha: false }));
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    context.fillRect(0, 0, TolvuWeb.canvas.width, TolvuWeb.canvas.height);
  },

  // A frame that draws only inside these rectangles (left, top, right, bottom each, in the HEAPF32
  // at the pointer); the rest of the canvas keeps what it shows. partDrawn: the pixels drawn.
  partDrawn: 0,
  partsDrawn: 0,
  inPart: false,
  beginPart: function (pointer, count, r, g, b) {
    var context = TolvuWeb.context;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.beginPath();
    var base = pointer >> 2, area = 0;
    for (var i = 0; i < count; ++i) {
      var left = HEAPF32[base + 4 * i], top = HEAPF32[base + 4 * i + 1];
      var width = HEAPF32[base + 4 * i + 2] - left, height = HEAPF32[base + 4 * i + 3] - top;
      context.rect(left, top, width, height);
      area += width * height;
    }
    context.clip();
    TolvuWeb.beginFrame(r, g, b);
    TolvuWeb.inPart = true;
    TolvuWeb.partDrawn = area;
    ++TolvuWeb.partsDrawn;
  },

  // A canvas of the screen's size holding what lies under a panel's dim: drawn into while it is
  // made (context is its own meanwhile), or copied from a still screen before the panel came, then
  // copied onto the screen whole, opaque, 1:1. Kept once made (the size of the screen's pixels).
  layer: null,
  layerContext: null,
  screenContext: null,
  layerRough: false,
  layersMade: 0,  // for the page's test and bench
  useLayer: true,  // false draws everything onto the screen (what the layer is compared with)
  sizeLayer: function () {
    var canvas = TolvuWeb.canvas;
    if (!TolvuWeb.layer) {
      TolvuWeb.layer = document.createElement('canvas');
      TolvuWeb.layerContext = TolvuWeb.layer.getContext('2d', { alpha: false });
    }
    if (TolvuWeb.layer.width !== canvas.width || TolvuWeb.layer.height !== canvas.height) {
      TolvuWeb.layer.width = canvas.width;
      TolvuWeb.layer.height = canvas.height;
    }
  },
  // The layer becomes a copy of what the screen shows, when that is drawn whole, every copy of a
  // picture it asked for made (1); else it is left as it was (0).
  layerFromScreen: function () {
    if (!TolvuWeb.useLayer || TolvuWeb.rough.size > 0 || TolvuWeb.redraw.length > 0 || TolvuWeb.wanted.length > 0 ||
        TolvuWeb.wholeRedraw) return 0;
    TolvuWeb.sizeLayer();
    var context = TolvuWeb.layerContext;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.drawImage(TolvuWeb.canvas, 0, 0);
    ++TolvuWeb.screensCopied;
    return 1;
  },
  screensCopied: 0,  // for the page's test
  // Draws into the layer, inside the `count` rectangles (left, top, right, bottom each, in the
  // HEAPF32 at the pointer) when there are any, else all of it. 0 when layers are off: nothing is begun.
  layerPart: false,
  beginLayer: function (r, g, b, pointer, count) {
    if (!TolvuWeb.useLayer) return 0;
    var canvas = TolvuWeb.canvas;
    TolvuWeb.sizeLayer();
    TolvuWeb.screenContext = TolvuWeb.context;
    TolvuWeb.context = TolvuWeb.layerContext;
    TolvuWeb.layerRough = false;
    var context = TolvuWeb.context;
    TolvuWeb.layerPart = count > 0;
    if (count > 0) {
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      var base = pointer >> 2;
      for (var i = 0; i < count; ++i) {
        var left = HEAPF32[base + 4 * i], top = HEAPF32[base + 4 * i + 1];
        context.rect(left, top, HEAPF32[base + 4 * i + 2] - left, HEAPF32[base + 4 * i + 3] - top);
      }
      context.clip();
    }
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.imageSmoothingEnabled = true;
    context.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    context.fillRect(0, 0, canvas.width, canvas.height);
    return 1;
  },
  // 0 when the layer holds a picture drawn roughly until its copy comes: it is made again then.
  endLayer: function () {
    if (TolvuWeb.layerPart) TolvuWeb.layerContext.restore();
    TolvuWeb.layerPart = false;
    TolvuWeb.context = TolvuWeb.screenContext;
    ++TolvuWeb.layersMade;
    return TolvuWeb.layerRough ? 0 : 1;
  },
  drawLayer: function () {
    var context = TolvuWeb.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.drawImage(TolvuWeb.layer, 0, 0);
  },
  // Set when the canvas may no longer show the last frame (the browser dropped its pixels) or
  // a whole redraw is wanted; the next frame draws everything.
  wholeRedraw: false,
  takeWholeRedraw: function () {
    var whole = TolvuWeb.wholeRedraw;
    TolvuWeb.wholeRedraw = false;
    return whole ? 1 : 0;
  },

  // The latest frames' times in milliseconds, the game's whole frame (drawing included).
  // frameLog holds each frame's start, length and whether it drew, for bench/web_phone.mjs.
  frameTimes: [],
  frameLog: [],
  framesRun: 0,
  drawnBefore: 0,
  noteFrameTime: function (milliseconds) {
    ++TolvuWeb.framesRun;
    if (TolvuWeb.frameTimes.length >= 600) TolvuWeb.frameTimes.shift();
    TolvuWeb.frameTimes.push(milliseconds);
    if (TolvuWeb.frameLog.length >= 3000) TolvuWeb.frameLog.shift();
    TolvuWeb.frameLog.push([performance.now() - milliseconds, milliseconds, TolvuWeb.framesDrawn !== TolvuWeb.drawnBefore]);
    TolvuWeb.drawnBefore = TolvuWeb.framesDrawn;
    TolvuWeb.afterFrame();
  },

  endFrame: function () {
    if (TolvuWeb.inPart) TolvuWeb.context.restore();
    TolvuWeb.inPart = false;
    TolvuWeb.trimCopies();
    // What was drawn roughly with no copy asked for yet is drawn again once the frames let it.
    if (TolvuWeb.rough.size > 0 && TolvuWeb.wanted.length === 0) TolvuWeb.copySoon();
    if (TolvuWeb.framesDrawn++ === 0) {
      TolvuWeb.firstFrameAt = performance.now();
      TolvuWeb.forgetEarly();
      TolvuWeb.soon(TolvuWeb.loadSounds);
    }
  },

  // A picture of RGBA pixels becomes a canvas of its own, drawn from then on.
  addPicture: function (id, pointer, width, height) {
    var surface = document.createElement('canvas');
    surface.width = width;
    surface.height = height;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4).slice(), width, height);
    surface.getContext('2d').putImageData(pixels, 0, 0);
    TolvuWeb.pictures.set(id, TolvuWeb.pictureOf(id, surface, null));
  },

  // A picture file of the packed assets, decoded by the browser away from the page's thread; until
  // it is, frames are not drawn (picturesPending), and one it cannot decode is drawn as nothing.
  // A picture of the later pack (its header alone is there until the pack lands) does not hold
  // frames back: it is drawn as nothing until it arrives, then decoded and drawn.
  decodingPictures: 0,
  PNG_HEADER: 33,
  waiting: new Map(),  // picture id -> [path, picture, width, height], for the later pack
  hasLater: false,
  laterPending: false,  // on its way: a frame that needs it is not drawn, and the game stands still
  laterLanded: -1,  // when the later pack was put in the file system
  addPictureFile: function (id, pathPointer, width, height) {
    var path = UTF8ToString(pathPointer);
    var picture = TolvuWeb.pictureOf(id, null, null);
    picture.path = path;
    TolvuWeb.pictures.set(id, picture);
    var bytes = null;
    if (!TolvuWeb.early.has(path)) {
      try { bytes = FS.readFile(path); } catch (error) { console.warn('tolvu: cannot read the picture ' + path); return; }
      if (TolvuWeb.hasLater && TolvuWeb.laterLanded < 0 && bytes.length <= TolvuWeb.PNG_HEADER) {
        TolvuWeb.waiting.set(id, [path, picture, width, height]);
        return;
      }
    }
    TolvuWeb.decodePicture(id, picture, path, bytes, width, height, false);
  },

  bitmapOf: function (bytes) {
    return createImageBitmap(new Blob([bytes], { type: 'image/png' }), { premultiplyAlpha: 'default', colorSpaceConversion: 'none' });
  },

  // The pictures of the packed assets (the first screen's: the others have only their header in
  // it) handed to the browser's decoder as the game starts, a slice of time at a time between the
  // parts of its start, so that they are decoded by the time its first frame draws them. Those the
  // first frame did not take are let go.
  EARLY_SLICE_MS: 12,
  early: new Map(),  // path -> the promise of its decoded picture
  earlyTaken: 0,  // for the page's test
  decodeEarly: function () {
    var paths = [];
    var walk = function (folder) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name, node = FS.stat(path);
        if (FS.isDir(node.mode)) walk(path);
        else if (/\.png$/.test(name) && node.size > TolvuWeb.PNG_HEADER) paths.push(path);
      });
    };
    try { walk('/assets'); } catch (error) { return; }
    var next = function () {
      var began = performance.now();
      while (paths.length && TolvuWeb.framesDrawn === 0 && performance.now() - began < TolvuWeb.EARLY_SLICE_MS) {
        var path = paths.shift();
        if (TolvuWeb.early.has(path)) continue;
        // Its failure is told when it is drawn.
        TolvuWeb.early.set(path, TolvuWeb.decodeAhead(path));
      }
      if (paths.length && TolvuWeb.framesDrawn === 0) TolvuWeb.soon(next);
    };
    TolvuWeb.soon(next);
  },

  // The promise of a picture file decoded; once decoded, its bitmap is on the promise as `bitmap`,
  // so that a frame can take it at once.
  decodeAhead: function (path) {
    var decoded = TolvuWeb.bitmapOf(FS.readFile(path));
    decoded.then(function (bitmap) { decoded.bitmap = bitmap; }, function () { });
    return decoded;
  },

  forgetEarly: function () {
    TolvuWeb.early.forEach(function (decoded) { decoded.then(function (bitmap) { bitmap.close(); }, function () { }); });
    TolvuWeb.early.clear();
  },

  decodePicture: function (id, picture, path, bytes, width, height, late) {
    var early = TolvuWeb.early.get(path);
    if (early) ++TolvuWeb.earlyTaken;
    TolvuWeb.early.delete(path);
    // Decoded already: drawn from this frame on.
    if (early && early.bitmap && early.bitmap.width === width && early.bitmap.height === height) {
      picture.surface = early.bitmap;
      if (late) TolvuWeb.wholeRedraw = true;
      return;
    }
    ++TolvuWeb.decodingPictures;
    (early || TolvuWeb.bitmapOf(bytes))
      .then(function (bitmap) {
        if (bitmap.width !== width || bitmap.height !== height) {
          bitmap.close();
          throw new Error('its size differs from its header');
        }
        if (TolvuWeb.pictures.get(id) === picture) {
          picture.surface = bitmap;
          picture.flat.clear();
        } else {
          bitmap.close();
        }
      })
      .catch(function (error) { console.warn('tolvu: the browser cannot decode ' + path + ': ' + (error && error.message || error)); })
      .then(function () {
        --TolvuWeb.decodingPictures;
        // The frames drawn since showed nothing in its place.
        if (late) TolvuWeb.wholeRedraw = true;
      });
  },

  // The later pack did not come: the game goes on, its pictures drawn as nothing until it does.
  laterFailed: function () {
    TolvuWeb.laterPending = false;
    TolvuWeb.woken = true;
  },

  // The later pack (tools/webserve/split.mjs): its files replace their headers in the file system,
  // and the pictures that waited for them are decoded and drawn.
  landLater: function (pack) {
    var length = new DataView(pack.buffer, pack.byteOffset, pack.byteLength).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(pack.subarray(4, 4 + length)));
    var at = 4 + length;
    index.forEach(function (entry) {
      FS.writeFile(entry[0], pack.subarray(at, at + entry[1]));
      at += entry[1];
    });
    TolvuWeb.laterPending = false;
    TolvuWeb.laterLanded = performance.now();
    var waiting = TolvuWeb.waiting;
    TolvuWeb.waiting = new Map();
    waiting.forEach(function (item, id) {
      if (TolvuWeb.pictures.get(id) !== item[1]) return;
      var bytes;
      try { bytes = FS.readFile(item[0]); } catch (error) { return; }
      TolvuWeb.decodePicture(id, item[1], item[0], bytes, item[2], item[3], true);
    });
    // The small pictures of the pack (the effects' dots and icons, the panels' buttons) are decoded
    // ahead, one a task, so that the moment that first shows one (a level's end) does not wait for
    // its decoding; the larger ones when first drawn.
    var small = [];
    at = 4 + length;
    index.forEach(function (entry) {
      var file = pack.subarray(at, at + entry[1]);
      at += entry[1];
      if (!/\.png$/.test(entry[0]) || file.length < 24 || TolvuWeb.early.has(entry[0])) return;
      var header = new DataView(file.buffer, file.byteOffset, 24);
      if (header.getUint32(16) * header.getUint32(20) <= TolvuWeb.AHEAD_MAX_PIXELS) small.push(entry[0]);
    });
    var next = function () {
      var path = small.shift();
      if (path === undefined) return;
      var asked = false;
      TolvuWeb.pictures.forEach(function (picture) { asked = asked || picture.path === path; });
      if (!asked && !TolvuWeb.early.has(path)) {
        TolvuWeb.early.set(path, TolvuWeb.decodeAhead(path));
      }
      TolvuWeb.soon(next);
    };
    TolvuWeb.soon(next);
  },
  AHEAD_MAX_PIXELS: 128 * 128,

  pictureOf: function (id, surface, text) {
    return { id: id, surface: surface, tinted: new Map(), text: text, copies: new Map(), asked: new Map(), flat: new Map() };
  },

  removePicture: function (id) {
    var picture = TolvuWeb.pictures.get(id);
    if (picture) picture.copies.forEach(function (copy) { TolvuWeb.copyBytes -= copy.bytes * (1 + copy.tinted.size); });
    TolvuWeb.pictures.delete(id);
  },

  // The picture multiplied by a colour, kept while it is asked for; the alpha comes from the draw.
  tinted: function (picture, r, g, b) {
    if (r === 255 && g === 255 && b === 255) return picture.surface;
    var key = (r << 16) | (g << 8) | b;
    var made = picture.tinted.get(key);
    if (made) return made;
    made = TolvuWeb.tint(picture.surface, r, g, b);
    // A picture whose tint changes frame by frame (a fade of colour) keeps only its latest few.
    if (picture.tinted.size >= 8) picture.tinted.delete(picture.tinted.keys().next().value);
    picture.tinted.set(key, made);
    return made;
  },

  tint: function (source, r, g, b) {
    var made = document.createElement('canvas');
    made.width = source.width;
    made.height = source.height;
    var context = made.getContext('2d');
    context.drawImage(source, 0, 0);
    context.globalCompositeOperation = 'multiply';
    context.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    context.fillRect(0, 0, made.width, made.height);
    context.globalCompositeOperation = 'destination-in';
    context.drawImage(source, 0, 0);
    return made;
  },

  // Copies of pictures at the size they are drawn, so that a frame copies pixels 1:1 instead of
  // resampling every picture on every draw (on a phone the high-quality filter is most of a frame).
  // A copy is asked for when a part of a picture is first drawn, or drawn at the size it had in
  // the frame before (one that grows or shrinks frame by frame is drawn scaled until it settles).
  // Copies are made between frames, COPY_SLICE_MS at a time, and the frames before draw the
  // picture with the cheap filter. They are let go, those drawn longest ago first, past
  // COPY_SCREENS screens of pixels.
  COPY_SLICE_MS: 8,
  useCopies: true,  // false draws every picture scaled at once (what the copies are compared with)
  useFlat: true,  // false draws parts of one colour as pictures too
  COPY_SCREENS: 3,
  copyBytes: 0,
  frame: 0,
  copiesMade: 0,  // for the page's test and bench
  wanted: [],
  copying: false,
  COMING: {},  // copyOf's answer for a copy asked for and not made yet

  copyOf: function (picture, sx, sy, sw, sh, w, h, r, g, b) {
    var part = sx + ',' + sy + ',' + sw + ',' + sh;
    var key = part + ',' + w + ',' + h;
    var copy = picture.copies.get(key);
    if (!copy) {
      var asked = picture.asked.get(part);
      // Seen first, or at the size it had in the frame before.
      var steady = !asked || (asked.w === w && asked.h === h && asked.frame >= TolvuWeb.frame - 1);
      if (!asked || asked.frame !== TolvuWeb.frame) picture.asked.set(part, { w: w, h: h, frame: TolvuWeb.frame });
      if (!steady) return null;
      if (!(asked && asked.queued === key)) {
        picture.asked.get(part).queued = key;
        TolvuWeb.wanted.push([picture, key, sx, sy, sw, sh, w, h]);
        TolvuWeb.copySoon();
      }
      return TolvuWeb.COMING;
    }
    copy.used = TolvuWeb.frame;
    if (r === 255 && g === 255 && b === 255) return copy.surface;
    var tint = (r << 16) | (g << 8) | b;
    var made = copy.tinted.get(tint);
    if (!made) {
      made = TolvuWeb.tint(copy.surface, r, g, b);
      if (copy.tinted.size >= 8) {
        copy.tinted.delete(copy.tinted.keys().next().value);
        TolvuWeb.copyBytes -= copy.bytes;
      }
      copy.tinted.set(tint, made);
      TolvuWeb.copyBytes += copy.bytes;
    }
    return made;
  },

  copySoon: function () {
    if (TolvuWeb.copying) return;
    TolvuWeb.copying = true;
    setTimeout(TolvuWeb.makeCopies, 0);
  },

  // Makes the copies asked for, for a slice of time; the rest in the next task. The few pixels read
  // back make the browser resample now, not within the next frame.
  makeCopies: function () {
    var began = performance.now();
    while (TolvuWeb.wanted.length && performance.now() - began < TolvuWeb.COPY_SLICE_MS) {
      var item = TolvuWeb.wanted.shift(), picture = item[0], key = item[1];
      if (picture.copies.has(key) || TolvuWeb.pictures.get(picture.id) !== picture) continue;
      var surface = document.createElement('canvas');
      surface.width = item[6];
      surface.height = item[7];
      var context = surface.getContext('2d');
      context.imageSmoothingEnabled = true;
      // The filter a scaled draw would use (see drawQuad).
      context.imageSmoothingQuality = item[6] >= item[4] && item[7] >= item[5] ? 'medium' : 'high';
      context.drawImage(picture.surface, item[2], item[3], item[4], item[5], 0, 0, item[6], item[7]);
      context.getImageData(0, 0, 1, 1);
      var copy = { surface: surface, tinted: new Map(), bytes: item[6] * item[7] * 4, used: TolvuWeb.frame };
      picture.copies.set(key, copy);
      TolvuWeb.copyBytes += copy.bytes;
      ++TolvuWeb.copiesMade;
    }
    TolvuWeb.copying = false;
    if (TolvuWeb.wanted.length) {
      TolvuWeb.copySoon();
    } else {
      // What the frames since drew with the cheap filter is drawn again by the next one.
      TolvuWeb.rough.forEach(function (edges) { edges.split(',').forEach(function (v) { TolvuWeb.redraw.push(+v); }); });
      TolvuWeb.rough.clear();
    }
  },

  // Screen rectangles (left, top, right, bottom) drawn with the cheap filter, and those to draw again.
  rough: new Set(),  // "left,top,right,bottom"
  redraw: [],
  // The rectangles to draw again, written to the HEAPF32 at the pointer; more than fit become the
  // one rectangle around them all.
  takeRedraw: function (pointer, capacity) {
    var all = TolvuWeb.redraw;
    TolvuWeb.redraw = [];
    if (all.length > capacity * 4) {
      var around = [Infinity, Infinity, -Infinity, -Infinity];
      for (var i = 0; i < all.length; i += 4) {
        around[0] = Math.min(around[0], all[i]);
        around[1] = Math.min(around[1], all[i + 1]);
        around[2] = Math.max(around[2], all[i + 2]);
        around[3] = Math.max(around[3], all[i + 3]);
      }
      all = around;
    }
    HEAPF32.set(all, pointer >> 2);
    return all.length / 4;
  },

  // Lets the copies drawn longest ago go while together they hold more than their budget.
  trimCopies: function () {
    var budget = TolvuWeb.COPY_SCREENS * TolvuWeb.canvas.width * TolvuWeb.canvas.height * 4;
    if (TolvuWeb.copyBytes <= budget) return;
    var all = [];
    TolvuWeb.pictures.forEach(function (picture) {
      picture.copies.forEach(function (copy, key) { all.push([copy.used, picture, key, copy]); });
    });
    all.sort(function (x, y) { return x[0] - y[0]; });
    for (var i = 0; i < all.length && TolvuWeb.copyBytes > budget; ++i) {
      if (all[i][0] === TolvuWeb.frame) break;
      all[i][1].copies.delete(all[i][2]);
      TolvuWeb.copyBytes -= all[i][3].bytes * (1 + all[i][3].tinted.size);
    }
  },

  // The colour (r, g, b, a, unpremultiplied) of a part of a picture whose pixels are all the same,
  // such as the stretched middle of a panel, else null; read once per part, for small parts.
  FLAT_MAX_PIXELS: 64 * 64,
  flatColour: function (picture, sx, sy, sw, sh) {
    var x = Math.round(sx), y = Math.round(sy), width = Math.round(sw), height = Math.round(sh);
    if (picture.text !== null || width * height > TolvuWeb.FLAT_MAX_PIXELS || width < 1 || height < 1) return null;
    var key = x + ',' + y + ',' + width + ',' + height;
    var known = picture.flat.get(key);
    if (known !== undefined) return known;
    var probe = TolvuWeb.probe;
    if (!probe) probe = TolvuWeb.probe = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    if (probe.canvas.width < width || probe.canvas.height < height) {
      probe.canvas.width = Math.max(probe.canvas.width, width);
      probe.canvas.height = Math.max(probe.canvas.height, height);
    }
    probe.globalCompositeOperation = 'copy';
    probe.drawImage(picture.surface, x, y, width, height, 0, 0, width, height);
    var data = probe.getImageData(0, 0, width, height).data, colour = null;
    var i = 4;
    while (i < data.length && data[i] === data[0] && data[i + 1] === data[1] && data[i + 2] === data[2] &&
           data[i + 3] === data[3]) i += 4;
    if (i >= data.length) colour = [data[0], data[1], data[2], data[3]];
    picture.flat.set(key, colour);
    return colour;
  },

  // One picture (id 0: a plain rectangle) through the affine map a..f, from the source rectangle
  // to the rectangle 0,0,w,h of the map's space.
  drawQuad: function (id, sx, sy, sw, sh, a, b, c, d, e, f, w, h, r, g, bl, alpha) {
    var context = TolvuWeb.context;
    // -1 keeps what follows inside the rectangle e,f,w,h of the screen, within the clip before;
    // -2 ends the latest one.
    if (id === -1) {
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      context.rect(e, f, w, h);
      context.clip();
      return;
    }
    if (id === -2) {
      context.restore();
      return;
    }
    context.setTransform(a, b, c, d, e, f);
    context.globalAlpha = alpha / 255;
    if (id === 0) {
      context.fillStyle = 'rgb(' + r + ',' + g + ',' + bl + ')';
      context.fillRect(0, 0, w, h);
      return;
    }
    var picture = TolvuWeb.pictures.get(id);
    if (!picture || !picture.surface) return;
    if (picture.text !== null) TolvuWeb.textsDrawn.add(picture.text);
    // A part of one colour is a filled rectangle: no copy to make, no pixels to resample.
    var flat = TolvuWeb.useFlat ? TolvuWeb.flatColour(picture, sx, sy, sw, sh) : null;
    if (flat) {
      if (flat[3] === 0) return;
      context.globalAlpha = (alpha / 255) * (flat[3] / 255);
      context.fillStyle = 'rgb(' + Math.round(flat[0] * r / 255) + ',' + Math.round(flat[1] * g / 255) + ',' +
        Math.round(flat[2] * bl / 255) + ')';
      context.fillRect(0, 0, w, h);
      return;
    }
    // Upright (perhaps mirrored) on whole pixels: the screen's pixels map 1:1 onto a copy's.
    var upright = b === 0 && c === 0 && Math.abs(a) === 1 && Math.abs(d) === 1;
    if (upright && (w !== sw || h !== sh) && TolvuWeb.useCopies) {
      var copy = TolvuWeb.copyOf(picture, sx, sy, sw, sh, w, h, r, g, bl);
      if (copy && copy !== TolvuWeb.COMING) {
        context.drawImage(copy, 0, 0);
        return;
      }
      // Roughly until its copy is made (or, growing or shrinking frame by frame, a punch or a
      // burst, until it settles and its copy is made), and then drawn again there.
      TolvuWeb.rough.add([a > 0 ? e : e - w, d > 0 ? f : f - h, a > 0 ? e + w : e, d > 0 ? f + h : f].join());
      TolvuWeb.layerRough = true;
      context.imageSmoothingQuality = 'low';
      context.drawImage(TolvuWeb.tinted(picture, r, g, bl), sx, sy, sw, sh, 0, 0, w, h);
      return;
    }
    // A turned picture is on the move (a flying hazelnut, a spin): the middle filter.
    var larger = Math.hypot(a, b) * w >= sw && Math.hypot(c, d) * h >= sh;
    context.imageSmoothingQuality = larger || !upright ? 'medium' : 'high';
    context.drawImage(TolvuWeb.tinted(picture, r, g, bl), sx, sy, sw, sh, 0, 0, w, h);
  },

  fontOf: function (pixelSize, bold) {
    return (bold ? 'bold ' : '') + pixelSize + 'px "DejaVu Sans", "Noto Sans", "Noto Sans CJK SC", ' +
      '"WenQuanYi Micro Hei", sans-serif';
  },

  // The pieces of a paragraph a line may end after: the browser's own word segmenter where it has
  // one (it knows Chinese words by a dictionary), with punctuation kept on the side of the word it
  // belongs to; else words, runs of spaces and Chinese characters with their closing punctuation.
  piecesOf: function (paragraph) {
    if (typeof Intl === 'undefined' || typeof Intl.Segmenter !== 'function') {
      return paragraph.match(/[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef][\u3001\u3002\uff0c\uff01\uff1f\uff1a\uff1b\uff09\u300d\u300f]*|\s+|[^\s\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]+/g) || [''];
    }
    var segmenter = TolvuWeb.segmenter || (TolvuWeb.segmenter = new Intl.Segmenter(undefined, { granularity: 'word' }));
    // The segmenter's time grows faster than its text: it is given chunks of a paragraph, cut
    // after a space where there is one.
    var segments = [];
    for (var start = 0; start < paragraph.length;) {
      var end = Math.min(paragraph.length, start + 1000);
      if (end < paragraph.length) {
        var space = paragraph.lastIndexOf(' ', end - 1);
        if (space > start) end = space + 1;
        else if (/[\ud800-\udbff]/.test(paragraph[end - 1])) --end;
      }
      var iterator = segmenter.segment(paragraph.slice(start, end))[Symbol.iterator]();
      for (var step = iterator.next(); !step.done; step = iterator.next()) segments.push(step.value);
      start = end;
    }
    var pieces = [];
    var opening = '';
    segments.forEach(function (part) {
      var segment = part.segment;
      if (/^\s+$/.test(segment)) {
        if (opening !== '') { pieces.push(opening); opening = ''; }
        pieces.push(segment);
      } else if (part.isWordLike) {
        pieces.push(opening + segment);
        opening = '';
      } else if (/^[\uff08\u300c\u300e\u3010\u3014\u3008\u300a\u2018\u201c(\[{]+$/.test(segment)) {
        opening += segment;
      } else if (pieces.length > 0 && !/^\s+$/.test(pieces[pieces.length - 1])) {
        pieces[pieces.length - 1] += opening + segment;
        opening = '';
      } else {
        pieces.push(opening + segment);
        opening = '';
      }
    });
    if (opening !== '') pieces.push(opening);
    return pieces.length > 0 ? pieces : [''];
  },

  // Lines of a paragraph no wider than `wrap` pixels: breaks after the pieces above, and inside a
  // piece only when it alone is too wide. A paragraph of Chinese does not end on a line of one
  // character when the line before can give it one more piece.
  wrapLines: function (context, text, wrap) {
    var lines = [];
    var fits = function (line) { return context.measureText(line.trimEnd()).width <= wrap; };
    text.split('\n').forEach(function (paragraph) {
      if (wrap <= 0) { lines.push(paragraph); return; }
      var laid = [];
      var line = [];
      var lineText = '';
      TolvuWeb.piecesOf(paragraph).forEach(function (piece) {
        if (fits(lineText + piece)) { line.push(piece); lineText += piece; return; }
        if (lineText !== '') {
          laid.push(line);
          piece = piece.trimStart();
        }
        // Cut from the front: a piece wider than a line gives up a line's worth of characters at a time.
        while (piece.length > 1 && context.measureText(piece).width > wrap) {
          var cut = 1;
          while (cut < piece.length && context.measureText(piece.slice(0, cut + 1)).width <= wrap) ++cut;
          laid.push([piece.slice(0, cut)]);
          piece = piece.slice(cut);
        }
        line = piece === '' ? [] : [piece];
        lineText = piece;
      });
      laid.push(line);
      var count = laid.length;
      if (count >= 2) {
        var last = laid[count - 1], before = laid[count - 2];
        var moved = before[before.length - 1];
        if (/^[\u2e80-\u9fff\uf900-\ufaff][\u3001\u3002\uff0c\uff01\uff1f\uff1a\uff1b\uff09\u300d\u300f]*$/.test(last.join('').trim()) &&
            before.length >= 2 && !/^\s+$/.test(moved) && fits(moved + last.join(''))) {
          before.pop();
          last.unshift(moved);
        }
      }
      laid.forEach(function (pieces) { lines.push(pieces.join('').trimEnd()); });
    });
    return lines;
  },

  // Draws a block of white text into a picture of its own; its size, the width of its last line and
  // its number of lines go to `size` (4 ints).
  addText: function (id, textPointer, pixelSize, bold, wrap, align, lineSpacing, sizePointer) {
    var text = UTF8ToString(textPointer);
    var block = TolvuWeb.renderText(text, pixelSize, bold, wrap, align, lineSpacing);
    TolvuWeb.pictures.set(id, TolvuWeb.pictureOf(id, block.surface, text));
    HEAP32[sizePointer >> 2] = block.width;
    HEAP32[(sizePointer >> 2) + 1] = block.height;
    HEAP32[(sizePointer >> 2) + 2] = block.lastLineWidth;
    HEAP32[(sizePointer >> 2) + 3] = block.lineCount;
  },

  renderText: function (text, pixelSize, bold, wrap, align, lineSpacing) {
    var measure = TolvuWeb.measureContext || (TolvuWeb.measureContext = document.createElement('canvas').getContext('2d'));
    var font = TolvuWeb.fontOf(pixelSize, bold);
    measure.font = font;
    var lines = TolvuWeb.wrapLines(measure, text, wrap);
    var advance = Math.max(1, Math.round(pixelSize * 1.2 * lineSpacing));
    var width = 1;
    lines.forEach(function (line) { width = Math.max(width, Math.ceil(measure.measureText(line).width)); });
    if (wrap > 0) width = Math.min(width, wrap);
    var height = advance * lines.length;
    var surface = document.createElement('canvas');
    surface.width = width;
    surface.height = Math.max(1, height);
    var context = surface.getContext('2d');
    context.font = font;
    context.fillStyle = '#fff';
    context.textBaseline = 'middle';
    context.textAlign = ['left', 'center', 'right'][align];
    var x = [0, width / 2, width][align];
    lines.forEach(function (line, index) { context.fillText(line, x, advance * (index + 0.5)); });
    var lastLineWidth = Math.min(width, Math.ceil(measure.measureText(lines[lines.length - 1] || '').width));
    return { surface: surface, width: width, height: height, lastLineWidth: lastLineWidth, lineCount: lines.length };
  },

  // Sound through Web Audio. The context is made right after the first frame and every sound of
  // the game decoded then, while it waits for the player: browsers let it run only from an activation event
  // (pointer up, click, key; a touch start is none), so it is resumed on each until it runs, and
  // the tap that unlocks it already plays its sound. Channels play one clip each; whether a channel
  // plays is judged by the clip's length on the page's clock, so the game sees the same answer
  // before the sound is unlocked.
  audio: null,
  sounds: new Map(),  // path -> { buffer }, decoded
  clips: new Map(),   // the engine's clip ids -> the same
  channels: new Map(),
  resumedAt: -1e9,

  startSound: function () {
    var activate = function () { TolvuWeb.unlockAudio(); TolvuWeb.armHistory(); };
    ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (name) {
      window.addEventListener(name, activate, { capture: true, passive: true });
    });
  },

  // Right after the first frame, well before a player's first tap.
  loadSounds: function () {
    TolvuWeb.makeAudio();
    var folder = '/assets/Sounds';
    var names = [];
    try { names = FS.readdir(folder); } catch (error) { }
    names.forEach(function (name) {
      if (name !== '.' && name !== '..') TolvuWeb.soundOf(folder + '/' + name);
    });
  },

  makeAudio: function () {
    if (TolvuWeb.audio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { TolvuWeb.audio = new Context(); } catch (error) { return; }
    TolvuWeb.sounds.forEach(function (sound) { TolvuWeb.decodeSound(sound); });
  },

  soundOf: function (path) {
    var sound = TolvuWeb.sounds.get(path);
    if (sound) return sound;
    var bytes;
    try { bytes = FS.readFile(path); } catch (error) { console.warn('tolvu: cannot read the sound ' + path); return null; }
    sound = { bytes: bytes, buffer: null, decoding: false };
    TolvuWeb.sounds.set(path, sound);
    TolvuWeb.decodeSound(sound);
    return sound;
  },

  decodeSound: function (sound) {
    if (!TolvuWeb.audio || sound.buffer || sound.decoding) return;
    sound.decoding = true;
    TolvuWeb.audio.decodeAudioData(sound.bytes.slice().buffer).then(function (buffer) {
      sound.buffer = buffer;
      sound.bytes = null;
    }, function () { console.warn('tolvu: a sound could not be decoded'); });
  },

  addClip: function (id, pathPointer) {
    var sound = TolvuWeb.soundOf(UTF8ToString(pathPointer).replace(/\/+/g, '/'));
    if (sound) TolvuWeb.clips.set(id, sound);
  },

  unlockAudio: function () {
    TolvuWeb.makeAudio();
    var audio = TolvuWeb.audio;
    if (!audio || audio.state !== 'suspended') return;
    TolvuWeb.resumedAt = performance.now();
    audio.resume().catch(function () { });
  },

  play: function (channel, id, volume, loop, seconds) {
    TolvuWeb.stop(channel);
    var state = { node: null, gain: null, loop: !!loop, endsAt: performance.now() + seconds * 1000 };
    TolvuWeb.channels.set(channel, state);
    var clip = TolvuWeb.clips.get(id);
    var audio = TolvuWeb.audio;
    if (!clip || !clip.buffer || !audio || audio.state === 'closed') return;
    // A context being resumed plays what is started now as soon as it runs; one still locked
    // would keep it for later and play it out of turn.
    if (audio.state !== 'running' && performance.now() - TolvuWeb.resumedAt > 1000) return;
    state.gain = audio.createGain();
    state.gain.gain.value = volume;
    state.gain.connect(audio.destination);
    state.node = audio.createBufferSource();
    state.node.buffer = clip.buffer;
    state.node.loop = !!loop;
    state.node.connect(state.gain);
    state.node.start();
  },

  stop: function (channel) {
    var state = TolvuWeb.channels.get(channel);
    if (!state) return;
    if (state.node) { try { state.node.stop(); } catch (error) { } state.node.disconnect(); state.gain.disconnect(); }
    TolvuWeb.channels.delete(channel);
  },

  setVolume: function (channel, volume) {
    var state = TolvuWeb.channels.get(channel);
    if (state && state.gain) state.gain.gain.value = volume;
  },

  // A loop the page could not start yet (sound still locked, or not yet decoded) is not playing, so
  // the game asks again and it starts once it can; an effect counts by its length either way.
  isPlaying: function (channel) {
    var state = TolvuWeb.channels.get(channel);
    if (!state) return false;
    return state.loop ? !!state.node : performance.now() < state.endsAt;
  },

  // The full-screen video through the browser's own video element, over the game. The file is
  // fetched from the page's folder when it is first asked for and kept in a cache of its own, so
  // it plays offline after that. The game ends it (a touch or a key), so the element takes no
  // touches: they reach the canvas as always.
  VIDEO_CACHE: 'tolvu-video',
  video: null,
  videoState: 0,  // 0 none, 1 loading, 2 playing, 3 ended, 4 failed
  videoError: '',

  fetchVideo: function (url) {
    var network = function () {
      return fetch(url).then(function (response) {
        if (!response.ok) throw new Error('the page has no ' + url + ' (' + response.status + ')');
        return response;
      });
    };
    if (!window.caches) return network().then(function (response) { return response.blob(); });
    return caches.open(TolvuWeb.VIDEO_CACHE).then(function (cache) {
      return cache.match(url).then(function (hit) {
        if (hit) return hit.blob();
        return network().then(function (response) {
          return cache.put(url, response.clone()).catch(function () { }).then(function () { return response.blob(); });
        });
      });
    });
  },

  playVideo: function (name, muted) {
    TolvuWeb.stopVideo();
    var element = document.createElement('video');
    element.setAttribute('playsinline', '');
    element.muted = !!muted;
    element.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh;height:100dvh;object-fit:contain;' +
      'background:rgb(32,32,32);pointer-events:none;z-index:2';
    TolvuWeb.video = element;
    TolvuWeb.videoState = 1;
    var fail = function (reason) {
      if (TolvuWeb.video !== element) return;
      TolvuWeb.videoError = String(reason && reason.message || reason);
      TolvuWeb.videoState = 4;
    };
    element.addEventListener('ended', function () { if (TolvuWeb.video === element) TolvuWeb.videoState = 3; });
    element.addEventListener('error', function () {
      fail(element.error ? 'the browser cannot play it (' + (element.error.message || element.error.code) + ')' : 'the browser cannot play it');
    });
    TolvuWeb.fetchVideo('video/' + name).then(function (blob) {
      if (TolvuWeb.video !== element) return;
      element.src = URL.createObjectURL(blob);
      document.body.appendChild(element);
      var start = function () {
        return element.play().then(function () { if (TolvuWeb.videoState === 1) TolvuWeb.videoState = 2; });
      };
      // Sound needs a recent gesture; past that the video plays silent rather than not at all.
      return start().catch(function (error) {
        if (error.name !== 'NotAllowedError' || element.muted) throw error;
        element.muted = true;
        return start();
      });
    }).catch(fail);
  },

  stopVideo: function () {
    var element = TolvuWeb.video;
    TolvuWeb.video = null;
    TolvuWeb.videoState = 0;
    TolvuWeb.videoError = '';
    if (!element) return;
    element.pause();
    if (element.src) URL.revokeObjectURL(element.src);
    element.removeAttribute('src');
    element.remove();
  },

  // Pictures through the browser's own decoder: what it shows, it decodes. The size is checked
  // before the pixels are drawn out of it.
  images: new Map(),

  decodeImage: function (id, pointer, length, maxWidth, maxHeight) {
    var entry = { done: false, error: '', pixels: null, width: 0, height: 0 };
    TolvuWeb.images.set(id, entry);
    if (!window.createImageBitmap) {
      entry.error = 'the browser has no picture decoder';
      entry.done = true;
      return;
    }
    createImageBitmap(new Blob([HEAPU8.slice(pointer, pointer + length)])).then(function (bitmap) {
      var width = bitmap.width, height = bitmap.height;
      if (width > maxWidth || height > maxHeight) {
        bitmap.close();
        throw new Error('a picture of ' + width + 'x' + height + ' pixels, more than ' + maxWidth + 'x' + maxHeight);
      }
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      var context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      entry.pixels = context.getImageData(0, 0, width, height).data;
      entry.width = width;
      entry.height = height;
    }).catch(function (error) {
      entry.error = error && error.name === 'InvalidStateError' ? 'the browser cannot decode it' : String(error && error.message || error);
    }).then(function () { entry.done = true; });
  },

  imageDone: function (id) {
    var entry = TolvuWeb.images.get(id);
    return !entry || entry.done;
  },

  imageSize: function (id, pointer) {
    var entry = TolvuWeb.images.get(id);
    HEAP32[pointer >> 2] = entry && entry.pixels ? entry.width : 0;
    HEAP32[(pointer >> 2) + 1] = entry && entry.pixels ? entry.height : 0;
  },

  imageTake: function (id, pointer, errorPointer, errorCapacity) {
    var entry = TolvuWeb.images.get(id);
    if (!entry) return;
    if (entry.pixels) HEAPU8.set(entry.pixels, pointer);
    stringToUTF8(entry.error, errorPointer, errorCapacity);
  },

  imageForget: function (id) { TolvuWeb.images.delete(id); },

  // HTTP through fetch: at most `limit` bytes of an answer, a time limit for the whole request.
  requests: new Map(),
  finished: [],

  httpStart: function (id, methodPointer, urlPointer, headersPointer, bodyPointer, bodyLength, timeoutMs, limit) {
    var method = UTF8ToString(methodPointer);
    var url = UTF8ToString(urlPointer);
    var headers = {};
    UTF8ToString(headersPointer).split('\n').forEach(function (line) {
      var colon = line.indexOf(':');
      if (colon > 0) headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    });
    var body = method === 'POST' ? HEAPU8.slice(bodyPointer, bodyPointer + bodyLength) : undefined;
    var abort = new AbortController();
    var result = { status: 0, body: new Uint8Array(0), error: '' };
    TolvuWeb.requests.set(id, result);
    var timer = setTimeout(function () { abort.abort(); }, timeoutMs);
    var finish = function () { clearTimeout(timer); TolvuWeb.finished.push(id); };
    // Redirects are not followed, as on the desktop: the services answer where they are asked.
    fetch(url, { method: method, headers: headers, body: body, signal: abort.signal, redirect: 'error', cache: 'no-store' })
      .then(function (response) {
        result.status = response.status;
        if (!response.body) return;
        var reader = response.body.getReader();
        var parts = [], total = 0;
        var next = function () {
          return reader.read().then(function (chunk) {
            if (chunk.done) {
              var whole = new Uint8Array(total), at = 0;
              parts.forEach(function (part) { whole.set(part, at); at += part.length; });
              result.body = whole;
              return;
            }
            total += chunk.value.length;
            if (total > limit) {
              result.error = 'the answer is larger than ' + limit + ' bytes';
              abort.abort();
              return;
            }
            parts.push(chunk.value);
            return next();
          });
        };
        return next();
      })
      .catch(function (error) {
        if (!result.error) result.error = abort.signal.aborted ? 'timed out' : String(error && error.message || error);
      })
      .then(finish);
  },

  // The id of a request whose answer arrived, or 0.
  httpNext: function () { return TolvuWeb.finished.length ? TolvuWeb.finished.shift() : 0; },

  // Hands the answer over: status, body into a buffer the engine made, error text; then forgets it.
  httpResult: function (id, field) {
    var result = TolvuWeb.requests.get(id);
    if (!result) return 0;
    if (field === 0) return result.status;
    return result.body.length;
  },

  httpCopy: function (id, bodyPointer, errorPointer, errorCapacity) {
    var result = TolvuWeb.requests.get(id);
    if (!result) return;
    HEAPU8.set(result.body, bodyPointer);
    stringToUTF8(result.error, errorPointer, errorCapacity);
    TolvuWeb.requests.delete(id);
  },

  canVibrate: function () {
    return typeof navigator.vibrate === 'function' && !!window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  },

  vibrate: function (milliseconds) {
    if (TolvuWeb.canVibrate()) navigator.vibrate(milliseconds);
  },

  // The page's live region: a screen reader reads out each new text. The same line again is changed
  // a little, so that it is read again.
  announce: function (text) {
    var region = document.getElementById('tolvu-live');
    if (!region) return;
    region.textContent = region.textContent === text ? text + '\u00a0' : text;
  },

  // A new tab; the game's page stays where it is.
  openUrl: function (url) {
    if (!window.open(url, '_blank', 'noopener')) console.warn('tolvu: the browser did not open ' + url);
  },

  // The Web Share API where the browser has it, with the file when it can share files; otherwise
  // the text goes to the clipboard.
  share: function (text, title, path, type) {
    var data = { text: text };
    if (title) data.title = title;
    if (path && typeof File !== 'undefined') {
      try {
        var file = new File([FS.readFile(path)], path.split('/').pop(), { type: type || 'application/octet-stream' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
      } catch (error) { }
    }
    var toClipboard = function () {
      if (navigator.clipboard) navigator.clipboard.writeText(text).catch(function () { });
    };
    if (navigator.share) navigator.share(data).catch(function (error) { if (error.name !== 'AbortError') toClipboard(); });
    else toClipboard();
  },
};

window.TolvuWeb = TolvuWeb;
