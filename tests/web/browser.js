// What the web tests start: headless Chromium and the score board.
'use strict';

const childProcess = require('child_process');
const puppeteer = require('puppeteer-core');

// Headless Chromium with its own profile folder and nothing of its own on the network.
async function launch(profile) {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false,
                           args: args, defaultViewport: {width: 1000, height: 820}});
}

// tyvok-board on a free port of 127.0.0.1, with `args` besides --listen; resolves
// with its process and address (base, ending in "/") once it says where it listens.
function startBoard(program, args) {
  const child = childProcess.spawn(program, args.concat(['--listen', '127.0.0.1:0']),
                                   {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error('tyvok-board did not start'));
    }, 20000);
    child.stdout.on('data', d => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:([0-9]+)\//.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({child, base: m[0], port: Number(m[1])});
      }
    });
    child.on('exit', code => {
      clearTimeout(timer);
      reject(new Error(`tyvok-board ended (${code}): ${out}`));
    });
  });
}

module.exports = {launch, startBoard};
