// The page around the game: the canvas enlarged by whole multiples and
// centred, fullscreen on a button or Alt+Enter, sound unlocked by the first
// key press or click (browsers let a page sound only after that), the game's
// message boxes, and what the status line says.
//
// A replay for tests: index.html?keys=FILE plays the harness's key script on
// its virtual clock, drawing the frames tyvok-headless draws. Further
// parameters as the harness's options: clock-start, work-ms, stage, no-sound,
// and hold-ms / hold-frame (comma lists), where the replay stops with the
// frame on the canvas until Module.tyvokPage.resume() is called.
'use strict';

(function() {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var status = document.getElementById('status');
  var sound = document.getElementById('sound');
  var params = new URLSearchParams(location.search);
  var replay = params.get('keys');

  function layout() {
    var w = stage.clientWidth, h = stage.clientHeight;
    var fit = Math.min(w / canvas.width, h / canvas.height);
    // Whole multiples keep every pixel square; a smaller space gets the picture shrunk to fit.
    var scale = fit >= 1 ? Math.floor(fit) : fit;
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function() {});
    }
    canvas.focus();
  }

  function runningText() { return replay ? 'Replaying ' + replay + '.' : 'Running.'; }

  var page;
  function showSound() {
    var context = page.audioContext;
    if (!context) return;
    sound.textContent = context.state === 'running' ? 'Sound on.' : 'Sound starts with your first key press.';
  }
  function unlockSound() {
    var context = page.audioContext;
    if (context && context.state !== 'running') context.resume().then(showSound, function() {});
  }

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', function(e) {
    unlockSound();
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
    }
  }, true);
  window.addEventListener('pointerdown', unlockSound, true);
  document.getElementById('message-ok').addEventListener('click', function() {
    document.getElementById('message').hidden = true;
    canvas.focus();
  });
  layout();
  canvas.focus();

  page = {
    frames: 0,
    firstFrameAt: null,  // ms from the page's start to the game's first picture, the title
    effects: 0,          // effects started
    audioContext: null,
    musicElement: null,
    held: null,          // a replay's hold: {label, indices}
    paused: false,
    frame: function() {
      if (this.frames++ === 0) {
        this.firstFrameAt = performance.now();
        status.textContent = runningText();
      }
    },
    // The game's window title, which names a pause: "WinTyvoK (paused)".
    title: function(text) {
      this.paused = / \(paused\)$/.test(text);
      if (!this.ended) status.textContent = this.paused ? 'Paused.' : runningText();
    },
    effect: function() { ++this.effects; },
    audio: function(context) {
      this.audioContext = context;
      context.onstatechange = showSound;
      showSound();
    },
    music: function(element) { this.musicElement = element; },
    message: function(caption, text) {
      document.getElementById('message-caption').textContent = caption;
      document.getElementById('message-text').textContent = text;
      document.getElementById('message').hidden = false;
    },
    closed: function() {
      this.ended = true;
      status.textContent = 'The game has ended. Reload the page to play again.';
    },
    hold: function(label, indices) {
      this.held = {label: label, indices: indices};
      status.textContent = 'Replay held at ' + label + '.';
    },
    resume: function() { this.held = null; },
  };

  var args = [];
  if (replay) {
    var keysPath = '/replay.keys';
    args.push('--keys', keysPath);
    ['clock-start', 'work-ms', 'stage'].forEach(function(name) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    });
    if (params.has('no-sound')) args.push('--no-sound');
    ['hold-ms', 'hold-frame'].forEach(function(name) {
      params.getAll(name).join(',').split(',').filter(Boolean).forEach(function(v) {
        args.push('--' + name, v);
      });
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    tyvokPage: page,
    setStatus: function(text) {
      if (text) status.textContent = text;
    },
    preRun: [function() {
      if (!replay) return;
      // The script is fetched before the game starts, into its file system.
      Module.addRunDependency('replay-keys');
      fetch(replay).then(function(r) {
        if (!r.ok) throw new Error(replay + ': ' + r.status);
        return r.text();
      }).then(function(text) {
        FS.writeFile(keysPath, text);
        Module.removeRunDependency('replay-keys');
      }, function(e) {
        console.error('tyvok: cannot read the key script ' + e.message);
      });
    }],
  };
})();
