#!/usr/bin/env node
// The page on school devices, in headless chromium: opened with the network
// gone after a first visit, a second visit answered by the service worker
// without the program downloaded again, a new build taken whole on the next
// load, a reload through serve.js answered with 304s, the page installable;
// the end panel and "Start again"; twelve print jobs at 1024 x 600 with the
// picture's size unchanged and the page numbers going on at the next visit;
// the focus leaving the picture and coming back; lesson links, among them
// every one of the teacher's guide, each checked against the screen the
// native program shows for the same keys; the events table, the native
// program's, and its download; and the three ways a browser
// keeps nothing (site data blocked, no IndexedDB, a store that never
// answers); and the page for pupils who cannot see it (access_tests.js:
// axe-core's audit, the accessibility tree, the live region, the picture
// in words). On a failure it prints what the screen showed and saves a
// screenshot.
// Usage: node page_tests.js <site-dir> <native-kosmora>
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
module.paths.push(path.join(__dirname, '../../build/browser/node_modules'));
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/serve.js');
const accessibility = require('./access_tests.js');

const [siteArg, nativeArg] = process.argv.slice(2);
if (!siteArg || !nativeArg || process.argv.length > 4) {
  console.error('usage: page_tests.js <site-dir> <native-kosmora>');
  process.exit(64);
}
const source = path.resolve(__dirname, '../..');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const stepLimit = 20000; // ms for the program to wait for a key again
const wholeLimit = 300000; // ms for everything, so that nothing hangs
const nothingKept = 'This browser keeps nothing for the page: the setup will be lost when it closes.';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-page-'));
// The site is copied, so that a new build can be published to it.
const site = path.join(work, 'site');
fs.cpSync(siteArg, site, { recursive: true });
const native = path.resolve(nativeArg);

let server = null;
let url = '';
const answers = []; // [path, status] of every request the server answered
const browsers = [];
let page = null; // the page a failure reports on
let failures = 0;

class Failure extends Error {}

async function screen(p = page) {
  return p.evaluate(() => {
    const k = window.kosmora;
    if (!k) return { missing: true };
    return { waiting: k.waiting, ended: k.ended, error: k.error, kept: k.kept,
      lessonError: k.lessonError, ...k.snapshot() };
  });
}

async function fail(what) {
  let report = `FAIL ${what}\n`;
  try {
    const s = await screen();
    if (s.missing) report += 'window.kosmora does not exist\n';
    else {
      report += `mode ${s.mode}, waiting ${s.waiting}, ended ${s.ended}, error ${JSON.stringify(s.error)}\n`;
      report += `+${'-'.repeat(80)}+\n${s.rows.map(r => `|${r}|`).join('\n')}\n+${'-'.repeat(80)}+\n`;
    }
    const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-page-fail-'));
    await page.screenshot({ path: path.join(shots, 'screen.png') });
    report += `screenshot: ${path.join(shots, 'screen.png')}\n`;
  } catch (e) {
    report += `(the page could not be read: ${e.message})\n`;
  }
  throw new Failure(report);
}

function check(ok, what) {
  return ok ? Promise.resolve() : fail(what);
}

// Waits until the program waits for a key (or has ended, if asked) in the
// mode and the text screen shows every one of the texts.
async function waitFor(what, texts = [], { ended = false, mode = 'text', limit = stepLimit } = {}) {
  try {
    await page.waitForFunction(
      (texts, ended, mode) => {
        const k = window.kosmora;
        if (!k) return false;
        if (k.error) return true;
        if (ended) return k.ended !== null;
        if (!k.waiting) return false;
        const snap = k.snapshot();
        return snap.mode === mode && texts.every(t => snap.rows.join('\n').includes(t));
      },
      { timeout: limit, polling: 50 }, texts, ended, mode);
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    await fail(`${what}: not shown within ${limit / 1000} s (${ended ? 'the end' : `${mode} mode, ${JSON.stringify(texts)}`})`);
  }
  const s = await screen();
  if (s.error && !ended) await fail(`${what}: the page shows an error`);
  return s;
}

async function press(key, what, texts, opts) {
  await page.keyboard.press(key);
  return waitFor(what, texts, opts);
}

const title = ['K O S M O R A', '[ Type Any Key to Continue ]'];
const colourQuestion = 'Color or Monochrome? (C/M):';

