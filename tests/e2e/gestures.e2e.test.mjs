import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { boardDocument, makeProfile, startKorvo } from './harness.mjs';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });

function storedItems(profile) {
  try {
    return JSON.parse(readFileSync(profile.boardFile, 'utf8')).items;
  } catch {
    return [];
  }
}

/** Where the page's (0, 0) lies on the X screen: the pointer is put somewhere and the page says where it saw it. */
async function pageOrigin(browser) {
  await browser.execute(() => {
    window.__seenPointer = null;
    window.addEventListener('mousemove', (event) => (window.__seenPointer = { x: event.clientX, y: event.clientY }));
  });
  xdotool('mousemove', 700, 500);
  xdotool('mousemove', 701, 501);
  let seen = null;
  await browser.waitUntil(async () => (seen = await browser.execute(() => window.__seenPointer)) !== null, { timeout: 10000 });
  return { x: 701 - seen.x, y: 501 - seen.y };
}

/** A left-button drag with real X pointer events, in page pixels. */
async function dragOnScreen(origin, from, to, steps = 12) {
  xdotool('mousemove', origin.x + from.x, origin.y + from.y);
  await delay(50);
  xdotool('mousedown', 1);
  for (let step = 1; step <= steps; step += 1) {
    const x = from.x + ((to.x - from.x) * step) / steps;
    const y = from.y + ((to.y - from.y) * step) / steps;
    xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y));
    await delay(20);
  }
  xdotool('mouseup', 1);
}

test('real pointer drags move a seeded item onto the grid and draw a stroke, both in the board file', async () => {
  const profile = makeProfile();
  try {
    const document = boardDocument('Gesture board', 1);
    const sticky = { ...document.items[0], x: 10, y: 10 };
    document.items = [sticky];
    document.boards[0].items = [sticky];
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(profile.boardFile, JSON.stringify(document, null, 2));

    const app = await startKorvo(profile);
    try {
      const { browser } = app;
      await (await browser.$('[data-id="sticky-0"]')).waitForExist({ timeout: 20000 });
      const origin = await pageOrigin(browser);
      // At zoom 1 a 40 × 30 px drag takes (10, 10) to (50, 40), which the grid settles at (48, 48).
      await dragOnScreen(origin, { x: 110, y: 110 }, { x: 150, y: 140 });
      await browser.waitUntil(() => storedItems(profile).some((item) => item.id === 'sticky-0' && item.x === 48 && item.y === 48), {
        timeout: 10000,
        timeoutMsg: `board file holds ${JSON.stringify(storedItems(profile))}`,
      });

      await browser.keys(['d']);
      await dragOnScreen(origin, { x: 600, y: 500 }, { x: 800, y: 560 }, 20);
      await browser.waitUntil(() => storedItems(profile).some((item) => item.kind === 'stroke'), {
        timeout: 10000,
        timeoutMsg: `board file holds ${JSON.stringify(storedItems(profile))}`,
      });
      const stroke = storedItems(profile).find((item) => item.kind === 'stroke');
      // A 4 px pen line grows the drawn extent by 2 + 4 on every side. Where the window's content
      // starts on the X screen can differ by a pixel from the geometry xdotool reports.
      assert.deepEqual([stroke.w, stroke.h], [212, 72]);
      assert.ok(Math.abs(stroke.x - 594) <= 1 && Math.abs(stroke.y - 494) <= 1, `stroke at ${stroke.x}, ${stroke.y}`);
      assert.equal(stroke.strokeWidth, 4);
      assert.match(stroke.d, /^M 6 6 /);
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
});
