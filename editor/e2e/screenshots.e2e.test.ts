// Pictures of every item kind in both themes, for review (saved under /tmp/korvo-shots/).

import { mkdirSync } from 'node:fs';
import { afterEach, describe, expect, it } from 'vitest';
import { boxOf, openEditor, useBrowser, type EditorPage } from './harness';
import { EVERY_KIND, EVERY_KIND_CONNECTIONS } from './fixtures';

const SHOTS = '/tmp/korvo-shots';
useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

describe.each(['dark', 'light'] as const)('every item kind in the %s theme', (theme) => {
  it('draws each kind, then the hover, palette, selection and editing states', async () => {
    mkdirSync(SHOTS, { recursive: true });
    editor = await openEditor({ items: EVERY_KIND, connections: EVERY_KIND_CONNECTIONS, theme });
    const { page } = editor;
    expect(await page.evaluate(() => document.body.classList.contains('theme-light'))).toBe(theme === 'light');
    for (const item of EVERY_KIND) {
      const box = await boxOf(page, `[data-id="${item.id}"]`);
      expect(box.width * box.height).toBeGreaterThan(0);
    }
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: `${SHOTS}/${theme}-every-kind.png` });

    // Two selected items are grabbed as one box above the items; these two leave the controls below free.
    await editor.store((s) => s.select(['stroke', 'image']));
    await page.click('[data-id="node-dark"] .node-card__colour');
    await page.click('[data-id="sticky"] .sticky-note__colour');
    expect(await page.locator('.swatch-grid').count()).toBe(1); // opening the sticky palette closed the node's
    const node = await boxOf(page, '[data-id="node"]');
    await page.mouse.move(node.x + 100, node.y + 150);
    await page.waitForSelector('[data-id="node"] .node-handle--right');
    await page.screenshot({ path: `${SHOTS}/${theme}-states.png` });
    await page.click('[data-id="node"] .node-card__colour');
    await page.screenshot({ path: `${SHOTS}/${theme}-node-palette.png`, clip: { x: node.x - 30, y: node.y - 30, width: 320, height: 300 } });

    await page.dblclick('[data-id="text"] .text-item__block');
    await page.keyboard.press('Enter');
    await page.keyboard.type('- first point');
    await page.keyboard.press('Enter');
    await page.keyboard.type('second point');
    await page.dblclick('[data-id="rect"]');
    await page.keyboard.type(' edited');
    await page.screenshot({ path: `${SHOTS}/${theme}-editing.png` });
  });
});

it('drops detail on far zoom levels', async () => {
  const many = Array.from({ length: 400 }, (_, index) => ({
    ...EVERY_KIND[index % EVERY_KIND.length],
    id: `i${index}`,
    x: (index % 40) * 260,
    y: Math.floor(index / 40) * 260,
  }));
  editor = await openEditor({ items: many });
  const { page } = editor;
  // Fitting 400 items in 40 columns lands near 11 %, below the far-detail threshold.
  await editor.store((s) => s.resetView());
  await page.waitForFunction(() => document.getElementById('world')!.classList.contains('lod-tiny'));
  await page.screenshot({ path: `${SHOTS}/dark-far-zoom.png` });
});
