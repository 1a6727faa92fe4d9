import { afterEach, describe, expect, it } from 'vitest';
import { openEditor, useBrowser, type EditorPage } from './harness';
import { EVERY_KIND } from './fixtures';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

/** Reloads the tab and waits for the editor to be back. Nothing but local storage carries over. */
async function reload(page: EditorPage['page']) {
  await page.reload();
  await page.waitForFunction(() => window.__korvoStore !== undefined && document.getElementById('world') !== null);
}

describe('persistence in an ordinary browser', () => {
  it('keeps typed text across a reload through the local mirror alone', async () => {
    editor = await openEditor({ items: EVERY_KIND, title: 'Spring' });
    const { page } = editor;
    await page.dblclick('[data-id="sticky"] .sticky-text');
    await page.waitForFunction(() => document.activeElement?.getAttribute('contenteditable') === 'true');
    await page.keyboard.type(' today');
    await page.keyboard.press('Escape');
    // The save runs 250 ms after the last change.
    await page.waitForFunction(() => (localStorage.getItem('korvo_board_items') ?? '').includes('Call the printer today'));

    await reload(page);
    const text = await editor.store((s) => s.items.find((item) => item.id === 'sticky')?.text);
    expect(text).toBe('Call the printer today');
    await expect.poll(() => page.locator('[data-id="sticky"] .sticky-text').innerText()).toContain('Call the printer today');
    expect(await editor.store((s) => s.title)).toBe('Spring');
  });

  it('keeps every board, the active one and the theme across a reload', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    const secondId = await editor.store((s) => s.addBoard('Second'));
    await editor.store((s) => {
      s.addItem({ id: 'fresh', kind: 'sticky', x: 100, y: 100, w: 220, h: 220, text: 'On the second board', bg: '#b289ef' });
      s.toggleTheme();
    });
    await page.waitForFunction(() => (localStorage.getItem('korvo_project_boards') ?? '').includes('On the second board'));

    await reload(page);
    const state = await editor.store((s) => ({
      boards: s.boards.map((b) => b.name),
      active: s.activeBoardId,
      items: s.items.map((item) => item.id),
      theme: s.theme,
    }));
    expect(state).toEqual({ boards: ['Board 1', 'Second'], active: secondId, items: ['fresh'], theme: 'light' });
    expect(await page.evaluate(() => document.body.classList.contains('theme-light'))).toBe(true);
    await page.locator('[data-id="fresh"]').waitFor();

    await editor.store((s) => s.switchBoard('board-1'));
    expect(await editor.store((s) => s.items.length)).toBe(EVERY_KIND.length);
  });
});
