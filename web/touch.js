// Touch: on a touch screen a steering pad and a fire button over the
// picture's margins, each followed by its own finger (steer and fire at
// once), and the title menu by a tap on its item. They press and let go the
// first key bound to each action (the page's settings, window.tyvokKeys), as
// the keyboard would, through the page's own key events.
'use strict';

(function() {
  var touch = document.getElementById('touch'), pad = document.getElementById('pad');
  var knob = document.getElementById('pad-knob'), fire = document.getElementById('fire');
  var canvas = document.getElementById('screen');
  var DEAD_ZONE = 0.3;  // of the pad's radius: no direction
  // Where the title's two items stand on the 640 x 480 picture, by their rows
  // (app/title.cpp writes the start at y 400, 나가기 at y 420): above this, the first.
  var MENU_SPLIT_Y = 405;
  var held = {};  // action -> the key event it holds

  function key(action, down) {
    if (!!held[action] === down) return;
    var k = down ? window.tyvokKeys.eventFor(action) : held[action];
    held[action] = down ? k || {} : null;
    if (!k || !k.code) return;
    window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', {
      code: k.code, key: k.key, location: k.location, bubbles: true, cancelable: true,
    }));
  }

  function show() {
    if (!touch.hidden) return;
    touch.hidden = false;
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) show();
  window.addEventListener('touchstart', show, {capture: true, passive: true});

  function playing() { return window.Module && Module.tyvokPage && Module.tyvokPage.screen === 'playing'; }

  // ---- the pad: the finger's place from its centre, eight ways ----
  var padFinger = null;
  function steer(t) {
    var r = pad.getBoundingClientRect(), radius = r.width / 2;
    var dx = (t.clientX - r.left - radius) / radius, dy = (t.clientY - r.top - radius) / radius;
    var len = Math.sqrt(dx * dx + dy * dy), k = len > 1 ? 1 / len : 1;
    knob.style.transform = 'translate(' + dx * k * radius * 0.6 + 'px,' + dy * k * radius * 0.6 + 'px)';
    var on = len >= DEAD_ZONE, slope = 0.41;  // tan 22.5°: the eight ways meet there
    key('left', on && dx < 0 && Math.abs(dy) < Math.abs(dx) / slope);
    key('right', on && dx > 0 && Math.abs(dy) < Math.abs(dx) / slope);
    key('up', on && dy < 0 && Math.abs(dx) < Math.abs(dy) / slope);
    key('down', on && dy > 0 && Math.abs(dx) < Math.abs(dy) / slope);
  }
  function letGoPad() {
    padFinger = null;
    knob.style.transform = '';
    ['left', 'right', 'up', 'down'].forEach(function(c) { key(c, false); });
  }
  function find(list, id) {
    for (var i = 0; i < list.length; ++i) if (list[i].identifier === id) return list[i];
    return null;
  }
  pad.addEventListener('touchstart', function(e) {
    e.preventDefault();
    if (padFinger === null) padFinger = e.changedTouches[0].identifier;
    var t = find(e.touches, padFinger);
    if (t) steer(t);
  }, {passive: false});
  pad.addEventListener('touchmove', function(e) {
    e.preventDefault();
    var t = find(e.touches, padFinger);
    if (t) steer(t);
  }, {passive: false});
  var padEnd = function(e) {
    e.preventDefault();
    if (find(e.changedTouches, padFinger)) letGoPad();
  };
  pad.addEventListener('touchend', padEnd, {passive: false});
  pad.addEventListener('touchcancel', padEnd, {passive: false});

  // ---- fire: held while its finger stays ----
  var fireFinger = null;
  fire.addEventListener('touchstart', function(e) {
    e.preventDefault();
    if (fireFinger !== null) return;
    fireFinger = e.changedTouches[0].identifier;
    fire.classList.add('held');
    key('fire', true);
  }, {passive: false});
  var fireEnd = function(e) {
    e.preventDefault();
    if (!find(e.changedTouches, fireFinger)) return;
    fireFinger = null;
    fire.classList.remove('held');
    key('fire', false);
  };
  fire.addEventListener('touchend', fireEnd, {passive: false});
  fire.addEventListener('touchcancel', fireEnd, {passive: false});

  // ---- the title menu: a tap on an item chooses it (held as a finger holds a key) ----
  canvas.addEventListener('touchstart', function(e) {
    if (!playing() || Module._tyvok_stage_frame() >= 0) return;
    e.preventDefault();
    var r = canvas.getBoundingClientRect(), t = e.changedTouches[0];
    var y = (t.clientY - r.top) / r.height * canvas.height;
    var item = y < MENU_SPLIT_Y ? 0 : 1;
    var press = function(code, then) {
      key(code, true);
      setTimeout(function() {
        key(code, false);
        setTimeout(then, 120);
      }, 120);
    };
    var choose = function() { press('choose', function() {}); };
    // Up or Down moves to the other item.
    if (Module._tyvok_menu_item() !== item) press(item === 0 ? 'up' : 'down', choose);
    else choose();
  }, {passive: false});
})();
