// The editor's chrome in the real app, driven with real X input: keys and dock clicks reach the
// board file, the font picker reads the system's fonts, the theme switch asks for the other icon,
// and the extension dialog shows the folder the app synced.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { invokeInPage, makeProfile, startKorvo } from './harness.mjs';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

/** The app's top-level X window (the one with a title; GTK keeps a few hidden helpers). */
function appWindow() {
  return xdotool('search', '--sync', '--onlyvisible', '--name', '^Korvo').split('\n')[0];
}

/** Clicks the centre of the element matching `selector` with the real pointer. */
async function clickElement(browser, selector) {
  const element = await browser.$(selector);
  await element.waitForDisplayed({ timeout: 20000 });
  const { x, y, width, height } = await browser.execute((sel) => {
    const box = document.querySelector(sel).getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  }, selector);
  const geometry = xdotool('getwindowgeometry', '--shell', appWindow());
  const origin = Object.fromEntries(geometry.split('\n').map((line) => line.split('=')));
  xdotool('mousemove', '--sync', Number(origin.X) + Math.round(x + width / 2), Number(origin.Y) + Math.round(y + height / 2));
  xdotool('click', 1);
}

function storedItems(profile) {
  if (!existsSync(profile.boardFile)) return null;
  try {
    return JSON.parse(readFileSync(profile.boardFile, 'utf8')).items;
  } catch {
    return null; // being replaced right now
  }
}

async function boardFileHolds(app, profile, predicate, what) {
  await app.browser.waitUntil(async () => {
    const items = storedItems(profile);
    return items !== null && predicate(items);
  }, { timeout: 15000, timeoutMsg: `board file never held ${what}: ${JSON.stringify(storedItems(profile))}` });
}

test('N makes a sticky and Delete removes it; a dock click makes one too: all in the board file', async () => {
  const profile = makeProfile();
  const app = await startKorvo(profile);
  try {
    await app.browser.$('#dock').waitForDisplayed({ timeout: 20000 });
    // Focus the page with a press on empty canvas, then type as a user does.
    await clickElement(app.browser, '.empty-hint');
    xdotool('key', '--clearmodifiers', 'n');
    await boardFileHolds(app, profile, (items) => items.length === 1 && items[0].kind === 'sticky', 'one sticky');
    xdotool('key', '--clearmodifiers', 'Delete');
    await boardFileHolds(app, profile, (items) => items.length === 0, 'no items');

    await clickElement(app.browser, '#dock [aria-label="Mind Map"]');
    await boardFileHolds(app, profile, (items) => items.length === 1 && items[0].title === 'Central Topic', 'a Central Topic node');
  } finally {
    await app.stop();
    profile.remove();
  }
});

test('the font picker lists the families fontconfig reports, through the native command', async () => {
  const profile = makeProfile();
  const app = await startKorvo(profile);
  try {
    const families = execFileSync('fc-list', [':', 'family'], { encoding: 'utf8' })
      .split('\n')
      .flatMap((line) => line.split(','))
      .map((name) => name.trim())
      .filter(Boolean);
    assert.ok(families.length > 0, 'this machine has fonts');
    await app.browser.$('#dock').waitForDisplayed({ timeout: 20000 });
    await clickElement(app.browser, '#dock [aria-label="Text"]');
    await clickElement(app.browser, '.empty-hint');
    await clickElement(app.browser, '#textToolbar [title="Font family"]');
    const note = await app.browser.$('.font-picker-note');
    await note.waitUntil(async () => (await note.getText()).endsWith('installed fonts — refresh after installing a new one.'), {
      timeout: 20000,
      timeoutMsg: 'the picker never showed the native list',
    });
    const shown = await app.browser.execute(() => [...document.querySelectorAll('.font-option')].slice(1).map((option) => option.textContent));
    const { body } = await invokeInPage(app.browser, 'list_system_fonts');
    assert.ok(shown.length > 0);
    assert.ok(shown.every((name) => families.some((family) => family.toLowerCase() === name.toLowerCase())), `not from fontconfig: ${shown}`);
    assert.ok(body.length >= shown.length);
    assert.match(await note.getText(), new RegExp(`^${shown.length} installed fonts`));
  } finally {
    await app.stop();
    profile.remove();
  }
});

// Without a window manager GTK publishes no _NET_WM_ICON under Xvfb (xprop finds none before or
// after), so the icon is followed to the native command: the switch's click must reach it.
test('the theme switch asks the app for the other window icon; the extension dialog shows the synced folder', async () => {
  const profile = makeProfile();
  const app = await startKorvo(profile);
  try {
    await app.browser.$('#dock').waitForDisplayed({ timeout: 20000 });
    await app.browser.execute(() => {
      window.iconCalls = [];
      const send = window.fetch.bind(window);
      window.fetch = async (url, init) => {
        const response = await send(url, init);
        // A single text argument travels as the raw body named by `?arg=`, others as a JSON object.
        const address = new URL(String(url));
        if (address.pathname === '/set_dock_icon') {
          const key = address.searchParams.get('arg');
          const body = key ? { [key]: init.body } : JSON.parse(init.body);
          window.iconCalls.push({ body, status: response.status });
        }
        return response;
      };
    });
    await clickElement(app.browser, '[aria-label="Toggle theme"]');
    await app.browser.waitUntil(async () => (await app.browser.execute(() => window.iconCalls.length)) > 0, { timeout: 10000 });
    assert.deepEqual(await app.browser.execute(() => window.iconCalls), [{ body: { theme: 'light' }, status: 200 }]);
    assert.equal(await app.browser.execute(() => document.body.classList.contains('theme-light')), true);

    await clickElement(app.browser, '[aria-label="Add extension to browser"]');
    const path = await app.browser.$('.ext-path');
    await path.waitUntil(async () => (await path.getText()).startsWith('/'), { timeout: 20000, timeoutMsg: 'no folder path shown' });
    const shown = await path.getText();
    assert.equal(shown, (await invokeInPage(app.browser, 'get_extension_folder_path')).body);
    assert.ok(existsSync(join(shown, 'manifest.json')), `${shown} holds no extension`);
  } finally {
    await app.stop();
    profile.remove();
  }
});
