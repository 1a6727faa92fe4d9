import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import type { Connection, Item } from '../src/document/types';
import { centreOf, countSaves, drag } from './gestureSupport';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const sticky = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'sticky',
  x,
  y,
  w: 100,
  h: 100,
  text: id,
  bg: '#fef08a',
  ...extra,
});
const positions = () => editor.store((s) => Object.fromEntries(s.items.map((item) => [item.id, [item.x, item.y]])));
/** Resolves after `count` animation frames of the page. */
const frames = (page: Page, count: number) =>
  page.evaluate(
    (n) =>
      new Promise<void>((done) => {
        const next = (left: number) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
        next(n);
      }),
    count,
  );
/** Item elements still carrying a translation of their own. */
const translations = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('[data-id]')].filter((element) => element.style.translate !== '').map((element) => element.dataset.id),
  );

describe('moving', () => {
  it('drags an item onto the 24-unit grid, as one undo step and one save', async () => {
    editor = await openEditor({ items: [sticky('a', 10, 250), sticky('b', 400, 400)] });
    const saves = await countSaves(editor);
    await drag(editor.page, { x: 60, y: 300 }, { x: 90, y: 320 });
    expect(await positions()).toMatchObject({ a: [48, 264], b: [400, 400] });
    expect(await editor.store((s) => [s.selectedIds, s.past.length])).toEqual([['a'], 1]);
    expect(await saves()).toBe(1);
    await editor.store((s) => s.undo());
    expect(await positions()).toMatchObject({ a: [10, 250] });
  });

  it('Shift-click adds to and removes from the selection; dragging moves the whole selection, never a locked item', async () => {
    editor = await openEditor({ items: [sticky('a', 0, 240), sticky('b', 240, 240), sticky('lock', 480, 240, { locked: true })] });
    const { page } = editor;
    await page.mouse.click(50, 290);
    await page.keyboard.down('Shift');
    // Removing the only selected item starts no drag.
    await drag(page, { x: 50, y: 290 }, { x: 150, y: 390 });
    expect(await editor.store((s) => s.selectedIds)).toEqual([]);
    expect(await positions()).toMatchObject({ a: [0, 240] });
    await page.mouse.click(50, 290);
    await page.mouse.click(290, 290);
    await page.keyboard.up('Shift');
    expect(await editor.store((s) => s.selectedIds)).toEqual(['a', 'b']);
    // Pressing a locked item selects nothing and moves nothing.
    await drag(page, { x: 530, y: 290 }, { x: 580, y: 390 });
    expect(await editor.store((s) => s.selectedIds)).toEqual(['a', 'b']);
    await drag(page, { x: 290, y: 290 }, { x: 290, y: 338 });
    expect(await positions()).toEqual({ a: [0, 288], b: [240, 288], lock: [480, 240] });
  });

  // Off the grid, b snaps by another amount than a, and the frame changes its size on the way. A
  // press held still first lets the drag's group take in b before the pointer moves.
  it.each([
    [240, 336, 0],
    [250, 360, 0],
    [250, 360, 6],
  ])(
    'shows the items moved from x 0 and %i (to x %i), their frame and their connection where the pointer puts them, in the stored order (press held %i frames)',
    async (bx, bMovedX, heldFrames) => {
      const link: Connection = { id: 'c', fromId: 'a', toId: 'd', fromSide: 'auto', toSide: 'auto', color: '#b289ef' };
      // c lies between the moved items in the stored order.
      editor = await openEditor({
        items: [sticky('a', 0, 240), sticky('c', 60, 280), sticky('b', bx, 240), sticky('d', 720, 240)],
        connections: [link],
      });
      const { page } = editor;
      const { zoom, panX, panY } = await editor.store((s) => ({ zoom: s.zoom, panX: s.panX, panY: s.panY }));
      const onScreen = ([x, y]: number[]) => [x * zoom + panX, y * zoom + panY];
      const shown = () =>
        page.evaluate(() => {
          const corner = (selector: string) => {
            const rect = document.querySelector(selector)!.getBoundingClientRect();
            return [rect.left, rect.top];
          };
          return {
            a: corner('[data-id="a"]'),
            b: corner('[data-id="b"]'),
            c: corner('[data-id="c"]'),
            frame: corner('[data-testid="selection-frame"]'),
            frameEnd: (() => {
              const rect = document.querySelector('[data-testid="selection-frame"]')!.getBoundingClientRect();
              return [rect.right, rect.bottom];
            })(),
            line: document.querySelector('[data-connection-id="c"] .connection__line')!.getAttribute('d'),
          };
        });
      const order = () =>
        page.evaluate(() => [...document.querySelectorAll<HTMLElement>('#elements-container > [data-id]')].map((element) => element.dataset.id));
      const expectShown = (actual: Awaited<ReturnType<typeof shown>>) => {
        for (const [id, at] of [
          ['a', [96, 288]],
          ['b', [bMovedX, 288]],
          ['c', [60, 280]],
          ['frame', [96, 288]],
          ['frameEnd', [bMovedX + 100, 388]],
        ] as const) {
          const [x, y] = onScreen([...at]);
          expect(actual[id][0], id).toBeCloseTo(x, 0);
          expect(actual[id][1], id).toBeCloseTo(y, 0);
        }
        // From the middle of a's new right edge.
        expect(actual.line).toMatch(/^M 196 338 /);
      };
      await editor.store((s) => s.select(['a', 'b']));
      const [x, y] = onScreen([20, 250]);
      await page.mouse.move(x, y);
      await page.mouse.down();
      await frames(page, heldFrames);
      await page.mouse.move(x + 100 * zoom, y + 50 * zoom, { steps: 5 });
      await frames(page, 2);
      expectShown(await shown());
      await page.mouse.up();
      expect(await positions()).toMatchObject({ a: [96, 288], b: [bMovedX, 288], c: [60, 280], d: [720, 240] });
      expectShown(await shown());
      expect(await order()).toEqual(['a', 'c', 'b', 'd']);
      expect(await translations(page)).toEqual([]);
      expect(await editor.store((s) => s.past.length)).toBe(1);
    },
  );

  it('a slow double-click on a board frame that carries an item edits its title, and the held presses move nothing', async () => {
    const frame: Item = { id: 'f', kind: 'board', x: 96, y: 192, w: 480, h: 480, title: 'Frame' };
    editor = await openEditor({ items: [frame, sticky('inside', 240, 336)] });
    const { page } = editor;
    const { x, y } = await centreOf(page, '[data-id="f"] .board-frame__tab');
    await page.mouse.move(x, y);
    for (const clickCount of [1, 2]) {
      await page.mouse.down({ clickCount });
      // Long enough for the carried item to be taken into a drag's group.
      await frames(page, 6);
      await page.mouse.up({ clickCount });
    }
    await page.waitForFunction(() => document.activeElement?.getAttribute('contenteditable') === 'true');
    expect(await editor.store((s) => [s.editingTextId, s.past.length])).toEqual(['f:title', 0]);
    expect(await positions()).toEqual({ f: [96, 192], inside: [240, 336] });
    const ids = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>('#elements-container > [data-id]')].map((element) => element.dataset.id),
    );
    expect(ids).toEqual(['f', 'inside']);
    expect(await translations(page)).toEqual([]);
  });

  it('an edit of the board during a drag lets the drag go on to the right drop', async () => {
    editor = await openEditor({ items: [sticky('a', 0, 240), sticky('b', 240, 240)] });
    const { page } = editor;
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const { zoom, panX, panY } = await editor.store((s) => ({ zoom: s.zoom, panX: s.panX, panY: s.panY }));
    const [x, y] = [20 * zoom + panX, 250 * zoom + panY];
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 50 * zoom, y, { steps: 4 });
    await editor.store((s, item) => s.addItem(item), sticky('new', 600, 600));
    await page.mouse.move(x + 100 * zoom, y, { steps: 4 });
    await page.mouse.up();
    expect(await positions()).toEqual({ a: [96, 240], b: [240, 240], new: [600, 600] });
    const ids = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>('#elements-container > [data-id]')].map((element) => element.dataset.id),
    );
    expect(ids).toEqual(['a', 'b', 'new']);
    expect(errors).toEqual([]);
  });

  it('keeps moving as one group while elements it does not hold go away, as after a pan', async () => {
    const others = Array.from({ length: 6 }, (_, i) => sticky(`o${i}`, 200 + i * 120, 500));
    editor = await openEditor({ items: [sticky('a', 0, 240), ...others] });
    const { page } = editor;
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const elementIds = () =>
      page.evaluate(() => [...document.querySelectorAll<HTMLElement>('#elements-container [data-id]')].map((element) => element.dataset.id));
    const { zoom, panX, panY } = await editor.store((s) => ({ zoom: s.zoom, panX: s.panX, panY: s.panY }));
    const [x, y] = [20 * zoom + panX, 250 * zoom + panY];
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 50 * zoom, y, { steps: 4 });
    // Far into empty space: the other items unmount, the dragged one stays.
    await editor.store((s) => s.panBy(-6000, 0));
    await page.waitForFunction(() => document.querySelectorAll('#elements-container [data-id]').length === 1);
    expect(await page.evaluate(() => document.querySelector('.drag-group > [data-id="a"]') !== null)).toBe(true);
    await page.mouse.move(x + 100 * zoom, y, { steps: 4 });
    await page.mouse.up();
    expect(await positions()).toMatchObject({ a: [96, 240], o0: [200, 500] });
    await editor.store((s) => s.panBy(6000, 0));
    await page.waitForFunction(() => document.querySelectorAll('#elements-container > [data-id]').length === 7);
    expect(await elementIds()).toEqual(['a', 'o0', 'o1', 'o2', 'o3', 'o4', 'o5']);
    expect(errors).toEqual([]);
  });

  it('a board frame carries the items whose centre lies inside it, but not a locked one', async () => {
    const frame: Item = { id: 'f', kind: 'board', x: 96, y: 96, w: 480, h: 480, title: 'Frame' };
    editor = await openEditor({
      items: [frame, sticky('inside', 450, 450), sticky('locked', 200, 200, { locked: true }), sticky('outside', 540, 540)],
    });
    await drag(editor.page, { x: 110, y: 110 }, { x: 158, y: 110 });
    expect(await positions()).toEqual({ f: [144, 96], inside: [504, 456], locked: [200, 200], outside: [540, 540] });
    expect(await editor.store((s) => s.past.length)).toBe(1);
  });

  it('moves items at every zoom, far out too where the overview stands in for them', async () => {
    editor = await openEditor({ items: [sticky('a', 0, 0, { w: 1000, h: 1000 })] });
    await editor.page.evaluate(() => {
      const store = window.__korvoStore!;
      store.setState({ zoom: 0.1, targetZoom: 0.1, panX: 100, panY: 100, targetPanX: 100, targetPanY: 100 });
    });
    await editor.page.waitForFunction(() => document.getElementById('world')!.classList.contains('lod-tiny'));
    // The item covers screen (100, 100) to (200, 200); 48 px is 480 units at this zoom.
    await drag(editor.page, { x: 150, y: 150 }, { x: 198, y: 150 });
    expect(await positions()).toEqual({ a: [480, 0] });
  });
});

