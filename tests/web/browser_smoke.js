#!/usr/bin/env node
// The browser build in headless chromium: serves the page on 127.0.0.1,
// opens it with a fresh profile and goes through a first start as a user
// would -- the colour question, the title, the main menu, a help topic, an
// orbit worksheet drawn -- then reloads it (the setup kept in the browser's
// storage: no question) and leaves with Alt-X. Between keys it waits until
// the program waits for a key again, within a time limit. On a failure it
// prints what the screen showed and saves a screenshot.
// puppeteer-core comes from build/browser (scripts/deps.sh browser), or from
// NODE_PATH. Usage: node browser_smoke.js <site-dir>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
module.paths.push(path.join(__dirname, '../../build/browser/node_modules'));
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/serve.js');

const site = process.argv[2];
if (!site || process.argv.length > 3) {
  console.error('usage: browser_smoke.js <site-dir>');
  process.exit(64);
}
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`FAIL no page in ${site} (index.html)`);
  process.exit(1);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const stepLimit = 20000; // ms for the program to wait for a key again
const wholeLimit = 90000; // ms for everything, so that nothing hangs

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-browser-'));
let server = null;
let browser = null;
let page = null;
const pageErrors = [];

class Failure extends Error {}

async function screen() {
  return page.evaluate(() => {
    const k = window.kosmora;
    if (!k) return { missing: true };
    let snap = null;
    try {
      snap = k.snapshot();
    } catch (e) {
      snap = { mode: '?', rows: [`snapshot() failed: ${e}`] };
    }
    return { waiting: k.waiting, ended: k.ended, error: k.error, ...snap };
  });
}

// Fails with what the page showed: the text screen, its state, a screenshot.
async function fail(what) {
  let report = `FAIL ${what}\n`;
  try {
    const s = await screen();
    if (s.missing) report += 'window.kosmora does not exist\n';
    else {
      report += `mode ${s.mode}, waiting ${s.waiting}, ended ${s.ended}, error ${JSON.stringify(s.error)}\n`;
      report += '+' + '-'.repeat(80) + '+\n';
      for (const row of s.rows || []) report += `|${row}|\n`;
      report += '+' + '-'.repeat(80) + '+\n';
    }
  } catch (e) {
    report += `(the screen could not be read: ${e.message})\n`;
  }
  if (pageErrors.length) report += `page errors:\n  ${pageErrors.join('\n  ')}\n`;
  if (page) {
    const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-browser-fail-'));
    try {
      await page.screenshot({ path: path.join(shots, 'screen.png') });
      report += `screenshot: ${path.join(shots, 'screen.png')}\n`;
    } catch (e) {
      report += `(no screenshot: ${e.message})\n`;
    }
  }
  throw new Failure(report);
}

// Waits until the program waits for a key (or has ended, if asked) in the
// given mode and the text screen shows every one of the texts.
async function waitFor(what, texts = [], { ended = false, mode = 'text' } = {}) {
  try {
    await page.waitForFunction(
      (texts, ended, mode) => {
        const k = window.kosmora;
        if (!k) return false;
        if (k.error) return true;
        if (ended) return k.ended !== null;
        if (!k.waiting || k.ended !== null) return false;
        const snap = k.snapshot();
        const screen = snap.rows.join('\n');
        return snap.mode === mode && texts.every(t => screen.includes(t));
      },
      { timeout: stepLimit, polling: 50 },
      texts,
      ended,
      mode,
    );
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    const want = ended ? 'the program ended' : `${mode} mode, ${JSON.stringify(texts)}`;
    await fail(`${what}: not shown within ${stepLimit / 1000} s (${want})`);
  }
  const s = await screen();
  if (s.error) await fail(`${what}: the page shows an error`);
  return s;
}

async function press(key, what, texts, opts) {
  await page.keyboard.press(key);
  return waitFor(what, texts, opts);
}

async function type(text, what, texts, opts) {
  await page.keyboard.type(text);
  return waitFor(what, texts, opts);
}

// The non-black pixels of the canvas between the worksheet's title line
// and its prompt: the orbits' dots.
function canvasDots() {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const { data } = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    let dots = 0;
    for (let y = Math.floor(c.height * 0.1); y < Math.floor(c.height * 0.85); y++)
      for (let x = 0; x < c.width; x++) {
        const i = 4 * (y * c.width + x);
        if (data[i] + data[i + 1] + data[i + 2] > 0) dots++;
      }
    return { dots, width: c.width, height: c.height };
  });
}

