// Pictures of the whole editor with its chrome, in both themes and at the smallest window, for review
// (saved under /tmp/korvo-shots/).

import { mkdirSync } from 'node:fs';
import { afterEach, describe, expect, it } from 'vitest';
import { openEditor, useBrowser, type EditorPage } from './harness';
import { EVERY_KIND, EVERY_KIND_CONNECTIONS } from './fixtures';

const SHOTS = '/tmp/korvo-shots';
useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

describe.each(['dark', 'light'] as const)('the editor in the %s theme', (theme) => {
  it.each([
    ['wide', { width: 1280, height: 800 }],
    ['minimum', { width: 900, height: 600 }],
  ] as const)('at the %s window size', async (size, viewport) => {
    mkdirSync(SHOTS, { recursive: true });
    editor = await openEditor({ items: EVERY_KIND, connections: EVERY_KIND_CONNECTIONS, theme, title: 'Spring campaign' }, viewport);
    const { page } = editor;
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: `${SHOTS}/chrome-${theme}-${size}.png` });
    const dock = await page.locator('#dock').boundingBox();
    expect(dock!.width).toBeLessThanOrEqual(viewport.width - 32);
    expect(viewport.height - (dock!.y + dock!.height)).toBeCloseTo(24, 0);

    await page.keyboard.press('KeyL');
    await page.click('#leftControls [aria-label="Menu"]');
    await page.screenshot({ path: `${SHOTS}/chrome-${theme}-${size}-menu-layers.png` });
  });
});

it('shows the empty-canvas hint on an empty board', async () => {
  editor = await openEditor({}, { width: 900, height: 600 });
  await editor.page.screenshot({ path: `${SHOTS}/chrome-empty.png` });
  expect(await editor.page.locator('.empty-hint').textContent()).toBe('Your canvas is readyPaste images, add nodes, or pick a tool below.');
  expect(await editor.page.locator('.empty-hint').evaluate((hint) => getComputedStyle(hint).pointerEvents)).toBe('none');
});