// Opens the page (with a lesson link's hash) and waits for the title; a
// fresh profile first answers the colour question.
async function openAtTitle(what, hash = '') {
  await page.goto('about:blank');
  await page.goto(url + hash, { waitUntil: 'load', timeout: stepLimit });
  let s = await waitFor(what);
  if (s.rows.join('\n').includes(colourQuestion)) s = await press('Enter', `${what}: the title`, title);
  return s;
}

// A browser with a fresh profile; prefs go into its Preferences file.
async function launch({ width = 960, height = 720, prefs = null } = {}) {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  if (prefs) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(prefs));
  }
  const runtime = fs.mkdtempSync(path.join(work, 'runtime-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-extensions', '--disable-breakpad', '--disable-crash-reporter',
    '--disable-dev-shm-usage', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--mute-audio', '--hide-scrollbars',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const browser = await puppeteer.launch({
    executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true,
    defaultViewport: { width, height },
    env: { ...process.env, HOME: work, XDG_CONFIG_HOME: path.join(work, 'config'),
      XDG_CACHE_HOME: path.join(work, 'cache'), XDG_RUNTIME_DIR: runtime },
    timeout: 30000, protocolTimeout: 60000,
  });
  browsers.push(browser);
  // Downloads go into the test's folder.
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: fs.mkdtempSync(path.join(work, 'downloads-')) });
  page = (await browser.pages())[0] || (await browser.newPage());
  page.on('pageerror', e => console.error(`  page error: ${e.message || e}`));
  return browser;
}

async function closeBrowser(browser) {
  const child = browser.process();
  await Promise.race([browser.close().catch(() => {}), new Promise(r => setTimeout(r, 5000))]);
  if (child && child.exitCode === null && child.signalCode === null) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      child.kill('SIGKILL');
    }
  }
  browsers.splice(browsers.indexOf(browser), 1);
}

async function group(name, body) {
  const started = Date.now();
  let browser = null;
  try {
    browser = await body();
    console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failures;
    console.error(e instanceof Failure ? `${name}: ${e.message}` : `FAIL ${name}: ${e.stack || e}`);
  }
  for (const b of [...browsers]) await closeBrowser(b);
}

const rect = () => page.$eval('#screen', c => {
  const r = c.getBoundingClientRect();
  return [r.x, r.y, r.width, r.height].join(',');
});

// ---- the groups

async function offlineAndCache() {
  await launch();
  await openAtTitle('the first visit');
  const ready = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await check(ready, 'the first visit: no service worker');
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  await check(installabilityErrors.length === 0,
    `the page cannot be installed: ${JSON.stringify(installabilityErrors)}`);

  answers.length = 0;
  const fromWorker = [];
  page.on('response', r => { if (r.fromServiceWorker()) fromWorker.push(new URL(r.url()).pathname); });
  await openAtTitle('the second visit');
  const wasm = answers.filter(([p]) => p.endsWith('.wasm'));
  await check(wasm.length === 0, `the second visit downloaded the program again: ${JSON.stringify(wasm)}`);
  await check(fromWorker.some(p => p.endsWith('.wasm')) && fromWorker.some(p => p.endsWith('.data')),
    `the second visit: not from the service worker's cache: ${JSON.stringify(fromWorker)}`);

  await page.setOfflineMode(true);
  await openAtTitle('a visit with the network gone');
  await page.setOfflineMode(false);

  // A new build published: the next load still shows the build it has
  // (and finds the new one), the load after it the new one, whole.
  const index = path.join(site, 'index.html');
  const oldIndex = fs.readFileSync(index, 'utf8');
  fs.writeFileSync(index, oldIndex.replace('<title>KOSMORA</title>', '<title>KOSMORA 2</title>'));
  fs.appendFileSync(path.join(site, 'sw.js'), '\n// build 2\n');
  await openAtTitle('the visit after a new build');
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    for (let i = 0; i < 200 && (registration.installing || registration.waiting); i++) {
      await new Promise(r => setTimeout(r, 50));
    }
  });
  await openAtTitle('the next visit');
  const seen = await page.evaluate(async () => ({ title: document.title,
    caches: (await caches.keys()).filter(n => n.startsWith('kosmora-')) }));
  await check(seen.title === 'KOSMORA 2', `the new build not taken: "${seen.title}"`);
  await check(seen.caches.length === 1, `the caches of earlier builds are kept: ${seen.caches}`);
  fs.writeFileSync(index, oldIndex);
}

