// The interface around the canvas as a user drives it: keys, dock, menu, panels, presentation mode.

import { afterEach, describe, expect, it } from 'vitest';
import { boxOf, openEditor, useBrowser, type EditorPage } from './harness';
import type { Item } from '../src/document/types';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const card = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'node',
  x,
  y,
  w: 200,
  h: 200,
  title: id,
  text: '',
  color: '#b289ef',
  ...extra,
});
const sticky = (id: string, x: number, y: number): Item => ({ id, kind: 'sticky', x, y, w: 220, h: 220, text: 'note', bg: '#fef08a' });

describe('keyboard shortcuts', () => {
  it('create, select, duplicate, delete and switch tools from the keyboard', async () => {
    editor = await openEditor({ items: [card('a', 100, 100)] });
    const { page } = editor;
    await page.keyboard.press('n');
    const state = await editor.store((s) => ({ kinds: s.items.map((i) => i.kind), tool: s.tool, sel: s.selectedIds.length }));
    expect(state).toEqual({ kinds: ['node', 'sticky'], tool: 'select', sel: 1 });
    // The editor's moods reach the mascot on the screen.
    expect(await page.getAttribute('.mascot', 'data-mood')).toBe('happy');
    await page.keyboard.press('Control+a');
    expect(await editor.store((s) => s.selectedIds.length)).toBe(2);
    await page.keyboard.press('Control+d');
    expect(await editor.store((s) => s.items.length)).toBe(4);
    await page.keyboard.press('Delete');
    expect(await editor.store((s) => s.items.length)).toBe(2);
    await page.keyboard.press('Control+z');
    expect(await editor.store((s) => s.items.length)).toBe(4);
    expect(await page.getAttribute('.mascot', 'data-mood')).toBe('worried');
    await page.keyboard.press('Control+Shift+z');
    expect(await editor.store((s) => s.items.length)).toBe(2);
    for (const [key, tool] of [
      ['h', 'hand'],
      ['x', 'eraser'],
      ['d', 'draw'],
      ['t', 'text'],
      ['v', 'select'],
    ]) {
      await page.keyboard.press(key);
      expect(await editor.store((s) => s.tool)).toBe(tool);
    }
    await page.keyboard.press('b');
    expect(await editor.store((s) => s.items.at(-1))).toMatchObject({ kind: 'board', x: 100, y: 100 });
    await page.keyboard.press('g');
    expect(await editor.store((s) => s.gridSnap)).toBe(false);
  });

  it('zoom keys, with or without Control, drive the canvas view and never the page', async () => {
    editor = await openEditor({ items: [card('a', 100, 100)] });
    const { page } = editor;
    await page.keyboard.press('Control+Equal');
    expect(await editor.store((s) => s.zoom)).toBeCloseTo(1.15);
    expect(await page.evaluate(() => window.visualViewport?.scale ?? 1)).toBe(1);
    await page.keyboard.press('Minus');
    await page.keyboard.press('Minus');
    expect(await editor.store((s) => s.zoom)).toBeCloseTo(1 / 1.15);
    await page.click('#dock [aria-label="Zoom in"]');
    expect(await page.textContent('#dock [aria-label="Reset zoom and center view"]')).toBe('100%');
    await page.keyboard.press('Equal');
    await page.keyboard.press('0');
    await editor.settled();
    expect(await page.textContent('#dock [aria-label="Reset zoom and center view"]')).toBe('100%');
  });

  it('never fire while typing in a field or a text block', async () => {
    editor = await openEditor({ items: [sticky('s', 200, 200)], title: 'Plan' });
    const { page } = editor;
    await page.dblclick('[data-id="s"] .sticky-text');
    await page.keyboard.press('End');
    await page.keyboard.type(' v n');
    await page.keyboard.press('Delete');
    expect(await editor.store((s) => ({ tool: s.tool, count: s.items.length }))).toEqual({ tool: 'select', count: 1 });
    expect(await page.textContent('[data-id="s"] .sticky-text')).toBe('note v n');

    await page.click('#boardTitle');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('Two words');
    expect(await page.inputValue('#boardTitle')).toBe('Two words');
    expect(await editor.store((s) => ({ title: s.title, count: s.items.length, tool: s.tool }))).toEqual({
      title: 'Two words',
      count: 1,
      tool: 'select',
    });
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    expect(await editor.store((s) => s.title)).toBe('Untitled');
    await page.keyboard.press('Enter');
    expect(await page.locator('input#boardTitle').count()).toBe(0);
  });

  it('Tab adds a child and Enter a sibling to one selected card only', async () => {
    editor = await openEditor({ items: [card('a', 100, 100), card('b', 500, 100)] });
    const { page } = editor;
    await editor.store((s) => s.select(['a', 'b']));
    await page.keyboard.press('Tab');
    expect(await editor.store((s) => s.items.length)).toBe(2);
    await editor.store((s) => s.select(['a']));
    await page.keyboard.press('Tab');
    expect(await editor.store((s) => [s.items.length, s.connections.length])).toEqual([3, 1]);
    await page.keyboard.press('Enter');
    expect(await editor.store((s) => [s.items.length, s.connections.length])).toEqual([4, 2]);
  });
});

