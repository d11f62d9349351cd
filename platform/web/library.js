// The browser's side of the web backend: the canvas, WebAudio voices for the
// effects, an audio element for the music, and what the page is told. Linked
// with --js-library; the page (web/index.html) gives Module.canvas and
// Module.tyvokPage.
mergeInto(LibraryManager.library, {
  $TyvokWeb: {
    image: null,        // ImageData the frame is put through
    audio: null,        // AudioContext, made when the effects device opens
    voices: [],         // id -> {buffer, node, endTime, loop}
    music: null,        // {element, url}
    page: function() { return Module.tyvokPage || {}; },
    queue: [],          // frames made and not yet drawn, {pixels: address, due}, oldest first
    ring: 4,            // frames the program keeps (kFrameRing)
    waker: null,        // ends the game's wait for input
    refresh: 0,         // the requestAnimationFrame asked for, 0: none
    // The refresh's time is when its frame began; the picture reaches the
    // screen later: a frame due by then counts as due.
    dueSlackMs: 4,
    // What reached the screen: frames made, drawn, passed over, and the time between draws (the last ones).
    present: {produced: 0, presented: 0, neverShown: 0, drawnAt: 0, intervals: [], next: 0},
    // Draws the newest frame due by `until` (ms, performance.now()'s clock)
    // and passes over the older ones.
    show: function(until) {
      var queue = TyvokWeb.queue, image = TyvokWeb.image, p = TyvokWeb.present;
      var newest = -1;
      for (var i = 0; i < queue.length; ++i)
        if (queue[i].due <= until) newest = i;
      if (newest < 0 || !image) return;
      var now = performance.now();
      p.neverShown += newest;
      var frame = queue[newest];
      TyvokWeb.queue = queue.slice(newest + 1);
      // Straight from the module's memory, no copy in between.
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, frame.pixels, image.width * image.height * 4);
      TyvokWeb.context.putImageData(new ImageData(bytes, image.width, image.height), 0, 0);
      ++p.presented;
      if (p.drawnAt) {
        if (p.intervals.length < 4096) p.intervals.push(now - p.drawnAt);
        else p.intervals[p.next++ % 4096] = now - p.drawnAt;
      }
      p.drawnAt = now;
    },
    // One refresh is asked for while a frame waits, none otherwise: the page
    // draws at the display's refresh, once a refresh, and only something new
    // (nothing runs at the refresh on a paused, hidden or idle game).
    ask: function() {
      if (TyvokWeb.queue.length && !TyvokWeb.refresh) TyvokWeb.refresh = requestAnimationFrame(TyvokWeb.draw);
    },
    draw: function(now) {
      TyvokWeb.refresh = 0;
      TyvokWeb.show(now + TyvokWeb.dueSlackMs);
      TyvokWeb.ask();
    },
    // The present figures: repeats are the gaps between two draws less than
    // 100 ms apart (the game running) in which a draw was missed, counted
    // in periods of the median interval (the game's frame, while it runs).
    figures: function() {
      var p = TyvokWeb.present, sorted = p.intervals.slice().sort(function(a, b) { return a - b; });
      var at = function(q) { return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0; };
      var median = at(0.5), repeats = 0, sum = 0;
      sorted.forEach(function(v) {
        sum += v;
        if (median > 0 && v < 100) repeats += Math.max(0, Math.round(v / median) - 1);
      });
      return {produced: p.produced, presented: p.presented, neverShown: p.neverShown,
              repeats: repeats, intervals: sorted.length, meanMs: sorted.length ? sum / sorted.length : 0,
              p50Ms: median, p99Ms: at(0.99), maxMs: sorted.length ? sorted[sorted.length - 1] : 0};
    },
  },

  // ---- canvas ----

  tyvok_canvas_open__deps: ['$TyvokWeb'],
  tyvok_canvas_open: function(width, height) {
    var canvas = Module.canvas;
    if (!canvas || !canvas.getContext) return 0;
    canvas.width = width;
    canvas.height = height;
    // Desynchronized: the canvas reaches the screen without a pass through
    // the page's compositing at every draw (a third of the renderer's work in play).
    TyvokWeb.context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    if (!TyvokWeb.context) return 0;
    TyvokWeb.image = TyvokWeb.context.createImageData(width, height);
    var page = TyvokWeb.page();
    page.present = TyvokWeb.figures;
    return 1;
  },

  // rgba: width * height * 4 bytes in the module's memory, a frame of the
  // game, due in dueMs (0: now; a play frame made early in its period is
  // due when its period begins). The page draws at the display's refresh
  // the newest frame due by then, once: frames a newer due one passes
  // before a refresh are never shown.
  // bNow: drawn at once (a replay, whose holds look at the canvas).
  tyvok_canvas_put__deps: ['$TyvokWeb'],
  tyvok_canvas_put: function(rgba, width, height, now, dueMs) {
    var image = TyvokWeb.image;
    if (!image || image.width !== width || image.height !== height) return;
    var p = TyvokWeb.present, at = performance.now();
    ++p.produced;
    var page = TyvokWeb.page();
    if (page.frame) page.frame(function() { return HEAPU8.slice(rgba, rgba + width * height * 4); });
    TyvokWeb.queue.push({pixels: rgba, due: now ? 0 : at + Math.max(0, dueMs)});
    // The program keeps the last few frames in a ring (platform/web/window.cpp):
    // one about to be written over is dropped.
    while (TyvokWeb.queue.length > TyvokWeb.ring - 1) {
      TyvokWeb.queue.shift();
      ++p.neverShown;
    }
    if (now) TyvokWeb.show(at);
    else TyvokWeb.ask();
  },

  // Before the game blocks: every frame waiting is due, and the newest is
  // drawn at the next refresh.
  tyvok_canvas_show__deps: ['$TyvokWeb'],
  tyvok_canvas_show: function() {
    TyvokWeb.queue.forEach(function(frame) { frame.due = 0; });
    TyvokWeb.ask();
  },

  // The game waits for input (or this many ms): the page's events end the wait.
  tyvok_input_wait__deps: ['$TyvokWeb'],
  tyvok_input_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var wake = function() {
        if (TyvokWeb.waker !== wake) return;
        TyvokWeb.waker = null;
        clearTimeout(timer);
        wakeUp();
      };
      TyvokWeb.waker = wake;
      timer = setTimeout(wake, ms);
    });
  },

  // Input came: the waiting game goes on, once the event's handler has returned.
  tyvok_input_wake__deps: ['$TyvokWeb'],
  tyvok_input_wake: function() {
    var wake = TyvokWeb.waker;
    if (wake) Promise.resolve().then(wake);
  },

  tyvok_canvas_hide_cursor: function() {
    if (Module.canvas) Module.canvas.style.cursor = 'none';
  },

  // ---- page ----

  tyvok_page_message__deps: ['$TyvokWeb'],
  tyvok_page_message: function(text, caption) {
    var page = TyvokWeb.page();
    if (page.message) page.message(UTF8ToString(caption), UTF8ToString(text));
  },

  tyvok_page_closed__deps: ['$TyvokWeb'],
  tyvok_page_closed: function() {
    var page = TyvokWeb.page();
    if (page.closed) page.closed();
  },

  // The game's main returns with this code (its reasons went to stderr before).
  tyvok_page_exited__deps: ['$TyvokWeb'],
  tyvok_page_exited: function(code) {
    var page = TyvokWeb.page();
    if (page.exited) page.exited(code);
  },

  // The game's window title: the page shows what it says (a pause) in its status line.
  tyvok_page_title__deps: ['$TyvokWeb'],
  tyvok_page_title: function(title) {
    var page = TyvokWeb.page();
    if (page.title) page.title(UTF8ToString(title));
  },

  // A replay stops at a moment the page asked for, until the page lets it go on.
  tyvok_page_hold__deps: ['$TyvokWeb'],
  tyvok_page_hold: function(label, indices, length) {
    var page = TyvokWeb.page();
    if (page.hold) page.hold(UTF8ToString(label), HEAPU8.slice(indices, indices + length));
  },

  tyvok_page_holding__deps: ['$TyvokWeb'],
  tyvok_page_holding: function() {
    return TyvokWeb.page().held ? 1 : 0;
  },

  tyvok_page_visible: function() {
    return document.visibilityState !== 'hidden' ? 1 : 0;
  },

  tyvok_page_focused: function() {
    return document.hasFocus() ? 1 : 0;
  },

  // ---- effects ----

  // gain: the level of every effect in the mix.
  tyvok_audio_open__deps: ['$TyvokWeb'],
  tyvok_audio_open: function(gain) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    if (!TyvokWeb.audio) {
      try {
        TyvokWeb.audio = new Context();
      } catch (e) {
        return 0;
      }
      TyvokWeb.effects = TyvokWeb.audio.createGain();
      TyvokWeb.effects.connect(TyvokWeb.audio.destination);
      // Browsers let a page sound only after the player has done something
      // on it: the page resumes the context at the first key or click.
      var page = TyvokWeb.page();
      if (page.audio) page.audio(TyvokWeb.audio);
    }
    TyvokWeb.effects.gain.value = gain;
    return 1;
  },

  tyvok_audio_close__deps: ['$TyvokWeb'],
  tyvok_audio_close: function() {
    TyvokWeb.voices.forEach(function(v) {
      if (v && v.node) v.node.stop();
    });
    TyvokWeb.voices = [];
  },

  tyvok_voice_create__deps: ['$TyvokWeb'],
  tyvok_voice_create: function() {
    TyvokWeb.voices.push({buffer: null, node: null, endTime: 0, loop: false});
    return TyvokWeb.voices.length - 1;
  },

  tyvok_voice_stop__deps: ['$TyvokWeb'],
  tyvok_voice_stop: function(id) {
    var v = TyvokWeb.voices[id];
    if (!v || !v.node) return;
    v.node.onended = null;
    v.node.stop();
    v.node.disconnect();
    v.node = null;
  },

  tyvok_voice_destroy__deps: ['$TyvokWeb', 'tyvok_voice_stop'],
  tyvok_voice_destroy: function(id) {
    _tyvok_voice_stop(id);
    TyvokWeb.voices[id] = null;
  },

  // PCM samples, 8 bits unsigned or 16 bits signed little-endian, interleaved.
  tyvok_voice_set__deps: ['$TyvokWeb', 'tyvok_voice_stop'],
  tyvok_voice_set: function(id, samples, frames, channels, bits, rate) {
    var v = TyvokWeb.voices[id];
    var ac = TyvokWeb.audio;
    if (!v || !ac) return;
    _tyvok_voice_stop(id);
    v.buffer = null;
    if (frames <= 0) return;
    var buffer = ac.createBuffer(channels, frames, rate);
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      if (bits === 8) {
        for (var i = 0; i < frames; ++i) out[i] = (HEAPU8[samples + i * channels + c] - 128) / 128;
      } else {
        var base = samples >> 1;
        if (samples & 1) {
          for (var j = 0; j < frames; ++j) {
            var at = samples + (j * channels + c) * 2;
            out[j] = ((HEAPU8[at] | (HEAPU8[at + 1] << 8)) << 16 >> 16) / 32768;
          }
        } else {
          for (var k = 0; k < frames; ++k) out[k] = HEAP16[base + k * channels + c] / 32768;
        }
      }
    }
    v.buffer = buffer;
  },

  // Starts the voice at this frame of its buffer; a voice that sounds starts again.
  tyvok_voice_start__deps: ['$TyvokWeb', 'tyvok_voice_stop'],
  tyvok_voice_start: function(id, fromFrame, loop) {
    var v = TyvokWeb.voices[id];
    var ac = TyvokWeb.audio;
    _tyvok_voice_stop(id);
    if (!v || !ac || !v.buffer || fromFrame >= v.buffer.length) return;
    // A context the browser has not let start stays silent (and every start
    // would be another warning in the console).
    if (ac.state !== 'running') return;
    var node = ac.createBufferSource();
    node.buffer = v.buffer;
    node.loop = !!loop;
    node.connect(TyvokWeb.effects);
    var offset = fromFrame / v.buffer.sampleRate;
    node.start(0, offset);
    v.node = node;
    v.loop = !!loop;
    v.endTime = ac.currentTime + (v.buffer.duration - offset);
    node.onended = function() {
      if (v.node === node) v.node = null;
    };
    var page = TyvokWeb.page();
    if (page.effect) page.effect();
  },

  tyvok_voice_playing__deps: ['$TyvokWeb'],
  tyvok_voice_playing: function(id) {
    var v = TyvokWeb.voices[id];
    if (!v || !v.node) return 0;
    return v.loop || TyvokWeb.audio.currentTime < v.endTime ? 1 : 0;
  },

  // ---- music: a rendered recording of the piece, from the module's memory ----

  tyvok_music_load__deps: ['$TyvokWeb', 'tyvok_music_unload'],
  // volume: the element's, 0 to 1, for a recording made at the music's level in the mix.
  tyvok_music_load: function(bytes, length, type, volume) {
    _tyvok_music_unload();
    var mime = UTF8ToString(type);
    var element = document.createElement('audio');
    if (!element.canPlayType || element.canPlayType(mime) === '') return 0;
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: mime});
    var url = URL.createObjectURL(blob);
    element.preload = 'auto';
    element.volume = volume;
    element.src = url;
    TyvokWeb.music = {element: element, url: url};
    var page = TyvokWeb.page();
    if (page.music) page.music(element);
    return 1;
  },

  tyvok_music_unload__deps: ['$TyvokWeb'],
  tyvok_music_unload: function() {
    var m = TyvokWeb.music;
    if (!m) return;
    m.element.pause();
    m.element.removeAttribute('src');
    URL.revokeObjectURL(m.url);
    TyvokWeb.music = null;
  },

  tyvok_music_play__deps: ['$TyvokWeb'],
  tyvok_music_play: function(fromStart) {
    var m = TyvokWeb.music;
    if (!m) return 0;
    if (fromStart) m.element.currentTime = 0;
    // A browser that does not let the page sound yet refuses: the piece
    // stays silent (the game starts it after a key, so that is rare).
    var started = m.element.play();
    if (started && started.catch) started.catch(function() {});
    return 1;
  },

  tyvok_music_pause__deps: ['$TyvokWeb'],
  tyvok_music_pause: function() {
    if (TyvokWeb.music) TyvokWeb.music.element.pause();
  },

  tyvok_music_ended__deps: ['$TyvokWeb'],
  tyvok_music_ended: function() {
    return TyvokWeb.music && TyvokWeb.music.element.ended ? 1 : 0;
  },
});
