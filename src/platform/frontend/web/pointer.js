// The page's mouse (web_frontend.cpp takes its events): presses and
// releases of the left and right buttons and wheel steps on the picture,
// each at its place on the picture as fractions of the canvas's width and
// height (the canvas is the picture: the margin around it is no part of
// the screen). An event notes how many keys wait before it in the page's
// queue, so that keys and clicks reach the program in the order they came.
// The system's pointer shows over the picture while the mouse moves and
// hides while keys are typed.

Module.kosPointer = (function () {
  'use strict';
  const screen = document.getElementById('screen');
  // The program's MouseAction values.
  const LEFT_PRESS = 0;
  const LEFT_RELEASE = 1;
  const RIGHT_PRESS = 2;
  const RIGHT_RELEASE = 3;
  const WHEEL_UP = 4;
  const WHEEL_DOWN = 5;
  // As many events as the program's mouse buffer holds; more are lost.
  const most = 16;
  // Wheel movement (in CSS pixels) of a notch of a mouse's wheel, and what
  // makes a step on a touchpad.
  const notchPx = 100;
  const stepPx = 50;
  const mostSteps = 5;
  const events = [];  // {action, fx, fy, keysBefore}
  let wheelPx = 0;

  const page = () => Module.kosPage;

  function queue(action, event) {
    const box = screen.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    const fx = (event.clientX - box.left) / box.width;
    const fy = (event.clientY - box.top) / box.height;
    if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) return;
    if (window.kosmora.ended !== null || events.length >= most) return;
    events.push({ action, fx, fy, keysBefore: page().keysWaiting() });
    page().wake();
  }

  function showPointer(shown) {
    screen.style.cursor = shown ? 'default' : 'none';
  }

  screen.addEventListener('pointermove', () => showPointer(true));
  document.addEventListener('keydown', () => showPointer(false));
  screen.addEventListener('pointerdown', (event) => {
    showPointer(true);
    if (event.button === 0) queue(LEFT_PRESS, event);
    if (event.button === 2) queue(RIGHT_PRESS, event);
  });
  screen.addEventListener('pointerup', (event) => {
    if (event.button === 0) queue(LEFT_RELEASE, event);
    if (event.button === 2) queue(RIGHT_RELEASE, event);
  });
  // The right button is the program's, not the browser's menu.
  screen.addEventListener('contextmenu', (event) => event.preventDefault());
  screen.addEventListener('wheel', (event) => {
    event.preventDefault();
    showPointer(true);
    const unit = event.deltaMode === 1 ? 20 : event.deltaMode === 2 ? 400 : 1;
    const px = event.deltaY * unit;
    if (px === 0) return;
    // A notch of a wheel (about 100 pixels) is a step, a long one a few;
    // the small movements of a touchpad add up to steps.
    let steps = 0;
    if (Math.abs(px) >= stepPx) {
      steps = Math.min(mostSteps, Math.max(1, Math.round(Math.abs(px) / notchPx)));
      wheelPx = 0;
    } else {
      if (Math.sign(px) !== Math.sign(wheelPx)) wheelPx = 0;
      wheelPx += px;
      steps = Math.floor(Math.abs(wheelPx) / stepPx);
      wheelPx -= Math.sign(wheelPx) * steps * stepPx;
    }
    while (steps-- > 0) queue(px < 0 ? WHEEL_UP : WHEEL_DOWN, event);
  }, { passive: false });

  // The next event no key stands before, into out (three ints: the action,
  // then the place in millionths of the width and height); 0 when none.
  function take(out) {
    const waiting = page().keysWaiting();
    if (events.length === 0 || Math.min(events[0].keysBefore, waiting) > 0) return 0;
    const e = events.shift();
    HEAP32[out >> 2] = e.action;
    HEAP32[(out >> 2) + 1] = Math.floor(e.fx * 1e6);
    HEAP32[(out >> 2) + 2] = Math.floor(e.fy * 1e6);
    return 1;
  }

  // The program took a key from the page's queue.
  function keyTaken() {
    for (const e of events) e.keysBefore = Math.max(0, e.keysBefore - 1);
  }

  return { take, keyTaken };
})();
