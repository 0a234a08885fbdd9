// The page for pupils who cannot see the picture (page_tests.js runs it as
// one of its groups): axe-core's audit of the WCAG 2.1 A and AA rules at the
// colour question, the main menu, a form, a help page and during an
// animation, with no violation; chromium's accessibility tree at the main
// menu holding the title and the five entries, the highlighted one marked;
// the changes after a key said in the polite live region; the canvas an
// image whose description is the picture in words, brought up to date while
// the animation runs.
'use strict';
const path = require('path');

const axeSource = require.resolve('axe-core/axe.min.js', {
  paths: [path.join(__dirname, '../../build/browser/node_modules')],
});
const wcagTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const menuEntries = ['Help Topics / Notes', 'Motion Along the Ecliptic', 'Split-Screen Animations',
  'Worksheets', 'Modify Setup'];

// t: page_tests.js's helpers, and page() and url() for its current page.
module.exports = async function accessibility(t) {
  const { launch, press, waitFor, check } = t;
  const browser = await launch();
  const page = t.page();

  async function audit(where) {
    await page.addScriptTag({ path: axeSource });
    const result = await page.evaluate((tags) => window.axe.run(document, {
      runOnly: { type: 'tag', values: tags },
      resultTypes: ['violations'],
    }).then((r) => r.violations.map((v) => `${v.id} (${v.impact}): ${v.help}: ` +
      v.nodes.map((n) => n.target.join(' ')).join(', '))), wcagTags);
    await check(result.length === 0, `${where}: axe-core finds\n  ${result.join('\n  ')}`);
  }

  // What the live region says once the program waits again.
  async function said(what, wants) {
    try {
      await page.waitForFunction((wants) => {
        const text = document.getElementById('announce').textContent;
        return wants.every((w) => text.includes(w));
      }, { timeout: 5000, polling: 50 }, wants);
    } catch (e) {
      if (e.name !== 'TimeoutError') throw e;
      const text = await page.$eval('#announce', (e) => e.textContent);
      await check(false, `${what}: the live region says ${JSON.stringify(text)}, not ${JSON.stringify(wants)}`);
    }
    return page.$eval('#announce', (e) => e.textContent);
  }

  await page.goto(t.url(), { waitUntil: 'load' });
  const live = await page.$eval('#announce', (e) => e.getAttribute('aria-live'));
  await check(live === 'polite', `the changes are said in a region that is aria-live ${live}`);
  await waitFor('the colour question', ['Color or Monochrome? (C/M):']);
  await said('the colour question', ['Color or Monochrome? (C/M) field, C']);
  await audit('the colour question');

  await press('Enter', 'the title', ['K O S M O R A']);
  await press('x', 'the main menu', ['Main Menu']);
  await said('the main menu', ['Main Menu', 'Help Topics / Notes, selected']);
  await audit('the main menu');
  // The screen reader's view: the title and the five entries, the
  // highlighted one named as selected.
  // The accessibility tree's nodes, flat.
  async function nodes() {
    const found = [];
    (function walk(node) {
      found.push(node);
      for (const child of node.children || []) walk(child);
    })(await page.accessibility.snapshot({ interestingOnly: true }));
    return found;
  }
  const names = (await nodes()).filter((n) => n.name).map((n) => n.name);
  const missing = ['Main Menu', ...menuEntries.slice(1), 'Help Topics / Notes, selected']
    .filter((n) => !names.includes(n));
  await check(missing.length === 0,
    `the main menu: the accessibility tree lacks ${JSON.stringify(missing)}: ${JSON.stringify(names)}`);
  const role = await page.$eval('#screen', (c) => c.getAttribute('role'));
  await check(role === 'img', `the canvas's role is ${role}`);

  // A move of the bar says the new entry alone.
  await press('ArrowDown', 'the main menu, second entry', ['Main Menu']);
  const moved = await said('the bar moved', ['Motion Along the Ecliptic, selected']);
  await check(!moved.includes('Main Menu'), `the bar moved: the whole menu said again: ${moved}`);

  // A form: its current field and value.
  await press('Enter', 'the options', ['Vertical exaggeration factor:']);
  await said('the options', ['Select Individual Planets? (Y/N) field, N']);
  await press('ArrowDown', 'the next field', ['Vertical exaggeration factor:']);
  await said('the next field', ['Vertical exaggeration factor field, 1']);
  await audit('a form');
  await press('Escape', 'the main menu again', ['Main Menu']);

  // A help page, said as it comes.
  await press('ArrowUp', 'the main menu, first entry', ['Main Menu']);
  await press('Enter', 'the help topics', ['Topics', 'ABOUT KOSMORA']);
  await press('ArrowDown', 'the second topic', ['Topics']);
  await press('Enter', 'the help destination', ['Send to Printer or Screen? (P/S):']);
  await said('the help destination', ['Send to Printer or Screen? (P/S) field, S']);
  await press('s', 'a help page', ['KOSMORA is a classroom planetarium']);
  await said('a help page', ['KOSMORA is a classroom planetarium']);
  await audit('a help page');
  await press('Escape', 'the help topics again', ['Topics']);
  await press('Escape', 'the main menu again', ['Main Menu']);

  // "Motion Along the Ecliptic", running: the picture's words follow it.
  await press('ArrowDown', 'the main menu, second entry', ['Main Menu']);
  await press('Enter', 'the options', ['Vertical exaggeration factor:']);
  for (let i = 0; i < 4; i++) await press('Enter', 'the options', ['O.K.? (Y/N):']);
  await press('Enter', 'the first frame', [], { mode: 'graphics' });
  const words = () => page.$eval('#picture-words', (e) => e.textContent);
  const first = await words();
  await check(first.includes('Motion Along the Ecliptic') && / \(JD \d+\.\d\), /.test(first),
    `the first frame's words: ${first}`);
  const image = (await nodes()).find((n) => n.role === 'image');
  await check(image && (image.description || '').includes('Motion Along the Ecliptic'),
    `the canvas's image is not described by the picture's words: ${JSON.stringify(image)}`);
  const region = (await nodes()).find((n) => n.role === 'region' && n.name === 'The picture in words');
  await check(region, 'no region "The picture in words" beside the picture');
  await page.keyboard.press('Enter');
  try {
    await page.waitForFunction((before) =>
      document.getElementById('picture-words').textContent !== before,
    { timeout: 5000, polling: 100 }, first);
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    await check(false, `running: the picture's words stay ${first}`);
  }
  const running = await page.evaluate(() => window.kosmora.snapshot().mode);
  await check(running === 'graphics', `running: the screen is in ${running} mode`);
  await audit('during an animation');
  return browser;
};
