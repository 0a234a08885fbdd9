// The page's events table: the dates a teacher plans a unit around, for a
// year or a range, from the program's own code (kos_events_table in
// app/web/events_table.cpp, the table of kosmora --events). The button
// #events opens #events-panel beside the screen, over the page and never
// taking room from the picture: the form #events-form (#events-from,
// #events-to and its Show button), #events-status (what was found, or why
// nothing was), the table #events-table and the link #events-download,
// which saves the program's own tab-separated text as events-YEAR.tsv or
// events-FROM-TO.tsv.

Module.kosEvents = (function () {
  'use strict';
  const byId = (id) => document.getElementById(id);
  const button = byId('events');
  const panel = byId('events-panel');
  const form = byId('events-form');
  const fromField = byId('events-from');
  const toField = byId('events-to');
  const show = byId('events-show');
  const status = byId('events-status');
  const table = byId('events-table');
  const download = byId('events-download');
  if (!button || !panel || !form) return null;
  // More rows than this are left to the download: a page of 50 000 rows
  // would take the browser a long time to lay out.
  const shownRows = 5000;
  const headings = ['Date', 'Time (UT)', 'Julian Day', 'Body', 'Event', 'With',
    'Longitude', 'Elongation', 'Zodiac'];
  const numeric = new Set([2, 6, 7]);
  let url = null;

  fromField.value = String(new Date().getFullYear());

  function open(shown) {
    panel.hidden = !shown;
    button.setAttribute('aria-expanded', shown ? 'true' : 'false');
    // The year is selected, so that a year typed replaces it.
    if (shown) {
      fromField.focus();
      fromField.select();
    }
  }
  button.addEventListener('click', () => open(panel.hidden));
  panel.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    open(false);
    button.focus();
  });
  document.addEventListener('pointerdown', (event) => {
    if (!panel.hidden && !byId('events-area').contains(event.target)) open(false);
  });

  // The program's table for the form's range: {text} or {problem}. The
  // program is called as it is, not through ccall, which would take a call
  // made while the program waits for a key for one that waits itself.
  function compute(from, to) {
    if (!Module.calledRun || !Module._kos_events_table) return { problem: 'KOSMORA is still loading' };
    const args = [from, to].map((arg) => {
      const size = lengthBytesUTF8(arg) + 1;
      const at = Module._malloc(size);
      stringToUTF8(arg, at, size);
      return at;
    });
    try {
      const text = UTF8ToString(Module._kos_events_table(args[0], args[1]));
      return text.startsWith('date\t') ? { text } : { problem: text };
    } finally {
      args.forEach((at) => Module._free(at));
    }
  }

  function say(text, isProblem) {
    status.textContent = text;
    status.className = isProblem ? 'problem' : '';
  }

  function fill(lines, caption) {
    table.textContent = '';
    const head = table.createTHead().insertRow();
    for (const heading of headings) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = heading;
      head.appendChild(cell);
    }
    table.createCaption().textContent = caption;
    const body = document.createElement('tbody');
    for (const line of lines.slice(0, shownRows)) {
      const row = body.insertRow();
      line.split('\t').forEach((field, k) => {
        const cell = row.insertCell();
        cell.textContent = field;
        if (numeric.has(k)) cell.className = 'number';
      });
    }
    table.appendChild(body);
    table.hidden = false;
  }

  function run() {
    const from = fromField.value.trim();
    const to = toField.value.trim();
    if (from === '') {
      say('Give a year (2027), or two dates as YYYY-MM-DD.', true);
      fromField.focus();
      return;
    }
    const found = compute(from, to);
    if (found.problem) {
      say(found.problem.charAt(0).toUpperCase() + found.problem.slice(1) + '.', true);
      table.hidden = true;
      download.hidden = true;
      return;
    }
    const lines = found.text.split('\n').slice(1, -1);
    const range = to === '' ? from : from + ' to ' + to;
    fill(lines, to === '' ? 'Events of ' + from + ', times UT'
      : 'Events from ' + from + ' (0 h) to ' + to + ' (0 h, not included), times UT');
    const count = lines.length === 1 ? '1 event' : lines.length + ' events';
    say(lines.length > shownRows
      ? count + ' in ' + range + ': the first ' + shownRows + ' shown, the download holds them all.'
      : count + ' in ' + range + '.', false);
    if (url !== null) URL.revokeObjectURL(url);
    url = URL.createObjectURL(new Blob([found.text], { type: 'text/tab-separated-values' }));
    const name = 'events-' + (to === '' ? from : from + '-' + to) + '.tsv';
    download.href = url;
    download.download = name;
    download.textContent = 'Download ' + name;
    download.hidden = false;
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    // The page shows that it is working before the search holds it.
    show.disabled = true;
    say('Finding the events\u2026', false);
    requestAnimationFrame(() => setTimeout(() => {
      try {
        run();
      } catch (e) {
        say('The events table could not be made: ' + (e.message || e), true);
      }
      show.disabled = false;
    }, 0));
  });

  return { compute };
})();
