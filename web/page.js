// The page around the game: its own screens over the picture (loading, "press
// a key or tap to play", every failure in words, the end with a way to play
// again), the canvas enlarged by whole multiples and centred, fullscreen on a
// button or Alt+Enter, sound unlocked by the first key press or tap (browsers
// let a page sound only after that), the game's message boxes, and the state
// beside the picture (paused, switched away, sound).
//
// The page fetches game.wasm and game.data itself (for the loading bar and
// for the file's name and HTTP status when one does not load) and starts the
// game (game.js, built as a factory: createTyvok) with them; when the game
// ends, "Play again" starts a new instance from the same bytes.
//
// A replay for tests: index.html?keys=FILE plays the harness's key script on
// its virtual clock, drawing the frames tyvok-headless draws; it starts as
// soon as it has loaded. Further parameters as the harness's options:
// clock-start, work-ms, stage, no-sound, and hold-ms / hold-frame (comma
// lists), where the replay stops with the frame on the canvas until
// Module.tyvokPage.resume() is called. stage also chooses the stage to start
// in real time.
//
// Watching a demo: index.html?demo=FILE (or a demo file the player picks on
// the start screen) plays a demo recorded with tyvok --record in real time,
// with its music and effects, as tyvok --playdemo does on the desktop; the
// game then goes on from the title menu. index.html?watch=ID does the same
// with a play kept in the browser (web/plays.js, which takes each stage the
// game keeps once the title is back).
'use strict';

