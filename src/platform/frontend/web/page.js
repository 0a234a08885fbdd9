// The page's side of the browser front-end (web_frontend.cpp): the screen
// on the canvas, the key presses, the speaker, the print jobs, the folder
// kept in the browser's storage, the end of the program, lesson links and
// the service worker, and window.kosmora, which tells tests and the page
// what the program is doing:
//   waiting      true while the program waits for a key with none typed ahead
//                (nor any key of a lesson link still to come)
//   snapshot()   {mode: "text" | "graphics", rows: the 25 rows of the text screen}
//   ended        null while the program runs, then its exit status
//   error        null, or the text of an error shown on the page
//   prints       the files printed so far, each {name, bytes}: for each print
//                job the pages read from its printer bytes, as PDF
//                ("page-0001.pdf" and on, numbered on from the last visit),
//                then the printer bytes ("LPT1.PRN")
//   recordings   the recordings made so far, each {name, bytes}
//                ("kosmora-0001.gif" and on, numbered on from the last visit)
//   recording    true while the screen is being recorded
//   kept         whether the browser keeps the program's folder
//   lessonError  null, or why the lesson link's keys are not typed
// The page (index.html) gives the elements: #screen (the canvas, which
// takes the keys while it has the focus), #display (what full screen
// shows), #fullscreen and #record (their buttons), #downloads with
// #downloads-count and #downloads-panel holding #prints (the print jobs
// and recordings, newest first), #end with #end-text and #restart (the
// panel shown when the program has ended), #fullscreen-note, #message
// (what the page has to say) and #storage (the lasting line that the
// browser keeps nothing).

