// The page around the game: the canvas enlarged by whole multiples and
// centred, fullscreen on a button or Alt+Enter, sound unlocked by the first
// key press or click (browsers let a page sound only after that), the game's
// message boxes, and what the status line says.
'use strict';

(function() {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var status = document.getElementById('status');
  var sound = document.getElementById('sound');
  var loadStart = performance.now();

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

  var audioContext = null;
  function showSound() {
    if (!audioContext) return;
    sound.textContent = audioContext.state === 'running' ? 'Sound on.'
                                                          : 'Sound starts with your first key press.';
  }
  function unlockSound() {
    if (audioContext && audioContext.state !== 'running') audioContext.resume().then(showSound, function() {});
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

  window.Module = {
    canvas: canvas,
    setStatus: function(text) {
      if (text) status.textContent = text;
    },
    tyvokPage: {
      frames: 0,
      firstFrameMs: null,  // from the page's start to the game's first picture
      frame: function() {
        if (this.frames++ === 0) {
          this.firstFrameMs = performance.now() - loadStart;
          status.textContent = 'Running.';
        }
      },
      audio: function(context) {
        audioContext = context;
        context.onstatechange = showSound;
        showSound();
      },
      music: function(element) {
        this.musicElement = element;
      },
      message: function(caption, text) {
        document.getElementById('message-caption').textContent = caption;
        document.getElementById('message-text').textContent = text;
        document.getElementById('message').hidden = false;
      },
      closed: function() {
        this.ended = true;
        status.textContent = 'The game has ended. Reload the page to play again.';
      },
    },
  };
})();