async function revalidated() {
  await launch();
  await page.setBypassServiceWorker(true);
  await openAtTitle('a first load');
  answers.length = 0;
  await page.reload({ waitUntil: 'load' });
  await waitFor('a reload', title);
  const full = answers.filter(([, status]) => status !== 304);
  await check(full.length === 0, `a reload downloaded files again: ${JSON.stringify(full)}`);
  await check(answers.some(([p]) => p === '/index.html'), 'a reload asked nothing of the server');
}

async function endAndStartAgain() {
  await launch();
  await openAtTitle('the page');
  // [how it ends, the keys]
  for (const [how, keys] of [['Alt-X', [['Alt', 'x']]], ['the exit prompt', [['Escape'], ['y']]]]) {
    for (const combo of keys) {
      for (const k of combo) await page.keyboard.down(k);
      for (const k of [...combo].reverse()) await page.keyboard.up(k);
      if (combo !== keys[keys.length - 1]) await waitFor(how, ['Do you wish to exit the program now?']);
    }
    const s = await waitFor(how, [], { ended: true });
    await check(s.ended === 0 && s.error === null, `${how}: ended ${s.ended}, error ${s.error}`);
    const panel = await page.evaluate(() => ({
      shown: !document.getElementById('end').hidden,
      text: document.getElementById('end-text').textContent,
      button: document.activeElement.textContent,
      dimmed: document.getElementById('screen').classList.contains('ended'),
    }));
    await check(panel.shown && panel.text === 'KOSMORA has ended.' && panel.dimmed,
      `${how}: the end panel: ${JSON.stringify(panel)}`);
    await check(panel.button === 'Start again', `${how}: the focus is on "${panel.button}"`);
    answers.length = 0;
    await page.click('#restart');
    const again = await waitFor(`${how}: "Start again"`, title);
    await check(again.ended === null, `${how}: "Start again": still ended`);
    await check(answers.length === 0, `${how}: "Start again" loaded files: ${JSON.stringify(answers)}`);
  }
}

// A print job: the help topic ABOUT KOSMORA to the printer, from the topics.
async function printAbout(what) {
  await press('Home', what, ['Topics']);
  await press('ArrowDown', what, ['Topics']);
  await press('Enter', what, ['Send to Printer or Screen? (P/S):']);
  await page.keyboard.type('p');
  await waitFor(what, ['(Type Any Key When Printer Is Ready)']);
  await press('Enter', what, ['(Type Any Key to Continue)']);
  await press('Enter', what, ['Topics']);
}

async function downloads() {
  await launch({ width: 1024, height: 600 });
  await openAtTitle('the page at 1024 x 600');
  const before = await rect();
  await page.keyboard.type('x');
  await press('Enter', 'the topics', ['Topics']);
  for (let job = 1; job <= 12; job++) await printAbout(`print job ${job}`);
  const after = await rect();
  await check(after === before, `twelve print jobs moved the picture from ${before} to ${after}`);
  const list = await page.evaluate(() => ({
    button: document.getElementById('downloads').textContent.trim(),
    entries: [...document.querySelectorAll('#prints > li')].map(li => li.textContent),
    names: window.kosmora.prints.map(p => p.name),
  }));
  await check(list.button === 'Downloads (12)', `the button says "${list.button}"`);
  await check(list.entries.length === 12 && list.entries[0].includes('page-0012.pdf') &&
    list.entries[11].includes('page-0001.pdf') && list.entries[0].includes('ABOUT KOSMORA') &&
    list.entries[0].includes('printer bytes'), `the list, newest first: ${JSON.stringify(list.entries)}`);
  await page.click('#downloads');
  const open = await page.evaluate(() => {
    const p = document.getElementById('downloads-panel').getBoundingClientRect();
    return { shown: !document.getElementById('downloads-panel').hidden, bottom: p.bottom };
  });
  await check(open.shown && open.bottom <= 600, `the open list: ${JSON.stringify(open)}`);
  await check((await rect()) === before, 'the open list moved the picture');
  await page.keyboard.press('Escape');

  // The next visit numbers its pages on.
  await openAtTitle('the next visit');
  await page.keyboard.type('x');
  await press('Enter', 'the topics', ['Topics']);
  await printAbout('the next visit\'s print job');
  const names = await page.evaluate(() => window.kosmora.prints.map(p => p.name));
  await check(names[0] === 'page-0013.pdf', `the next visit's first page: ${names}`);
}