describe('panels, menu and presentation', () => {
  it('toggles one panel at a time; Escape closes it and clears the selection', async () => {
    editor = await openEditor({ items: [card('a', 100, 100)] });
    const { page } = editor;
    await editor.store((s) => s.select(['a']));
    await page.keyboard.press('q');
    await page.waitForSelector('aside[aria-label="Queue panel"]');
    await page.click('#dock [aria-label="Layers"]');
    expect(await page.locator('aside').count()).toBe(1);
    await page.waitForSelector('aside[aria-label="Layers panel"]');
    await page.keyboard.press('Escape');
    expect(await page.locator('aside').count()).toBe(0);
    expect(await editor.store((s) => s.selectedIds)).toEqual([]);
    await page.click('#leftControls [aria-label="Menu"]');
    await page.click('text=Board Settings');
    await page.waitForSelector('aside[aria-label="Settings panel"]');
    expect(await page.locator('[role="menu"]').count()).toBe(0);
  });

  it('the layers panel reorders, hides, locks and deletes the items of the store', async () => {
    editor = await openEditor({ items: [card('a', 100, 100), sticky('b', 400, 100), card('c', 700, 100)] });
    const { page } = editor;
    await page.keyboard.press('l');
    const rows = () => page.locator('.layer-row').evaluateAll((els) => els.map((el) => el.getAttribute('data-layer-id')));
    expect(await rows()).toEqual(['c', 'b', 'a']);
    await page.click('[data-layer-id="a"] [aria-label="Bring forward"]');
    expect(await editor.store((s) => s.items.map((i) => i.id))).toEqual(['b', 'a', 'c']);
    await page.click('[data-layer-id="c"] [aria-label="Send backward"]');
    expect(await editor.store((s) => s.items.map((i) => i.id))).toEqual(['b', 'c', 'a']);
    expect(await rows()).toEqual(['a', 'c', 'b']);
    await page.click('[data-layer-id="b"] [aria-label="Hide layer"]');
    await page.click('[data-layer-id="a"] [aria-label="Lock layer"]');
    expect(await editor.store((s) => s.items.map((i) => [i.id, !!i.hidden, !!i.locked]))).toEqual([
      ['b', true, false],
      ['c', false, false],
      ['a', false, true],
    ]);
    expect(await page.getAttribute('[data-layer-id="b"] [aria-label="Show layer"]', 'title')).toBe('Hidden');
    await page.click('[aria-label="Delete layer a"]');
    expect(await editor.store((s) => s.items.map((i) => i.id))).toEqual(['b', 'c']);
    await page.click('.layer-row-name >> text=Node: c');
    expect(await editor.store((s) => s.selectedIds)).toEqual(['c']);
    await page.keyboard.press('Delete');
    expect(await rows()).toEqual(['b']);
    await page.click('[aria-label="Delete layer b"]');
    expect(await page.textContent('aside')).toContain('No layers yet.');
  });

  it('draws only the layer rows in view on a large board', async () => {
    const many = Array.from({ length: 2000 }, (_, index) => card(`i${index}`, (index % 50) * 220, Math.floor(index / 50) * 220));
    editor = await openEditor({ items: many });
    const { page } = editor;
    await page.keyboard.press('l');
    await page.waitForSelector('[data-layer-id="i1999"]');
    expect(await page.locator('.layer-row').count()).toBeLessThan(60);
    await page.locator('.side-panel-body').evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await page.waitForSelector('[data-layer-id="i0"]');
    expect(await page.locator('.layer-row').count()).toBeLessThan(60);
    expect(await page.textContent('aside h2')).toBe('Layers (2000)');
  });

  it('presentation mode hides the dock, the panel and the dialog buttons and ignores double-clicks', async () => {
    editor = await openEditor({ items: [card('a', 100, 100)] });
    const { page } = editor;
    await page.dblclick('body', { position: { x: 700, y: 500 } });
    const created = await editor.store((s) => s.items.at(-1)!);
    expect(created).toMatchObject({ kind: 'node', title: 'New Topic', x: 600, y: 400, w: 200, h: 200 });
    await page.keyboard.press('l');
    await page.click('#leftControls [aria-label="Menu"]');
    expect(await page.isDisabled('[role="menu"] [aria-label="Delete"]')).toBe(false);
    await page.click('[role="menu"] [aria-label="Presentation Mode"]');
    for (const selector of ['#dock', 'aside', '[role="menu"]', '[aria-label="Connect AI Agent CLI"]']) {
      expect(await page.locator(selector).count()).toBe(0);
    }
    await page.dblclick('body', { position: { x: 300, y: 600 } });
    expect(await editor.store((s) => s.items.length)).toBe(2);
    await page.keyboard.press('Escape');
    expect(await editor.store((s) => s.previewMode)).toBe(false);
    await page.waitForSelector('#dock');
    await page.click('#leftControls [aria-label="Menu"]');
    expect(await page.isDisabled('[role="menu"] [aria-label="Delete"]')).toBe(true);
  });

  it('the dock creates at the view centre and the menu shows its toasts', async () => {
    editor = await openEditor({ items: [card('a', 100, 100)] }, { width: 900, height: 600 });
    const { page } = editor;
    await page.click('#dock [aria-label="Sticky note"]');
    expect(await editor.store((s) => s.items.at(-1))).toMatchObject({ kind: 'sticky', x: 340, y: 190 });
    await page.click('#leftControls [aria-label="Menu"]');
    await page.click('[role="menu"] [aria-label="Center"]');
    expect(await page.textContent('.korvo-toast')).toBe('View centered (100%)');
    await page.click('#leftControls [aria-label="Menu"]');
    await page.click('text=Auto-Layout Mind Map');
    expect(await page.textContent('.korvo-toast')).toBe('Mind Map organized');
    await page.locator('.korvo-toast').evaluate((el) => Promise.all(el.getAnimations().map((a) => a.finished)));
    const toast = await boxOf(page, '.korvo-toast');
    expect([900 - toast.x - toast.width, 600 - toast.y - toast.height]).toEqual([24, 96]);
  });
});