(function() {
  function $(id) { return document.getElementById(id); }
  var stage = $('stage'), canvas = $('screen'), status = $('status'), sound = $('sound');
  var cover = $('cover'), coverText = $('cover-text'), coverDetail = $('cover-detail');
  var coverAction = $('cover-action'), coverBack = $('cover-back'), progressDone = $('progress-done');
  var params = new URLSearchParams(location.search);
  var replay = params.get('keys');
  var keysPath = '/replay.keys';
  var demoName = params.get('demo');
  var watchId = params.get('watch');  // a kept play (web/plays.js) watched again
  var demoPath = '/demo.keys';
  var picked = null;  // a demo file the player picked: {name, text}
  // The title: this page without a query.
  coverBack.href = location.pathname;

  // ---- the query: the harness's options, each number checked against its range ----

  var NUMBERS = [
    {name: 'clock-start', max: 4294967295},
    {name: 'work-ms', max: 4294967295},
    {name: 'stage', max: 255},
    {name: 'hold-ms', max: Number.MAX_SAFE_INTEGER, list: true},
    {name: 'hold-frame', max: Number.MAX_SAFE_INTEGER, list: true},
  ];

  // {args} or {error}.
  function readQuery() {
    var args = [];
    if (replay !== null && demoName !== null) return {error: 'keys= and demo= cannot be given together.'};
    if (watchId !== null && (replay !== null || demoName !== null))
      return {error: 'watch= cannot be given with keys= or demo=.'};
    if (watchId !== null && !/^[0-9]{1,15}$/.test(watchId)) return {error: 'watch=' + watchId + ': not a whole number.'};
    if (demoName === '') return {error: 'demo= names no demo file.'};
    if (replay !== null) {
      if (replay === '') return {error: 'keys= names no key script.'};
      args.push('--keys', keysPath);
    }
    for (var i = 0; i < NUMBERS.length; ++i) {
      var n = NUMBERS[i];
      if (!params.has(n.name)) continue;
      var values = n.list ? params.getAll(n.name).join(',').split(',') : [params.get(n.name)];
      for (var j = 0; j < values.length; ++j) {
        var v = values[j];
        if (!/^[0-9]+$/.test(v)) return {error: n.name + '=' + v + ': not a whole number.'};
        if (Number(v) > n.max) return {error: n.name + '=' + v + ': out of range (0 to ' + n.max + ').'};
        if (replay !== null || n.name === 'stage') args.push('--' + n.name, v);
      }
    }
    if (replay !== null && params.has('no-sound')) args.push('--no-sound');
    return {args: args};
  }

  // ---- the screens over the picture ----

  // kind: loading, start, error, ended; null hides the cover.
  function showScreen(kind, text, detail, action) {
    page.screen = kind || 'playing';
    if (!kind) {
      cover.hidden = true;
      canvas.focus();
      return;
    }
    cover.hidden = false;
    cover.dataset.screen = kind;
    coverText.textContent = text;
    coverDetail.hidden = !detail;
    coverDetail.textContent = detail || '';
    coverAction.hidden = !action;
    if (action) coverAction.textContent = action;
    coverBack.hidden = kind !== 'error';
    $('cover-demo').hidden = replay !== null || (kind !== 'start' && kind !== 'ended');
    status.textContent = text;
    if (action) coverAction.focus();
  }

  function showError(text, detail) {
    if (page.screen === 'error') return;  // the first failure is the one to read
    showScreen('error', text, detail, null);
    coverBack.focus();
  }

  function progress(done, total) {
    if (page.screen !== 'loading') return;
    progressDone.style.width = (total > 0 ? Math.min(100, 100 * done / total) : 50) + '%';
    coverText.textContent = 'Loading… ' + (done / 1e6).toFixed(1) + (total > 0 ? ' of ' + (total / 1e6).toFixed(1) : '') +
                            ' MB';
  }

  // ---- loading ----

  function loadError(url, why) {
    var e = new Error(why);
    e.file = url;
    return e;
  }

  function fetchFile(url) {
    return fetch(url).then(function(r) {
      if (!r.ok) throw loadError(url, 'HTTP ' + r.status + (r.statusText ? ' ' + r.statusText : ''));
      return r;
    }, function(e) {
      throw loadError(url, 'no answer from the server (' + e.message + ')');
    });
  }

  // The bodies of these files, as ArrayBuffers, with the loading bar.
  function fetchAll(urls) {
    var done = urls.map(function() { return 0; }), totals = urls.map(function() { return 0; });
    function shown() {
      var sum = function(a) { return a.reduce(function(x, y) { return x + y; }, 0); };
      progress(sum(done), totals.indexOf(0) >= 0 ? 0 : sum(totals));
    }
    return Promise.all(urls.map(function(url, i) {
      return fetchFile(url).then(function(r) {
        // A compressed answer's length is not the body's: then no total.
        var length = r.headers.get('Content-Encoding') ? 0 : Number(r.headers.get('Content-Length') || 0);
        totals[i] = length > 0 ? length : -1;
        if (!r.body || !r.body.getReader) return r.arrayBuffer();
        var reader = r.body.getReader(), parts = [];
        return (function next() {
          return reader.read().then(function(chunk) {
            if (chunk.done) return new Blob(parts).arrayBuffer();
            parts.push(chunk.value);
            done[i] += chunk.value.length;
            shown();
            return next();
          });
        })();
      });
    }));
  }

  function loadScript(url) {
    return new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = url;
      script.onload = resolve;
      script.onerror = function() {
        fetch(url, {method: 'HEAD'}).then(function(r) {
          reject(loadError(url, r.ok ? 'not a script the browser runs' : 'HTTP ' + r.status));
        }, function(e) {
          reject(loadError(url, 'no answer from the server (' + e.message + ')'));
        });
      };
      document.head.appendChild(script);
    });
  }

  // ---- the state beside the picture ----

  function showSound() {
    var context = page.audioContext;
    if (settings.mute) {
      sound.textContent = 'Sound off (muted in the settings).';
    } else if (!context) {
      sound.textContent = page.screen === 'playing' ? 'No sound.' : 'Sound starts with your first key press.';
    } else {
      var on = context.state === 'running' || (page.audioRested && context.state === 'suspended');
      sound.textContent = on ? 'Sound on.' : 'Sound starts with your first key press.';
    }
  }

  function showAway() {
    var away = page.screen === 'playing' && !page.ended &&
               (document.visibilityState === 'hidden' || !document.hasFocus());
    $('state-away').hidden = !away;
  }

  function unlockSound() {
    var context = page.audioContext;
    if (audioResting()) return;
    if (context && context.state !== 'running') context.resume().then(showSound, function() {});
  }

  function runningText() {
    if (replay) return 'Replaying ' + replay + '.';
    return page.demoName ? 'Watching ' + page.demoName + ' (Esc ends it).' : 'Running.';
  }

  // ---- layout ----

  function layout() {
    var w = stage.clientWidth, h = stage.clientHeight;
    var fit = Math.min(w / canvas.width, h / canvas.height);
    // Whole multiples keep every pixel square; a smaller space, or "fill",
    // gets the picture scaled to fit, smoothly below 1 (no row dropped).
    var scale = fit >= 1 && settings.scale === 'whole' ? Math.floor(fit) : fit;
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
    canvas.style.imageRendering = scale < 1 ? 'auto' : '';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function() {});
    }
    canvas.focus();
  }

  // ---- the settings, kept in localStorage ----

  var SETTINGS_KEY = 'tyvok.settings';
  // keys: the actions the player has bound other keys to (keys.js has the
  // game's actions and their default keys), {action: [key names]}.
  var DEFAULTS = {effects: 100, music: 100, mute: false, stage: 1, scale: 'whole', keys: {}};
  var ACTIONS = window.TYVOK_KEYS ? TYVOK_KEYS.actions : [];
  var MAX_KEYS = 8;  // an action's keys, as many as a row shows
  var settings = readSettings();
  var capturing = null;  // the action whose next key the settings take

  function readSettings() {
    var kept = {};
    try {
      kept = JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}') || {};
    } catch (e) { /* unreadable: the defaults */ }
    var volume = function(v, d) { return Number.isInteger(v) && v >= 0 && v <= 100 ? v : d; };
    return {
      effects: volume(kept.effects, DEFAULTS.effects),
      music: volume(kept.music, DEFAULTS.music),
      mute: kept.mute === true,
      stage: kept.stage === 2 ? 2 : 1,
      scale: kept.scale === 'fill' ? 'fill' : 'whole',
      keys: readKeys(kept.keys),
    };
  }

  // Only known actions, each a short list of key names (the game checks the names again).
  function readKeys(kept) {
    var keys = {};
    if (!kept || typeof kept !== 'object') return keys;
    ACTIONS.forEach(function(a) {
      var list = kept[a.name];
      if (!Array.isArray(list) || list.length > MAX_KEYS) return;
      if (list.every(function(k) { return typeof k === 'string' && k.length > 0 && k.length <= 16; }))
        keys[a.name] = list.slice();
    });
    return keys;
  }

  function keysOf(action) {
    var a = ACTIONS.filter(function(x) { return x.name === action; })[0];
    return settings.keys[action] || (a ? a.keys : []);
  }

  // The binding's name of the key an event is from, as the desktop's
  // settings file names it (platform/options/key_bindings.h); null for a key
  // the page cannot bind (a keypad key without a name, a character beyond ASCII).
  function keyNameOf(e) {
    var named = window.TYVOK_KEYS ? TYVOK_KEYS.named[e.code] : null;
    if (named) return named;
    if (/^F([1-9]|1[0-9]|2[0-4])$/.test(e.code)) return e.code;
    var pad = /^Numpad([0-9])$/.exec(e.code);
    if (pad) return 'Keypad ' + pad[1];
    if (e.location === 3 || typeof e.key !== 'string' || e.key.length !== 1) return null;
    var c = e.key.charCodeAt(0);
    if (c <= 0x20 || c >= 0x7F) return null;
    return e.key === ',' ? 'Comma' : e.key.toUpperCase();
  }

  // A key event the game reads as this action's first key (touch.js presses them), or null.
  function eventFor(action) {
    var name = keysOf(action)[0];
    if (!name) return null;
    for (var code in TYVOK_KEYS.named)
      if (TYVOK_KEYS.named[code] === name) return {code: code, key: name, location: /Left/.test(name) ? 1 : /Right /.test(name) ? 2 : 0};
    if (/^F[0-9]+$/.test(name)) return {code: name, key: name, location: 0};
    if (/^Keypad [0-9]$/.test(name)) return {code: 'Numpad' + name.slice(7), key: name.slice(7), location: 3};
    var c = name === 'Comma' ? ',' : name;
    return {code: /^[A-Z]$/.test(c) ? 'Key' + c : /^[0-9]$/.test(c) ? 'Digit' + c : 'Tyvok' + c,
            key: c.toLowerCase(), location: 0};
  }
  window.tyvokKeys = {eventFor: eventFor};

  function keysText(action, separator) {
    var list = keysOf(action);
    return list.length ? list.join(separator) : '(no key)';
  }

  // The help under the picture and the pause's note follow the bindings.
  function showKeyHelp() {
    var help = $('keys');
    help.textContent = '';
    ACTIONS.forEach(function(a, i) {
      if (i) help.appendChild(document.createTextNode(' · '));
      var list = keysOf(a.name);
      if (!list.length) help.appendChild(document.createTextNode('(no key)'));
      list.forEach(function(k, j) {
        if (j) help.appendChild(document.createTextNode(', '));
        var b = document.createElement('b');
        b.textContent = k;
        help.appendChild(b);
      });
      help.appendChild(document.createTextNode(': ' + a.help));
    });
    help.appendChild(document.createTextNode('. A gamepad works too (d-pad or stick, A fires, Start pauses, Back ' +
                                             'is Esc). Switching to another tab pauses the game.'));
    $('state-pause').textContent = 'Paused: ' + keysText('pause', ' or ') + ' resumes';
  }

  function showKeySettings() {
    var table = $('keys-table');
    table.textContent = '';
    ACTIONS.forEach(function(a) {
      var row = table.insertRow();
      row.dataset.action = a.name;
      row.insertCell().textContent = a.help;
      var keys = row.insertCell();
      keys.className = 'keys-list';
      keys.textContent = capturing === a.name ? 'press a key…' : keysText(a.name, ', ');
      var buttons = row.insertCell();
      [['add', 'Add a key'], ['clear', 'Clear']].forEach(function(b) {
        var button = document.createElement('button');
        button.type = 'button';
        button.dataset.keys = b[0];
        button.textContent = b[1];
        buttons.appendChild(button);
      });
    });
  }

  // The key the settings wait for: added to the action's keys.
  function captureKey(e) {
    var action = capturing, name = keyNameOf(e);
    e.preventDefault();
    if (!name) {
      $('keys-note').textContent = 'That key cannot be bound here (' + (e.code || e.key) + ').';
      return;
    }
    capturing = null;
    var list = keysOf(action).slice();
    if (list.indexOf(name) < 0 && list.length < MAX_KEYS) list.push(name);
    setKeys(action, list);
  }

  function setKeys(action, list) {
    var a = ACTIONS.filter(function(x) { return x.name === action; })[0];
    if (list.join('\n') === a.keys.join('\n')) delete settings.keys[action];
    else settings.keys[action] = list;
    $('keys-note').textContent = 'Keys take effect when a game starts.';
    saveSettings();
    showSettings();
  }

  function saveSettings() {
    try {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
    } catch (e) { /* storage refused: kept for this page only */ }
  }

  function showSettings() {
    $('set-effects').value = settings.effects;
    $('out-effects').textContent = settings.effects;
    $('set-music').value = settings.music;
    $('out-music').textContent = settings.music;
    $('set-mute').checked = settings.mute;
    $('set-stage').value = String(settings.stage);
    $('set-scale').value = settings.scale;
    showKeySettings();
    showKeyHelp();
  }

  // What a game started now is given: the volumes, and the stage unless the address names one.
  function settingsArgs() {
    var args = ['--effects-volume', String(settings.effects), '--music-volume', String(settings.music)];
    if (!params.has('stage') && replay === null) args.push('--stage', String(settings.stage));
    // A replay's keys come from its script, by the game's virtual keys: the bindings do not matter there.
    if (replay === null) {
      ACTIONS.forEach(function(a) {
        if (settings.keys[a.name]) args.push('--key-' + a.name, settings.keys[a.name].join(', '));
      });
    }
    return args;
  }

  // The sound's context rests while switched away, and while muted or
  // paused unless the music plays (it plays on through a pause, as on the
  // desktop, and on unheard while muted): a running context keeps an audio
  // thread at work even in silence.
  function audioResting() {
    var music = page.musicPlayer && !page.musicPlayer.paused;
    return document.visibilityState === 'hidden' || (!music && (settings.mute || page.paused));
  }

  // Mute works at once: effects and music silent, the context resting unless the music plays on.
  function applyMute() {
    var context = page.audioContext;
    if (page.muteSound) page.muteSound(settings.mute);
    if (context) {
      if (audioResting() && context.state === 'running') {
        page.audioRested = true;
        context.suspend().catch(function() {});
      }
      if (!audioResting() && context.state === 'suspended') context.resume().catch(function() {});
    }
    showSound();
  }

  function settingChanged() {
    settings.effects = Number($('set-effects').value);
    settings.music = Number($('set-music').value);
    settings.mute = $('set-mute').checked;
    settings.stage = Number($('set-stage').value);
    settings.scale = $('set-scale').value;
    saveSettings();
    showSettings();
    applyMute();
    layout();
  }

  // ---- what the game tells the page (platform/web/library.js), one object a run ----

  function newPage() {
    return {
      screen: 'loading',   // loading, start, playing, error, ended
      frames: 0,
      firstFrameAt: null,  // ms from the page's start to the game's first picture, the title
      effects: 0,          // effects started
      audioContext: null,
      muteSound: null,     // mutes effects and music: muteSound(on)
      musicPlayer: null,   // the piece: {paused, currentTime (s), ended, sounding, pause()}
      held: null,          // a replay's hold: {label, indices}
      paused: false,
      ended: false,
      report: [],          // the game's last lines on stderr
      // For tests: the frame made once the stage frame counter has reached
      // grabFrame, {frame, ms, pixels}, and when stage frame 1 was made.
      grabFrame: null,
      inStage: false,
      looksForPlay: 0,
      taken: {},           // the kept plays' names already taken
      grabbed: null,
      firstStageFrameAt: null,
      // pixels: the frame's RGBA bytes, on demand (it reaches the canvas at the next refresh).
      frame: function(pixels) {
        if (this.frames++ === 0) {
          this.firstFrameAt = performance.now();
          status.textContent = runningText();
        }
        // A stage has ended: the game keeps its play once the title is back
        // (web/plays.js takes it), so the next few frames look for it.
        var inStage = window.Module._tyvok_stage_frame() >= 0;
        if (this.inStage && !inStage) this.looksForPlay = 3;
        if (inStage) this.looksForPlay = 0;
        if (this.looksForPlay > 0) {
          --this.looksForPlay;
          collectPlays(this);
        }
        this.inStage = inStage;
        if (this.grabFrame === null || this.grabbed) return;
        var frame = window.Module._tyvok_stage_frame();
        if (frame >= 1 && this.firstStageFrameAt === null) this.firstStageFrameAt = performance.now();
        if (frame >= this.grabFrame) {
          this.grabbed = {frame: frame, ms: performance.now(), pixels: pixels()};
        }
      },
      // The game's window title, which names a pause: "WinTyvoK (paused)".
      title: function(text) {
        this.paused = / \(paused\)$/.test(text);
        if (this === page) applyMute();
        $('state-pause').hidden = !this.paused;
        if (!this.ended) status.textContent = this.paused ? 'Paused.' : runningText();
      },
      effect: function() { ++this.effects; },
      audio: function(context, mute) {
        this.audioContext = context;
        this.muteSound = mute;
        context.onstatechange = showSound;
        if (this === page) applyMute();
      },
      music: function(player) {
        this.musicPlayer = player;
        if (this === page) applyMute();
      },
      // The music started or stopped: the context may rest, or has to sound.
      musicChanged: function() {
        if (this === page) applyMute();
      },
      message: function(caption, text) {
        this.report.push(caption + ': ' + text);
        $('message-caption').textContent = caption;
        $('message-text').textContent = text;
        $('message').hidden = false;
      },
      closed: function() {
        this.ended = true;
        $('state-pause').hidden = true;
        showAway();
      },
      // The game's main has returned with this code.
      exited: function(code) {
        this.ended = true;
        collectPlays(this);
        if (this.musicPlayer) this.musicPlayer.pause();
        if (this.audioContext) this.audioContext.close().catch(function() {});
        $('state-pause').hidden = true;
        $('message').hidden = true;
        if (code === 0) {
          showScreen('ended', 'The game has ended.', null, 'Play again');
        } else {
          showError('The game stopped (exit code ' + code + ').', this.reportText());
        }
      },
      reportText: function() {
        var keys = replay, demo = this.demoName;
        return this.report.map(function(line) {
          if (keys) line = line.split(keysPath).join(keys);
          return demo ? line.split(demoPath).join(demo) : line;
        }).join('\n');
      },
      hold: function(label, indices) {
        this.held = {label: label, indices: indices};
        status.textContent = 'Replay held at ' + label + '.';
      },
      resume: function() { this.held = null; },
    };
  }

  function collectPlays(run) {
    if (replay !== null || !window.Module.FS || !window.tyvokPlays) return;
    run.collecting = tyvokPlays.collect(window.Module.FS, run.taken).then(function(n) {
      if (n > 0) run.looksForPlay = 0;
    });
  }

  var page = newPage();
  var loaded = null;  // {wasm: WebAssembly.Module, data: ArrayBuffer, keys: string, demo: string}
  var query = readQuery();

  // The kept play ?watch= names: its text, and its name as the demo's.
  function watchedPlay() {
    return window.tyvokPlays.get(Number(watchId)).then(function(play) {
      if (!play) throw loadError('kept play ' + watchId, 'not kept in this browser (any more)');
      demoName = play.name;
      return play.text;
    });
  }

  function fatal(what) {
    var text = what && what.message ? what.message : String(what);
    showError('The game stopped.', (page.reportText() + '\n' + text).trim());
  }

  // A module of one function that returns a 128-bit vector: valid only
  // where WebAssembly has SIMD.
  function wasmSimd() {
    try {
      return typeof WebAssembly === 'object' && WebAssembly.validate(new Uint8Array([
        0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]));
    } catch (e) {
      return false;
    }
  }

  // A new instance of the game on the loaded bytes.
  function start() {
    if (page.screen === 'playing') return;
    if (page.ended || page.screen === 'ended') page = newPage();
    var run = page;
    var demo = picked || (loaded.demo !== null ? {name: demoName, text: loaded.demo} : null);
    picked = null;
    run.demoName = demo ? demo.name : null;
    showScreen(null);
    status.textContent = 'Starting…';
    var config = {
      canvas: canvas,
      arguments: settingsArgs().concat(query.args, demo ? ['--playdemo', demoPath] : []),
      tyvokPage: run,
      print: function(text) { console.log(text); },
      printErr: function(text) {
        run.report.push(text);
        if (run.report.length > 20) run.report.shift();
        console.warn(text);
      },
      setStatus: function() {},
      onAbort: function(what) { fatal('aborted: ' + what); },
      instantiateWasm: function(imports, receive) {
        WebAssembly.instantiate(loaded.wasm, imports).then(function(instance) {
          receive(instance, loaded.wasm);
        }, fatal);
        return {};
      },
      // Each run gets its own copy of the data: a file one run writes is not the next one's.
      getPreloadedPackage: function() { return loaded.data.slice(0); },
      preRun: [function(module) {
        if (loaded.keys !== null) module.FS.writeFile(keysPath, loaded.keys);
        if (demo) module.FS.writeFile(demoPath, demo.text);
      }],
    };
    config.tyvokPage = run;
    window.Module = config;
    window.createTyvok(config).catch(fatal);
  }

  function startKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    if (page.screen === 'start') return true;
    return page.screen === 'ended' && (e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Space');
  }

  // ---- events ----

  var startCode = null;  // the key that started the game: its repeats are not the game's
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('visibilitychange', showAway);
  document.addEventListener('visibilitychange', function() { applyMute(); });
  window.addEventListener('focus', showAway);
  window.addEventListener('blur', showAway);
  $('fullscreen').addEventListener('click', toggleFullscreen);
  // The settings' own keys are not the game's (nor a start).
  var inSettings = function(e) { return e.target instanceof Node && $('settings').contains(e.target); };
  window.addEventListener('keyup', function(e) {
    if (inSettings(e)) e.stopImmediatePropagation();
  }, true);
  window.addEventListener('keydown', function(e) {
    if (inSettings(e)) {
      e.stopImmediatePropagation();
      if (capturing && !e.repeat) captureKey(e);
      return;
    }
    unlockSound();
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.repeat && e.code === startCode) {
      e.stopImmediatePropagation();
      e.preventDefault();
      return;
    }
    if (startKey(e) && !e.repeat) {
      e.preventDefault();
      e.stopImmediatePropagation();
      startCode = e.code;
      start();
    }
  }, true);
  window.addEventListener('keyup', function(e) {
    if (e.code === startCode) startCode = null;
  }, true);
  window.addEventListener('pointerdown', unlockSound, true);
  cover.addEventListener('click', function(e) {
    if (page.screen === 'start' && e.target.tagName !== 'BUTTON' && e.target.tagName !== 'INPUT') start();
  });
  $('cover-demo').addEventListener('click', function(e) {
    e.stopPropagation();
    $('demo-file').click();
  });
  $('demo-file').addEventListener('change', function() {
    var file = this.files && this.files[0];
    if (!file) return;
    this.value = '';
    file.text().then(function(text) {
      picked = {name: file.name, text: text};
      start();
    }, function(e) {
      showError('Cannot read ' + file.name + '.', e.message);
    });
  });
  coverAction.addEventListener('click', function(e) {
    e.stopPropagation();
    start();
  });
  $('settings-open').addEventListener('click', function() {
    $('settings').hidden = !$('settings').hidden;
    showSettings();
  });
  $('settings-close').addEventListener('click', function() {
    $('settings').hidden = true;
    capturing = null;
    canvas.focus();
  });
  $('settings-reset').addEventListener('click', function() {
    settings = Object.assign({}, DEFAULTS, {keys: {}});
    capturing = null;
    try {
      localStorage.removeItem(SETTINGS_KEY);
    } catch (e) { /* nothing kept */ }
    showSettings();
    applyMute();
    layout();
  });
  $('keys-table').addEventListener('click', function(e) {
    var what = e.target.dataset && e.target.dataset.keys;
    if (!what) return;
    var action = e.target.closest('tr').dataset.action;
    if (what === 'clear') {
      capturing = null;
      setKeys(action, []);
    } else {
      capturing = action;
      $('keys-note').textContent = 'Press the key for “' + e.target.closest('tr').cells[0].textContent + '”.';
      showKeySettings();
      // The row is made anew: the focus stays in the settings, where keys are not the game's.
      $('keys-table').querySelector('tr[data-action="' + action + '"] [data-keys=add]').focus();
    }
  });
  $('settings-form').addEventListener('input', settingChanged);
  $('settings-form').addEventListener('change', settingChanged);
  $('message-ok').addEventListener('click', function() {
    $('message').hidden = true;
    canvas.focus();
  });
  window.addEventListener('error', function(e) {
    if (page.screen === 'playing') fatal(e.message);
  });
  window.addEventListener('unhandledrejection', function(e) {
    if (page.screen === 'playing') fatal(e.reason);
  });
  showSettings();
  showSound();
  layout();
  canvas.focus();
  window.Module = {canvas: canvas, tyvokPage: page};

  // Offline: the service worker keeps the site (not for a test's replay,
  // which is to load what the server has now).
  if (replay === null && 'serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('tyvok: no offline copy: ' + e.message); });
  }

  if (query.error) {
    showError('This address asks for something the game cannot do.', query.error);
    return;
  }
  // The game is built with WebAssembly's SIMD: a browser without it is told
  // so at once, not with a compile error after the download.
  if (!wasmSimd()) {
    showError('This browser cannot run the game.',
              'It needs WebAssembly with SIMD: Chrome or Edge 91, Firefox 89, Safari 16.4 or later.');
    return;
  }
  showScreen('loading', 'Loading…', null, null);
  Promise.all([
    fetchAll(['game.wasm', 'game.data']),
    replay !== null ? fetchFile(replay).then(function(r) { return r.text(); }) : Promise.resolve(null),
    demoName !== null ? fetchFile(demoName).then(function(r) { return r.text(); }) :
    watchId !== null ? watchedPlay() : Promise.resolve(null),
    loadScript('game.js'),
  ]).then(function(got) {
    return WebAssembly.compile(got[0][0]).then(function(wasm) {
      loaded = {wasm: wasm, data: got[0][1], keys: got[1], demo: got[2]};
    });
  }).then(function() {
    if (replay !== null) {
      start();
    } else {
      showScreen('start', demoName !== null ? 'Press a key or tap to watch ' + demoName : 'Press a key or tap to play',
                 null, null);
    }
  }, function(e) {
    if (e.file) {
      showError('Cannot load ' + e.file + ': ' + e.message + '.', null);
    } else {
      showError('The game cannot start.', e && e.message ? e.message : String(e));
    }
  });
})();
