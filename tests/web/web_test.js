// The web build in headless Chromium:
//  1. replay: the page plays replay.keys on the harness's virtual clock, and
//     the canvas at the title and at three stage frames equals, pixel for
//     pixel, what tyvok-headless draws for the same script (its .png and .idx),
//     and so do a stage frame of a replay whose clock wraps and two frames
//     of a whole stage recorded by the real game (tests/demos/stage1.demo);
//  2. real time: the page says whether sound has started, Return starts the
//     stage, stage frames advance at 66.7 ± 2 a second, fire sounds an effect
//     through a running AudioContext, the music plays, and hiding the tab
//     stops the frames and the music;
//  3. watching demos in real time (?demo=, the file picker, the desktop's
//     whole-stage recording, a kept play's Watch) to the harness's closing
//     frame; a play made in the page kept, downloaded and verified by
//     tyvok-headless --verify; Submit against a real tyvok-board (--board);
//     the settings with their keys; touch moving the craft; a gamepad asked
//     for only once the page has heard of it, its d-pad moving the title menu;
//  4. no error in the console, in any.
// usage: node web_test.js --site DIR --harness FILE --data DIR [--shots DIR] [--board FILE]
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {launch, startBoard} = require('./browser');
const zlib = require('zlib');
const {closingFrame} = require('./closing_frame');

function options() {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const need of ['site', 'harness', 'data'])
    if (!o[need]) throw new Error('usage: node web_test.js --site DIR --harness FILE --data DIR [--shots DIR] [--board FILE]');
  return o;
}

// The replays and where each stops to be looked at; the harness writes the
// same moments. In replay.keys, at 250 virtual ms the title menu is up
// (Return comes at 300) and frame 260 is just after a switch away and back
// with every surface lost; the second replay starts its clock 7.3 s before
// the 32-bit wrap, which comes near frame 460; the third is the whole stage
// recorded by the real game (tests/demos), with its loop-turn times and late
// frames, up to its closing lines.
const DEMO = path.join(__dirname, '..', 'demos', 'stage1.demo');
const REPLAYS = [
  {keys: path.join(__dirname, 'replay.keys'), options: [], holds: [
    {name: 'title', harness: ['--shot-ms', '250'], page: ['hold-ms', '250']},
    {name: 'frame100', harness: ['--shot-frame', '100'], page: ['hold-frame', '100']},
    {name: 'frame260', harness: ['--shot-frame', '260'], page: ['hold-frame', '260']},
    {name: 'frame500', harness: ['--shot-frame', '500'], page: ['hold-frame', '500']},
  ]},
  {keys: path.join(__dirname, 'replay.keys'), options: ['clock-start', '4294960000'], holds: [
    {name: 'wrap-frame600', harness: ['--shot-frame', '600'], page: ['hold-frame', '600']},
  ]},
  {keys: path.join(__dirname, 'pause.keys'), options: [], holds: [
    {name: 'pause-frame150', harness: ['--shot-frame', '150'], page: ['hold-frame', '150']},
  ]},
  {keys: DEMO, options: [], holds: [
    {name: 'demo-frame2500', harness: ['--shot-frame', '2500'], page: ['hold-frame', '2500']},
    {name: 'demo-frame4440', harness: ['--shot-frame', '4440'], page: ['hold-frame', '4440']},
  ]},
];
// A short demo watched in real time (?demo=): its closing frame, the last
// before its Esc, equals the harness's, and comes at the game's 15 ms a frame.
const WATCH = {keys: path.join(__dirname, 'watch.demo'), options: [], frame: 399, holds: [
  {name: 'watch-frame399', harness: ['--shot-frame', '399']},
]};
const WATCH_TOLERANCE = 0.05;
const FRAME_RATE = 1000 / 15;
const FRAME_RATE_TOLERANCE = 2;

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
               '.png': 'image/png', '.keys': 'text/plain', '.demo': 'text/plain',
               '.webmanifest': 'application/manifest+json'};

// The site at /, the harness's frames and the script under /replay/.
function serve(site, replay) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let root = site, rel = decodeURIComponent(url.pathname);
    if (rel.startsWith('/replay/')) {
      root = replay;
      rel = rel.slice('/replay'.length);
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function harnessFrames(o, dir, replay) {
  fs.copyFileSync(replay.keys, path.join(dir, path.basename(replay.keys)));
  const args = ['--data', o.data, '--keys', replay.keys, '--until-ms', '120000'];
  for (let i = 0; i < replay.options.length; i += 2) args.push('--' + replay.options[i], replay.options[i + 1]);
  for (const h of replay.holds) {
    for (const ext of ['.png', '.idx']) args.push(h.harness[0], h.harness[1] + ':' + path.join(dir, h.name + ext));
  }
  childProcess.execFileSync(o.harness, args, {stdio: ['ignore', 'ignore', 'inherit']});
}

function watchConsole(page, errors, label) {
  page.on('console', m => {
    if (m.type() === 'error') errors.push(label + ': ' + m.text());
  });
  page.on('pageerror', e => errors.push(label + ': ' + e.message));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

// Compares the canvas (and the held frame's indices) with the harness's frame.
function compareInPage(png, idx) {
  return (async (png, idx) => {
    const held = Module.tyvokPage.held;
    const canvas = Module.canvas;
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const blob = await (await fetch(png)).blob();
    const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const work = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    work.drawImage(bitmap, 0, 0);
    const want = work.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let rgbDiffer = 0, firstRgb = -1;
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
      rgbDiffer = -1;
    } else {
      for (let i = 0; i < want.length; i += 4) {
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] || got[i + 3] !== 255) {
          if (firstRgb < 0) firstRgb = i / 4;
          ++rgbDiffer;
        }
      }
    }
    const indices = new Uint8Array(await (await fetch(idx)).arrayBuffer());
    let idxDiffer = indices.length === held.indices.length ? 0 : -1;
    for (let i = 0; idxDiffer >= 0 && i < indices.length; ++i)
      if (indices[i] !== held.indices[i]) ++idxDiffer;
    return {label: held.label, rgbDiffer, firstRgb, idxDiffer};
  })(png, idx);
}