describe('mascot', () => {
  it('turns its eyes toward the pointer, as far as their reach, and leaves the face in place', async () => {
    editor = await openEditor({ items: [] });
    const { page } = editor;
    const face = await boxOf(page, '.mascot');
    // The point between the eyes, which their turn leaves in place.
    const eyeCentre = () =>
      page.$$eval('.mascot-eye', (eyes) => {
        const boxes = eyes.map((eye) => eye.getBoundingClientRect());
        const mean = (pick: (box: DOMRect) => number) => boxes.reduce((sum, box) => sum + pick(box), 0) / boxes.length;
        return { x: mean((box) => box.x + box.width / 2), y: mean((box) => box.y + box.height / 2) };
      });
    const resting = await eyeCentre();
    const centre = { x: face.x + face.width / 2, y: face.y + face.height / 2 };
    // Far beyond the reach on either side: the eyes settle 2.2 face units (9.7 px) sideways, or
    // 1.5 units (6.6 px) down, turning a little about the point between them.
    for (const [pointer, dx, dy] of [
      [{ x: centre.x + 500, y: centre.y }, 9.7, 0],
      [{ x: centre.x - 500, y: centre.y }, -9.7, 0],
      [{ x: centre.x, y: centre.y + 500 }, 0, 6.6],
    ] as const) {
      await page.mouse.move(pointer.x, pointer.y);
      await expect.poll(async () => Math.abs((await eyeCentre()).x - resting.x - dx), { timeout: 3000 }).toBeLessThan(0.6);
      expect((await eyeCentre()).y - resting.y).toBeCloseTo(dy, 0);
    }
    expect(await boxOf(page, '.mascot')).toEqual(face);
  });
});