async function focus() {
  await launch();
  await openAtTitle('the page');
  const active = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  await check((await active()) === 'screen', `the picture has no focus at the start: ${await active()}`);
  const ring = await page.$eval('#screen', c => getComputedStyle(c).outlineStyle);
  await check(ring === 'solid', `no focus ring: ${ring}`);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const away = await active();
  await check(away !== 'screen' && away !== 'BODY', `Shift-Tab: the focus went to ${away}`);
  await page.keyboard.type('x');
  await new Promise(r => setTimeout(r, 300));
  const s = await waitFor('a key typed away from the picture', title);
  await check(s.rows.join('\n').includes('K O S M O R A'), 'a key away from the picture reached the program');
  await page.click('#screen');
  await check((await active()) === 'screen', 'a click did not give the picture the focus');
  await page.keyboard.type('x');
  await waitFor('the main menu after the click', ['Main Menu']);
}

// ---- lesson links

// The pixels of a PNG file: {width, height, rgb}.
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const kind = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${file}: not 8-bit RGB`);
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= 3 ? rgb[y * stride + i - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + i] : 0;
      const c = i >= 3 && y > 0 ? rgb[(y - 1) * stride + i - 3] : 0;
      let v = x;
      if (filter === 1) v = x + a;
      else if (filter === 2) v = x + b;
      else if (filter === 3) v = x + ((a + b) >> 1);
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      rgb[y * stride + i] = v & 255;
    }
  }
  return { width, height, rgb };
}

// The screen the native program shows for the keys from its title, in a
// fresh folder whose colour question is answered as the page's was.
function nativeScreen(name, script) {
  const dir = path.join(work, `native-${name}`);
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(path.join(source, 'data')).filter(f => f.endsWith('.txt')))
    fs.copyFileSync(path.join(source, 'data', f), path.join(dir, f));
  const run = childProcess.spawnSync(native,
    ['--headless', '--keys', `{Enter}${script}{snap:end}`, '--snap-dir', 'snap'],
    { cwd: dir, encoding: 'utf8', timeout: 60000 });
  const snap = path.join(dir, 'snap');
  if (!fs.existsSync(path.join(snap, 'end.txt')))
    throw new Error(`${name}: the native program took no snapshot: ${run.stderr}`);
  const info = fs.readFileSync(path.join(snap, 'end.info'), 'utf8');
  return {
    mode: /mode: graphics/.test(info) ? 'graphics' : 'text',
    rows: fs.readFileSync(path.join(snap, 'end.txt'), 'utf8').split('\n').slice(0, 25),
    picture: readPng(path.join(snap, 'end.png')),
  };
}

// How many pixels of the page's picture differ from want's.
function pictureDifference(want) {
  return page.evaluate((width, height, rgbBase64) => {
    const canvas = document.getElementById('screen');
    const kx = canvas.width / width;
    const ky = canvas.height / height;
    if (!Number.isInteger(kx) || !Number.isInteger(ky)) return -1;
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const want = atob(rgbBase64);
    let differ = 0;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const at = 4 * ((y * ky) * canvas.width + x * kx);
        const w = 3 * (y * width + x);
        if (data[at] !== want.charCodeAt(w) || data[at + 1] !== want.charCodeAt(w + 1) ||
            data[at + 2] !== want.charCodeAt(w + 2)) ++differ;
      }
    }
    return differ;
  }, want.width, want.height, want.rgb.toString('base64'));
}

// Opens a lesson link and checks that it reaches the native program's
// screen for the same keys.
async function lesson(name, hash) {
  const script = decodeURIComponent(hash.replace(/^#keys=/, ''));
  const want = nativeScreen(name, script);
  await page.goto('about:blank');
  await page.goto(url + hash, { waitUntil: 'load', timeout: stepLimit });
  const s = await waitFor(name, [], { mode: want.mode, limit: 60000 });
  await check(s.lessonError === null, `${name}: ${s.lessonError}`);
  if (want.mode === 'text') {
    await check(s.rows.join('\n') === want.rows.join('\n'), `${name}: not the native program's screen:\n${want.rows.join('\n')}`);
  } else {
    const differ = await pictureDifference(want.picture);
    await check(differ === 0, `${name}: ${differ} pixels differ from the native program's picture`);
  }
}