async function replay(browser, base, errors, replay) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'replay');
  const query = ['keys=replay/' + path.basename(replay.keys)];
  for (let i = 0; i < replay.options.length; i += 2) query.push(replay.options[i] + '=' + replay.options[i + 1]);
  for (const h of replay.holds) query.push(h.page[0] + '=' + h.page[1]);
  await page.goto(base + '?' + query.join('&'));
  for (const h of replay.holds) {
    const label = h.page[0].replace('hold-', '') + ':' + h.page[1];
    await page.waitForFunction(l => Module.tyvokPage.held && Module.tyvokPage.held.label === l,
                               {timeout: 120000}, label);
    const r = await page.evaluate(compareInPage, '/replay/' + h.name + '.png', '/replay/' + h.name + '.idx');
    assert.strictEqual(r.rgbDiffer, 0, `${h.name}: ${r.rgbDiffer} canvas pixels differ from the harness's ` +
                       `(first at ${r.firstRgb % 640},${Math.floor(r.firstRgb / 640)})`);
    assert.strictEqual(r.idxDiffer, 0, `${h.name}: ${r.idxDiffer} palette indices differ from the harness's`);
    console.log(`web: replay ${h.name} (${label}): the canvas equals the harness's frame`);
    await page.evaluate(() => Module.tyvokPage.resume());
  }
  await page.close();
}

// The two ways to watch a demo in real time: the address names it, or the
// player picks the file with the start screen's button.
const WATCH_WAYS = [
  {name: '?demo=', query: '?demo=replay/' + path.basename(WATCH.keys), prompt: 'Press a key or tap to watch replay/watch.demo',
   status: 'Watching replay/watch.demo (Esc ends it).'},
  {name: 'the file picker', query: '', prompt: 'Press a key or tap to play', pick: true,
   status: 'Watching watch.demo (Esc ends it).'},
  // The whole stage the desktop game recorded (tests/demos), to its closing lines: a desktop demo plays on the page.
  {name: '?demo= of the desktop\'s recording', query: '?demo=replay/stage1.demo', frame: 4440, png: 'demo-frame4440',
   prompt: 'Press a key or tap to watch replay/stage1.demo', status: 'Watching replay/stage1.demo (Esc ends it).'},
];

async function watchDemo(browser, base, errors, shots, way) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'demo');
  const warnings = new Map();
  page.on('console', m => {
    if (m.type() === 'warning') warnings.set(m.text(), (warnings.get(m.text()) || 0) + 1);
  });
  await page.goto(base + way.query);
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const prompt = await page.evaluate(() => document.getElementById('cover-text').textContent);
  assert.strictEqual(prompt, way.prompt);
  const closing = way.frame || WATCH.frame, png = way.png || WATCH.holds[0].name;
  await page.evaluate(f => { Module.tyvokPage.grabFrame = f; }, closing);
  if (way.pick) {
    const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 10000}), page.click('#cover-demo')]);
    assert.ok(!chooser.isMultiple(), 'the file picker takes more than one file');
    await chooser.accept([WATCH.keys]);
  } else {
    await page.keyboard.press('Space', {delay: 50});
  }
  const r = await closingFrame(page, '/replay/' + png + '.png', 120000);
  if (shots && !way.pick) await page.screenshot({path: path.join(shots, 'web-demo.png')});
  console.log(`web: watched by ${way.name}: "${prompt}"; "${r.status}" frame ${r.frame} reached at ${r.msPerFrame.toFixed(2)} ms a ` +
              `frame, ${r.differ} pixels differ from the harness's, music at ${r.music.toFixed(2)} s, ` +
              `${r.effects} effects`);
  assert.strictEqual(r.status, way.status);
  assert.strictEqual(r.frame, closing, 'the closing frame was not drawn');
  assert.strictEqual(r.differ, 0, `the closing frame differs from the harness's, the measured frame time aside (first at ${r.first % 640},` +
                     `${Math.floor(r.first / 640)})`);
  assert.ok(Math.abs(r.msPerFrame / 15 - 1) <= WATCH_TOLERANCE, `${r.msPerFrame} ms a frame, not 15 ± 5 %`);
  assert.ok(r.music > 1 && r.effects > 0, 'the demo played without its music or effects');
  // The playback ends with the demo's Esc, and the game goes on from the title menu.
  await page.waitForFunction(() => Module._tyvok_stage_frame() < 0, {timeout: 10000});
  const repeated = [...warnings].filter(([, n]) => n > 1);
  assert.deepStrictEqual(repeated, [], 'a console warning repeats');
  await page.close();
}

// Every play is kept: a stage played in real time (steering, fire, Esc) is
// in the table beside the picture; its demo, as the page downloads it,
// verifies with the desktop's harness (tyvok-headless --verify: the same
// score, every checkpoint); its Watch button opens ?watch=ID, and watched
// it reaches the harness's closing frame.
const KEPT_PLAY_MS = 3000;

