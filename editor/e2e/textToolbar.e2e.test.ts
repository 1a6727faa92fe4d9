// The text toolbar and font picker on a selected text item, the text tool, and the recovery screen.

import { afterEach, describe, expect, it } from 'vitest';
import { boxOf, openEditor, useBrowser, type EditorPage } from './harness';
import type { Item } from '../src/document/types';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const text = (id: string, y: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'text',
  x: 400,
  y,
  w: 300,
  h: 60,
  text: 'alpha\nbeta',
  fontSize: 24,
  color: '#09090b',
  ...extra,
});
const item = (id: string) => editor.store((s, itemId) => s.items.find((i) => i.id === itemId)!, id);

describe('text toolbar', () => {
  it('sits above a text item, or below one near the top edge, and follows the view', async () => {
    editor = await openEditor({ items: [text('low', 400), text('high', 40)] });
    const { page } = editor;
    await editor.store((s) => s.select(['low']));
    let bar = await boxOf(page, '#textToolbar');
    expect(bar.y).toBeCloseTo(348, 0);
    expect(bar.x + bar.width / 2).toBeCloseTo(550, 0);
    await editor.store((s) => s.panBy(0, 50));
    bar = await boxOf(page, '#textToolbar');
    expect(bar.y).toBeCloseTo(398, 0);
    await editor.store((s) => s.select(['high']));
    bar = await boxOf(page, '#textToolbar');
    expect(bar.y).toBeCloseTo(40 + 50 + 60 + 12, 0);
    await editor.store((s) => s.setTool('hand'));
    expect(await page.locator('#textToolbar').count()).toBe(0);
  });

  it('clamps font sizes, converts lists both ways, links a bare host and clears the highlight', async () => {
    editor = await openEditor({ items: [text('t', 400, { highlight: '#FFC078', fontSize: 10 })] });
    const { page } = editor;
    await editor.store((s) => s.select(['t']));
    const size = page.locator('#textToolbar [aria-label="Font size"]');
    await size.fill('500');
    expect((await item('t')).fontSize).toBe(200);
    await size.fill('');
    expect((await item('t')).fontSize).toBe(8);
    await page.click('[aria-label="Increase font size"]');
    await page.click('[aria-label="Decrease font size"]');
    await page.click('[aria-label="Decrease font size"]');
    expect((await item('t')).fontSize).toBe(8);

    await page.click('[title="Add list"]');
    await page.click('text=Numbered list');
    expect((await item('t')).html).toMatch(/^<ol dir="auto"><li dir="ltr">alpha<\/li><li dir="ltr">beta<\/li><\/ol>$/);
    expect(await page.locator('[data-id="t"] ol li').count()).toBe(2);
    await page.click('[title="Add list"]');
    await page.click('text=Numbered list');
    expect(await item('t')).toMatchObject({ text: 'alpha\nbeta' });
    expect((await item('t')).html).toBeUndefined();

    await page.click('[title="Insert link"]');
    await page.fill('[placeholder="Paste a link"]', 'example.org');
    await page.keyboard.press('Enter');
    expect((await item('t')).html).toBe('<a href="https://example.org" target="_blank" rel="noopener noreferrer">alpha\nbeta</a>');

    await page.click('[title="Highlight text"]');
    await page.click('[aria-label="No color"]');
    expect((await item('t')).highlight).toBeUndefined();
    const background = await page.locator('[data-id="t"]').evaluate((el) => getComputedStyle(el).backgroundColor);
    expect(background).toBe('rgb(178, 137, 239)');
  });

  it('a locked text item can be unlocked from the toolbar; styles and colours are stored', async () => {
    editor = await openEditor({ items: [text('t', 400, { locked: true })] });
    const { page } = editor;
    await editor.store((s) => s.select(['t']));
    await page.click('[aria-label="Unlock text"]');
    expect((await item('t')).locked).toBe(false);
    await page.click('[title="Font style"]');
    await page.click('[aria-label="Bold"]');
    await page.click('[aria-label="Strikethrough"]');
    await page.click('[title="Text color"]');
    await page.click('[aria-label="Color #22c55e"]');
    expect(await item('t')).toMatchObject({ bold: true, strike: true, color: '#22c55e' });
    expect(await page.locator('.text-popover').count()).toBe(0);
  });

  it('the font picker lists, filters and chooses families', async () => {
    editor = await openEditor({ items: [text('t', 400)] });
    const { page } = editor;
    await editor.store((s) => s.select(['t']));
    await page.click('[title="Font family"]');
    await page.waitForSelector('.font-picker-note:not(:has-text("Reading"))');
    const note = await page.textContent('.font-picker-note');
    const options = await page.locator('.font-option').count();
    expect(options).toBeGreaterThan(1);
    expect(
      note === 'Showing common fonts. Open the desktop app to read every font installed on this device.' ||
        note?.endsWith(' installed fonts — refresh after installing a new one.'),
    ).toBe(true);
    await page.keyboard.type('ARI');
    const names = await page.locator('.font-option').allTextContents();
    expect(names[0]).toBe('Default');
    expect(names.slice(1).every((name) => name.toLowerCase().includes('ari'))).toBe(true);
    await page.click(`.font-option >> text="${names[1]}"`);
    expect((await item('t')).fontFamily).toBe(names[1]);
    expect(await page.textContent('.text-font-button')).toBe(names[1]);
  });
});

describe('text tool and recovery', () => {
  it('a click with the text tool makes a text item with its whole text selected', async () => {
    editor = await openEditor({});
    const { page } = editor;
    await page.keyboard.press('t');
    await page.mouse.click(300, 250);
    const made = await editor.store((s) => ({ item: s.items[0], tool: s.tool, editing: s.editingTextId }));
    expect(made.item).toMatchObject({ kind: 'text', x: 300, y: 250, w: 240, h: 60, text: 'Type something...', fontSize: 24 });
    expect(made.tool).toBe('select');
    await page.waitForFunction(() => window.getSelection()?.toString() === 'Type something...');
    await page.keyboard.type('Hello');
    await page.mouse.click(800, 600);
    expect((await editor.store((s) => s.items[0])).text).toBe('Hello');
  });

  it('shows the recovery screen after a render error, records it, and resumes', async () => {
    editor = await openEditor({ items: [text('t', 400)] });
    const { page } = editor;
    page.on('console', () => undefined);
    await editor.store((s) => {
      s.select(['t']);
      s.togglePreviewMode();
      s.addItem({ id: 'bad', kind: 'node', x: 0, y: 0, w: 200, h: 200, title: { broken: true } as unknown as string, text: '' });
    });
    await page.waitForSelector('text=Canvas Recovered');
    expect(await page.textContent('.recovery-message')).toContain('Objects are not valid as a React child');
    const crash = JSON.parse((await page.evaluate(() => localStorage.getItem('korvo_last_crash')))!);
    expect(Object.keys(crash)).toEqual(['at', 'message', 'stack', 'componentStack']);
    expect(crash.componentStack).toMatch(/\bat \w+/);
    await editor.store((s) => s.removeItem('bad'));
    await page.click('text=Resume Canvas');
    await page.waitForSelector('#dock');
    expect(await editor.store((s) => ({ tool: s.tool, sel: s.selectedIds, preview: s.previewMode, count: s.items.length }))).toEqual({
      tool: 'select',
      sel: [],
      preview: false,
      count: 1,
    });
  });
});