async function run() {
  server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = path.join(work, 'profile');
  fs.mkdirSync(profile);
  const runtime = path.join(work, 'runtime');
  fs.mkdirSync(runtime, { mode: 0o700 });
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--disable-breakpad',
    '--disable-crash-reporter',
    '--disable-dev-shm-usage',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--mute-audio',
    '--hide-scrollbars',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root (as in CI containers).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  browser = await puppeteer.launch({
    executablePath: chromium,
    ignoreDefaultArgs: true,
    args,
    pipe: true,
    defaultViewport: { width: 960, height: 720 },
    // Whatever chromium keeps outside the profile (its crash database, the
    // sound server's settings and run-time folder) goes into the temporary
    // folder too.
    env: {
      ...process.env,
      HOME: work,
      XDG_CONFIG_HOME: path.join(work, 'config'),
      XDG_CACHE_HOME: path.join(work, 'cache'),
      XDG_RUNTIME_DIR: runtime,
    },
    timeout: 30000,
    protocolTimeout: 30000,
  });
  page = await browser.newPage();
  page.on('pageerror', e => pageErrors.push(String(e.message || e)));
  // A page without an icon is no fault.
  page.on('console', m => {
    if (m.type() === 'error' && !/\/favicon\.ico$/.test(m.location()?.url || ''))
      pageErrors.push(`console: ${m.text()}`);
  });
  page.on('requestfailed', r => pageErrors.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));

  await page.goto(url, { waitUntil: 'load', timeout: stepLimit });
  let s = await waitFor('first start', ['Color or Monochrome? (C/M):']);
  if (s.rows.length !== 25 || s.rows.some(r => [...r].length !== 80))
    await fail('snapshot(): not 25 rows of 80 characters');
  await press('Enter', 'the title', ['K O S M O R A', '[ Type Any Key to Continue ]']);
  s = await type('x', 'the main menu', ['Main Menu', 'Help Topics / Notes', 'Worksheets']);
  if (s.rows.join('\n').includes('Color or Monochrome?')) await fail('the main menu: the question is still shown');

  // A help topic: Help Topics / Notes, ABOUT KOSMORA, on the screen.
  await press('Enter', 'the help topics', ['Topics', 'ABOUT KOSMORA']);
  await page.keyboard.press('ArrowDown');
  await waitFor('the help topics');
  await press('Enter', 'the help destination', ['Send to Printer or Screen? (P/S):']);
  await type('s', 'a help topic', ['ABOUT KOSMORA', 'KOSMORA is a classroom planetarium']);
  await press('Escape', 'the help topics again', ['Topics']);
  await press('Escape', 'the main menu again', ['Main Menu']);

  // Worksheets, Heliocentric Orbits / Inner, drawn on the screen.
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('ArrowDown');
    await waitFor('the main menu');
  }
  await press('Enter', 'the worksheets', ['Worksheets', 'Heliocentric Orbits / Inner']);
  for (let i = 0; i < 2; i++) {
    await page.keyboard.press('ArrowDown');
    await waitFor('the worksheets');
  }
  await press('Enter', 'the worksheet options', ['Time Interval Between Calculations:', 'O.K.? (Y/N):']);
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press('Enter');
    await waitFor('the worksheet options');
  }
  await type('y', 'the orbit worksheet', [], { mode: 'graphics' });
  const picture = await canvasDots();
  // Four orbits of dots, the planets and the Sun: well over a hundred pixels.
  if (picture.dots < 200)
    await fail(`the orbit worksheet: ${picture.dots} pixels drawn on the ${picture.width} x ${picture.height} canvas`);
  // The Record button records the worksheet's picture, then the menu after it (a
  // file each), offered as kosmora-0001.gif and kosmora-0002.gif.
  await page.click('#record');
  await page.waitForFunction(() => window.kosmora.recording, { timeout: stepLimit });
  await page.waitForFunction(() => new Promise(r => setTimeout(() => r(true), 300)));
  await type('n', 'the worksheets after the orbits', ['Worksheets', 'Heliocentric Orbits / Inner']);
  await page.keyboard.press('F12');
  await page.waitForFunction(() => !window.kosmora.recording && window.kosmora.recordings.length === 2,
    { timeout: stepLimit }).catch(() => {});
  const recorded = await page.evaluate(() => window.kosmora.recordings.map(r => ({
    name: r.name, head: String.fromCharCode(...r.bytes.slice(0, 6)),
    width: r.bytes[6] | r.bytes[7] << 8, height: r.bytes[8] | r.bytes[9] << 8 })));
  const want = [['kosmora-0001.gif', 640, 480], ['kosmora-0002.gif', 640, 400]];
  if (recorded.length !== 2 || recorded.some((r, i) => r.name !== want[i][0] || r.head !== 'GIF89a' ||
      r.width !== want[i][1] || r.height !== want[i][2]))
    await fail(`the recordings: ${JSON.stringify(recorded)}`);

  // A reload starts at the title: the setup file was kept.
  await page.reload({ waitUntil: 'load', timeout: stepLimit });
  s = await waitFor('the program after a reload');
  if (s.rows.join('\n').includes('Color or Monochrome?')) await fail('after a reload: the colour question again');
  if (!s.rows.join('\n').includes('K O S M O R A')) await fail('after a reload: not the title');
  // The recordings of a later visit are numbered on: no download replaces one.
  await page.click('#record');
  await page.waitForFunction(() => window.kosmora.recording, { timeout: stepLimit });
  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.kosmora.recordings.length === 1, { timeout: stepLimit })
    .catch(() => {});
  const again = await page.evaluate(() => window.kosmora.recordings.map(r => r.name));
  if (again.join() !== 'kosmora-0003.gif') await fail(`the next visit's recording: ${again}`);
  const listed = await page.evaluate(() => document.querySelector('#prints li .job').textContent);
  if (listed !== 'Screen recording') await fail(`the downloads list: ${listed}`);

  // Alt-X leaves the program at once; a recording under way is completed.
  await page.click('#record');
  await page.waitForFunction(() => window.kosmora.recording, { timeout: stepLimit });
  await page.keyboard.down('Alt');
  await page.keyboard.press('x');
  await page.keyboard.up('Alt');
  s = await waitFor('Alt-X', [], { ended: true });
  if (s.ended !== 0) await fail(`Alt-X: the program ended with ${s.ended}`);
  const cut = await page.evaluate(() => [window.kosmora.recording, window.kosmora.recordings.map(r => r.name)]);
  if (cut[0] || cut[1].join() !== 'kosmora-0003.gif,kosmora-0004.gif')
    await fail(`the recording cut by Alt-X: ${JSON.stringify(cut)}`);
  if (pageErrors.length) await fail('errors on the page');
  return picture;
}