// On the page's start screen: a stage played for a few seconds, steering and
// firing, left with Esc; the play the page then keeps.
async function playAndKeep(page) {
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const before = await page.evaluate(async () => (await tyvokPlays.all()).map(p => p.id));
  await page.keyboard.press('Space', {delay: 50});
  await page.waitForFunction(() => Module.tyvokPage.frames > 0, {timeout: 30000});
  await page.keyboard.press('Enter', {delay: 100});
  await page.waitForFunction(() => Module._tyvok_stage_frame() > 0, {timeout: 10000});
  await page.keyboard.down('ControlLeft');
  for (const key of ['ArrowRight', 'ArrowUp', 'ArrowLeft']) {
    await page.keyboard.down(key);
    await sleep(KEPT_PLAY_MS / 3);
    await page.keyboard.up(key);
  }
  await page.keyboard.up('ControlLeft');
  await page.keyboard.press('Escape', {delay: 100});
  await page.waitForFunction(ids => tyvokPlays.all().then(plays => plays.some(p => !ids.includes(p.id))),
                             {timeout: 10000, polling: 200}, before);
  return page.evaluate(async ids => (await tyvokPlays.all()).filter(p => !ids.includes(p.id))[0], before);
}

function playRow(page, id) {
  return page.evaluate(id => {
    const r = document.querySelector(`#plays-table tr[data-id="${id}"]`);
    return r ? [...r.cells].map(c => c.textContent) : null;
  }, id);
}

async function keptPlay(browser, base, errors, o, work, shots) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'kept');
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, {recursive: true});
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.goto(base);
  const play = await playAndKeep(page);
  const row = await playRow(page, play.id);
  if (shots) await page.screenshot({path: path.join(shots, 'web-plays.png')});
  console.log(`web: kept play ${play.name}: score ${play.score}, stage frame ${play.stageFrame}; its row ${JSON.stringify(row)}`);
  assert.ok(row && row[1] === String(play.score), 'the kept play is not in the table');
  assert.ok(!row[4].includes('Submit'), 'Submit offered with no score board');

  await page.click(`#plays-table tr[data-id="${play.id}"] [data-play=download]`);
  const file = path.join(downloads, play.name);
  for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await sleep(100);
  assert.ok(fs.existsSync(file), 'Download wrote no file');
  assert.strictEqual(fs.readFileSync(file, 'utf8'), play.text, 'the downloaded demo is not the kept one');
  const verify = childProcess.spawnSync(o.harness, ['--data', o.data, '--verify', file], {encoding: 'utf8'});
  const verdict = JSON.parse(verify.stdout);
  console.log(`web: tyvok-headless --verify on the downloaded play: exit ${verify.status}, ${verdict.reason}, score ` +
              `${verdict.score}, checkpoints ${verdict.checkpoints} of ${verdict.checkpoints_total}`);
  assert.strictEqual(verify.status, 0, 'the play made in the browser does not verify');
  assert.strictEqual(verdict.score, play.score);
  assert.ok(verdict.checkpoints_total > 0 && verdict.checkpoints === verdict.checkpoints_total, 'no checkpoint, or one differs');

  await page.click(`#plays-table tr[data-id="${play.id}"] [data-play=watch]`);
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const watchUrl = await page.evaluate(() => location.search);
  assert.strictEqual(watchUrl, '?watch=' + play.id);
  await page.close();
  // Watched again: the closing frame, the last before the Esc, as the harness draws it.
  const closing = {keys: file, options: [], holds: [{name: 'kept-closing', harness: ['--shot-frame', String(play.stageFrame - 1)]}]};
  harnessFrames(o, work, closing);
  return {name: 'Watch on a kept play', query: watchUrl, prompt: 'Press a key or tap to watch ' + play.name,
          status: 'Watching ' + play.name + ' (Esc ends it).', frame: play.stageFrame - 1, png: 'kept-closing'};
}

// Submit, against the real score board (tyvok-board, serving the site under
// /play/): nothing reaches the board before the button; the name is asked
// once; the row shows the entry's status until the board has replayed the
// demo: verified, with the play's score.
const PLAYER = 'Web Tester';

