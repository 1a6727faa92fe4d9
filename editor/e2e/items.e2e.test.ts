import { afterEach, describe, expect, it } from 'vitest';
import { boxOf, openEditor, useBrowser, type EditorPage } from './harness';
import { EVERY_KIND } from './fixtures';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const field = (id: string, key: 'text' | 'title' | 'html') =>
  editor.store((s, arg) => s.items.find((item) => item.id === arg.id)?.[arg.key], { id, key });

describe('editing text in place', () => {
  it.each([
    ['node body', '[data-id="node"] .node-card__body', 'node', 'text', 'Ideas for the spring campaign and more'],
    ['sticky note', '[data-id="sticky"] .sticky-text', 'sticky', 'text', 'Call the printer and more'],
    ['text item', '[data-id="text"] .text-item__block', 'text', 'text', 'Rich text with a link and more'],
    ['shape label', '[data-id="rect"]', 'rect', 'text', 'Label and more'],
    ['board label', '[data-id="frame"] .board-frame__tab', 'frame', 'title', 'Moodboard and more'],
  ] as const)('double-clicking a %s edits it, Escape commits and ends editing', async (_kind, selector, id, key, expected) => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    await page.dblclick(selector);
    await page.waitForFunction(() => document.activeElement?.getAttribute('contenteditable') === 'true');
    await page.keyboard.type(' and more');
    expect(await field(id, key)).toBe(expected);
    await page.keyboard.press('Escape');
    expect(await editor.store((s) => s.editingTextId)).toBeNull();
    expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);
    expect(await field(id, key)).toBe(expected);
  });

  it('double-clicking a node title opens a field; Enter stores the trimmed title, Escape keeps the old one', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    await page.dblclick('[data-id="node"] .node-card__title');
    await page.fill('[data-id="node"] .node-card__title-field', '  Spring  ');
    await page.keyboard.press('Enter');
    expect(await field('node', 'title')).toBe('Spring');
    await page.dblclick('[data-id="node"] .node-card__title');
    await page.fill('[data-id="node"] .node-card__title-field', 'Discarded');
    await page.keyboard.press('Escape');
    expect(await field('node', 'title')).toBe('Spring');
    await page.dblclick('[data-id="node"] .node-card__title');
    await page.fill('[data-id="node"] .node-card__title-field', '   ');
    await page.click('[data-id="sticky"] .sticky-note__strip');
    expect(await field('node', 'title')).toBe('name');
  });

  it('a locked sticky cannot be edited and shows no colour button', async () => {
    editor = await openEditor({ items: [{ ...EVERY_KIND[3], locked: true }] });
    const { page } = editor;
    await page.dblclick('[data-id="sticky"] .sticky-text');
    expect(await editor.store((s) => s.editingTextId)).toBeNull();
    expect(await page.locator('[data-id="sticky"] .sticky-note__colour').count()).toBe(0);
  });

  it('typing "- " at the start of a new line of a text item makes a bulleted list', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    await page.dblclick('[data-id="text"] .text-item__block');
    await page.keyboard.press('Enter');
    await page.keyboard.type('- first');
    const html = await field('text', 'html');
    expect(html).toMatch(/<ul dir="ltr"><li dir="ltr">first<\/li><\/ul>/);
    expect(await page.locator('[data-id="text"] ul > li').textContent()).toBe('first');
    // Inside the list item a further "- " is plain text.
    await page.keyboard.type(' - x');
    expect(await page.locator('[data-id="text"] ul > li').textContent()).toBe('first - x');
  });

  it('text arriving from the store while typing keeps the caret at the same offset', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    await page.dblclick('[data-id="sticky"] .sticky-text');
    for (let i = 0; i < ' the printer'.length; i++) await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('!');
    expect(await field('sticky', 'text')).toBe('Call! the printer');
    await editor.store((s) => s.updateItemText('sticky', 'Call! the big printer'));
    await page.keyboard.type('?');
    expect(await field('sticky', 'text')).toBe('Call!? the big printer');
  });
});

describe('visibility', () => {
  it('a hidden item is not drawn and comes back when shown again', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    expect(await page.locator('.board-item').count()).toBe(EVERY_KIND.length);
    await editor.store((s) => s.toggleItemHidden('sticky'));
    expect(await page.locator('[data-id="sticky"]').count()).toBe(0);
    await editor.store((s) => s.toggleItemHidden('sticky'));
    await boxOf(page, '[data-id="sticky"]');
  });

  it('node hover shows handles and keeps them while the pointer crosses the halo to a handle', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    const card = await boxOf(page, '[data-id="node"]');
    await page.mouse.move(card.x + card.width / 2, card.y + card.height / 2);
    await page.waitForSelector('[data-id="node"] .node-handle--right');
    await page.mouse.move(card.x + card.width + 15, card.y + card.height / 2, { steps: 5 });
    await page.waitForTimeout(400);
    expect(await page.locator('[data-id="node"] .node-handle').count()).toBe(4);
    await page.mouse.move(card.x + card.width + 120, card.y + card.height + 120);
    await page.waitForTimeout(400);
    expect(await page.locator('[data-id="node"] .node-handle').count()).toBe(0);
  });
});
