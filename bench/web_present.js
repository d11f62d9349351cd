// The browser build at the display's refresh, and what it costs: one run of
// the site in headless Chromium (60 Hz), measured, never asserted.
//   node bench/web_present.js SITE_DIR
// (puppeteer-core from tests/web: run tests/web/run once first.)
// Phases, in one run: the title idle, play (F12 invincible, fire held,
// steering now and then) for 20 s counting refreshes, then 8 s more for its
// CPU (without the counting), paused (F1), hidden (another tab in front), and
// the floor (the game's page closed, an empty page that puts a new picture
// on the canvas as often as the game makes one).
// Prints for each the renderer processes' CPU from /proc over 8 s (% of one
// core, all renderers summed), and for play the refresh figures:
//  - repeats: refreshes that got no new picture while the stage ran (a page
//    that puts nothing for a frame the same as the picture before counts one);
//  - doubles: refreshes that got two or more new pictures (all but the last unseen);
//  - never shown: the game's frames that never reached the screen;
// counted by wrapping the canvas's putImageData and a requestAnimationFrame
// loop, so that the same script measures any version of the page; and the
// page's own present figures where it has them (Module.tyvokPage.present).
//   node bench/web_present.js SITE_DIR --threads
// also prints each phase's busiest threads, of every process of the browser
// (the renderers' threads first), to see where the CPU goes.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'puppeteer-core'));

const CPU_MS = 8000;
const PLAY_MS = 20000;
const TICKS = 100;  // clock ticks a second in /proc/PID/stat (USER_HZ)
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The floor, in the same run: a page that does nothing but put a new
// 640 x 480 picture on a desynchronized canvas at the game's 66.7 frames a
// second, from a timer, as the game's page does in play.
const FLOOR_PAGE = `<!doctype html><meta charset="utf-8"><body style="margin:0;background:#000">
<canvas width="640" height="480"></canvas><script>
const context = document.querySelector('canvas').getContext('2d', {alpha: false, desynchronized: true});
const image = context.createImageData(640, 480), pixels = new Uint32Array(image.data.buffer);
let n = 0;
setInterval(() => {
  pixels.fill(0xFF000000 | (++n * 2654435761 >>> 8), (n % 480) * 640, (n % 480 + 1) * 640);
  context.putImageData(image, 0, 0);
}, 15);
</script>`;

function serve(site) {
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    if (rel === '/bench-floor.html') {
      res.writeHead(200, {'Content-Type': 'text/html'});
      res.end(FLOOR_PAGE);
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(site, path.normalize(rel));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function children(pid) {
  const out = [];
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) out.push(Number(d), ...children(Number(d)));
    } catch (e) { /* gone */ }
  }
  return out;
}

function renderers(browserPid) {
  return children(browserPid).filter(p => {
    try {
      return fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').includes('--type=renderer');
    } catch (e) {
      return false;
    }
  });
}

function cpuTicks(pids) {
  let sum = 0;
  for (const p of pids) {
    try {
      const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').slice(fs.readFileSync(`/proc/${p}/stat`, 'utf8')
          .lastIndexOf(')') + 2).split(' ');
      sum += Number(f[11]) + Number(f[12]);
    } catch (e) { /* gone */ }
  }
  return sum;
}