async function submitPlay(browser, site, errors, o, work) {
  if (!o.board) {
    console.log('web: no tyvok-board in the build: Submit is not tried against a board');
    return;
  }
  const board = await startBoard(o.board, ['--data', o.data, '--db', path.join(work, 'board.sqlite'), '--site', site,
                                           '--verifier', o.harness, '--workers', '1', '--rate', '0']);
  try {
    const page = await browser.newPage();
    watchConsole(page, errors, 'submit');
    const asked = [];
    page.on('dialog', d => {
      asked.push(d.message());
      d.accept(PLAYER);
    });
    await page.goto(board.base + 'play/');
    const play = await playAndKeep(page);
    const unsent = await get(board.base + 'api/entries/1', '');
    assert.strictEqual(unsent.headers['content-type'].includes('json') && JSON.parse(unsent.body).error, 'no such entry',
                       'something reached the board before Submit');
    // Sent twice: the second time the board knows the demo. The row still shows
    // the first answer until the page has the second, so the wait is for the
    // board's answer to this click before the row is read.
    for (let i = 0; i < 2; ++i) {
      const judged = page.waitForResponse(async r => {
        if (!/\/api\/entries\//.test(r.url())) return false;
        try {
          return (await r.json()).status !== 'pending';
        } catch (e) {
          return true;
        }
      }, {timeout: 60000});
      await page.click(`#plays-table tr[data-id="${play.id}"] [data-play=submit]`);
      await judged;
      await page.waitForFunction(id => {
        const r = document.querySelector(`#plays-table tr[data-id="${id}"]`);
        return r && /^(verified|refuted|marked|refused|unknown)/.test(r.cells[5].textContent);
      }, {timeout: 60000, polling: 250}, play.id);
    }
    const row = await playRow(page, play.id);
    if (o.shots) await page.screenshot({path: path.join(o.shots, 'web-submitted.png')});
    const entry = JSON.parse((await get(board.base + 'api/entries/1', '')).body);
    console.log(`web: Submit to the board at ${board.base}: asked ${JSON.stringify(asked)}; the row says "${row[5]}"; ` +
                `the board's entry: ${entry.name}, ${entry.status}, score ${entry.score}`);
    assert.deepStrictEqual(asked.length, 1, 'the name was not asked exactly once');
    assert.strictEqual(row[5], 'verified, ' + play.score);
    assert.deepStrictEqual([entry.name, entry.status, entry.score], [PLAYER, 'verified', play.score]);
    await page.close();
  } finally {
    board.child.kill();
  }
}

// The settings: changed, kept across a reload (localStorage), given to the
// game that starts, and Reset brings the defaults back.
async function settings(browser, base, errors, shots) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'settings');
  await page.goto(base);
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  await page.click('#settings-open');
  await page.evaluate(() => {
    const set = (id, value) => {
      const e = document.getElementById(id);
      if (e.type === 'checkbox') e.checked = value; else e.value = value;
      e.dispatchEvent(new Event('change', {bubbles: true}));
    };
    set('set-music', '40');
    set('set-effects', '75');
    set('set-mute', true);
    set('set-stage', '2');
    set('set-scale', 'fill');
  });
  // Keys: each row's buttons take the next key pressed, or clear the row.
  for (const k of KEY_CHANGES) {
    await page.click(`#keys-table tr[data-action=${k.action}] [data-keys=${k.button}]`);
    if (k.key) await page.keyboard.press(k.key, {delay: 50});
  }
  const bound = await page.evaluate(() => ({
    rows: Object.fromEntries([...document.querySelectorAll('#keys-table tr')].map(r => [r.dataset.action, r.cells[1].textContent])),
    help: document.getElementById('keys').textContent, pause: document.getElementById('state-pause').textContent,
  }));
  console.log(`web: keys bound in the settings: fire "${bound.rows.fire}", pause "${bound.rows.pause}"; the pause's note ` +
              `"${bound.pause}"`);
  for (const [action, keys] of Object.entries(KEYS_BOUND)) assert.strictEqual(bound.rows[action], keys, action);
  assert.ok(bound.help.includes('X: fire'), 'the key help does not follow the bindings: ' + bound.help);
  assert.strictEqual(bound.pause, 'Paused: F1 or P resumes');
  if (shots) await page.screenshot({path: path.join(shots, 'web-settings.png')});
  await page.reload();
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const kept = await page.evaluate(() => ({
    music: document.getElementById('set-music').value, effects: document.getElementById('set-effects').value,
    mute: document.getElementById('set-mute').checked, stage: document.getElementById('set-stage').value,
    scale: document.getElementById('set-scale').value, sound: document.getElementById('sound').textContent,
    width: document.getElementById('screen').style.width,
  }));
  await page.keyboard.press('Space', {delay: 50});
  await page.waitForFunction(() => Module.tyvokPage.frames > 0, {timeout: 30000});
  const args = await page.evaluate(() => Module.arguments.join(' '));
  // The game reads the bound key as its action, and the key let go of it no more.
  const held = [];
  for (const key of ['KeyX', 'ControlLeft']) {
    await page.keyboard.down(key);
    await sleep(100);
    held.push(await page.evaluate(vk => Module._tyvok_key_held(vk), VK_CONTROL));
    await page.keyboard.up(key);
    await sleep(100);
  }
  console.log(`web: with fire bound to X: X held reads as fire ${held[0]}, Left Ctrl ${held[1]}`);
  assert.deepStrictEqual(held, [1, 0]);
  console.log(`web: settings after a reload: ${JSON.stringify(kept)}; the game was given "${args}"`);
  assert.deepStrictEqual([kept.music, kept.effects, kept.mute, kept.stage, kept.scale], ['40', '75', true, '2', 'fill']);
  assert.strictEqual(kept.sound, 'Sound off (muted in the settings).');
  assert.match(args, /--effects-volume 75 --music-volume 40 --stage 2 --key-fire X --key-pause F1, P/);
  await page.click('#settings-open');
  await page.click('#settings-reset');
  await page.reload();
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const reset = await page.evaluate(() => [document.getElementById('set-music').value,
                                           document.getElementById('set-mute').checked,
                                           document.getElementById('set-stage').value,
                                           localStorage.getItem('tyvok.settings'),
                                           document.querySelector('#keys-table tr[data-action=fire]').cells[1].textContent,
                                           document.getElementById('state-pause').textContent]);
  console.log(`web: after Reset and a reload: ${JSON.stringify(reset)}`);
  assert.deepStrictEqual(reset, ['100', false, '1', null, 'Left Ctrl, Right Ctrl, Z, Space', 'Paused: F1 resumes']);
  await page.close();
}

// The key changes the settings' rows get, and what the rows then say.
const KEY_CHANGES = [
  {action: 'fire', button: 'clear'},
  {action: 'fire', button: 'add', key: 'KeyX'},
  {action: 'pause', button: 'add', key: 'KeyP'},
];
const KEYS_BOUND = {fire: 'X', pause: 'F1, P', up: 'Up'};

// Touch on a phone (390 x 844): a tap starts, a tap on the title's first item
// starts the stage, and two fingers at once steer right on the pad and hold
// fire: the game reads Right and Ctrl held and fires, and lets both go after.
const VK_RIGHT = 0x27, VK_CONTROL = 0x11;
// Where on the pad a finger pushes (of its width and height), and the way
// the craft goes: right, left, up, then down (it starts near the bottom).
const PAD_WAYS = [
  {name: 'right', at: [0.95, 0.5], axis: 'x', sign: 1},
  {name: 'left', at: [0.05, 0.5], axis: 'x', sign: -1},
  {name: 'up', at: [0.5, 0.05], axis: 'y', sign: -1},
  {name: 'down', at: [0.5, 0.95], axis: 'y', sign: 1},
];
const MIN_CRAFT_MOVE = 20;  // pixels in 0.4 s: the craft goes several a frame

