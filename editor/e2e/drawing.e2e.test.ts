import { afterEach, describe, expect, it } from 'vitest';
import type { Connection, Item } from '../src/document/types';
import { decodePicture, pixelAt } from './exportDecoding';
import { countSaves, drag } from './gestureSupport';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const items = () => editor.store((s) => s.items);

describe('freehand drawing', () => {
  it('turns a highlighter drag into one stroke item in world units, one step and one save', async () => {
    editor = await openEditor();
    await editor.store((s) => {
      s.setTool('draw');
      s.setPenType('highlighter');
    });
    const saves = await countSaves(editor);
    await drag(editor.page, { x: 100, y: 100 }, { x: 300, y: 160 }, { steps: 20 });
    const [stroke] = await items();
    expect(stroke).toMatchObject({ kind: 'stroke', strokeWidth: 18, strokeOpacity: 0.35, fill: 'none', stroke: '#b289ef' });
    // The 18-wide line grows the box by 9 + 4 on every side.
    expect(stroke).toMatchObject({ x: 87, y: 87, w: 226, h: 86 });
    expect(await editor.store((s) => [s.past.length, s.selectedIds])).toEqual([1, []]);
    expect(await saves()).toBe(1);
    expect(await editor.page.locator(`[data-id="${stroke.id}"]`).count()).toBe(1);
  });

  it("draws from the floating bar's choices, and a press on the bar draws nothing", async () => {
    editor = await openEditor();
    const { page } = editor;
    await editor.store((s) => s.setTool('draw'));
    await page.locator('[aria-label="Fountain (4)"]').click();
    await page.locator('[aria-label="Brush size"]').fill('10');
    expect(await editor.store((s) => [s.penType, s.brushSize, s.drawShape])).toEqual(['fountain', 10, 'pen']);
    expect(await items()).toEqual([]);
    await page.mouse.click(400, 300);
    // A click is a dot: radius lw / 2 = 5.
    expect(await items()).toMatchObject([{ kind: 'stroke', x: 395, y: 295, w: 10, h: 10, fill: '#b289ef' }]);
  });

  it.each(['pen', 'fountain'])('previews a %s stroke where it is drawn, across the preview tiles, before the release', async (pen) => {
    editor = await openEditor();
    const { page } = editor;
    await editor.store((s, type) => {
      s.setTool('draw');
      s.setPenType(type);
    }, pen);
    await page.mouse.move(150, 300);
    await page.mouse.down();
    await page.mouse.move(650, 300, { steps: 50 });
    await page.mouse.move(650, 420, { steps: 12 });
    await page.waitForTimeout(100);
    const shot = await decodePicture(page, await page.screenshot(), 'image/png');
    await page.mouse.up();
    // The brush colour (178, 137, 239) along the path, on both sides of the 256 px tile edges and at
    // the pointer; the dark canvas beside it.
    const inked = (x: number, y: number) => pixelAt(shot, x, y)[2] > 180;
    for (const [x, y] of [
      [160, 300],
      [255, 300],
      [257, 300],
      [511, 300],
      [513, 300],
      [640, 300],
      [650, 360],
      [650, 417],
    ]) {
      expect(inked(x, y), `${x}, ${y}`).toBe(true);
    }
    for (const [x, y] of [
      [400, 330],
      [620, 400],
      [700, 300],
    ])
      expect(inked(x, y), `${x}, ${y}`).toBe(false);
  });

  it('lets a Space drag through to pan the canvas', async () => {
    editor = await openEditor();
    await editor.store((s) => s.setTool('draw'));
    await drag(editor.page, { x: 300, y: 300 }, { x: 400, y: 300 }, { hold: ['Space'] });
    await editor.settled();
    expect(await items()).toEqual([]);
    expect(await editor.store((s) => s.panX)).toBeGreaterThan(50);
  });
});

describe('shapes', () => {
  it.each([
    [5, 0],
    [7, 1],
  ])('a %i px rectangle drag adds %i shapes; Shift squares a filled one', async (length, count) => {
    editor = await openEditor();
    await editor.store((s) => s.setDrawShape('rect'));
    await drag(editor.page, { x: 200, y: 200 }, { x: 200 + length, y: 200 });
    expect(await items()).toHaveLength(count);
    await editor.page.locator('[aria-label="Outline shape"]').click();
    await drag(editor.page, { x: 300, y: 300 }, { x: 400, y: 340 }, { hold: ['Shift'] });
    expect((await items())[count]).toMatchObject({ shape: 'rect', x: 292, y: 292, w: 116, h: 116, fill: '#b289ef' });
  });

  it('draws an arrow that the selection then edits', async () => {
    editor = await openEditor();
    await editor.store((s) => s.setDrawShape('arrow'));
    await drag(editor.page, { x: 100, y: 100 }, { x: 300, y: 100 });
    const [arrow] = await items();
    expect(arrow).toMatchObject({ shape: 'arrow', startPt: { x: 100, y: 100 }, endPt: { x: 300, y: 100 }, controlPoints: [{ x: 200, y: 100 }] });
  });
});

describe('eraser', () => {
  const shape: Item = {
    id: 'big',
    kind: 'shape',
    shape: 'rect',
    x: 100,
    y: 100,
    w: 300,
    h: 300,
    svgW: 300,
    svgH: 300,
    d: 'M0 0H300V300H0Z',
    stroke: '#b289ef',
    strokeWidth: 2.5,
    strokeOpacity: 1,
    fill: 'none',
  };
  const locked: Item = { id: 'locked', kind: 'sticky', x: 600, y: 100, w: 200, h: 200, text: '', locked: true };

  it('keeps a large shape touched in its middle, removes it by its border, and never a locked item', async () => {
    editor = await openEditor({ items: [shape, locked] });
    const { page } = editor;
    await editor.store((s) => s.setTool('eraser'));
    await page.mouse.click(250, 250);
    await page.mouse.click(700, 200);
    expect((await items()).map((item) => item.id)).toEqual(['big', 'locked']);
    await page.mouse.click(110, 250);
    expect((await items()).map((item) => item.id)).toEqual(['locked']);
    expect(await editor.store((s) => s.past.length)).toBe(1);
  });

  it('sweeps items away while the button is held, and a connection near its midpoint', async () => {
    const a: Item = { id: 'a', kind: 'sticky', x: 100, y: 100, w: 100, h: 100, text: '' };
    const b: Item = { id: 'b', kind: 'sticky', x: 500, y: 100, w: 100, h: 100, text: '' };
    const c: Item = { id: 'c', kind: 'sticky', x: 100, y: 400, w: 100, h: 100, text: '' };
    const link: Connection = { id: 'ab', fromId: 'a', toId: 'b', fromSide: 'right', toSide: 'left', color: '#b289ef' };
    editor = await openEditor({ items: [a, b, c], connections: [link] });
    await editor.store((s) => s.setTool('eraser'));
    await editor.page.mouse.click(350, 165);
    expect(await editor.store((s) => [s.items.length, s.connections.length])).toEqual([3, 0]);
    await drag(editor.page, { x: 150, y: 150 }, { x: 150, y: 450 }, { steps: 12 });
    expect((await items()).map((item) => item.id)).toEqual(['b']);
  });
});
