// The page for pupils who cannot see the picture: the text screen mirrored
// as text for screen readers (hidden from sight), what changed after a key
// said politely once, and the picture described in words as the canvas's
// image description. Everything comes from the program's own screen: the
// rows and the highlighted entry or current field read from its cells
// (kos_text_screen), the picture's words from the views that drew it
// (kos_describe). web_frontend.cpp calls screenShown at every key wait and
// at every frame of an animation; a frame brings the words up to date at
// most once a second.
//
// The page (index.html) gives #text-screen (the mirror, which holds the
// picture's words, a paragraph a line, while the graphics screen shows),
// #announce (the polite live region) and #picture-words (the canvas's
// description, hidden: the canvas's image reads it).
// window.kosmora.words() gives the last words of the picture, for tests.

Module.kosAccess = (function () {
  'use strict';
  const byId = (id) => document.getElementById(id);
  const mirror = byId('text-screen');
  const announcer = byId('announce');
  const pictureWords = byId('picture-words');
  const frameIntervalMs = 1000;

  let lastFrameMs = -Infinity;
  let shownMode = '';
  let shownRows = [];
  let shownFocus = '';
  let shownWords = [];

  function readTextScreen() {
    const text = Module._kos_text_screen ? UTF8ToString(Module._kos_text_screen()) : '';
    const lines = text.split('\n');
    return {
      mode: lines[0] || 'text',
      focus: lines[1] || 'none',
      focusRow: Number(lines[2] || 0),
      focusText: lines[3] || '',
      rows: lines.slice(4, 29),
    };
  }

  function readWords() {
    const text = Module._kos_describe ? UTF8ToString(Module._kos_describe()) : '';
    return text.split('\n').filter((line) => line !== '');
  }

  function say(text) {
    if (!text) return;
    // Emptied first, so that the same words said twice are said again.
    announcer.textContent = '';
    setTimeout(() => { announcer.textContent = text; }, 50);
  }

  function showLines(label, lines) {
    mirror.setAttribute('aria-label', label);
    mirror.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
  }

  // One paragraph per row that is not blank; the highlighted entry or the
  // current field is named as such.
  function showMirror(screen) {
    mirror.setAttribute('aria-label', 'Text screen');
    const paragraphs = [];
    screen.rows.forEach((row, index) => {
      const text = row.trim();
      if (text === '') return;
      const p = document.createElement('p');
      if (index + 1 === screen.focusRow) {
        p.setAttribute('aria-current', 'true');
        p.textContent = screen.focusText;
      } else {
        p.textContent = text;
      }
      paragraphs.push(p);
    });
    mirror.replaceChildren(...paragraphs);
  }

  function update(waiting) {
    const screen = readTextScreen();
    if (screen.mode === 'graphics') {
      const words = readWords();
      pictureWords.textContent = words.join(' ');
      if (waiting) {
        // At a step: what changed since the words last said.
        const fresh = shownMode === 'graphics'
          ? words.filter((line) => !shownWords.includes(line)) : words;
        say(fresh.join(' '));
        shownWords = words;
      } else if (shownMode !== 'graphics') {
        shownWords = [];
      }
      showLines('The picture in words', words);
      shownMode = 'graphics';
      shownRows = [];
      shownFocus = '';
      return;
    }
    showMirror(screen);
    const first = screen.rows.map((row) => row.trim()).find((row) => row !== '') || '';
    pictureWords.textContent = 'The text screen' + (first ? ': ' + first : '') +
      (screen.focusText ? '. ' + screen.focusText : '');
    if (!waiting) return;
    // The rows that changed, apart from the highlighted entry or the
    // current field, which is said on its own after them.
    const changed = [];
    screen.rows.forEach((row, index) => {
      const text = row.trim();
      if (text === '' || index + 1 === screen.focusRow) return;
      if (shownMode === 'text' && shownRows[index] === row) return;
      changed.push(text);
    });
    const parts = changed.slice();
    if (screen.focusText && (changed.length > 0 || screen.focusText !== shownFocus)) {
      parts.push(screen.focusText);
    }
    say(parts.join('. '));
    shownMode = 'text';
    shownRows = screen.rows;
    shownFocus = screen.focusText;
    shownWords = [];
  }

  function screenShown(waiting) {
    const now = performance.now();
    if (!waiting && now - lastFrameMs < frameIntervalMs) return;
    lastFrameMs = now;
    update(waiting);
  }

  if (window.kosmora) window.kosmora.words = () => pictureWords.textContent;

  return { screenShown };
})();