async function touch(browser, base, errors, shots) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'touch');
  await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true});
  await page.goto(base);
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  await page.tap('#cover');
  await page.waitForFunction(() => Module.tyvokPage.frames > 0, {timeout: 30000});
  await sleep(300);
  const layout = await page.evaluate(() => {
    const box = e => { const r = document.getElementById(e).getBoundingClientRect();
                       return {x: r.left, y: r.top, w: r.width, h: r.height}; };
    return {canvas: box('screen'), pad: box('pad'), fire: box('fire'), touch: !document.getElementById('touch').hidden};
  });
  if (shots) await page.screenshot({path: path.join(shots, 'web-phone.png')});
  assert.ok(layout.touch, 'no touch controls on a touch screen');
  const c = layout.canvas;
  await page.touchscreen.tap(c.x + c.w * 320 / 640, c.y + c.h * 400 / 480);
  await page.waitForFunction(() => Module._tyvok_stage_frame() > 0, {timeout: 10000});
  const client = await page.target().createCDPSession();
  Object.assign(layout, await page.evaluate(() => {
    const box = e => { const r = document.getElementById(e).getBoundingClientRect();
                       return {x: r.left, y: r.top, w: r.width, h: r.height}; };
    return {pad: box('pad'), fire: box('fire')};
  }));
  // Each way on the pad moves the craft that way on the picture (as the game counts its place).
  const craft = () => page.evaluate(() => ({x: Module._tyvok_craft_x(), y: Module._tyvok_craft_y()}));
  await page.waitForFunction(() => Module._tyvok_craft_x() >= 0, {timeout: 10000});
  for (const way of PAD_WAYS) {
    const at = {x: layout.pad.x + layout.pad.w * way.at[0], y: layout.pad.y + layout.pad.h * way.at[1], id: 1};
    const from = await craft();
    await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
    await sleep(400);
    const to = await craft();
    await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await sleep(100);
    const moved = {x: to.x - from.x, y: to.y - from.y};
    console.log(`web: phone: the pad pushed ${way.name}: the craft from ${from.x},${from.y} to ${to.x},${to.y}`);
    assert.ok(moved[way.axis] * way.sign >= MIN_CRAFT_MOVE, `the pad pushed ${way.name} did not move the craft that way`);
    assert.ok(Math.abs(moved[way.axis === 'x' ? 'y' : 'x']) < MIN_CRAFT_MOVE,
              `the pad pushed ${way.name} moved the craft across too`);
  }
  const padAt = {x: layout.pad.x + layout.pad.w * 0.95, y: layout.pad.y + layout.pad.h / 2, id: 1};
  const fireAt = {x: layout.fire.x + layout.fire.w / 2, y: layout.fire.y + layout.fire.h / 2, id: 2};
  const effects0 = await page.evaluate(() => Module.tyvokPage.effects);
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [padAt]});
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [padAt, fireAt]});
  await sleep(600);
  const during = await page.evaluate((r, f) => ({right: Module._tyvok_key_held(r), fire: Module._tyvok_key_held(f),
                                                 effects: Module.tyvokPage.effects}), VK_RIGHT, VK_CONTROL);
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(200);
  const after = await page.evaluate((r, f) => ({right: Module._tyvok_key_held(r), fire: Module._tyvok_key_held(f)}),
                                    VK_RIGHT, VK_CONTROL);
  console.log(`web: phone: picture ${c.w}x${c.h.toFixed(0)}, pad at ${layout.pad.x},${layout.pad.y.toFixed(0)}, ` +
              `fire at ${layout.fire.x},${layout.fire.y.toFixed(0)}; two fingers: Right ${during.right}, ` +
              `fire ${during.fire}, ${during.effects - effects0} effects; let go: Right ${after.right}, fire ${after.fire}`);
  assert.strictEqual(c.w, 390, 'the picture does not fill the phone\'s width');
  assert.deepStrictEqual([during.right, during.fire], [1, 1], 'steering and firing at once did not reach the game');
  assert.ok(during.effects > effects0, 'firing by touch started no effect');
  assert.deepStrictEqual([after.right, after.fire], [0, 0], 'the keys stay held after the fingers let go');
  await page.close();
}

// Offline: a first visit leaves the site in the service worker's cache; with
// the server stopped, a second visit still plays.
async function offline(browser, site, errors) {
  const server = await serve(site, site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const page = await browser.newPage();
  watchConsole(page, errors, 'offline');
  await page.goto(base);
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise(r => setTimeout(r, 100));
    const names = await caches.keys();
    const files = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
    return {names, files, controlled: !!navigator.serviceWorker.controller};
  });
  server.closeAllConnections();
  await new Promise(resolve => server.close(resolve));
  const down = await get(base, '').then(() => 'answered', () => 'no answer');
  await page.reload();
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 30000});
  await page.keyboard.press('Space', {delay: 100});
  await page.waitForFunction(() => Module.tyvokPage.frames > 0, {timeout: 30000});
  console.log(`web: offline: cache ${cached.names.join(',')} with ${cached.files} files, controlled ` +
              `${cached.controlled}; with the server stopped (a fetch: ${down}) the page came back and the title shows`);
  assert.ok(cached.controlled && cached.files >= 12, 'the site is not in the service worker\'s cache');
  assert.strictEqual(down, 'no answer', 'the server still answers');
  await page.close();
}