// The processes of this test's chromium outside its process group (crash
// handlers start a session of their own): those naming the temporary folder.
function strays() {
  const found = [];
  for (const pid of fs.readdirSync('/proc').filter(n => /^\d+$/.test(n))) {
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes(work)) found.push(Number(pid));
    } catch {}
  }
  return found;
}

async function cleanUp() {
  if (browser) {
    const child = browser.process();
    await Promise.race([browser.close().catch(() => {}), new Promise(r => setTimeout(r, 5000))]);
    if (child && child.exitCode === null && child.signalCode === null) {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        child.kill('SIGKILL');
      }
    }
    // They end on their own once the browser has gone; given a moment.
    for (let i = 0; i < 40 && strays().length; i++) await new Promise(r => setTimeout(r, 50));
    for (const pid of strays()) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {}
    }
  }
  if (server) {
    server.closeAllConnections();
    await new Promise(r => server.close(r));
  }
  fs.rmSync(work, { recursive: true, force: true });
}

(async () => {
  const started = Date.now();
  let status = 0;
  const watchdog = setTimeout(async () => {
    console.error(`FAIL the browser test took over ${wholeLimit / 1000} s`);
    await cleanUp().catch(() => {});
    process.exit(1);
  }, wholeLimit);
  try {
    const picture = await run();
    const secs = ((Date.now() - started) / 1000).toFixed(1);
    console.log(`browser (${await browser.version()}): ok in ${secs} s, orbit worksheet ${picture.dots} pixels drawn`);
  } catch (e) {
    console.error(e instanceof Failure ? e.message : `FAIL ${e.stack || e}`);
    status = 1;
  }
  clearTimeout(watchdog);
  await cleanUp();
  process.exit(status);
})();
