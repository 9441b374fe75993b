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
    var canvas = document.getElementById('canvas');
    TolvuWeb.canvas = canvas;
    TolvuWeb.context = canvas.getContext('2d', { alpha: false });
    TolvuWeb.resize();
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    TolvuWeb.safeProbe = probe;

    // Browsers start sound only from a player's gesture.
    var unlock = function () { TolvuWeb.unlockAudio(); };
    ['touchstart', 'mousedown', 'keydown'].forEach(function (name) {
      window.addEventListener(name, unlock, { capture: true, passive: true });
    });
    canvas.addEventListener('touchstart', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('touchmove', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('touchend', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('touchcancel', TolvuWeb.onTouch, { passive: false });
    canvas.addEventListener('mousedown', TolvuWeb.onMouse);
    window.addEventListener('mousemove', TolvuWeb.onMouse);
    window.addEventListener('mouseup', TolvuWeb.onMouse);
    window.addEventListener('keydown', TolvuWeb.onKey);
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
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

  // Typed text for an input field; a backspace is "\b", as the desktop sends it.
  typed: '',
  onKey: function (event) {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
    if (event.key === 'Backspace') TolvuWeb.typed += '\b';
    else if (event.key.length === 1 || (event.key.length === 2 && event.key.codePointAt(0) > 0xffff)) TolvuWeb.typed += event.key;
    else return;
    event.preventDefault();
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
    var context = TolvuWeb.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    context.fillRect(0, 0, TolvuWeb.canvas.width, TolvuWeb.canvas.height);
  },

  // The latest frames' times in milliseconds, the game's whole frame (drawing included).
  frameTimes: [],
  framesRun: 0,
  noteFrameTime: function (milliseconds) {
    ++TolvuWeb.framesRun;
    if (TolvuWeb.frameTimes.length >= 600) TolvuWeb.frameTimes.shift();
    TolvuWeb.frameTimes.push(milliseconds);
  },

  endFrame: function () {
    if (TolvuWeb.framesDrawn++ === 0) TolvuWeb.firstFrameAt = performance.now();
  },

  // A picture of RGBA pixels becomes a canvas of its own, drawn from then on.
  addPicture: function (id, pointer, width, height) {
    var surface = document.createElement('canvas');
    surface.width = width;
    surface.height = height;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4).slice(), width, height);
    surface.getContext('2d').putImageData(pixels, 0, 0);
    TolvuWeb.pictures.set(id, { surface: surface, tinted: new Map(), text: null });
  },

  removePicture: function (id) { TolvuWeb.pictures.delete(id); },

  // The picture multiplied by a colour, kept while it is asked for; the alpha comes from the draw.
  tinted: function (picture, r, g, b) {
    if (r === 255 && g === 255 && b === 255) return picture.surface;
    var key = (r << 16) | (g << 8) | b;
    var made = picture.tinted.get(key);
    if (made) return made;
    var source = picture.surface;
    made = document.createElement('canvas');
    made.width = source.width;
    made.height = source.height;
    var context = made.getContext('2d');
    context.drawImage(source, 0, 0);
    context.globalCompositeOperation = 'multiply';
    context.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    context.fillRect(0, 0, made.width, made.height);
    context.globalCompositeOperation = 'destination-in';
    context.drawImage(source, 0, 0);
    // A picture whose tint changes frame by frame (a fade of colour) keeps only its latest few.
    if (picture.tinted.size >= 8) picture.tinted.delete(picture.tinted.keys().next().value);
    picture.tinted.set(key, made);
    return made;
  },

  // One picture (id 0: a plain rectangle) through the affine map a..f, from the source rectangle
  // to the rectangle 0,0,w,h of the map's space.
  drawQuad: function (id, sx, sy, sw, sh, a, b, c, d, e, f, w, h, r, g, bl, alpha) {
    var context = TolvuWeb.context;
    context.setTransform(a, b, c, d, e, f);
    context.globalAlpha = alpha / 255;
    if (id === 0) {
      context.fillStyle = 'rgb(' + r + ',' + g + ',' + bl + ')';
      context.fillRect(0, 0, w, h);
      return;
    }
    var picture = TolvuWeb.pictures.get(id);
    if (!picture) return;
    if (picture.text !== null) TolvuWeb.textsDrawn.add(picture.text);
    context.drawImage(TolvuWeb.tinted(picture, r, g, bl), sx, sy, sw, sh, 0, 0, w, h);
  },

  fontOf: function (pixelSize, bold) {
    return (bold ? 'bold ' : '') + pixelSize + 'px "DejaVu Sans", "Noto Sans", "Noto Sans CJK SC", ' +
      '"WenQuanYi Micro Hei", sans-serif';
  },

  // Lines of a paragraph no wider than `wrap` pixels: breaks between words, between Chinese
  // characters (never before closing punctuation), and inside a word only when it alone is too wide.
  wrapLines: function (context, text, wrap) {
    var lines = [];
    text.split('\n').forEach(function (paragraph) {
      if (wrap <= 0) { lines.push(paragraph); return; }
      var pieces = paragraph.match(/[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef][\u3001\u3002\uff0c\uff01\uff1f\uff1a\uff1b\uff09\u300d\u300f]*|\s+|[^\s\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]+/g) || [''];
      var line = '';
      pieces.forEach(function (piece) {
        var candidate = line + piece;
        if (line === '' || context.measureText(candidate.trimEnd()).width <= wrap) { line = candidate; return; }
        lines.push(line.trimEnd());
        line = piece.trimStart();
        while (line.length > 1 && context.measureText(line).width > wrap) {
          var cut = line.length - 1;
          while (cut > 1 && context.measureText(line.slice(0, cut)).width > wrap) --cut;
          lines.push(line.slice(0, cut));
          line = line.slice(cut);
        }
      });
      lines.push(line.trimEnd());
    });
    return lines;
  },

  // Draws a block of white text into a picture of its own; its size goes to `size` (2 ints).
  addText: function (id, textPointer, pixelSize, bold, wrap, align, lineSpacing, sizePointer) {
    var text = UTF8ToString(textPointer);
    var block = TolvuWeb.renderText(text, pixelSize, bold, wrap, align, lineSpacing);
    TolvuWeb.pictures.set(id, { surface: block.surface, tinted: new Map(), text: text });
    HEAP32[sizePointer >> 2] = block.width;
    HEAP32[(sizePointer >> 2) + 1] = block.height;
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
    return { surface: surface, width: width, height: height };
  },

  // Sound through Web Audio: clips decoded once the first gesture made a context; channels play
  // one clip each. Whether a channel plays is judged by the clip's length on the page's clock, so
  // the game sees the same answer before the sound is unlocked.
  audio: null,
  clips: new Map(),
  channels: new Map(),

  addClip: function (id, pathPointer) {
    var path = UTF8ToString(pathPointer);
    var bytes;
    try { bytes = FS.readFile(path); } catch (error) { console.warn('tolvu: cannot read the sound ' + path); return; }
    TolvuWeb.clips.set(id, { bytes: bytes, buffer: null });
    if (TolvuWeb.audio) TolvuWeb.decodeClip(TolvuWeb.clips.get(id));
  },

  decodeClip: function (clip) {
    if (clip.buffer || clip.decoding) return;
    clip.decoding = true;
    TolvuWeb.audio.decodeAudioData(clip.bytes.slice().buffer).then(function (buffer) { clip.buffer = buffer; },
      function () { console.warn('tolvu: a sound could not be decoded'); });
  },

  unlockAudio: function () {
    if (TolvuWeb.audio) {
      if (TolvuWeb.audio.state === 'suspended') TolvuWeb.audio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    TolvuWeb.audio = new Context();
    TolvuWeb.clips.forEach(function (clip) { TolvuWeb.decodeClip(clip); });
  },

  play: function (channel, id, volume, loop, seconds) {
    TolvuWeb.stop(channel);
    var state = { node: null, gain: null, loop: !!loop, endsAt: performance.now() + seconds * 1000 };
    TolvuWeb.channels.set(channel, state);
    var clip = TolvuWeb.clips.get(id);
    var audio = TolvuWeb.audio;
    if (!clip || !clip.buffer || !audio || audio.state !== 'running') return;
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

  isPlaying: function (channel) {
    var state = TolvuWeb.channels.get(channel);
    return state ? (state.loop || performance.now() < state.endsAt) : false;
  },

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
