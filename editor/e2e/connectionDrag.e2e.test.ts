import { afterEach, describe, expect, it } from 'vitest';
import type { Item } from '../src/document/types';
import { centreOf, countSaves, drag } from './gestureSupport';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

// The right handle of card a has its anchor at (312, 300).
const CARDS: Item[] = [
  { id: 'a', kind: 'node', x: 100, y: 200, w: 200, h: 200, title: 'A', text: '', color: '#22c55e' },
  { id: 'b', kind: 'node', x: 500, y: 200, w: 200, h: 200, title: 'B', text: '', color: '#b289ef' },
];

async function rightHandle() {
  await editor.page.mouse.move(200, 300);
  return centreOf(editor.page, '[data-id="a"] .node-handle--right > span');
}

const previewShown = () => editor.page.locator('.connection-preview').count();

describe('dragging a connection out of a card', () => {
  it('connects to the card it is dropped on, in one step and one save', async () => {
    editor = await openEditor({ items: CARDS });
    const saves = await countSaves(editor);
    await drag(editor.page, await rightHandle(), { x: 520, y: 250 });
    expect(await editor.store((s) => s.connections)).toMatchObject([{ fromId: 'a', fromSide: 'right', toId: 'b', toSide: 'auto', color: '#22c55e' }]);
    expect(await editor.store((s) => [s.activeConnecting, s.past.length])).toEqual([null, 1]);
    expect(await previewShown()).toBe(0);
    expect(await editor.page.locator('.korvo-toast').textContent()).toBe('Connected nodes');
    expect(await saves()).toBe(1);
  });

  it.each([
    [20, false],
    [30, true],
  ])('dropped %i units from the start in empty space makes a new card: %s', async (distance, created) => {
    editor = await openEditor({ items: CARDS });
    await drag(editor.page, await rightHandle(), { x: 312 + distance, y: 300 });
    const { items, selectedIds, activeConnecting } = await editor.store((s) => ({
      items: s.items,
      selectedIds: s.selectedIds,
      activeConnecting: s.activeConnecting,
    }));
    expect(activeConnecting).toBeNull();
    expect(await previewShown()).toBe(0);
    if (!created) {
      expect(items).toHaveLength(2);
      return;
    }
    expect(await editor.page.locator('.korvo-toast').textContent()).toBe('Child node created');
    expect(items[2]).toMatchObject({ kind: 'node', title: 'New Idea', text: '', color: '#22c55e', x: 322, y: 270, w: 220, h: 200 });
    expect(selectedIds).toEqual([items[2].id]);
    expect(await editor.store((s) => s.connections)).toMatchObject([{ fromId: 'a', toId: items[2].id, toSide: 'auto' }]);
    await editor.store((s) => s.undo());
    expect(await editor.store((s) => [s.items.length, s.connections.length])).toEqual([2, 0]);
  });

  it('starts from a card side far out, where the overview draws the cards and no handle is shown', async () => {
    editor = await openEditor({ items: CARDS });
    await editor.page.evaluate(() => {
      window.__korvoStore!.setState({ zoom: 0.05, targetZoom: 0.05, panX: 300, panY: 300, targetPanX: 300, targetPanY: 300 });
    });
    await editor.page.waitForFunction(() => document.getElementById('world')!.classList.contains('lod-tiny'));
    // Card a covers screen (305, 310) to (315, 320), its right handle is at (315.6, 315); b's centre is at (330, 315).
    await drag(editor.page, { x: 319, y: 315 }, { x: 330, y: 315 });
    expect(await editor.store((s) => s.connections)).toMatchObject([{ fromId: 'a', fromSide: 'right', toId: 'b' }]);
    expect(await editor.store((s) => [s.activeConnecting, s.past.length, s.items.length])).toEqual([null, 1, 2]);
  });

  it('never leaves a drag behind: a press and release, Escape, or a click elsewhere each end it', async () => {
    editor = await openEditor({ items: CARDS });
    const { page } = editor;
    const handle = await rightHandle();
    await page.mouse.move(handle.x, handle.y);
    await page.mouse.down();
    await page.mouse.up();
    expect(await editor.store((s) => s.activeConnecting)).toBeNull();

    await page.mouse.move(handle.x, handle.y);
    await page.mouse.down();
    await page.mouse.move(420, 500, { steps: 4 });
    expect(await previewShown()).toBe(1);
    await page.keyboard.press('Escape');
    expect(await editor.store((s) => [s.activeConnecting, s.items.length, s.connections.length])).toEqual([null, 2, 0]);
    expect(await previewShown()).toBe(0);
    await page.mouse.up();
    expect(await editor.store((s) => s.items.length)).toBe(2);
  });
});