describe('marquee', () => {
  // Below the top bars.
  const items = [sticky('a', 100, 300), sticky('b', 300, 300), sticky('hidden', 150, 350, { hidden: true })];

  it('selects what it overlaps, not what it only touches; a 6 px drag is a click that clears the selection', async () => {
    editor = await openEditor({ items });
    const { page } = editor;
    // Ends exactly on b's left edge (x = 300): b is touched, not overlapped.
    await drag(page, { x: 50, y: 250 }, { x: 300, y: 350 });
    expect(await editor.store((s) => s.selectedIds)).toEqual(['a']);
    await drag(page, { x: 600, y: 600 }, { x: 603, y: 603 });
    expect(await editor.store((s) => s.selectedIds)).toEqual([]);
  });

  it('adds to the selection with Shift, from the group surface too', async () => {
    editor = await openEditor({ items: [...items, sticky('c', 100, 500)] });
    await editor.store((s) => s.select(['a', 'b']));
    // Starts inside the selected pair's box, which Shift leaves to the marquee.
    await drag(editor.page, { x: 250, y: 350 }, { x: 120, y: 520 }, { hold: ['Shift'] });
    expect(await editor.store((s) => s.selectedIds)).toEqual(['a', 'b', 'c']);
  });

  it("a press on a node card's halo outside it is empty canvas; one in its padding band grabs the card", async () => {
    const card: Item = { id: 'n', kind: 'node', x: 200, y: 200, w: 200, h: 200, title: 'N', text: '', color: '#b289ef' };
    editor = await openEditor({ items: [card] });
    const { page } = editor;
    await page.mouse.move(300, 300);
    // 4 px inside the card's left edge, beside the body text.
    await drag(page, { x: 204, y: 380 }, { x: 252, y: 380 });
    expect(await positions()).toEqual({ n: [240, 192] });
    expect(await editor.store((s) => s.selectedIds)).toEqual(['n']);
    // 10 px outside it, on the halo: a marquee that ends in a click clears the selection.
    await page.mouse.click(230, 380);
    expect(await editor.store((s) => s.selectedIds)).toEqual([]);
  });
});

