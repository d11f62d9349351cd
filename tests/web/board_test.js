// The score board's page in headless Chromium: tyvok-board (with the web
// build as its --site) replays two plays the game recorded; its page ranks
// them best first, and the top one's "watch" link opens the web build, which
// plays that demo in real time to the same closing frame as the harness
// draws for it (the measured frame time of the status line aside).
// usage: node board_test.js --site DIR --build DIR
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {launch, startBoard} = require('./browser');
const {closingFrame} = require('./closing_frame');

// Two plays of stage 1 that leave it at frame 300: one fires and steers, one only flies.
const PLAYS = [
  {name: 'Pilot <one>', keys: '@10 CONTROL down\n@40 LEFT down\n@120 LEFT up\n@120 RIGHT down\n@250 RIGHT up\n'},
  {name: 'Pilot "two"', keys: '@40 RIGHT down\n@120 RIGHT up\n'},
];
const LEAVE = '@300 ESCAPE down\n@300 ESCAPE up\n';
const CLOSING_FRAME = 299;

function options() {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!o.site || !o.build) throw new Error('usage: node board_test.js --site DIR --build DIR');
  return o;
}

function record(o, dir, play, i) {
  const keys = path.join(dir, `play${i}.keys`), demo = path.join(dir, `play${i}.demo`);
  fs.writeFileSync(keys, '300 RETURN down\n400 RETURN up\n' + play.keys + LEAVE + '20000 ESCAPE down\n');
  childProcess.execFileSync(path.join(o.build, 'tests/board/record_demo'), [path.join(o.build, 'data'), keys, demo]);
  const text = fs.readFileSync(demo, 'utf8');
  const score = Number(/# end: score ([0-9]+),/.exec(text)[1]);
  return {name: play.name, demo: text, file: demo, score};
}

(async () => {
  const o = options();
  o.site = path.resolve(o.site);
  o.build = path.resolve(o.build);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tyvok-board-web-'));
  let browser = null, board = null;
  try {
    const plays = PLAYS.map((p, i) => record(o, work, p, i));
    assert.notStrictEqual(plays[0].score, plays[1].score, 'the two plays should score apart');
    const best = [...plays].sort((a, b) => b.score - a.score);
    const png = path.join(work, 'closing.png');
    childProcess.execFileSync(path.join(o.build, 'tyvok-headless'),
                              ['--data', path.join(o.build, 'data'), '--keys', best[0].file, '--until-ms', '120000',
                               '--shot-frame', `${CLOSING_FRAME}:${png}`], {stdio: ['ignore', 'ignore', 'inherit']});
    board = await startBoard(path.join(o.build, 'tyvok-board'),
                             ['--data', path.join(o.build, 'data'), '--db', path.join(work, 'board.sqlite'),
                              '--site', o.site, '--rate', '0']);
    const base = `http://127.0.0.1:${board.port}`;
    browser = await launch(path.join(work, 'profile'));
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('response', r => { if (r.status() >= 400) errors.push(`${r.url()}: HTTP ${r.status()}`); });

    // Sent from the page, as a form; each replayed by the game before it is ranked.
    await page.goto(base + '/');
    const ids = await page.evaluate(async plays => {
      const ids = [];
      for (const p of plays) {
        const form = new FormData();
        form.append('name', p.name);
        form.append('demo', new Blob([p.demo], {type: 'text/plain'}), 'run.demo');
        const r = await fetch('/api/demos', {method: 'POST', body: form});
        ids.push((await r.json()).id);
      }
      for (let i = 0; i < 600; ++i) {
        const states = await Promise.all(ids.map(async id => (await (await fetch('/api/entries/' + id)).json()).status));
        if (states.every(s => s !== 'pending')) return {ids, states};
        await new Promise(r => setTimeout(r, 50));
      }
      return {ids, states: null};
    }, plays.map(p => ({name: p.name, demo: p.demo})));
    assert.deepStrictEqual(ids.states, ['verified', 'verified'], 'the plays were not verified');

    await page.goto(base + '/');
    const rows = await page.evaluate(() => [...document.querySelectorAll('table')[0].querySelectorAll('tr')].slice(1)
      .map(tr => ({rank: tr.cells[0].textContent, name: tr.cells[1].textContent, score: Number(tr.cells[2].textContent),
                   watch: tr.querySelector('a').getAttribute('href')})));
    console.log('board web: the ranking: ' + rows.map(r => `${r.rank}. ${r.name} ${r.score}`).join(', '));
    assert.deepStrictEqual(rows.map(r => [r.name, r.score]), best.map(p => [p.name, p.score]), 'the ranking');

    // The top entry watched on the site the board serves.
    await Promise.all([page.waitForNavigation(), page.click('table tr:nth-child(2) a')]);
    assert.strictEqual(new URL(page.url()).pathname + new URL(page.url()).search, rows[0].watch);
    await page.waitForFunction(() => window.Module && Module.tyvokPage && Module.tyvokPage.screen === 'start',
                               {timeout: 60000});
    await page.keyboard.press('Space', {delay: 50});
    await page.evaluate(f => { Module.tyvokPage.grabFrame = f; }, CLOSING_FRAME);
    const r = await closingFrame(page, 'data:image/png;base64,' + fs.readFileSync(png).toString('base64'), 60000);
    console.log(`board web: watched ${rows[0].watch}: frame ${r.frame}, ${r.differ} pixels differ from the harness's`);
    assert.strictEqual(r.frame, CLOSING_FRAME, 'the closing frame was not drawn');
    assert.strictEqual(r.differ, 0, "the closing frame differs from the harness's");
    assert.deepStrictEqual(errors, [], 'errors in the console');
    console.log('board web: all checks passed');
  } finally {
    if (browser) await browser.close();
    if (board) board.child.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
})().catch(e => {
  console.error('board web: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