describe('focus timer', () => {
  it('ignores a zero custom duration, clamps 500 minutes to 180, and counts down from a preset', async () => {
    editor = await openEditor({});
    const { page } = editor;
    await page.click('#rightControls [aria-label="Moodboard Timer"]');
    const popover = page.locator('[role="dialog"][aria-label="Moodboard Timer"]');
    expect(await popover.locator('.timer-big').textContent()).toBe('25:00');
    const minutes = popover.locator('[aria-label="Custom timer minutes"]');
    await minutes.fill('0');
    await popover.locator('text=Set').click();
    expect(await popover.locator('.timer-big').textContent()).toBe('25:00');
    await minutes.fill('500');
    await minutes.press('Enter');
    expect(await popover.locator('.timer-big').textContent()).toBe('03:00:00');
    expect(await editor.store((s) => s.tool)).toBe('select'); // keys in the field never reach the canvas
    await popover.getByRole('button', { name: '5 min', exact: true }).click();
    await popover.getByRole('button', { name: 'Start', exact: true }).click();
    expect(await popover.locator('.timer-status').textContent()).toBe('Focusing');
    await page.waitForFunction(() => document.querySelector('.timer-pill-time')?.textContent === '04:59');
    await page.mouse.click(600, 400);
    expect(await popover.count()).toBe(0);
    await page.click('[aria-label="Pause timer"]');
    expect(await page.getAttribute('.timer-dot', 'class')).toContain('is-paused');
  });
});

describe('dialogs and the portable board', () => {
  it('the extension dialog switches browsers, copies, and reports a folder it cannot open', async () => {
    editor = await openEditor({ items: [card('a', 100, 100)] });
    const { page, context } = editor;
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('[aria-label="Add extension to browser"]');
    const dialog = page.locator('[role="dialog"][aria-label="Add Extension to Browser"]');
    await dialog.waitFor();
    expect(await dialog.locator('.ext-path').textContent()).toBe('Korvo-Browser-Extension');
    expect(await dialog.locator('.ext-devmode').count()).toBe(1);
    await dialog.locator('role=tab[name=/Firefox/]').click();
    expect(await dialog.locator('.ext-notice').textContent()).toBe('Click "Load Temporary Add-on…" and select manifest.json inside the folder.');
    expect(await dialog.locator('.ext-devmode').count()).toBe(0);
    expect(await dialog.locator('[role="img"]').getAttribute('aria-label')).toBe('Select manifest.json from Korvo-Browser-Extension in Firefox');
    expect(await dialog.textContent()).toContain('Select manifest.json');
    // The arrow keys move the choice along the row and wrap at its ends, taking the focus along.
    await page.keyboard.press('ArrowRight');
    expect(await dialog.locator('role=tab[selected=true]').textContent()).toContain('Google Chrome');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toContain('Google Chrome');
    expect(await dialog.locator('.ext-devmode').count()).toBe(1);
    await page.keyboard.press('End');
    expect(await dialog.locator('role=tab[selected=true]').textContent()).toContain('Firefox');
    await dialog.locator('text=Copy URL').click();
    expect(await page.textContent('.korvo-toast')).toBe('Copied about:debugging#/runtime/this-firefox');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('about:debugging#/runtime/this-firefox');
    await dialog.locator('text=Open in Files').click();
    expect(await page.textContent('.korvo-toast')).toBe('Could not open Files');
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    expect(await page.locator('[role="dialog"]').count()).toBe(0);
  });

  it('saves the board from the menu and opens the saved file again', async () => {
    editor = await openEditor({ items: [card('a', 100, 100), card('b', 400, 100)], title: 'Round trip' });
    const { page } = editor;
    await page.click('#leftControls [aria-label="Menu"]');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('text=Save Board (.json)')]);
    expect(download.suggestedFilename()).toBe('round-trip-board.json');
    const saved = await download.path();
    expect(await page.textContent('.korvo-toast')).toBe('Exported board file');
    await editor.store((s) => s.clearAll());
    await page.click('#leftControls [aria-label="Menu"]');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('text=Open Board (.json)')]);
    await chooser.setFiles(saved!);
    await page.waitForFunction(() => window.__korvoStore!.getState().items.length === 2);
    expect(await editor.store((s) => ({ ids: s.items.map((i) => i.id), title: s.title }))).toEqual({ ids: ['a', 'b'], title: 'Round trip' });
    expect(await page.textContent('.korvo-toast')).toBe('Imported board file');
  });
});
