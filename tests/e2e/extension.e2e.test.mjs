// The browser extension in a real Chromium against the real app: it loads without warnings, its
// clips reach the companion with the extension's origin and land on the board, and a user with
// the toolbar icon out of sight is told by notifications when a clip was degraded or Korvo is
// not running. The popup says whether Korvo answers.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';
import { companionEndpoint, makeProfile, startKorvo, waitForCompanion } from './harness.mjs';

const build = process.env.KORVO_BUILD ?? resolve(import.meta.dirname, '../../build');
const extension = join(build, 'resources/extension');
const PAGE_PORT = 48340;

function picture(width, height) {
  const png = new PNG({ width, height });
  for (let i = 0; i < png.data.length; i += 4) png.data.set([20, 120, 220, 255], i);
  return PNG.sync.write(png);
}

async function servePage() {
  const pic = picture(300, 150);
  const server = createServer((req, res) => {
    if (req.url === '/pic.png') {
      res.writeHead(200, { 'Content-Type': 'image/png' });
      return res.end(pic);
    }
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<!doctype html><title>Clip me</title><img src="/pic.png"><p id="t">line one<br>line two</p>');
  });
  await new Promise((done) => server.listen(PAGE_PORT, '127.0.0.1', done));
  return server;
}

async function launchWithExtension() {
  const profile = mkdtempSync(join(tmpdir(), 'korvo-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--no-first-run',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      `--disable-extensions-except=${extension}`,
      `--load-extension=${extension}`,
    ],
  });
  const worker = context.serviceWorkers()[0] ?? (await context.waitForEvent('serviceworker'));
  const id = new URL(worker.url()).host;
  return { context, worker, id, close: async () => (await context.close(), rmSync(profile, { recursive: true, force: true })) };
}

async function boardItems() {
  return (await (await fetch(`${companionEndpoint}/api/board`)).json()).items;
}

/** Clicks a menu entry of the extension as the browser would, for the active tab. */
function clickMenu(worker, info) {
  return worker.evaluate(async (clickInfo) => {
    const [tab] = await chrome.tabs.query({ active: true, lastFocusedWindow: true });
    await handleMenuClick(clickInfo, tab);
    const notifications = await chrome.notifications.getAll();
    return { notifications: Object.keys(notifications).length, badge: await chrome.action.getBadgeText({ tabId: tab.id }) };
  }, info);
}

test('the extension loads cleanly, clips reach the board, and failures are told', async () => {
  const pages = await servePage();
  const browser = await launchWithExtension();
  const profile = makeProfile();
  const app = await startKorvo(profile);
  let running = true;
  try {
    await waitForCompanion();
    const manager = await browser.context.newPage();
    await manager.goto(`chrome://extensions/?id=${browser.id}`);
    const info = await manager.evaluate((id) => chrome.developerPrivate.getExtensionInfo(id), browser.id);
    assert.deepEqual(info.installWarnings, []);
    assert.deepEqual(info.manifestErrors ?? [], []);

    const popup = await browser.context.newPage();
    await popup.goto(`chrome-extension://${browser.id}/popup.html`);
    await popup.waitForSelector('#status.online');

    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${PAGE_PORT}/`);
    await page.bringToFront();
    const pageUrl = page.url();
    // Without the menu click's own permission grant the page cannot be read: the clip still goes,
    // without the image's size, and a notification says so.
    const sent = await clickMenu(browser.worker, { menuItemId: 'image-board', srcUrl: `${pageUrl}pic.png`, pageUrl, frameId: 0 });
    assert.equal(sent.badge, '✓');
    assert.equal(sent.notifications, 1);
    let items = [];
    for (let attempt = 0; attempt < 50 && items.length === 0; attempt += 1) {
      await delay(100);
      items = await boardItems();
    }
    // Without the size from the page the editor measures the picture itself; its security policy
    // keeps it from loading page addresses, so it takes the fallback 320 by 220, hence 220 high.
    assert.deepEqual([items[0].kind, items[0].src, items[0].w, items[0].h], ['image', `${pageUrl}pic.png`, 320, 220]);

    await app.stop();
    running = false;
    const refused = await clickMenu(browser.worker, { menuItemId: 'text-queue', selectionText: 'a note', pageUrl, frameId: 0 });
    assert.equal(refused.badge, '!');
    assert.equal(refused.notifications, 2);
    await popup.reload();
    await popup.waitForSelector('#status.offline');
  } finally {
    if (running) await app.stop();
    await browser.close();
    pages.close();
    profile.remove();
  }
});
