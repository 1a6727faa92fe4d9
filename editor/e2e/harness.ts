// Shared base of the browser tests: one Chromium per test file, a fresh context per test, boards
// seeded through the local mirror keys, and access to the page's store.

import { afterAll, beforeAll, inject } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Connection, Item } from '../src/document/types';
import type { EditorStore } from '../src/store/types';
import { launchChromium } from './browser.mjs';

export interface BoardSeed {
  items?: Item[];
  connections?: Connection[];
  title?: string;
  theme?: 'dark' | 'light';
}

export interface EditorPage {
  page: Page;
  context: BrowserContext;
  /** Runs `fn` in the page with the store's current state and the page's window. */
  store<T, A = undefined>(fn: (state: EditorStore, arg: A) => T, arg?: A): Promise<T>;
  /** Waits until the view has reached its target (the easing loop has stopped). */
  settled(): Promise<void>;
  close(): Promise<void>;
}

let browser: Browser | undefined;

/** Call once at the top of a test file: launches the browser for that file's tests. */
export function useBrowser(): void {
  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    browser = undefined;
  });
}

/** The local mirror keys for a one-board project; written before the editor's first script runs. */
export function mirrorKeys(seed: BoardSeed): Record<string, string> {
  return {
    korvo_board_items: JSON.stringify(seed.items ?? []),
    korvo_board_connections: JSON.stringify(seed.connections ?? []),
    korvo_board_title: seed.title ?? 'Board 1',
    korvo_theme: seed.theme ?? 'dark',
  };
}

/**
 * Opens the editor in a fresh context. The seed is written once per tab (reloads keep whatever the
 * editor itself stored since).
 */
export async function openEditor(seed: BoardSeed = {}, viewport = { width: 1200, height: 800 }): Promise<EditorPage> {
  if (!browser) throw new Error('call useBrowser() in the test file first');
  const context = await browser.newContext({ viewport });
  await context.addInitScript((keys: Record<string, string>) => {
    if (sessionStorage.getItem('korvo-e2e-seeded')) return;
    sessionStorage.setItem('korvo-e2e-seeded', '1');
    for (const [key, value] of Object.entries(keys)) localStorage.setItem(key, value);
  }, mirrorKeys(seed));
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(inject('editorUrl'));
  await page.waitForFunction(() => window.__korvoStore !== undefined && document.getElementById('world') !== null);

  const editor: EditorPage = {
    page,
    context,
    store: (fn, arg) =>
      page.evaluate(({ source, value }) => new Function('state', 'arg', `return (${source})(state, arg);`)(window.__korvoStore!.getState(), value), {
        source: fn.toString(),
        value: arg,
      }),
    settled: () =>
      page
        .waitForFunction(() => {
          const s = window.__korvoStore!.getState();
          return s.zoom === s.targetZoom && s.panX === s.targetPanX && s.panY === s.targetPanY;
        })
        .then(() => undefined),
    async close() {
      await context.close();
      if (errors.length > 0) throw new Error(`page errors: ${errors.join('; ')}`);
    },
  };
  return editor;
}

/** The screen box of the element matching `selector`. */
export async function boxOf(page: Page, selector: string) {
  const box = await page.locator(selector).first().boundingBox();
  if (!box) throw new Error(`${selector} is not rendered`);
  return box;
}