// A gamepad the page hears of: a pad of the browser's standard layout put in
// place of the browser's own (none here) and told of by the page's events.
// The page asks for the pads only while its events say one is in; with one
// in, its d-pad moves the title menu; once it is gone, it is asked no more.
function fakePad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: 0, axes: [0, 0, 0, 0], buttons};
  window.__pad = {pad, asked: 0, list: [null, null, null, null]};
  navigator.getGamepads = () => {
    ++window.__pad.asked;
    return window.__pad.list;
  };
  window.__pad.tell = (type, there) => {
    window.__pad.list[0] = there ? pad : null;
    pad.connected = there;
    window.dispatchEvent(Object.assign(new Event(type), {gamepad: pad}));
  };
  window.__pad.press = (i, down) => {
    buttons[i].pressed = down;
    buttons[i].value = down ? 1 : 0;
    pad.timestamp = performance.now();
  };
}

async function gamepad(browser, base, errors) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'gamepad');
  await page.evaluateOnNewDocument(fakePad);
  await page.goto(base);
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  await page.keyboard.press('Space', {delay: 100});
  await page.waitForFunction(() => Module.tyvokPage.frames > 0, {timeout: 60000});
  await sleep(500);
  const asked = () => page.evaluate(() => window.__pad.asked);
  const none = await asked();
  const DOWN = 13;  // the d-pad's down in the standard layout
  const item = await page.evaluate(() => Module._tyvok_menu_item());
  await page.evaluate(() => window.__pad.tell('gamepadconnected', true));
  await page.evaluate(i => window.__pad.press(i, true), DOWN);
  await sleep(300);
  await page.evaluate(i => window.__pad.press(i, false), DOWN);
  await sleep(300);
  const moved = await page.evaluate(() => Module._tyvok_menu_item());
  const within = await asked();
  await page.evaluate(() => window.__pad.tell('gamepaddisconnected', false));
  await sleep(200);
  const gone = await asked();
  await sleep(500);
  const after = await asked();
  console.log(`web: gamepad: asked ${none} times before the page heard of it, ${within} with it in; its d-pad ` +
              `moved the title menu from ${item} to ${moved}; asked ${after - gone} times in 500 ms once it was gone`);
  assert.strictEqual(none, 0, 'the page asked for the pads before it heard of one');
  assert.ok(within > 0, 'the page did not ask for the pad it heard of');
  assert.notStrictEqual(moved, item, 'the pad\'s d-pad did not move the title menu');
  assert.strictEqual(after, gone, 'the page still asks for the pads after the last one went');
  await page.close();
}

async function stageFrame(page) {
  return page.evaluate(() => ({frame: Module._tyvok_stage_frame(), ms: performance.now()}));
}

