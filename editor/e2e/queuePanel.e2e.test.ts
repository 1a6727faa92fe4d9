import { afterEach, describe, expect, it } from 'vitest';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const IMAGES_KEY = 'moodboardImages';

/** A distinct small vector picture for each index, 60 by 30. */
const picture = (i: number) =>
  `data:image/svg+xml,${encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" width="60" height="30"><rect width="60" height="30" fill="#${(i * 4099).toString(16).padStart(6, '0').slice(-6)}"/></svg>`)}`;

async function openQueue(stored: string | null) {
  editor = await openEditor();
  await editor.page.evaluate(([key, value]) => (value === null ? localStorage.removeItem(key) : localStorage.setItem(key, value)), [
    IMAGES_KEY,
    stored,
  ] as const);
  await editor.page.mouse.click(900, 600);
  await editor.page.keyboard.press('q');
  await editor.page.locator('[aria-label="Queue panel"]').waitFor();
}

const storedImages = () => editor.page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '[]') as string[], IMAGES_KEY);
const toast = () => editor.page.locator('.korvo-toast').textContent();

describe('the queue panel', () => {
  it.each([
    ['nothing stored', null],
    ['an unreadable list', '{not json'],
    ['a list of the wrong shape', '{"a":1}'],
  ])('shows the empty message for %s', async (_what, stored) => {
    await openQueue(stored);
    await expect.poll(() => editor.page.locator('.queue-empty').innerText()).toBe('Queue is empty.\nPaste images or drag files into canvas!');
  });

  it('lists the first 40 stored images, newest first, and adds a clicked one at the view centre', async () => {
    const stored = Array.from({ length: 45 }, (_, i) => picture(i));
    await openQueue(JSON.stringify(stored));
    const shown = editor.page.locator('.queue-image img');
    await expect.poll(() => shown.count()).toBe(40);
    expect(await shown.first().getAttribute('src')).toBe(stored[0]);

    await editor.page.locator('.queue-image').nth(2).click();
    await expect.poll(toast).toBe('Added image from queue');
    // The window is 1200 by 800 and the view at the origin: centred on (600, 400) at its natural
    // size, its 30-pixel side raised to the 40-unit minimum.
    expect(await editor.store((s) => s.items)).toEqual([expect.objectContaining({ kind: 'image', x: 570, y: 380, w: 60, h: 40, src: stored[2] })]);
    expect(await storedImages()).toEqual(stored);
  });

  it('adds picked image files re-encoded, skipping non-images and duplicates', async () => {
    await openQueue(JSON.stringify([picture(1)]));
    const png = await editor.page.evaluate(async () => {
      const canvas = new OffscreenCanvas(32, 16);
      const ctx = canvas.getContext('2d')!;
      ctx.fillStyle = '#ff8800';
      ctx.fillRect(0, 0, 32, 16);
      return [...new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer())];
    });
    const chooser = editor.page.waitForEvent('filechooser');
    await editor.page.locator('button.queue-add').click();
    await (
      await chooser
    ).setFiles([
      { name: 'a.png', mimeType: 'image/png', buffer: Buffer.from(png) },
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') },
      { name: 'same.png', mimeType: 'image/png', buffer: Buffer.from(png) },
    ]);
    await expect.poll(toast).toBe('Added images to queue');
    const after = await storedImages();
    expect(after).toHaveLength(2);
    expect(after[0]).toMatch(/^data:image\/webp;base64,/);
    expect(after[1]).toBe(picture(1));
    await expect.poll(() => editor.page.locator('.queue-image').count()).toBe(2);
  });
});
