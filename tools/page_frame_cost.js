#!/usr/bin/env node
// The main-thread time of the page (build/web/site) during an animation, in
// Debian's chromium, headless, from the browser's performance timeline: the
// page is served on 127.0.0.1, a fresh profile answers the colour question,
// the keys go to the animation, and over the measured seconds the top-level
// tasks of the page's main thread are summed and divided by the display's
// frames (requestAnimationFrame callbacks) in that time.
// Prints one line of JSON: {frames, seconds, mainThreadMs, msPerFrame,
// cpuMsPerFrame, taskDurationMsPerFrame}: the tasks' time a frame, the
// thread's own processor time in them (which other work on a busy machine
// does not lengthen), and the run-time's own task counter for comparison.
// With KOS_TRACE_NAMES set, what the time went on goes to standard error.
// Usage: node page_frame_cost.js SITE_DIR KEYS SECONDS [WIDTHxHEIGHT]
//   KEYS: the keys after the colour question, as key names of the browser
//   separated by spaces (ArrowDown Enter y ...).
//   SITE_DIR --bare: instead of the program, a page whose 640 x 480 canvas,
//   scaled as the program's is, has 10 x 10 pixels put into it each frame:
//   what any canvas that changes costs this browser on this machine.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
module.paths.push(path.join(__dirname, '../build/browser/node_modules'));
const puppeteer = require('puppeteer-core');
const { serve } = require('../scripts/serve.js');

const [site, keyList, secondsArg, sizeArg = '1280x960'] = process.argv.slice(2);
const seconds = Number(secondsArg);
const size = /^(\d+)x(\d+)$/.exec(sizeArg);
if (!site || keyList === undefined || !(seconds > 0) || !size || process.argv.length > 6) {
  console.error('usage: page_frame_cost.js SITE_DIR KEYS SECONDS [WIDTHxHEIGHT]');
  process.exit(64);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

async function waitForKeyRead(page, limitMs = 20000) {
  const until = Date.now() + limitMs;
  while (Date.now() < until) {
    const s = await page.evaluate(() => window.kosmora && {
      waiting: window.kosmora.waiting, error: window.kosmora.error });
    if (s && s.error) throw new Error(`the page shows an error: ${s.error}`);
    if (s && s.waiting) return;
    await new Promise(r => setTimeout(r, 20));
  }
  throw new Error('the program did not wait for a key');
}

const barePage = `<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"
  style="width:1274px;height:955px;image-rendering:pixelated"></canvas><script>
const c = document.getElementById('screen').getContext('2d', { alpha: false });
const image = new ImageData(new Uint8ClampedArray(640 * 480 * 4).fill(255), 640, 480);
let n = 0;
window.kosmora = { waiting: false, error: null };
function frame() {
  image.data[4 * (++n % 1000)] = n & 255;
  c.putImageData(image, 0, 0, 100 + (n % 300), 100, 10, 10);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>`;

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-frame-cost-'));
  const bare = site === '--bare';
  if (bare) {
    fs.mkdirSync(path.join(work, 'site'));
    fs.writeFileSync(path.join(work, 'site', 'index.html'), barePage);
  }
  const server = await serve(bare ? path.join(work, 'site') : site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--disable-breakpad',
    '--disable-dev-shm-usage', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--mute-audio', '--hide-scrollbars',
    `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const browser = await puppeteer.launch({
    executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true,
    defaultViewport: { width: Number(size[1]), height: Number(size[2]) },
    env: { ...process.env, HOME: work, XDG_CONFIG_HOME: path.join(work, 'config'),
      XDG_CACHE_HOME: path.join(work, 'cache') },
    timeout: 30000, protocolTimeout: 120000,
  });
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.goto(url, { waitUntil: 'load', timeout: 20000 });
    if (!bare) {
      await waitForKeyRead(page);
      await page.keyboard.press('c');  // the colour question
      for (const key of keyList.split(' ').filter(k => k)) {
        await waitForKeyRead(page);
        await page.keyboard.press(key);
      }
    }
    // The animation under way, then measured.
    await new Promise(r => setTimeout(r, 2000));
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const taskDuration = async () => (await session.send('Performance.getMetrics'))
      .metrics.find(m => m.name === 'TaskDuration').value;
    await page.evaluate(() => {
      window.kosFrameCount = 0;
      const tick = () => { ++window.kosFrameCount; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    const trace = path.join(work, 'trace.json');
    await page.tracing.start({ path: trace,
      categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    const framesBefore = await page.evaluate(() => window.kosFrameCount);
    const tasksBefore = await taskDuration();
    await new Promise(r => setTimeout(r, seconds * 1000));
    const frames = await page.evaluate(() => window.kosFrameCount) - framesBefore;
    const tasks = (await taskDuration()) - tasksBefore;
    await page.tracing.stop();
    if (await page.evaluate(() => window.kosmora.waiting)) {
      throw new Error('the animation had ended: the program waits for a key');
    }

    // The renderer's main thread: the top-level tasks within the measured
    // time (from the first to the last frame the trace saw).
    const events = JSON.parse(fs.readFileSync(trace, 'utf8')).traceEvents;
    // (The busiest renderer main thread: the page's, not a worker's.)
    const tasksOf = (t) => events.filter(e => e.pid === t.pid && e.tid === t.tid &&
      e.ph === 'X' && e.name === 'RunTask');
    const busy = (tasks) => tasks.reduce((sum, e) => sum + (e.dur || 0), 0);
    let tasksOnMain = [];
    for (const t of events.filter(e => e.ph === 'M' && e.name === 'thread_name' &&
      e.args && e.args.name === 'CrRendererMain')) {
      const tasks = tasksOf(t);
      if (busy(tasks) > busy(tasksOnMain)) tasksOnMain = tasks;
    }
    if (tasksOnMain.length === 0) throw new Error('no main thread of the page in the trace');
    if (process.env.KOS_TRACE_NAMES) {
      // What the main thread's time went on, by event name.
      const byName = {};
      const t = tasksOnMain[0];
      for (const e of events) {
        if (e.pid !== t.pid || e.tid !== t.tid || e.ph !== 'X') continue;
        byName[e.name] = (byName[e.name] || 0) + (e.dur || 0) / 1000;
      }
      for (const [name, ms] of Object.entries(byName).sort((a, b) => b[1] - a[1]).slice(0, 25))
        console.error(`${ms.toFixed(1).padStart(9)} ms  ${name}`);
    }
    const start = Math.min(...tasksOnMain.map(e => e.ts));
    const end = Math.max(...tasksOnMain.map(e => e.ts + (e.dur || 0)));
    // Wall time, and the thread's own processor time (which a busy
    // machine's other work does not lengthen), of the outermost tasks.
    let busyUs = 0;
    let cpuUs = 0;
    let lastEnd = -Infinity;
    for (const e of tasksOnMain.sort((a, b) => a.ts - b.ts)) {
      const to = e.ts + (e.dur || 0);
      if (e.ts < lastEnd) continue;  // within the one before
      busyUs += e.dur || 0;
      cpuUs += e.tdur || 0;
      lastEnd = to;
    }
    console.log(JSON.stringify({
      frames, seconds: (end - start) / 1e6, mainThreadMs: busyUs / 1000,
      msPerFrame: busyUs / 1000 / frames, cpuMsPerFrame: cpuUs / 1000 / frames, taskDurationMsPerFrame: (tasks * 1000) / frames,
    }));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`page_frame_cost.js: ${e.stack || e}`);
  process.exit(1);
});