describe('resizing and rotating', () => {
  it('resizes from a corner handle with the opposite corner fixed, as one step', async () => {
    editor = await openEditor({ items: [sticky('a', 100, 100, { w: 200, h: 200 })] });
    await editor.store((s) => s.select(['a']));
    const handle = await centreOf(editor.page, '[aria-label="Resize se"]');
    await drag(editor.page, handle, { x: handle.x + 100, y: handle.y + 50 });
    expect(await editor.store((s) => s.items[0])).toMatchObject({ x: 100, y: 100, w: 300, h: 250 });
    expect(await editor.store((s) => s.past.length)).toBe(1);
    await editor.store((s) => s.undo());
    expect(await editor.store((s) => s.items[0])).toMatchObject({ w: 200, h: 200 });
  });

  it('rotates about the centre in 15° steps with Shift; a locked item is neither resized nor rotated', async () => {
    editor = await openEditor({ items: [sticky('a', 100, 300, { w: 200, h: 200 }), sticky('lock', 500, 300, { locked: true })] });
    await editor.store((s) => s.select(['a']));
    const zone = await centreOf(editor.page, '.selection-frame__rotate.is-ne');
    // From north-east of the centre (200, 400) round to due south-east: a quarter turn less a little.
    await drag(editor.page, zone, { x: 200 + 141, y: 400 + 120 }, { hold: ['Shift'] });
    const turned = await editor.store((s) => s.items[0]);
    expect(turned.rotation! % 15).toBe(0);
    expect(turned.rotation).toBeGreaterThan(0);
    expect(turned).toMatchObject({ x: 100, y: 300 });
    expect(await editor.store((s) => s.past.length)).toBe(1);

    await editor.store((s) => s.select(['lock']));
    expect(await editor.page.locator('.selection-frame__handle').count()).toBe(0);
    expect(await editor.page.locator('[data-testid="selection-frame"]').count()).toBe(1);
  });

  it('keeps its handles the same size on screen at any zoom, and shows no rotation zones with a node card', async () => {
    const card: Item = { id: 'n', kind: 'node', x: 400, y: 100, w: 200, h: 200, title: 'N', text: '', color: '#b289ef' };
    editor = await openEditor({ items: [sticky('a', 100, 100), card] });
    await editor.store((s) => s.select(['a']));
    const size = async () => (await editor.page.locator('[aria-label="Resize nw"]').boundingBox())!.width;
    expect(await size()).toBeCloseTo(11, 0);
    await editor.store((s) => s.zoomBy(1, 0, 0, true));
    await editor.settled();
    expect(await size()).toBeCloseTo(11, 0);
    // The zoom reached the overlay as one style variable: its frame was not rendered again.
    const frame = await editor.page.locator('[data-testid="selection-frame"]').evaluate((element) => element.outerHTML);
    await editor.store((s) => s.panBy(40, 30));
    await editor.store((s) => s.zoomBy(-1, 300, 300, true));
    await editor.settled();
    expect(await editor.page.locator('[data-testid="selection-frame"]').evaluate((element) => element.outerHTML)).toBe(frame);
    await editor.store((s) => s.select(['a', 'n']));
    expect(await editor.page.locator('.selection-frame__rotate').count()).toBe(0);
    expect(await editor.page.locator('.selection-frame__label').textContent()).toBe('2 selected');
  });
});

