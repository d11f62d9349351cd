// The browser's side of the web backend: the canvas, one AudioContext for
// the effects (a WebAudio voice each) and the music (a rendered recording,
// decoded once), and what the page is told. Linked with --js-library; the
// page (web/index.html) gives Module.canvas and Module.tyvokPage.
mergeInto(LibraryManager.library, {
  $TyvokWeb: {
    image: null,        // ImageData the frame is put through
    audio: null,        // the AudioContext, made when the effects device opens or music loads
    effects: null,      // the effects' GainNode
    voices: [],         // id -> {buffer, node, endTime, loop}
    music: null,        // the piece loaded (tyvok_music_load)
    page: function() { return Module.tyvokPage || {}; },
    // The desktop's mixer plays in chunks of 1024 frames at 44.1 kHz: the
    // context asks for the same latency (a shorter one wakes its audio
    // threads more often for nothing heard).
    latencySeconds: 1024 / 44100,
    // The context, made on first need; null where there is no WebAudio.
    audioContext: function() {
      if (TyvokWeb.audio) return TyvokWeb.audio;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      try {
        TyvokWeb.audio = new Context({latencyHint: TyvokWeb.latencySeconds});
      } catch (e) {
        return null;
      }
      // Browsers let a page sound only after the player has done something
      // on it: the page resumes the context at the first key or click, and
      // lets it rest while nothing is to be heard.
      var page = TyvokWeb.page();
      if (page.audio) page.audio(TyvokWeb.audio, TyvokWeb.mute);
      return TyvokWeb.audio;
    },
    muted: false,
    // The page's mute: effects and music silent at once (the music goes on, unheard).
    mute: function(on) {
      TyvokWeb.muted = !!on;
      if (TyvokWeb.effects) TyvokWeb.effects.gain.value = on ? 0 : TyvokWeb.effectsLevel;
      if (TyvokWeb.music) TyvokWeb.music.level();
    },
    effectsLevel: 1,
    // The page lets the context rest when nothing is to be heard: it looks again when the music starts or stops.
    musicChanged: function() {
      var page = TyvokWeb.page();
      if (page.musicChanged) page.musicChanged();
    },
    // The recordings decoded or being decoded, {bytes, head, whole (AudioBuffers,
    // null until decoded), bDone (the whole decoded, or not decodable), waiting: callbacks}.
    decoded: [],
    // The piece's first seconds are decoded on their own, in a moment, so
    // that the piece sounds at once: done(head, false) when they are (before
    // the whole), then done(whole, true), or done(null, true) when the bytes
    // cannot be decoded.
    headSeconds: 8,
    decode: function(bytes, done) {
      var same = function(kept) {
        if (kept.bytes.length !== bytes.length) return false;
        for (var i = 0; i < bytes.length; ++i)
          if (kept.bytes[i] !== bytes[i]) return false;
        return true;
      };
      var entry = TyvokWeb.decoded.filter(same)[0];
      if (entry) {
        if (entry.bDone) {
          done(entry.whole, true);
          return;
        }
        if (entry.head) done(entry.head, false);
        entry.waiting.push(done);
        return;
      }
      var ac = TyvokWeb.audioContext();
      if (!ac || !ac.decodeAudioData) {
        done(null, true);
        return;
      }
      entry = {bytes: bytes, head: null, whole: null, bDone: false, waiting: [done]};
      TyvokWeb.decoded.push(entry);
      // The decoder takes the buffer it is given over: each gets a copy.
      var decodeCopy = function(part, ok, failed) {
        var decoding = ac.decodeAudioData(part.slice().buffer, ok, failed);
        if (decoding && decoding.catch) decoding.catch(function() {});
      };
      var head = TyvokWeb.oggHead(bytes, TyvokWeb.headSeconds);
      if (head) {
        decodeCopy(head, function(buffer) {
          if (entry.bDone) return;
          entry.head = buffer;
          entry.waiting.forEach(function(f) { f(buffer, false); });
        }, function() {});
      }
      var finish = function(buffer) {
        entry.whole = buffer;
        entry.head = null;  // (a piece playing it keeps it until the whole takes over)
        entry.bDone = true;
        entry.waiting.forEach(function(f) { f(buffer, true); });
        entry.waiting = [];
      };
      decodeCopy(bytes, finish, function() { finish(null); });
    },
    // The Ogg Opus stream's pages up to `seconds` of sound: a stream of its
    // own (its granule positions count 48 kHz samples). Null when the bytes
    // are shorter, or no Ogg stream.
    oggHead: function(bytes, seconds) {
      var at = 0;
      while (at + 27 <= bytes.length) {
        if (bytes[at] !== 0x4F || bytes[at + 1] !== 0x67 || bytes[at + 2] !== 0x67 || bytes[at + 3] !== 0x53) return null;
        var segments = bytes[at + 26], end = at + 27 + segments;
        if (end > bytes.length) return null;
        for (var i = 0; i < segments; ++i) end += bytes[at + 27 + i];
        // The granule position's high word: a stream longer than a day (or -1, no packet ends here).
        var low = (bytes[at + 6] | bytes[at + 7] << 8 | bytes[at + 8] << 16 | bytes[at + 9] << 24) >>> 0;
        var high = (bytes[at + 10] | bytes[at + 11] << 8 | bytes[at + 12] << 16 | bytes[at + 13] << 24) >>> 0;
        if (end >= bytes.length) return null;
        if (high === 0 && low > seconds * 48000) return bytes.subarray(0, end);
        at = end;
      }
      return null;
    },
    queue: [],          // frames made and not yet drawn, {slot: in the program's ring, due}, oldest first
    ring: 4,            // frames the program keeps (FrameRing::kFrames)
    waker: null,        // ends the game's wait for input
    timer: 0,           // the timeout set for the next due frame, 0: none
    timerAt: 0,         // when it fires (performance.now()'s clock)
    held: null,         // the picture's ImageData over the module's memory, {buffer, at, image}
    // A frame due this close is drawn at once (the browser's timers fire
    // to the millisecond, a little late rather than early).
    dueSlackMs: 1,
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
      // Turned into colours now (a frame passed over never is; the picture
      // drawn last is brought to it), and put straight from the module's
      // memory, no copy in between.
      var rgba = _tyvok_frame_rgba(frame.slot, 0), held = TyvokWeb.held;
      // (The picture stays where it is in the module's memory: its view is
      // made again only when the memory grows, which moves the buffer.)
      if (!held || held.buffer !== HEAPU8.buffer || held.at !== rgba || held.image.width !== image.width ||
          held.image.height !== image.height) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, image.width * image.height * 4);
        held = TyvokWeb.held = {buffer: HEAPU8.buffer, at: rgba, image: new ImageData(bytes, image.width, image.height)};
      }
      // Only the rows that changed (none: the canvas shows the frame already).
      var rows = _tyvok_frame_changed_rows(), count = rows & 0xFFFF;
      if (count) TyvokWeb.context.putImageData(held.image, 0, 0, 0, rows >>> 16, image.width, count);
      ++p.presented;
      if (p.drawnAt) {
        if (p.intervals.length < 4096) p.intervals.push(now - p.drawnAt);
        else p.intervals[p.next++ % 4096] = now - p.drawnAt;
      }
      p.drawnAt = now;
    },
    // A frame is drawn when it is due: at once, or by a timeout at its due
    // time (one at a time, for the oldest frame waiting). The canvas is
    // desynchronized: a picture put goes to the display, which shows the
    // newest at its refresh, without a frame of the page's own; so nothing
    // runs at the refresh, and nothing at all while no frame waits (a
    // paused or idle game), or while the page is hidden (the newest frame
    // waiting is drawn when it is shown again).
    ask: function() {
      var queue = TyvokWeb.queue;
      if (!queue.length || document.visibilityState === 'hidden') return;
      var now = performance.now();
      if (queue[0].due <= now + TyvokWeb.dueSlackMs) TyvokWeb.show(now + TyvokWeb.dueSlackMs);
      if (!TyvokWeb.queue.length) return;
      var at = TyvokWeb.queue[0].due;
      if (TyvokWeb.timer) {
        if (TyvokWeb.timerAt <= at) return;
        clearTimeout(TyvokWeb.timer);
      }
      TyvokWeb.timerAt = at;
      TyvokWeb.timer = setTimeout(TyvokWeb.draw, Math.max(0, at - now));
    },
    draw: function() {
      TyvokWeb.timer = 0;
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
    // the page's compositing at every draw (a third of the renderer's work in
    // play), and without a frame of the page's own (TyvokWeb.ask).
    TyvokWeb.context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    if (!TyvokWeb.context) return 0;
    if (!TyvokWeb.image) document.addEventListener('visibilitychange', TyvokWeb.ask);
    TyvokWeb.image = TyvokWeb.context.createImageData(width, height);
    var page = TyvokWeb.page();
    page.present = TyvokWeb.figures;
    return 1;
  },

  // slot: a frame of the game in the program's ring (tyvok_frame_rgba
  // gives its width * height * 4 RGBA bytes), due in dueMs (0: now; a play frame made early in its period is
  // due when its period begins). The page draws each frame when it is due,
  // the newest due one when several are; the display shows the newest drawn
  // at its refresh.
  // bNow: drawn at once (a replay, whose holds look at the canvas).
  tyvok_canvas_put__deps: ['$TyvokWeb'],
  tyvok_canvas_put: function(slot, width, height, now, dueMs) {
    var image = TyvokWeb.image;
    if (!image || image.width !== width || image.height !== height) return;
    var p = TyvokWeb.present, at = performance.now();
    ++p.produced;
    var page = TyvokWeb.page();
    if (page.frame) page.frame(function() {
      var rgba = _tyvok_frame_rgba(slot, 1);
      return HEAPU8.slice(rgba, rgba + width * height * 4);
    });
    TyvokWeb.queue.push({slot: slot, due: now ? 0 : at + Math.max(0, dueMs)});
    // The program keeps the last few frames in a ring (platform/web/frame_ring.h):
    // one about to be written over is dropped.
    while (TyvokWeb.queue.length > TyvokWeb.ring - 1) {
      TyvokWeb.queue.shift();
      ++p.neverShown;
    }
    if (now) TyvokWeb.show(at);
    else TyvokWeb.ask();
  },

  // Before the game blocks: every frame waiting is due, and the newest is
  // drawn now.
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
    var ac = TyvokWeb.audioContext();
    if (!ac) return 0;
    if (!TyvokWeb.effects) {
      TyvokWeb.effects = ac.createGain();
      TyvokWeb.effects.connect(ac.destination);
    }
    TyvokWeb.effectsLevel = gain;
    TyvokWeb.mute(TyvokWeb.muted);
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
  // Decoded once into an AudioBuffer and played through the effects'
  // context: an audio element decodes as it plays, on threads of its own
  // beside the context's, at every moment of play and pause. The page sees
  // the piece as it would an audio element: paused, currentTime (s), ended;
  // and sounding.

  // Decodes a recording ahead, so that a piece loaded later sounds at once.
  tyvok_music_prepare__deps: ['$TyvokWeb'],
  tyvok_music_prepare: function(bytes, length) {
    TyvokWeb.decode(HEAPU8.slice(bytes, bytes + length), function() {});
  },

  tyvok_music_load__deps: ['$TyvokWeb', 'tyvok_music_unload'],
  // volume: the level, 0 to 1, for a recording made at the music's level in the mix.
  tyvok_music_load: function(bytes, length, volume) {
    _tyvok_music_unload();
    var ac = TyvokWeb.audioContext();
    if (!ac || !ac.decodeAudioData) return 0;
    var gain = ac.createGain();
    gain.connect(ac.destination);
    var m = {
      buffer: null,    // decoded: the piece's head first, then the whole
      bWhole: false,
      node: null,
      gain: gain,
      playing: false,  // asked to play (paused: not)
      ended: false,
      at: 0,           // s into the piece: where it stands, or where it stood at startedAt while playing
      startedAt: 0,    // the context's time when it began to play from `at`
      level: function() { gain.gain.value = TyvokWeb.muted ? 0 : volume; },
      position: function() {
        if (!m.playing) return m.at;
        var at = m.at + Math.max(0, ac.currentTime - m.startedAt);
        return m.bWhole ? Math.min(at, m.buffer.duration) : at;
      },
      // Plays the buffer from `at` s into the piece at the context's time `when`.
      play: function(when, at) {
        var node = ac.createBufferSource();
        node.buffer = m.buffer;
        node.connect(gain);
        node.onended = function() {
          node.disconnect();
          if (m.node !== node) return;
          m.node = null;
          // The head played out before the whole was decoded: the piece goes on (unheard) until it is.
          if (m.bWhole) m.stop(true);
        };
        node.start(when, at);
        m.node = node;
        m.at = at;
        m.startedAt = when;
      },
      // Sounds from the piece's position, once (its head is) decoded.
      sound: function() {
        if (!m.playing || !m.buffer || m.node) return;
        var at = m.position();
        if (at < m.buffer.duration) m.play(ac.currentTime, at);
        else if (m.bWhole) m.stop(true);
      },
      // The whole, decoded while the head plays: it takes over a moment ahead, sample for sample the same.
      takeOver: function() {
        var head = m.node, when = ac.currentTime + 0.1, at = m.at + (when - m.startedAt);
        if (!head || at >= m.buffer.duration) {
          m.sound();
          return;
        }
        head.stop(when);
        m.play(when, at);
      },
      // Stays where it is (or at its end).
      stop: function(bEnded) {
        m.at = bEnded ? m.buffer.duration : m.position();
        m.ended = m.ended || !!bEnded;
        m.playing = false;
        var node = m.node;
        m.node = null;
        if (node) node.stop();
        TyvokWeb.musicChanged();
      },
    };
    m.level();
    m.player = {
      get paused() { return !m.playing; },
      get currentTime() { return m.position(); },
      get ended() { return m.ended; },
      get sounding() { return !!m.node; },  // decoded and playing
      pause: function() { m.stop(false); },
    };
    TyvokWeb.music = m;
    // A piece asked to play while it was being decoded plays from where it would stand by now.
    TyvokWeb.decode(HEAPU8.slice(bytes, bytes + length), function(buffer, bWhole) {
      if (TyvokWeb.music !== m) return;
      if (!buffer) {
        console.warn('tyvok: the music cannot be decoded: it stays silent');
        return;
      }
      m.buffer = buffer;
      m.bWhole = bWhole;
      if (bWhole) m.takeOver();
      else m.sound();
    });
    var page = TyvokWeb.page();
    if (page.music) page.music(m.player);
    return 1;
  },

  tyvok_music_unload__deps: ['$TyvokWeb'],
  tyvok_music_unload: function() {
    var m = TyvokWeb.music;
    if (!m) return;
    TyvokWeb.music = null;
    m.stop(false);
    m.gain.disconnect();
  },

  tyvok_music_play__deps: ['$TyvokWeb'],
  tyvok_music_play: function(fromStart) {
    var m = TyvokWeb.music;
    if (!m) return 0;
    if (fromStart) {
      m.stop(false);
      m.at = 0;
      m.ended = false;
    }
    if (m.playing || m.ended) return 1;
    m.playing = true;
    m.startedAt = TyvokWeb.audio.currentTime;
    m.sound();
    TyvokWeb.musicChanged();
    return 1;
  },

  tyvok_music_pause__deps: ['$TyvokWeb'],
  tyvok_music_pause: function() {
    if (TyvokWeb.music && TyvokWeb.music.playing) TyvokWeb.music.stop(false);
  },

  tyvok_music_ended__deps: ['$TyvokWeb'],
  tyvok_music_ended: function() {
    return TyvokWeb.music && TyvokWeb.music.ended ? 1 : 0;
  },
});