// The teacher's guide's links: [text](index.html#keys=...).
function guideLinks() {
  const guide = fs.readFileSync(path.join(source, 'docs/teachers-guide.md'), 'utf8');
  const links = [];
  let heading = '';
  for (const line of guide.split('\n')) {
    if (line.startsWith('## ')) heading = line.slice(3).trim();
    for (const m of line.matchAll(/\]\(index\.html(#keys=[^)\s]*)\)/g)) links.push([heading, m[1]]);
  }
  return links;
}

async function lessonLinks() {
  await launch();
  await openAtTitle('the page');
  // The example of the issue that asked for them: Motion Along the
  // Ecliptic on 2020 August 1 with Mars alone.
  await lesson('Mars alone from 2020 August 1',
    '#keys=' + encodeURIComponent('x{Down}{Enter}Y{Enter}{Enter}Y{Enter}2020{Enter}8{Enter}1{Enter}Y{Enter}{Enter}{Enter} {Enter}{Enter}Y'));
  // A script that does not parse types nothing and says why.
  await page.goto('about:blank');
  await page.goto(url + '#keys=x{Nope}', { waitUntil: 'load' });
  let s = await waitFor('a bad lesson link', title);
  const said = await page.$eval('#message', m => (m.hidden ? '' : m.textContent));
  await check(/\{Nope\}/.test(said) && /\{Nope\}/.test(s.lessonError || ''),
    `a bad lesson link: the page says "${said}"`);
  await page.goto('about:blank');
  await page.goto(url + '#keys=x{snap:menu}', { waitUntil: 'load' });
  s = await waitFor('a lesson link with a snapshot', title);
  await check(s.lessonError !== null, 'a lesson link with a snapshot was typed');
  // A link put into an open page's address types nothing and says to reload.
  await page.evaluate(() => { location.hash = '#keys=x'; });
  await page.waitForFunction(() => /reload/.test(document.getElementById('message').textContent),
    { timeout: stepLimit }).catch(() => {});
  s = await screen();
  await check(s.rows.join('\n').includes('K O S M O R A'), 'a link put into an open page was typed');
  const told = await page.$eval('#message', m => m.textContent);
  await check(/reload the page/.test(told), `a link put into an open page: the page says "${told}"`);
  const links = guideLinks();
  await check(links.length > 0, 'the teacher\'s guide has no lesson links');
  for (const [heading, hash] of links) await lesson(heading, hash);
}

// ---- the events table

// The native program's table for --events ARGS: {status, out, err}.
function nativeEvents(args) {
  const run = childProcess.spawnSync(native, ['--events', ...args],
    { encoding: 'utf8', timeout: 60000, maxBuffer: 1 << 26 });
  return { status: run.status, out: run.stdout, err: run.stderr.trim() };
}

// Fills the form and shows the table: what the page then shows.
async function showEvents(from, to) {
  for (const [field, value] of [['#events-from', from], ['#events-to', to]]) {
    await page.$eval(field, f => { f.value = ''; });
    if (value) await page.type(field, value);
  }
  await page.focus('#events-from');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('events-show').disabled &&
    !document.getElementById('events-status').textContent.startsWith('Finding'),
  { timeout: 60000, polling: 50 });
  return page.evaluate(async () => {
    const link = document.getElementById('events-download');
    const table = document.getElementById('events-table');
    return {
      status: document.getElementById('events-status').textContent,
      problem: document.getElementById('events-status').className === 'problem',
      rows: table.hidden ? null : [...table.tBodies[0].rows].map(r => [...r.cells].map(c => c.textContent).join('\t')),
      name: link.hidden ? null : link.download,
      text: link.hidden ? null : await (await fetch(link.href)).text(),
    };
  });
}

async function eventsTable() {
  await launch({ width: 1024, height: 600 });
  await openAtTitle('the page at 1024 x 600');
  const before = await rect();
  await page.click('#events');
  const names = await page.evaluate(() => ({
    expanded: document.getElementById('events').getAttribute('aria-expanded'),
    focus: document.activeElement.id,
  }));
  await check(names.expanded === 'true' && names.focus === 'events-from',
    `the open form: ${JSON.stringify(names)}`);
  // The year it holds is selected: a year typed replaces it.
  await page.keyboard.type('2030');
  const typed = await page.$eval('#events-from', f => f.value);
  await check(typed === '2030', `a year typed into the open form: "${typed}"`);
  // Every control has a name a screen reader says.
  const tree = await page.accessibility.snapshot({ root: await page.$('#events-panel'), interestingOnly: true });
  const named = [];
  (function walk(node) {
    if (['textbox', 'button'].includes(node.role)) named.push(`${node.role}:${node.name}`);
    (node.children || []).forEach(walk);
  })(tree || {});
  await check(JSON.stringify(named) === JSON.stringify(['textbox:Year or from', 'textbox:to', 'button:Show']),
    `the form's controls and their names: ${JSON.stringify(named)} (panel: ${tree && tree.name})`);

  // A year and a range of one day: the native program's table, line by
  // line, and its text in the download.
  for (const [from, to, file, count] of [
    ['2020', '', 'events-2020.tsv', '49 events in 2020.'],
    ['2020-12-22', '2020-12-23', 'events-2020-12-22-2020-12-23.tsv', '1 event in 2020-12-22 to 2020-12-23.'],
  ]) {
    const want = nativeEvents(to ? [from, to] : [from]);
    const got = await showEvents(from, to);
    await check(got.name === file && got.text === want.out,
      `${from} ${to}: the download ${got.name} is not the native table:\n${got.text}`);
    await check(JSON.stringify(got.rows) === JSON.stringify(want.out.split('\n').slice(1, -1)),
      `${from} ${to}: the rows are not the native table's: ${JSON.stringify(got.rows)}`);
    await check(!got.problem && got.status === count, `${from} ${to}: the page says "${got.status}"`);
  }
  // 1000 years: the first 5000 events shown, the download holding them
  // all. The WebAssembly build's last bits of arithmetic are not always
  // the native build's: over 1000 years a few instants are a minute or a
  // ten-thousandth of a day apart where they round.
  const want = nativeEvents(['1500-01-01', '2500-01-01']).out.split('\n').slice(0, -1);
  const got = await showEvents('1500-01-01', '2500-01-01');
  const lines = got.text.split('\n').slice(0, -1);
  const same = (a, b) => {
    const [x, y] = [a.split('\t'), b.split('\t')];
    return x.length === 9 && y.length === 9 && [3, 4, 5, 6, 7, 8].every(k => x[k] === y[k]) &&
      Math.abs(x[2] - y[2]) <= 0.0007;
  };
  const differ = want.filter((line, k) => k > 0 && !same(line, lines[k] || ''));
  await check(got.name === 'events-1500-01-01-2500-01-01.tsv' && lines.length === want.length &&
    lines[0] === want[0] && differ.length === 0,
  `1000 years: ${got.name}, ${lines.length} lines, want ${want.length}; differ: ${differ.slice(0, 3)}`);
  await check(JSON.stringify(got.rows) === JSON.stringify(lines.slice(1, 5001)),
    '1000 years: the rows are not the first 5000 of the download');
  await check(got.status === `${want.length - 1} events in 1500-01-01 to 2500-01-01: the first 5000 shown, the download holds them all.`,
    `1000 years: the page says "${got.status}"`);
  const mars = await showEvents('2020', '');
  await check(mars.rows.some(r => r.startsWith('2020-10-13\t') && r.includes('\tMars\topposition\t')),
    'no opposition of Mars on 2020-10-13 in the table');
  await check((await rect()) === before, `the events table moved the picture from ${before} to ${await rect()}`);

  // The download link saves the file under its name.
  await page.click('#events-download');
  let saved = '';
  for (let i = 0; i < 100 && !saved; i++) {
    await new Promise(r => setTimeout(r, 50));
    const dirs = fs.readdirSync(work).filter(d => d.startsWith('downloads-')).map(d => path.join(work, d));
    const file = dirs.map(d => path.join(d, 'events-2020.tsv')).find(f => fs.existsSync(f));
    if (file) saved = fs.readFileSync(file, 'utf8');
  }
  await check(saved === nativeEvents(['2020']).out, `events-2020.tsv saved: ${saved.length} bytes`);

  // What the command line refuses, the page says, and shows no table.
  for (const [from, to] of [['2021-02-29', '2022-01-01'], ['2022-01-01', '2021-01-01'],
    ['1000-01-01', '2000-02-01'], ['twenty', ''], ['', '']]) {
    const want = nativeEvents([from, to].filter(a => a));
    const got = await showEvents(from, to);
    const says = from === '' ? 'Give a year' : want.err.replace(/^kosmora: --events: /, '');
    await check(want.status === 64 && got.problem && got.status.startsWith(says) && got.rows === null && got.name === null,
      `"${from}" "${to}": the page says "${got.status}", the command line "${want.err}" (${want.status})`);
  }

  // Nothing typed in the form reached the program; Esc closes the form.
  let s = await screen();
  await check(s.rows.join('\n').includes('K O S M O R A'), 'the keys typed into the form reached the program');
  await page.keyboard.press('Escape');
  const closed = await page.evaluate(() => ({
    hidden: document.getElementById('events-panel').hidden, focus: document.activeElement.id }));
  await check(closed.hidden && closed.focus === 'events', `Esc: ${JSON.stringify(closed)}`);
  await page.click('#screen');
  await page.keyboard.type('x');
  await waitFor('the main menu after the events table', ['Main Menu']);
}

// ---- the browser keeps nothing

async function keepsNothing(how, { prefs = null, script = null }) {
  await launch({ prefs });
  if (script) await page.evaluateOnNewDocument(script);
  await page.goto(url, { waitUntil: 'load', timeout: stepLimit });
  let s = await waitFor(how, [colourQuestion]);
  const line = () => page.evaluate(() => {
    const e = document.getElementById('storage');
    return { text: e.hidden ? '' : e.textContent, shown: e.getClientRects().length > 0,
      messages: document.body.textContent.split('keeps nothing').length - 1 };
  });
  let seen = await line();
  await check(s.kept === false && seen.text === nothingKept && seen.shown,
    `${how}: the page does not say that nothing is kept: ${JSON.stringify(seen)}`);
  s = await press('Enter', `${how}: the title`, title);
  seen = await line();
  await check(seen.text === nothingKept && seen.messages === 1,
    `${how}: after the first screens: ${JSON.stringify(seen)}`);
}

async function storageCases() {
  const cases = [
    ['site data blocked', { prefs: { profile: { default_content_setting_values: { cookies: 2 } } } }],
    ['no IndexedDB', { script: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); } }],
    ['a store that never answers', { script: () => { IDBFactory.prototype.open = () => ({}); } }],
  ];
  for (const [how, opts] of cases) {
    await keepsNothing(how, opts);
    for (const b of [...browsers]) await closeBrowser(b);
  }
}

