import { afterEach, describe, expect, it } from 'vitest';
import type { Item } from '../src/document/types';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

describe('a text block follows the stored content', () => {
  it('drops rich markup that an undo took away even when the plain text is the same', async () => {
    const text: Item = { id: 't', kind: 'text', x: 100, y: 100, w: 240, h: 60, text: 'Hello', fontSize: 24 };
    editor = await openEditor({ items: [text] });
    const block = editor.page.locator('[data-id="t"] .editable-text');
    await editor.store((s) => {
      s.updateItemStyle('t', { bold: false });
      s.updateTextItem('t', 'Hello', '<b>Hello</b>');
    });
    expect(await block.innerHTML()).toBe('<b>Hello</b>');
    await editor.store((s) => s.undo());
    expect(await editor.store((s) => s.items[0].html)).toBeUndefined();
    expect(await block.innerHTML()).toBe('Hello');
  });
});

describe('light theme', () => {
  const frame: Item = { id: 'f', kind: 'board', x: 100, y: 100, w: 400, h: 300, title: 'Frame' };

  it("draws a selected frame's dashed border in the accent colour, its tab 32 above and 12 in from its outer edge", async () => {
    editor = await openEditor({ items: [frame], theme: 'light' });
    const { page } = editor;
    await editor.store((s) => s.select(['f']));
    const look = await page.evaluate(() => {
      const element = document.querySelector('[data-id="f"]')!;
      const tab = element.querySelector('.board-frame__tab')!.getBoundingClientRect();
      const outer = element.getBoundingClientRect();
      return { border: getComputedStyle(element).borderTopColor, above: outer.top - tab.top, inset: tab.left - outer.left };
    });
    expect(look).toEqual({ border: 'rgb(178, 137, 239)', above: 32, inset: 12 });
  });

  it('rings the current sticky colour in white, with a dark dot on a light swatch', async () => {
    const note: Item = { id: 's', kind: 'sticky', x: 100, y: 100, w: 220, h: 220, text: '', bg: '#fef08a' };
    editor = await openEditor({ items: [note], theme: 'light' });
    const { page } = editor;
    await page.mouse.click(200, 200);
    await page.locator('[aria-label="Change sticky note color"]').click();
    const current = page.locator('.swatch.is-current');
    expect(await current.evaluate((element) => getComputedStyle(element).boxShadow)).toContain('rgb(255, 255, 255)');
    expect(await current.locator('.swatch__dot').evaluate((element) => getComputedStyle(element).backgroundColor)).toBe('rgb(9, 9, 11)');
  });
});