describe('panning with Space held', () => {
  it('pans over an item without selecting or moving it', async () => {
    editor = await openEditor({ items: [sticky('a', 100, 100)] });
    await drag(editor.page, { x: 150, y: 150 }, { x: 250, y: 200 }, { hold: ['Space'] });
    await editor.settled();
    expect(await positions()).toEqual({ a: [100, 100] });
    expect(await editor.store((s) => [s.selectedIds, s.panX > 50])).toEqual([[], true]);
  });
});

describe('keys on the selection', () => {
  it('select all, duplicate, Escape and Delete, a lone selected connection included', async () => {
    const link: Connection = { id: 'ab', fromId: 'a', toId: 'b', fromSide: 'right', toSide: 'left', color: '#b289ef' };
    editor = await openEditor({
      items: [sticky('a', 0, 0), sticky('b', 240, 0), sticky('hidden', 480, 0, { hidden: true }), sticky('lock', 0, 240, { locked: true })],
      connections: [link],
    });
    const { page } = editor;
    await page.mouse.click(700, 600);
    await page.keyboard.press('Control+a');
    expect(await editor.store((s) => s.selectedIds)).toEqual(['a', 'b']);
    await page.keyboard.press('Control+d');
    const copies = await editor.store((s) => s.items.slice(4).map((item) => [item.x, item.y]));
    expect(copies).toEqual([
      [24, 24],
      [264, 24],
    ]);
    expect(await editor.store((s) => s.connections.length)).toBe(2);
    await page.keyboard.press('Escape');
    expect(await editor.store((s) => s.selectedIds)).toEqual([]);

    await editor.store((s) => s.selectConnection('ab'));
    await page.keyboard.press('Delete');
    expect(await editor.store((s) => s.connections.map((c) => c.id))).not.toContain('ab');
    await editor.store((s) => s.select(['a', 'lock']));
    await page.keyboard.press('Backspace');
    expect(await editor.store((s) => s.items.map((item) => item.id).slice(0, 3))).toEqual(['b', 'hidden', 'lock']);
  });
});