async function realTime(browser, base, errors, shots) {
  const page = await browser.newPage();
  watchConsole(page, errors, 'play');
  await page.goto(base);
  // The page's start screen, over the picture, until a key or a tap.
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 60000});
  const prompt = await page.evaluate(() => document.getElementById('cover-text').textContent);
  console.log(`web: the start screen says "${prompt}"`);
  assert.strictEqual(prompt, 'Press a key or tap to play');
  if (shots) await page.screenshot({path: path.join(shots, 'web-start.png')});
  await page.keyboard.press('Space', {delay: 100});
  await page.waitForFunction(() => Module.tyvokPage.frames > 0, {timeout: 60000});
  const toTitle = await page.evaluate(() => Module.tyvokPage.firstFrameAt);
  console.log(`web: from the page's start to the title: ${toTitle.toFixed(0)} ms`);
  await sleep(300);
  const before = await page.evaluate(() => ({
    context: Module.tyvokPage.audioContext ? Module.tyvokPage.audioContext.state : 'none',
    said: document.getElementById('sound').textContent,
  }));
  // Headless Chromium under automation counts the page as used already, so
  // the context may run before any key; the page's note follows its state.
  console.log(`web: before a key: AudioContext ${before.context}, the page says "${before.said}"`);
  const note = before.context === 'running' ? 'Sound on.' : 'Sound starts with your first key press.';
  assert.strictEqual(before.said, note, 'the page says the wrong thing about the sound');
  if (shots) await page.screenshot({path: path.join(shots, 'web-title.png')});

  // Held as a player holds a key: a tap shorter than a turn of the title
  // menu's loop is missed, in the browser as on the desktop.
  await page.keyboard.press('Enter', {delay: 100});
  await page.waitForFunction(() => Module._tyvok_stage_frame() > 0, {timeout: 30000});
  await sleep(500);
  const a = await stageFrame(page);
  await sleep(3000);
  const b = await stageFrame(page);
  const rate = (b.frame - a.frame) / ((b.ms - a.ms) / 1000);
  console.log(`web: ${b.frame - a.frame} stage frames in ${(b.ms - a.ms).toFixed(0)} ms: ${rate.toFixed(2)} a second`);
  assert.ok(Math.abs(rate - FRAME_RATE) <= FRAME_RATE_TOLERANCE, `frame rate ${rate.toFixed(2)}, not 66.7 ± 2`);

  await page.keyboard.down('ControlLeft');
  await sleep(400);
  const sound = await page.evaluate(() => ({
    context: Module.tyvokPage.audioContext ? Module.tyvokPage.audioContext.state : 'none',
    effects: Module.tyvokPage.effects,
    music: Module.tyvokPage.musicPlayer ? Module.tyvokPage.musicPlayer.sounding : false,
  }));
  if (shots) await page.screenshot({path: path.join(shots, 'web-play.png')});
  await page.keyboard.up('ControlLeft');
  console.log(`web: AudioContext ${sound.context}, ${sound.effects} effects started, music playing: ${sound.music}`);
  assert.strictEqual(sound.context, 'running', 'the AudioContext is not running after a key');
  assert.ok(sound.effects > 0, 'firing started no effect');
  assert.ok(sound.music, 'the music does not play');

  // Another tab in front: the game stops, and goes on when it comes back.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const away = await page.evaluate(() => ({
    hidden: document.visibilityState,
    frame: Module._tyvok_stage_frame(),
    music: Module.tyvokPage.musicPlayer.sounding,
  }));
  await sleep(500);
  const stillAway = await page.evaluate(() => Module._tyvok_stage_frame());
  await page.bringToFront();
  await sleep(500);
  const back = await page.evaluate(() => ({
    frame: Module._tyvok_stage_frame(),
    music: Module.tyvokPage.musicPlayer.sounding,
  }));
  await other.close();
  console.log(`web: tab switch: ${away.hidden}, frames ${away.frame} -> ${stillAway} away, ${back.frame} back`);
  assert.strictEqual(away.hidden, 'hidden', 'the other tab did not hide the game');
  assert.strictEqual(stillAway, away.frame, 'frames went on while the tab was hidden');
  assert.ok(!away.music, 'the music went on while the tab was hidden');
  assert.ok(back.frame > stillAway && back.music, 'the game did not go on when the tab came back');

  // F1 pauses, and the status line says so; F1 again resumes.
  const statusNow = () => page.evaluate(() => document.getElementById('status').textContent);
  const pauseShown = () => page.evaluate(() => {
    const e = document.getElementById('state-pause');
    return e.hidden ? '' : e.textContent;
  });
  await page.keyboard.press('F1', {delay: 100});
  await sleep(300);
  const musicAt = () => page.evaluate(() => Module.tyvokPage.musicPlayer.currentTime);
  const paused = {status: await statusNow(), frame: (await stageFrame(page)).frame, shown: await pauseShown(),
                  music: await musicAt()};
  if (shots) await page.screenshot({path: path.join(shots, 'web-paused.png')});
  await sleep(500);
  const stillPaused = (await stageFrame(page)).frame;
  const musicPaused = await musicAt();
  await page.keyboard.press('F1', {delay: 100});
  await sleep(500);
  const resumed = {status: await statusNow(), frame: (await stageFrame(page)).frame, shown: await pauseShown()};
  console.log(`web: F1: "${paused.status}", frames ${paused.frame} -> ${stillPaused}; F1: "${resumed.status}", ` +
              `frame ${resumed.frame}`);
  assert.strictEqual(paused.status, 'Paused.', 'the status line does not say the game is paused');
  assert.strictEqual(stillPaused, paused.frame, 'frames went on while paused');
  console.log(`web: the music while paused: ${paused.music.toFixed(2)} s -> ${musicPaused.toFixed(2)} s`);
  assert.ok(musicPaused > paused.music, 'the music did not play on through the pause');
  assert.strictEqual(resumed.status, 'Running.', 'the status line still says paused');
  assert.ok(resumed.frame > stillPaused, 'F1 again did not resume');
  console.log(`web: beside the picture while paused: "${paused.shown}", resumed: "${resumed.shown}"`);
  assert.strictEqual(paused.shown, 'Paused: F1 resumes', 'the pause is not shown beside the picture');
  assert.strictEqual(resumed.shown, '', 'the pause is still shown after resuming');

  // Esc leaves the stage; on the title, Down and Return choose 나가기 and the game
  // ends: the page offers to play again, and a new game comes up without a reload.
  await page.keyboard.press('Escape', {delay: 100});
  await page.waitForFunction(() => Module._tyvok_stage_frame() < 0, {timeout: 10000});
  await sleep(300);
  await page.keyboard.press('ArrowDown', {delay: 100});
  await sleep(200);
  await page.keyboard.press('Enter', {delay: 100});
  await page.waitForFunction(() => Module.tyvokPage.screen === 'ended', {timeout: 10000});
  const ended = await page.evaluate(() => ({text: document.getElementById('cover-text').textContent,
                                             action: document.getElementById('cover-action').textContent}));
  if (shots) await page.screenshot({path: path.join(shots, 'web-ended.png')});
  const firstRun = await page.evaluate(() => Module.tyvokPage);
  await page.click('#cover-action');
  await page.waitForFunction(() => Module.tyvokPage.screen === 'playing' && Module.tyvokPage.frames > 0,
                             {timeout: 30000});
  await page.keyboard.press('Enter', {delay: 100});
  await page.waitForFunction(() => Module._tyvok_stage_frame() > 0, {timeout: 10000});
  const again = await stageFrame(page);
  console.log(`web: after 나가기 the page says "${ended.text}" with "${ended.action}"; played again to stage ` +
              `frame ${again.frame}`);
  assert.strictEqual(ended.text, 'The game has ended.');
  assert.strictEqual(ended.action, 'Play again');
  assert.ok(firstRun.ended, 'the first game did not end');
  await page.close();
}

// Each failure gets a screen of its own over the picture, in words, with a way
// back to the title.
const FAILURES = [
  {query: 'keys=replay/nonexistent.keys', text: 'Cannot load replay/nonexistent.keys: HTTP 404 Not Found.'},
  {query: 'keys=replay/replay.keys&clock-start=abc', detail: 'clock-start=abc: not a whole number.'},
  {query: 'keys=replay/replay.keys&hold-frame=100,x', detail: 'hold-frame=x: not a whole number.'},
  {query: 'keys=replay/replay.keys&stage=256', detail: 'stage=256: out of range (0 to 255).'},
  {query: 'keys=replay/replay.keys&work-ms=99999999999', detail: 'work-ms=99999999999: out of range (0 to 4294967295).'},
  {query: 'keys=index.html', text: 'The game stopped (exit code 1).', detail: /index\.html: line 1: /},
];

