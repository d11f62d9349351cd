// The kept plays: the game keeps every stage played as a demo (in /plays of
// its file system, as the desktop keeps them in its demos folder); the page
// takes each one when the stage has ended and keeps the best KEEP_BEST and
// the last KEEP_LAST in IndexedDB. The table beside the picture offers each
// to watch again (index.html?watch=ID, played in real time as a demo file
// is), to download, and to submit to the score board: the board that serves
// the page under /play/, or the one ?board=URL names. Nothing is sent unless
// the player presses "Submit"; the name is asked once and kept in localStorage.
'use strict';

(function() {
  var DB_NAME = 'tyvok', STORE = 'plays';
  var KEEP_BEST = 10, KEEP_LAST = 5;
  var NAME_KEY = 'tyvok.player';
  var NAME_MAX = 24;          // characters, as the board takes them
  var POLL_MS = 2000, POLLS = 60;  // the entry's status: every 2 s, for 2 minutes at most
  var PLAYS_DIR = '/plays';
  function $(id) { return document.getElementById(id); }
  var params = new URLSearchParams(location.search);

  // ---- a kept play's facts, from its text (desktop/demo_header.h, the end line) ----

  // {stage, date, score, stageFrame, lives, marks}, or null for a play without its end.
  function facts(text) {
    var stage = /^# stage (\d+)$/m.exec(text), date = /^# date (\S+)$/m.exec(text);
    var ends = text.match(/^# end: score \d+, stage_frame \d+.*$/mg);
    if (!stage || !ends) return null;
    var end = /^# end: score (\d+), stage_frame (\d+)(?:, lives_at_end (\d+))?(.*)$/.exec(ends[ends.length - 1]);
    if (!end) return null;
    var marks = [];
    if (/, invincible/.test(end[4])) marks.push('invincible');
    if (/, speed changed/.test(end[4])) marks.push('speed changed');
    return {stage: Number(stage[1]), date: date ? date[1] : '', score: Number(end[1]), stageFrame: Number(end[2]),
            lives: end[3] !== undefined ? Number(end[3]) : null, marks: marks};
  }

  // ---- IndexedDB ----

  var dbPromise = null;
  function db() {
    if (!dbPromise) {
      dbPromise = new Promise(function(resolve, reject) {
        if (!window.indexedDB) throw new Error('this browser keeps no plays (no IndexedDB)');
        var open = indexedDB.open(DB_NAME, 1);
        open.onupgradeneeded = function() { open.result.createObjectStore(STORE, {keyPath: 'id', autoIncrement: true}); };
        open.onsuccess = function() { resolve(open.result); };
        open.onerror = function() { reject(open.error); };
      });
    }
    return dbPromise;
  }

  // work(store) within one transaction; its result once the transaction is done.
  function transaction(mode, work) {
    return db().then(function(d) {
      return new Promise(function(resolve, reject) {
        var t = d.transaction(STORE, mode), result;
        t.oncomplete = function() { resolve(result); };
        t.onerror = t.onabort = function() { reject(t.error); };
        result = work(t.objectStore(STORE));
      });
    });
  }

  function request(r) {
    return new Promise(function(resolve, reject) {
      r.onsuccess = function() { resolve(r.result); };
      r.onerror = function() { reject(r.error); };
    });
  }

  function all() {
    var out = [];
    return transaction('readonly', function(store) {
      request(store.getAll()).then(function(plays) { out.push.apply(out, plays); });
    }).then(function() { return out; });
  }

  function get(id) {
    var out = {};
    return transaction('readonly', function(store) {
      request(store.get(id)).then(function(play) { out.play = play; });
    }).then(function() { return out.play || null; });
  }

  function put(play) {
    return transaction('readwrite', function(store) { store.put(play); });
  }

  // The best first: the higher score, then the earlier play.
  function byRank(a, b) { return b.score - a.score || a.id - b.id; }

  // Of all plays, those kept: the KEEP_BEST best and the KEEP_LAST last.
  function kept(plays) {
    var keep = {};
    plays.slice().sort(byRank).slice(0, KEEP_BEST).forEach(function(p) { keep[p.id] = true; });
    plays.slice().sort(function(a, b) { return b.id - a.id; }).slice(0, KEEP_LAST).forEach(function(p) { keep[p.id] = true; });
    return keep;
  }

  function add(name, text) {
    var f = facts(text);
    if (!f) return Promise.resolve(null);
    var play = Object.assign({name: name, text: text, added: Date.now(), entry: null}, f);
    var out = {};
    return transaction('readwrite', function(store) {
      request(store.add(play)).then(function(id) {
        out.id = id;
        return request(store.getAll());
      }).then(function(plays) {
        var keep = kept(plays);
        plays.forEach(function(p) { if (!keep[p.id]) store.delete(p.id); });
      });
    }).then(function() { return out.id; });
  }

  // ---- taking the game's plays ----

  // The plays the game has kept since the last look (names already taken are
  // not taken again): the page calls it when a stage has ended and when the game ends.
  function collect(FS, taken) {
    var names;
    try {
      names = FS.readdir(PLAYS_DIR);
    } catch (e) {
      return Promise.resolve(0);  // no stage played yet
    }
    var fresh = names.filter(function(n) { return /^[^.].*\.demo$/.test(n) && !taken[n]; }).sort();
    return fresh.reduce(function(chain, n) {
      taken[n] = true;
      var text = FS.readFile(PLAYS_DIR + '/' + n, {encoding: 'utf8'});
      return chain.then(function() { return add(n, text); });
    }, Promise.resolve()).then(function() {
      if (fresh.length) show();
      return fresh.length;
    }, function(e) {
      note('The plays cannot be kept in this browser: ' + (e && e.message ? e.message : e));
      return 0;
    });
  }

  // ---- the table ----

  function note(text) { $('plays-note').textContent = text; }

  function when(play) {
    var d = new Date(play.date);
    if (isNaN(d)) return play.date;
    var two = function(n) { return (n < 10 ? '0' : '') + n; };
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' + two(d.getHours()) + ':' +
           two(d.getMinutes());
  }

  function entryText(entry) {
    if (!entry) return '';
    if (entry.error) return entry.error;
    var s = entry.status;
    if (entry.score !== undefined && entry.score !== null && s !== 'pending') s += ', ' + entry.score;
    return s + (entry.reason && s.indexOf('verified') < 0 ? ' (' + entry.reason + ')' : '');
  }

  function show() {
    return all().then(function(plays) {
      var body = $('plays-table').tBodies[0];
      body.textContent = '';
      var newest = plays.reduce(function(m, p) { return Math.max(m, p.id); }, 0);
      plays.sort(byRank).forEach(function(p, i) {
        var row = body.insertRow();
        row.dataset.id = p.id;
        row.insertCell().textContent = String(i + 1);
        var score = row.insertCell();
        score.textContent = String(p.score);
        score.className = 'plays-score';
        row.insertCell().textContent = String(p.stage);
        row.insertCell().textContent = when(p) + (p.id === newest ? ' (last)' : '') +
                                       (p.marks.length ? ' · ' + p.marks.join(', ') : '');
        var actions = row.insertCell();
        [['watch', 'Watch'], ['download', 'Download']].concat(board() ? [['submit', 'Submit']] : []).forEach(function(b) {
          var button = document.createElement('button');
          button.type = 'button';
          button.dataset.play = b[0];
          button.textContent = b[1];
          actions.appendChild(button);
        });
        var status = row.insertCell();
        status.className = 'plays-entry';
        status.textContent = entryText(p.entry);
      });
      $('plays-empty').hidden = plays.length > 0;
      if (!board()) note('Submitting needs a score board: the page as the board serves it (/play/), or ?board=URL.');
      return plays.length;
    }, function(e) {
      note('The plays cannot be kept in this browser: ' + (e && e.message ? e.message : e));
      return 0;
    });
  }

  function download(play) {
    var url = URL.createObjectURL(new Blob([play.text], {type: 'text/plain'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = play.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
  }

  // ---- the score board ----

  // Its address without a trailing slash, or null: ?board=URL (http or https), else
  // this page's own server when it serves the page under /play/.
  function board() {
    var named = params.get('board');
    if (named) {
      try {
        var u = new URL(named, location.href);
        if (u.protocol === 'http:' || u.protocol === 'https:') return u.href.replace(/\/+$/, '');
      } catch (e) { /* not an address */ }
      return null;
    }
    return /^\/play\//.test(location.pathname) ? location.origin : null;
  }

  function playerName() {
    var kept = null;
    try {
      kept = localStorage.getItem(NAME_KEY);
    } catch (e) { /* none kept */ }
    if (kept) return kept;
    var name = (window.prompt('Your name on the score board (1 to ' + NAME_MAX + ' characters):', '') || '').trim();
    if (!name || Array.from(name).length > NAME_MAX || /[\u0000-\u001f\u007f-\u009f]/.test(name)) return null;
    try {
      localStorage.setItem(NAME_KEY, name);
    } catch (e) { /* asked again next time */ }
    return name;
  }

  function answerError(r) {
    return r.json().then(function(j) { return j && j.error ? j.error : 'HTTP ' + r.status; },
                         function() { return 'HTTP ' + r.status; });
  }

  function setEntry(play, entry) {
    play.entry = entry;
    return put(play).then(show);
  }

  // The entry's status until it is no longer pending (or POLLS looks), the first look after WAIT ms.
  function poll(play, url, left, wait) {
    if (left <= 0) return Promise.resolve();
    return new Promise(function(r) { setTimeout(r, wait); }).then(function() {
      return fetch(url, {cache: 'no-store'});
    }).then(function(r) {
      if (!r.ok) return answerError(r).then(function(why) { return setEntry(play, {status: 'unknown', error: why}); });
      return r.json().then(function(entry) {
        return setEntry(play, entry).then(function() {
          if (entry.status === 'pending') return poll(play, url, left - 1, POLL_MS);
        });
      });
    }, function(e) {
      return setEntry(play, {status: 'unknown', error: 'the board does not answer (' + e.message + ')'});
    });
  }

  function submit(play) {
    var base = board(), name = playerName();
    if (!base || !name) {
      note(base ? 'Nothing was sent: a name of 1 to ' + NAME_MAX + ' characters is needed.' : 'No score board.');
      return Promise.resolve();
    }
    var form = new FormData();
    form.append('name', name);
    form.append('demo', new Blob([play.text], {type: 'text/plain'}), play.name);
    note('Sending ' + play.name + ' as ' + name + '…');
    return fetch(base + '/api/demos', {method: 'POST', body: form}).then(function(r) {
      if (r.status !== 202 && r.status !== 200) {
        return answerError(r).then(function(why) { return setEntry(play, {status: 'refused', error: 'refused: ' + why}); });
      }
      return r.json().then(function(j) {
        note('Sent ' + play.name + ' as ' + name + '.');
        // A demo the board has already judged (the same one sent before) is looked up at once, for its score.
        return setEntry(play, {id: j.id, status: 'pending'}).then(function() {
          return poll(play, base + '/api/entries/' + encodeURIComponent(j.id), POLLS, j.status === 'pending' ? POLL_MS : 0);
        });
      });
    }, function(e) {
      return setEntry(play, {status: 'unknown', error: 'the board does not answer (' + e.message + ')'});
    });
  }

  // ---- events ----

  $('plays-table').addEventListener('click', function(e) {
    var what = e.target.dataset && e.target.dataset.play;
    if (!what) return;
    var id = Number(e.target.closest('tr').dataset.id);
    if (what === 'watch') {
      location.href = location.pathname + '?watch=' + id + (params.get('board') ? '&board=' +
                      encodeURIComponent(params.get('board')) : '');
      return;
    }
    get(id).then(function(play) {
      if (!play) return show();
      if (what === 'download') download(play);
      if (what === 'submit') return submit(play);
    });
  });

  window.tyvokPlays = {collect: collect, get: get, all: all, show: show, facts: facts};
  show();
})();