describe('editing arrows and lines', () => {
  const arrow: Item = {
    id: 'arr',
    kind: 'shape',
    shape: 'arrow',
    x: 76,
    y: 76,
    w: 248,
    h: 48,
    svgW: 248,
    svgH: 48,
    d: 'M 24 24 L 224 24',
    stroke: '#b289ef',
    strokeWidth: 2.5,
    strokeOpacity: 1,
    fill: 'none',
    startPt: { x: 100, y: 100 },
    endPt: { x: 300, y: 100 },
    controlPoints: [{ x: 200, y: 100 }],
    arrowCurveStyle: 'rounded',
  };
  const points = () =>
    editor.store((s) => ({
      start: s.items[0].startPt,
      end: s.items[0].endPt,
      controls: s.items[0].controlPoints,
      style: s.items[0].arrowCurveStyle,
    }));

  it('drags an end, pulls a bend out of a midpoint, removes it again and switches the style, one step each', async () => {
    editor = await openEditor({ items: [arrow] });
    const { page } = editor;
    await editor.store((s) => s.select(['arr']));
    await drag(page, await centreOf(page, '[aria-label="End Anchor"]'), { x: 300, y: 150 });
    expect((await points()).end).toEqual({ x: 300, y: 150 });

    const midpoint = await centreOf(page, '[aria-label="Midpoint Anchor 1"]');
    expect(await page.locator('[aria-label="Midpoint Anchor 1"]').getAttribute('title')).toBe('Drag midpoint to add a new bend anchor');
    await drag(page, midpoint, { x: midpoint.x, y: midpoint.y - 40 });
    expect((await points()).controls).toEqual([
      { x: 150, y: 60 },
      { x: 200, y: 100 },
    ]);

    await page.locator('[aria-label="Control Anchor 1"]').dblclick();
    expect((await points()).controls).toEqual([{ x: 200, y: 100 }]);
    // The last bend stays.
    await page.locator('[aria-label="Control Anchor 1"]').dblclick();
    expect((await points()).controls).toEqual([{ x: 200, y: 100 }]);

    await page.locator('[aria-label="Sharp Arrow"]').click();
    expect((await points()).style).toBe('sharp');
    expect(await editor.store((s) => s.past.length)).toBe(4);
    await editor.store((s) => s.undo());
    expect((await points()).style).toBe('rounded');
  });

  it('moves a line end with its handle', async () => {
    const line: Item = {
      id: 'ln',
      kind: 'shape',
      shape: 'line',
      x: 92,
      y: 92,
      w: 216,
      h: 16,
      svgW: 216,
      svgH: 16,
      d: 'M 8 8 L 208 8',
      stroke: '#b289ef',
      strokeWidth: 2.5,
      strokeOpacity: 1,
      fill: 'none',
    };
    editor = await openEditor({ items: [line] });
    await editor.store((s) => s.select(['ln']));
    await drag(editor.page, await centreOf(editor.page, '[aria-label="Line End Endpoint"]'), { x: 300, y: 200 });
    expect(await editor.store((s) => s.items[0])).toMatchObject({
      startPt: { x: 100, y: 100 },
      endPt: { x: 300, y: 200 },
      x: 88,
      y: 88,
      w: 224,
      h: 124,
    });
    expect(await editor.store((s) => s.past.length)).toBe(1);
  });
});