// Every thread of these processes: {"process type/thread name": ticks}.
function threadTicks(pids) {
  const out = {};
  for (const p of pids) {
    let type = 'browser';
    try {
      const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${p}/cmdline`, 'utf8'));
      if (m) type = m[1];
      for (const t of fs.readdirSync(`/proc/${p}/task`)) {
        const stat = fs.readFileSync(`/proc/${p}/task/${t}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${type}/${name}`;
        out[key] = (out[key] || 0) + Number(f[11]) + Number(f[12]);
      }
    } catch (e) { /* gone */ }
  }
  return out;
}

const THREADS = process.argv.includes('--threads');

async function cpu(browser, label) {
  const pids = renderers(browser.process().pid);
  const all = [browser.process().pid, ...children(browser.process().pid)];
  const a = cpuTicks(pids), t0 = Date.now(), ta = THREADS ? threadTicks(all) : null;
  await sleep(CPU_MS);
  const used = (cpuTicks(pids) - a) / TICKS, wall = (Date.now() - t0) / 1000;
  const share = 100 * used / wall;
  console.log(`cpu ${label}: ${share.toFixed(1)} % of a core (${pids.length} renderers, ${wall.toFixed(1)} s)`);
  if (THREADS) {
    const tb = threadTicks(all);
    const rows = Object.keys(tb).map(k => [k, 100 * (tb[k] - (ta[k] || 0)) / TICKS / wall]).filter(r => r[1] > 0.05)
        .sort((x, y) => (y[0].startsWith('renderer/') - x[0].startsWith('renderer/')) || y[1] - x[1]);
    for (const [k, v] of rows) console.log(`  ${v.toFixed(1).padStart(5)} %  ${k}`);
  }
  return share;
}

// In the page before its scripts: count pictures put and refreshes.
function counting() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.__bench = {puts: 0, refreshes: [], on: false, last: 0};
  CanvasRenderingContext2D.prototype.putImageData = function() {
    ++window.__bench.puts;
    return put.apply(this, arguments);
  };
  // Only while counting: a loop of its own at every refresh would cost the
  // renderer what the CPU figures are to show.
  window.__bench.start = function() {
    const b = window.__bench;
    b.on = true;
    b.last = b.puts;
    (function refresh() {
      if (!b.on) return;
      b.refreshes.push(b.puts - b.last);
      b.last = b.puts;
      requestAnimationFrame(refresh);
    })();
  };
}

(async () => {
  const site = path.resolve(process.argv.slice(2).filter(a => !a.startsWith('--'))[0] || 'build-web/site');
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tyvok-bench-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: false, args, defaultViewport: {width: 1000, height: 820}});
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(counting);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    // A start screen takes a key; an older page ignores it on the title.
    await sleep(1500);
    await page.keyboard.press('Space', {delay: 100});
    await page.waitForFunction(() => window.Module && Module.tyvokPage && Module.tyvokPage.frames > 0,
                               {timeout: 60000});
    await sleep(1000);
    const title = await cpu(browser, 'title (idle)');

    await page.keyboard.press('Enter', {delay: 100});
    await page.waitForFunction(() => Module._tyvok_stage_frame() > 0, {timeout: 30000});
    // The craft reads F12 once it is on the field: pressed again a moment later.
    await page.keyboard.press('F12', {delay: 100});
    await page.keyboard.down('ControlLeft');
    await sleep(1500);
    await page.keyboard.press('F12', {delay: 200});
    await page.evaluate(() => {
      window.__bench.start();
      window.__bench.frames0 = Module._tyvok_stage_frame();
      window.__bench.t0 = performance.now();
      window.__bench.present0 = Module.tyvokPage.present ? Module.tyvokPage.present() : null;
    });
    const steer = (async () => {
      for (let i = 0; i < (PLAY_MS + CPU_MS) / 1000; ++i) {
        const key = i % 2 ? 'ArrowLeft' : 'ArrowRight';
        await page.keyboard.down(key);
        await sleep(500);
        await page.keyboard.up(key);
        await sleep(500);
      }
    })();
    await sleep(PLAY_MS);
    const r = await page.evaluate(() => {
      const b = window.__bench;
      b.on = false;
      b.refreshes.shift();  // the part of a refresh before the count began
      return {refreshes: b.refreshes, frames: Module._tyvok_stage_frame() - b.frames0,
              ms: performance.now() - b.t0, present0: b.present0,
              present: Module.tyvokPage.present ? Module.tyvokPage.present() : null};
    });
    const play = await cpu(browser, 'play');
    const still = await page.evaluate(() => Module._tyvok_stage_frame());
    if (still < 0) console.log('bench: the stage ended before the play phase\'s CPU was measured: its figure is not play\'s');
    await steer;
    await page.keyboard.up('ControlLeft');
    const n = r.refreshes.length;
    const repeats = r.refreshes.filter(x => x === 0).length;
    const doubles = r.refreshes.filter(x => x >= 2).length;
    const shown = r.refreshes.filter(x => x >= 1).length;
    const unseen = r.frames - shown;
    console.log(`play: ${(r.ms / 1000).toFixed(1)} s, ${n} refreshes (${(n / r.ms * 1000).toFixed(1)} Hz), ` +
                `${r.frames} stage frames (${(r.frames / r.ms * 1000).toFixed(1)} a second)`);
    console.log(`refreshes: repeats ${repeats} (${(100 * repeats / n).toFixed(1)} %), two or more new pictures ` +
                `${doubles} (${(100 * doubles / n).toFixed(1)} %); frames never shown ${unseen} ` +
                `(${(100 * unseen / r.frames).toFixed(1)} %)`);
    if (r.present) console.log('the page\'s present figures: ' + JSON.stringify(r.present) + ' (at the start of play: ' +
                               JSON.stringify(r.present0) + ')');

    await page.keyboard.press('F1', {delay: 100});
    await sleep(1000);
    const paused = await cpu(browser, 'paused');
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(1000);
    const hidden = await cpu(browser, 'hidden');
    await page.close();
    await other.goto(`http://127.0.0.1:${server.address().port}/bench-floor.html`);
    await sleep(1500);
    const floor = await cpu(browser, 'floor (an empty page putting a picture every 15 ms)');
    console.log(`summary: cpu title ${title.toFixed(1)} %, play ${play.toFixed(1)} %, paused ${paused.toFixed(1)} %, ` +
                `hidden ${hidden.toFixed(1)} %, floor ${floor.toFixed(1)} %; repeats ${(100 * repeats / n).toFixed(1)} %, doubles ` +
                `${(100 * doubles / n).toFixed(1)} %, never shown ${(100 * unseen / r.frames).toFixed(1)} %`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})().catch(e => {
  console.error('bench: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