Module.kosPage = (function () {
  'use strict';
  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  const display = byId('display');
  const message = byId('message');
  // Space kept around the picture for the focus ring, in CSS pixels.
  const ringPx = 3;
  // How long the browser's storage may take to answer before the page goes
  // on without it.
  const storageWaitMs = 4000;
  // The canvas holds the picture at its own size; the browser scales it to
  // the page without smoothing.
  const screenContext = screen.getContext('2d', { alpha: false });
  screen.style.imageRendering = 'pixelated';

  const keys = [];
  let wake = null;  // ends a wait for a key
  let programWaits = false;
  let audio = null;
  let oscillator = null;
  let soundHz = 0;
  let storageKept = true;
  let restart = null;  // starts the program again

  const state = {
    ended: null,
    error: null,
    prints: [],
    kept: true,
    lessonError: null,
    recordings: [],
    recording: false,
    snapshot() {
      const text = Module._kos_snapshot ? UTF8ToString(Module._kos_snapshot()) : '';
      const lines = text.split('\n');
      return { mode: lines[0] || 'text', rows: lines.slice(1, 26) };
    },
  };
  Object.defineProperty(state, 'waiting', {
    enumerable: true,
    get: () => programWaits && keys.length === 0 && state.ended === null,
  });
  window.kosmora = state;

  function say(text, isError) {
    message.textContent = text;
    message.hidden = false;
    message.className = isError ? 'error' : '';
  }

  // ---- the screen

  // The largest 4:3 box the display area holds, centred.
  function layout() {
    const areaW = Math.max(1, display.clientWidth - 2 * ringPx);
    const areaH = Math.max(1, display.clientHeight - 2 * ringPx);
    let w = areaW;
    let h = Math.floor((areaW * 3) / 4);
    if (h > areaH) {
      h = areaH;
      w = Math.floor((areaH * 4) / 3);
    }
    screen.style.width = w + 'px';
    screen.style.height = h + 'px';
  }

  let loading = true;
  let pictureShown = false;  // the canvas has the picture's size
  let image = null;  // the picture as the program keeps it
  let imageAt = 0;   // where
  // parts: count rectangles (x, y, w, h) of the picture that changed.
  function show(rgba, width, height, parts, count, margin) {
    if (loading) {
      loading = false;
      if (state.error === null && state.lessonError === null) message.hidden = true;
    }
    if (!pictureShown || screen.width !== width || screen.height !== height) {
      pictureShown = true;
      screen.width = width;
      screen.height = height;
      layout();
    }
    display.style.backgroundColor = '#' + margin.toString(16).padStart(6, '0');
    if (count <= 0) return;
    // The picture in the program's memory, read where it is (anew when
    // that memory has grown).
    if (image === null || image.data.buffer !== HEAPU8.buffer || imageAt !== rgba ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
        width, height);
      imageAt = rgba;
    }
    for (let i = 0; i < count; ++i) {
      const at = (parts >> 2) + 4 * i;
      screenContext.putImageData(image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2],
        HEAP32[at + 3]);
    }
  }

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // In full screen the browser takes Esc to leave it, unless the page
  // locks the keyboard (where the browser offers that): then Esc is the
  // program's and a long press of it leaves. Alt-Enter leaves either way.
  const fullScreenNote = byId('fullscreen-note');
  let noteTimer = null;
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (display.requestFullscreen) {
      display.requestFullscreen().then(() => {
        const lock = navigator.keyboard && navigator.keyboard.lock
          ? navigator.keyboard.lock(['Escape']).then(() => true, () => false)
          : Promise.resolve(false);
        return lock.then((locked) => {
          fullScreenNote.textContent = locked
            ? 'Full screen: Alt-Enter leaves it (or hold down Esc). Esc is the program\'s.'
            : 'Full screen: Alt-Enter or Esc leaves it (Esc is not passed on to the program).';
          fullScreenNote.hidden = false;
          clearTimeout(noteTimer);
          noteTimer = setTimeout(() => { fullScreenNote.hidden = true; }, 4000);
        });
      }).catch(() => {});
    }
  }
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement) return;
    fullScreenNote.hidden = true;
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });
  byId('fullscreen').addEventListener('click', () => {
    toggleFullScreen();
    screen.focus();
  });

  // ---- recording the screen: the Record button and F12 ask the program,
  // which takes the request at its next look at the keys.

  let recordToggle = false;
  function askToRecord() {
    if (state.ended !== null) return;
    recordToggle = true;
    wakeProgram();
  }
  byId('record').addEventListener('click', () => {
    askToRecord();
    screen.focus();
  });
  function takeRecordToggle() {
    const asked = recordToggle;
    recordToggle = false;
    return asked;
  }
  function recording(on, problem) {
    state.recording = on;
    const button = byId('record');
    button.textContent = on ? 'Stop recording' : 'Record';
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    if (problem) say(problem, true);
  }

  // The program's own icon, as the window shows it: the Sun on the
  // Earth's orbit, the Earth on it, in the adapter's colours.
  (function drawIcon() {
    const size = 32;
    const icon = document.createElement('canvas');
    icon.width = icon.height = size;
    const c = icon.getContext('2d');
    const image = c.createImageData(size, size);
    const centre = (size - 1) / 2;
    const orbit = 12.5;
    const earthX = centre + orbit * 0.7071;
    const earthY = centre - orbit * 0.7071;
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        const r = Math.hypot(x - centre, y - centre);
        let rgb = null;
        if (Math.hypot(x - earthX, y - earthY) <= 3.2) rgb = [0x55, 0x55, 0xff];
        else if (r <= 6.0) rgb = [0xff, 0xff, 0x55];
        else if (Math.abs(r - orbit) <= 0.7) rgb = [0xaa, 0xaa, 0xaa];
        if (rgb === null) continue;
        const at = (y * size + x) * 4;
        image.data.set([rgb[0], rgb[1], rgb[2], 255], at);
      }
    }
    c.putImageData(image, 0, 0);
    const link = byId('icon');
    if (link) link.href = icon.toDataURL('image/png');
  })();

  // ---- keys

  const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
    'NumLock', 'ScrollLock', 'OS', 'Dead', 'Unidentified', 'Process']);

  function wakeProgram() {
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  document.addEventListener('keydown', (event) => {
    if (event.isComposing || modifierKeys.has(event.key)) return;
    startSound();
    if (event.key === 'Enter' && event.altKey) {
      if (!event.repeat) toggleFullScreen();
      event.preventDefault();
      return;
    }
    // F12 alone records, as in the window (no screen of the program reads it).
    if (event.key === 'F12' && !event.ctrlKey && !event.altKey && !event.shiftKey && !event.metaKey) {
      if (!event.repeat) askToRecord();
      event.preventDefault();
      return;
    }
    // The browser keeps its own shortcuts (reload, zoom, its full screen,
    // its tools); the program uses none of those keys.
    if (event.ctrlKey || event.metaKey || event.key === 'F11' || event.key === 'F12') return;
    // The program has the keys while the picture has the focus; Shift-Tab,
    // which no screen of the program reads, moves on to the page's buttons.
    if (document.activeElement !== screen) return;
    if (event.key === 'Tab' && event.shiftKey) return;
    if (state.ended !== null) return;
    event.preventDefault();
    const alt = event.altKey && !event.getModifierState('AltGraph');
    const flags = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (alt ? 4 : 0);
    keys.push(event.key + '\n' + event.code + '\n' + flags);
    wakeProgram();
  });

  function takeKey(buf, size) {
    if (keys.length === 0) return 0;
    stringToUTF8(keys.shift(), buf, size);
    return 1;
  }

  function waitForKey(timeoutMs) {
    if (keys.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (timeoutMs >= 0) timer = setTimeout(wakeProgram, timeoutMs);
    });
  }

  function nextRefresh() {
    return new Promise((resolve) => requestAnimationFrame(() => resolve()));
  }

  // A turn for the page without the wait of a timer.
  const turns = new MessageChannel();
  let turnWaiters = [];
  turns.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    waiters.forEach((resolve) => resolve());
  };
  function giveTurn() {
    return new Promise((resolve) => {
      turnWaiters.push(resolve);
      turns.port2.postMessage(0);
    });
  }

  function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // ---- the speaker: a square wave while a frequency is set. Browsers let
  // a page sound only after the user has done something on it.

  function startSound() {
    if (audio !== null || !(window.AudioContext || window.webkitAudioContext)) return;
    try {
      audio = new (window.AudioContext || window.webkitAudioContext)();
      audio.resume();
    } catch (e) {
      audio = null;
      return;
    }
    if (soundHz > 0) sound(soundHz);
  }

  function sound(hz) {
    soundHz = hz;
    if (audio === null) return;
    if (hz <= 0) {
      if (oscillator !== null) {
        oscillator.stop();
        oscillator.disconnect();
        oscillator = null;
      }
      return;
    }
    if (oscillator === null) {
      const gain = audio.createGain();
      gain.gain.value = 0.08;
      gain.connect(audio.destination);
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.connect(gain);
      oscillator.frequency.value = hz;
      oscillator.start();
    } else {
      oscillator.frequency.setValueAtTime(hz, audio.currentTime);
    }
  }

  // ---- print jobs and recordings: a button with their count opens the
  // list of them, newest first, each with its title and time; a job with
  // its pages and, behind "printer bytes", the printer's own file; a
  // recording with its GIF. Nothing of it takes room from the picture. A
  // file is downloaded at once when the program says so.

  const downloads = byId('downloads');
  const downloadsPanel = byId('downloads-panel');
  let jobCount = 0;
  let jobEntry = null;
  function showDownloads(open) {
    downloadsPanel.hidden = !open;
    downloads.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  downloads.addEventListener('click', () => showDownloads(downloadsPanel.hidden));
  downloadsPanel.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    showDownloads(false);
    downloads.focus();
  });
  document.addEventListener('pointerdown', (event) => {
    if (!downloadsPanel.hidden && !byId('downloads-area').contains(event.target)) {
      showDownloads(false);
    }
  });

  let entryCount = 0;
  // A new entry at the top of the list: its title, its time, and a line
  // for its files (the entry's last child).
  function downloadEntry(title) {
    ++entryCount;
    const entry = document.createElement('li');
    const name = document.createElement('span');
    name.className = 'job';
    name.textContent = title;
    const time = document.createElement('span');
    time.className = 'time';
    time.textContent = new Date().toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
    const files = document.createElement('div');
    entry.append(name, time, files);
    const list = byId('prints');
    list.insertBefore(entry, list.firstChild);
    byId('downloads-count').textContent = String(entryCount);
    downloads.hidden = false;
    return entry;
  }

  function downloadLink(name, type, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    link.textContent = name;
    link.title = bytes.length + ' bytes';
    return link;
  }

  function printJob(title) {
    ++jobCount;
    jobEntry = downloadEntry(title || 'Print job ' + jobCount);
  }

  function printFile(name, type, data, size, isBytes, download) {
    const bytes = HEAPU8.slice(data, data + size);
    state.prints.push({ name: name, bytes: bytes });
    if (jobEntry === null) printJob('');
    const link = downloadLink(name, type, bytes);
    if (isBytes) {
      const detail = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = 'printer bytes';
      detail.append(summary, link, document.createTextNode(' (' + size + ' bytes)'));
      jobEntry.appendChild(detail);
      jobEntry = null;
    } else {
      jobEntry.lastChild.appendChild(link);
    }
    if (download) link.click();
  }

  function recordFile(name, data, size) {
    const bytes = HEAPU8.slice(data, data + size);
    state.recordings.push({ name: name, bytes: bytes });
    const link = downloadLink(name, 'image/gif', bytes);
    downloadEntry('Screen recording').lastChild.appendChild(link);
    link.click();
  }

  // ---- the program's folder in the browser's storage. A browser that
  // keeps nothing for the page -- site data blocked, no IndexedDB, or a
  // store that does not answer within storageWaitMs -- gets a folder that
  // lasts as long as the tab, and the page says so once, on its own line.

  function keepNothing() {
    if (!storageKept) return;
    storageKept = false;
    state.kept = false;
    const line = byId('storage');
    line.textContent =
      'This browser keeps nothing for the page: the setup will be lost when it closes.';
    line.hidden = false;
  }

  function mountFolder(folder) {
    FS.mkdirTree(folder);
    let store = null;
    try {
      store = window.indexedDB || null;
    } catch (e) {
      store = null;  // site data blocked
    }
    if (store === null) {
      keepNothing();
      return;
    }
    // Every exchange with the store -- the page's own, and each fsync of
    // the program's, which the build hands to the store too -- ends within
    // storageWaitMs and never fails: the folder is in the tab's memory in
    // any case, and once the store has failed or not answered it is left
    // alone. A store that answers after that must not change the folder
    // under the running program.
    let abandoned = false;
    const reconcile = IDBFS.reconcile;
    IDBFS.reconcile = (src, dst, callback) => {
      if (abandoned) return callback(null);
      return reconcile(src, dst, callback);
    };
    const syncfs = IDBFS.syncfs;
    IDBFS.syncfs = (mount, populate, callback) => {
      if (!storageKept) return callback(null);
      let done = false;
      const finish = (error) => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        if (error) {
          abandoned = true;
          keepNothing();
        }
        callback(null);
      };
      const timer = setTimeout(() => finish('no answer'), storageWaitMs);
      try {
        syncfs(mount, populate, finish);
      } catch (e) {
        finish(e);
      }
    };
    FS.mount(IDBFS, {}, folder);
  }

  function syncFolder(load) {
    if (!storageKept) return Promise.resolve();
    return new Promise((resolve) => FS.syncfs(load, () => resolve()));
  }

  // The picture dimmed, and a panel with the end or the error and a button
  // that starts the program again (with the files it has, no reload) or,
  // after the page's own run-time has stopped, reloads the page.
  const endPanel = byId('end');
  const restartButton = byId('restart');
  let stopped = false;  // the run-time itself has stopped
  function showEnd() {
    byId('end-text').textContent = state.error === null ? 'KOSMORA has ended.' : state.error;
    endPanel.className = state.error === null ? '' : 'error';
    restartButton.textContent = stopped ? 'Reload the page' : 'Start again';
    screen.classList.add('ended');
    endPanel.hidden = false;
    message.hidden = true;
    restartButton.focus();
  }
  restartButton.addEventListener('click', () => {
    if (stopped || restart === null) {
      location.reload();
      return;
    }
    const go = restart;
    restart = null;
    endPanel.hidden = true;
    screen.classList.remove('ended');
    state.error = null;
    state.ended = null;
    keys.length = 0;
    screen.focus();
    go();
  });

  function ended(status) {
    state.ended = status;
    wakeProgram();
    showEnd();
  }

  function waitForRestart() {
    return new Promise((resolve) => { restart = resolve; });
  }

  function fail(text) {
    state.error = text;
    say(text, true);
  }

  // The run-time has stopped for good: nothing of the program can go on.
  function stop(text) {
    stopped = true;
    fail(text);
    if (state.ended === null) state.ended = 1;
    wakeProgram();
    showEnd();
  }

  // ---- lesson links: index.html#keys=SCRIPT

  function lessonScript(buf, size) {
    const found = /^#keys=([\s\S]*)$/.exec(location.hash);
    if (!found) return 0;
    let script;
    try {
      script = decodeURIComponent(found[1]);
    } catch (e) {
      lessonError('the link is not a well-formed address (a % without two hex digits)');
      return 0;
    }
    const length = lengthBytesUTF8(script);
    if (length + 1 > size) return -(length + 1);
    stringToUTF8(script, buf, size);
    return length;
  }

  function lessonError(text) {
    state.lessonError = text;
    say('The lesson link types nothing: ' + text, true);
  }

  // A lesson link put into the address of a page already open (the next
  // lesson's link pasted into the same tab) is not typed into the running
  // program: the page says how to have it typed.
  window.addEventListener('hashchange', () => {
    if (/^#keys=/.test(location.hash)) {
      say('A lesson link is typed when the page opens: reload the page to type this one.', false);
    }
  });

  // ---- the page's files for use without the network (sw.js). Browsers
  // run service workers only on https and on this computer's own address.

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    try {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    } catch (e) {
      // Storage blocked for the page: it runs from the network only.
    }
  }

  screen.addEventListener('pointerdown', () => screen.focus());
  screen.focus();

  return {
    takeKey, waitForKey, nextRefresh, giveTurn, sleep, show, sound, printJob, printFile,
    mountFolder, syncFolder, waitForRestart, lessonScript, lessonError,
    takeRecordToggle, recording, recordFile,
    setWaiting: (waiting) => { programWaits = waiting; },
    // For the mouse (pointer.js): the keys waiting, and waking the program.
    keysWaiting: () => keys.length, wake: wakeProgram,
    ended, fail, stop,
  };
})();

// A run-time error's report goes to standard error as well as the screen.
Module.printErr = function (text) {
  console.error(text);
  if (/^Runtime error /.test(text)) Module.kosPage.fail(text);
};
Module.print = function (text) {
  console.log(text);
};
Module.onAbort = function (what) {
  Module.kosPage.stop('KOSMORA stopped: ' + what);
};
window.addEventListener('error', (event) => {
  if (window.kosmora.error === null) Module.kosPage.stop('KOSMORA stopped: ' + event.message);
});
// A page opened as a file cannot load its program or data: say what to do
// instead of the browser's bare load error.
if (location.protocol === 'file:') {
  Module.kosPage.fail('KOSMORA runs from a web server, not from a file: put this folder on one ' +
    '(on this computer: scripts/web.sh --serve) and open its address.');
}
