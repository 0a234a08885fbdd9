#!/usr/bin/env node
// The page's mouse in headless chromium: at several sizes of the page (the
// picture filling it, with margins beside it, with margins above and below)
// and in full screen, a click on a cell of the picture reaches that cell
// ("Worksheets" in the main menu opens the worksheets menu), a right click
// backs out, the wheel moves the bar, and a click on the margin beside the
// picture is none. Usage: node pointer_tests.js <site-dir>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
module.paths.push(path.join(__dirname, '../../build/browser/node_modules'));
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/serve.js');

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: pointer_tests.js <site-dir>');
  process.exit(64);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const stepLimit = 20000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-pointer-'));
let server = null;
let browser = null;
let page = null;

async function rows() {
  return page.evaluate(() => window.kosmora.snapshot().rows.join('\n'));
}

// Waits until the program waits for a key with every one of the texts shown.
async function waitFor(what, texts) {
  try {
    await page.waitForFunction(
      (texts) => {
        const k = window.kosmora;
        if (!k || !k.waiting || k.ended !== null) return false;
        const screen = k.snapshot().rows.join('\n');
        return texts.every(t => screen.includes(t));
      },
      { timeout: stepLimit, polling: 50 },
      texts,
    );
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    throw new Error(`${what}: ${JSON.stringify(texts)} not shown; the screen:\n${await rows()}`);
  }
}

// The page coordinates of the centre of a text cell (1-based) of the picture.
async function cell(col, row) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  return { x: box.x + ((col - 0.5) * box.w) / 80, y: box.y + ((row - 0.5) * box.h) / 25, box };
}

const settle = () => new Promise(r => setTimeout(r, 300));

// From the main menu and back to it, at the page's present size.
async function clickAround(where) {
  const worksheets = await cell(30, 14);
  const { box } = worksheets;
  // The margin beside (or above) the picture, level with "Worksheets".
  const margin = box.x > 4 ? { x: box.x / 2, y: worksheets.y } : box.y > 4 ? { x: worksheets.x, y: box.y / 2 } : null;
  if (margin) {
    await page.mouse.click(margin.x, margin.y);
    await settle();
    await page.keyboard.press('Enter');
    await waitFor(`${where}: a click on the margin is none (Enter chooses the first entry)`, ['Topics']);
    await page.keyboard.press('Escape');
    await waitFor(`${where}: back from the help topics`, ['Main Menu']);
  }
  await page.mouse.click(worksheets.x, worksheets.y);
  await waitFor(`${where}: a click on Worksheets`, ['Zodiac Time Line', 'Geocentric Orbits / Outer']);
  await page.mouse.click(worksheets.x, worksheets.y, { button: 'right' });
  await waitFor(`${where}: a right click backs out`, ['Main Menu']);
  await page.mouse.move(worksheets.x, worksheets.y);
  for (let i = 0; i < 3; i++) {
    await page.mouse.wheel({ deltaY: 120 });
    await settle();
  }
  await page.keyboard.press('Enter');
  await waitFor(`${where}: three wheel steps move the bar to Worksheets`, ['Zodiac Time Line']);
  await page.keyboard.press('Escape');
  await waitFor(`${where}: back to the main menu`, ['Main Menu']);
  await page.mouse.move(worksheets.x + 5, worksheets.y);
  const shown = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  const typing = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  if (shown !== 'default' || typing !== 'none')
    throw new Error(`${where}: the pointer is "${shown}" over the picture and "${typing}" while keys are typed`);
  await waitFor(`${where}: the main menu again`, ['Main Menu']);
}

async function run() {
  server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-extensions',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--mute-audio',
    `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  browser = await puppeteer.launch({
    executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true,
    defaultViewport: { width: 960, height: 720 },
    env: { ...process.env, HOME: work, XDG_CONFIG_HOME: path.join(work, 'config'),
      XDG_CACHE_HOME: path.join(work, 'cache') },
    timeout: 30000, protocolTimeout: 30000,
  });
  page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load', timeout: stepLimit });
  await waitFor('first start', ['Color or Monochrome? (C/M):']);
  await page.keyboard.press('Enter');
  await waitFor('the title', ['K O S M O R A']);
  await page.keyboard.press('x');
  await waitFor('the main menu', ['Main Menu']);
  for (const [width, height] of [[960, 720], [1280, 600], [640, 960], [500, 400]]) {
    await page.setViewport({ width, height });
    await settle();
    await clickAround(`${width} x ${height}`);
  }
  await page.setViewport({ width: 1280, height: 720 });
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: stepLimit });
  await settle();
  await clickAround('full screen');
}

(async () => {
  let status = 0;
  const watchdog = setTimeout(() => {
    console.error('FAIL the pointer test took over 90 s');
    process.exit(1);
  }, 90000);
  try {
    await run();
    console.log('pointer: ok at four page sizes and in full screen');
  } catch (e) {
    console.error(`FAIL ${e.message || e}`);
    status = 1;
  }
  clearTimeout(watchdog);
  if (browser) await browser.close().catch(() => {});
  if (server) {
    server.closeAllConnections();
    await new Promise(r => server.close(r));
  }
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(status);
})();