async function cleanUp() {
  for (const b of [...browsers]) await closeBrowser(b);
  if (server) {
    server.closeAllConnections();
    await new Promise(r => server.close(r));
  }
  fs.rmSync(work, { recursive: true, force: true });
}

(async () => {
  const watchdog = setTimeout(async () => {
    console.error(`FAIL the page tests took over ${wholeLimit / 1000} s`);
    await cleanUp().catch(() => {});
    process.exit(1);
  }, wholeLimit);
  server = await serve(site, 0);
  server.on('request', (req, res) => {
    res.on('finish', () => answers.push([new URL(req.url, 'http://x').pathname, res.statusCode]));
  });
  url = `http://127.0.0.1:${server.address().port}/index.html`;
  const only = process.env.KOSMORA_PAGE_TESTS ? process.env.KOSMORA_PAGE_TESTS.split(',') : null;
  const groups = [
    ['offline and cached', offlineAndCache],
    ['revalidated with 304s', revalidated],
    ['the end panel and "Start again"', endAndStartAgain],
    ['downloads at 1024 x 600', downloads],
    ['focus', focus],
    ['lesson links', lessonLinks],
    ['the events table', eventsTable],
    ['the browser keeps nothing', storageCases],
    ['accessible', () => accessibility({ launch, press, waitFor, check, page: () => page, url: () => url })],
  ];
  for (const [name, body] of groups) {
    if (!only || only.some(o => name.includes(o))) await group(name, body);
  }
  clearTimeout(watchdog);
  await cleanUp();
  process.exit(failures ? 1 : 0);
})();
