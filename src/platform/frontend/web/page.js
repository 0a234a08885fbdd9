// The page's side of the browser front-end (web_frontend.cpp): the screen
// on the canvas, the key presses, the speaker, the print jobs, the folder
// kept in the browser's storage, and window.kosmora, which tells tests and
// the page what the program is doing:
//   waiting      true while the program waits for a key with none typed ahead
//   snapshot()   {mode: "text" | "graphics", rows: the 25 rows of the text screen}
//   ended        null while the program runs, then its exit status
//   error        null, or the text of an error shown on the page
//   prints       the files printed so far, each {name, bytes}: for each print
//                job its printer bytes ("LPT1.PRN"), then the pages read from
//                them, as PDF ("page-0001.pdf" and on over the visit)
// The page (index.html) gives the elements: #screen (the canvas), #display
// (what full screen shows), #fullscreen (its button), #prints (the list of
// print jobs, a line each with its files) and #message (what the page has
// to say).

Module.kosPage = (function () {
  'use strict';
  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  const display = byId('display');
  const message = byId('message');
  // The picture at its own size; the canvas holds it enlarged whole-number
  // times, which the browser then scales smoothly to the page.
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d');
  const screenContext = screen.getContext('2d', { alpha: false });

  const keys = [];
  let wake = null;  // ends a wait for a key
  let programWaits = false;
  let audio = null;
  let oscillator = null;
  let soundHz = 0;
  let printCount = 0;
  let storageKept = true;

  const state = {
    ended: null,
    error: null,
    prints: [],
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

  // The largest 4:3 box the display area holds, centred; the canvas's own
  // pixels are the picture enlarged to at least that size.
  function layout() {
    const areaW = display.clientWidth;
    const areaH = display.clientHeight;
    let w = areaW;
    let h = Math.floor((areaW * 3) / 4);
    if (h > areaH) {
      h = areaH;
      w = Math.floor((areaH * 4) / 3);
    }
    screen.style.width = w + 'px';
    screen.style.height = h + 'px';
    if (picture.width === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const kx = Math.max(1, Math.ceil((w * ratio) / picture.width));
    const ky = Math.max(1, Math.ceil((h * ratio) / picture.height));
    if (screen.width !== picture.width * kx || screen.height !== picture.height * ky) {
      screen.width = picture.width * kx;
      screen.height = picture.height * ky;
      copy(0, 0, picture.width, picture.height);
    }
  }

  function copy(x, y, w, h) {
    const kx = screen.width / picture.width;
    const ky = screen.height / picture.height;
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(picture, x, y, w, h, x * kx, y * ky, w * kx, h * ky);
  }

  let loading = true;
  function show(rgb, width, height, x, y, w, h, margin) {
    if (loading) {
      loading = false;
      if (state.error === null) message.hidden = true;
    }
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
      layout();
    }
    display.style.backgroundColor = '#' + margin.toString(16).padStart(6, '0');
    if (w <= 0 || h <= 0) return;
    const image = pictureContext.createImageData(w, h);
    const out = image.data;
    for (let row = 0; row < h; ++row) {
      let from = rgb + ((y + row) * width + x) * 3;
      let to = row * w * 4;
      for (let col = 0; col < w; ++col) {
        out[to] = HEAPU8[from];
        out[to + 1] = HEAPU8[from + 1];
        out[to + 2] = HEAPU8[from + 2];
        out[to + 3] = 255;
        from += 3;
        to += 4;
      }
    }
    pictureContext.putImageData(image, x, y);
    copy(x, y, w, h);
  }

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (display.requestFullscreen) {
      display.requestFullscreen().catch(() => {});
    }
  }
  byId('fullscreen').addEventListener('click', (event) => {
    toggleFullScreen();
    event.currentTarget.blur();
  });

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
    // The browser keeps its own shortcuts (reload, zoom, its full screen,
    // its tools); the program uses none of those keys.
    if (event.ctrlKey || event.metaKey || event.key === 'F11' || event.key === 'F12') return;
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

  // ---- print jobs: each file is listed on its job's line, and downloaded
  // at once when the program says so.

  let jobLine = null;
  function printFile(name, type, data, size, startsJob, download) {
    const bytes = HEAPU8.slice(data, data + size);
    state.prints.push({ name: name, bytes: bytes });
    const list = byId('prints');
    if (startsJob || jobLine === null) {
      ++printCount;
      jobLine = document.createElement('li');
      jobLine.appendChild(document.createTextNode('Print ' + printCount + ':'));
      list.appendChild(jobLine);
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    link.title = size + ' bytes';
    jobLine.appendChild(document.createTextNode(' '));
    jobLine.appendChild(link);
    list.hidden = false;
    if (download) link.click();
  }

  // ---- the program's folder in the browser's storage

  function syncFolder(load) {
    if (!storageKept) return Promise.resolve();
    return new Promise((resolve) => {
      FS.syncfs(load, (error) => {
        if (error) {
          storageKept = false;
          say('This browser keeps nothing for the page: the setup will be lost when it closes.',
            false);
        }
        resolve();
      });
    });
  }

  // ---- the program's end and errors

  function ended(status) {
    state.ended = status;
    wakeProgram();
    const end = 'KOSMORA has ended. Reload the page to start it again.';
    if (state.error === null) say(end, false);
    else say(state.error + ' \u2014 ' + end, true);
  }

  function fail(text) {
    state.error = text;
    say(text, true);
  }

  return {
    takeKey, waitForKey, nextRefresh, giveTurn, sleep, show, sound, printFile, syncFolder,
    setWaiting: (waiting) => { programWaits = waiting; },
    ended, fail,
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
  Module.kosPage.fail('KOSMORA stopped: ' + what);
};
window.addEventListener('error', (event) => {
  if (window.kosmora.error === null) Module.kosPage.fail('KOSMORA stopped: ' + event.message);
});
// A page opened as a file cannot load its program or data: say what to do
// instead of the browser's bare load error.
if (location.protocol === 'file:') {
  Module.kosPage.fail('KOSMORA runs from a web server, not from a file: put this folder on one ' +
    '(on this computer: scripts/web.sh --serve) and open its address.');
}