async function failures(browser, base, shots) {
  const page = await browser.newPage();
  for (const f of FAILURES) {
    await page.goto(base + '?' + f.query);
    await page.waitForFunction(() => Module.tyvokPage.screen === 'error', {timeout: 30000});
    const got = await page.evaluate(() => ({
      text: document.getElementById('cover-text').textContent,
      detail: document.getElementById('cover-detail').textContent,
      back: document.getElementById('cover-back').hidden ? null : document.getElementById('cover-back').href,
    }));
    console.log(`web: ?${f.query}: "${got.text}" ${got.detail ? '"' + got.detail.replace(/\n/g, ' | ') + '"' : ''}`);
    if (f.text) assert.strictEqual(got.text, f.text);
    if (f.detail instanceof RegExp) assert.match(got.detail, f.detail);
    else if (f.detail) assert.strictEqual(got.detail, f.detail);
    assert.strictEqual(got.back, base, 'no way back to the title');
    if (shots && f === FAILURES[0]) await page.screenshot({path: path.join(shots, 'web-error.png')});
  }
  // The way back leads to the title's start screen.
  await page.click('#cover-back');
  await page.waitForFunction(() => Module.tyvokPage.screen === 'start', {timeout: 30000});
  console.log('web: "Back to the title" leads to the start screen');
  await page.close();

  // A browser without WebAssembly's SIMD is told so before anything is downloaded.
  const old = await browser.newPage();
  await old.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
  const asked = [];
  old.on('request', r => asked.push(new URL(r.url()).pathname));
  await old.goto(base);
  await old.waitForFunction(() => Module.tyvokPage.screen === 'error', {timeout: 30000});
  const said = await old.evaluate(() => [document.getElementById('cover-text').textContent,
                                         document.getElementById('cover-detail').textContent]);
  console.log(`web: without SIMD: "${said[0]}" "${said[1]}"; asked for ${asked.join(', ')}`);
  assert.strictEqual(said[0], 'This browser cannot run the game.');
  assert.match(said[1], /WebAssembly with SIMD/);
  assert.ok(!asked.some(p => /game\.(wasm|data)$/.test(p)), 'the game was downloaded all the same');
  await old.close();
}

// The site's own server (scripts/serve.py, what ./play.sh --web runs): each
// file sent compressed as the browser accepts it, with Content-Encoding and
// Vary, and the bytes the same as the file's once decompressed.
const SERVE = path.join(__dirname, '..', '..', 'scripts', 'serve.py');

function startServe(site) {
  const child = childProcess.spawn('python3', [SERVE, site, '0'], {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    child.stdout.once('data', d => resolve({child, base: String(d).trim()}));
    child.once('exit', code => reject(new Error('scripts/serve.py exited with ' + code)));
  });
}

function get(url, encoding) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: encoding ? {'Accept-Encoding': encoding} : {}}, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => resolve({headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}

const ENCODINGS = [
  {accept: 'gzip, deflate, br', want: 'br', unpack: zlib.brotliDecompressSync},
  {accept: 'gzip', want: 'gzip', unpack: zlib.gunzipSync},
  {accept: '', want: undefined, unpack: b => b},
];

async function compressed(site) {
  const served = await startServe(site);
  try {
    for (const file of ['game.wasm', 'game.data', 'index.html']) {
      const original = fs.readFileSync(path.join(site, file));
      for (const e of ENCODINGS) {
        const r = await get(served.base + file, e.accept);
        const want = e.want === 'br' && !fs.existsSync(path.join(site, file + '.br')) ? 'gzip' : e.want;
        assert.strictEqual(r.headers['content-encoding'], want, `${file} for "${e.accept}"`);
        assert.strictEqual(r.headers['vary'], 'Accept-Encoding', `${file}: no Vary`);
        const body = want === 'gzip' ? zlib.gunzipSync(r.body) : e.unpack(r.body);
        assert.ok(body.equals(original), `${file} sent as ${want} is not the file`);
        console.log(`web: serve.py: ${file} for "${e.accept}": ${want || 'identity'}, ${r.body.length} bytes`);
      }
    }
  } finally {
    served.child.kill();
  }
}

(async () => {
  const o = options();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tyvok-web-'));
  let browser = null, server = null;
  try {
    await compressed(path.resolve(o.site));
    for (const r of REPLAYS.concat([WATCH])) harnessFrames(o, work, r);
    server = await serve(path.resolve(o.site), work);
    const base = `http://127.0.0.1:${server.address().port}/`;
    browser = await launch(path.join(work, 'profile'));
    const errors = [];
    for (const r of REPLAYS) await replay(browser, base, errors, r);
    await failures(browser, base, o.shots);
    for (const way of WATCH_WAYS) await watchDemo(browser, base, errors, o.shots, way);
    await watchDemo(browser, base, errors, o.shots, await keptPlay(browser, base, errors, o, work, o.shots));
    await submitPlay(browser, path.resolve(o.site), errors, o, work);
    await settings(browser, base, errors, o.shots);
    await touch(browser, base, errors, o.shots);
    await offline(browser, path.resolve(o.site), errors);
    await realTime(browser, base, errors, o.shots);
    await gamepad(browser, base, errors);
    assert.deepStrictEqual(errors, [], 'errors in the console');
    console.log('web: all checks passed');
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
})().catch(e => {
  console.error('web: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
