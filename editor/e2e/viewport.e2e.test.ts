import { afterEach, describe, expect, it } from 'vitest';
import { EVERY_KIND } from './fixtures';
import type { Item } from '../src/document/types';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const view = (e: EditorPage) => e.store((s) => ({ zoom: s.zoom, panX: s.panX, panY: s.panY, targetPanX: s.targetPanX, targetPanY: s.targetPanY }));

describe('viewport input in the browser', () => {
  it('wheel zoom keeps the world point under the pointer once the easing settles', async () => {
    editor = await openEditor({ items: [{ id: 'a', kind: 'node', x: 100, y: 100, w: 200, h: 200, title: 'A' }] });
    const { page } = editor;
    await page.mouse.move(700, 450);
    await page.mouse.wheel(0, -120);
    await page.mouse.wheel(0, -120);
    await editor.settled();
    const after = await view(editor);
    expect(after.zoom).toBeGreaterThan(1.5);
    expect((700 - after.panX) / after.zoom).toBeCloseTo(700, 6);
    expect((450 - after.panY) / after.zoom).toBeCloseTo(450, 6);
    // The world layer carries the crisp matrix once the view rests.
    await page.waitForFunction(() => document.getElementById('world')!.style.transform.startsWith('matrix('));
    const matrix = await page.evaluate(() => {
      const world = document.getElementById('world')!;
      const { a, b, c, d, e, f } = new DOMMatrix(world.style.transform);
      return { a, b, c, d, e, f, willChange: world.style.willChange };
    });
    expect(matrix.willChange).toBe('auto');
    for (const [actual, expected] of [
      [matrix.a, after.zoom],
      [matrix.d, after.zoom],
      [matrix.e, after.panX],
      [matrix.f, after.panY],
      [matrix.b, 0],
      [matrix.c, 0],
    ]) {
      expect(actual).toBeCloseTo(expected, 2);
    }
  });

  it('pan and zoom touch no item element: only the world layer and the grid are restyled', async () => {
    editor = await openEditor({ items: EVERY_KIND });
    const { page } = editor;
    await page.evaluate(() => {
      const changes: string[] = [];
      (window as unknown as { __itemChanges: string[] }).__itemChanges = changes;
      new MutationObserver((records) => records.forEach((r) => changes.push(`${r.type} ${(r.target as Element).className ?? ''}`))).observe(
        document.getElementById('elements-container')!,
        { subtree: true, childList: true, attributes: true, characterData: true },
      );
    });
    await page.mouse.move(900, 700);
    await page.mouse.wheel(0, 200);
    await page.mouse.wheel(0, -90);
    await page.mouse.wheel(40, 15);
    await editor.settled();
    await page.waitForFunction(() => document.getElementById('world')!.style.transform.startsWith('matrix('));
    expect(await page.evaluate(() => (window as unknown as { __itemChanges: string[] }).__itemChanges)).toEqual([]);
  });

  it('Shift + wheel pans horizontally', async () => {
    editor = await openEditor();
    const { page } = editor;
    await page.mouse.move(600, 400);
    await page.keyboard.down('Shift');
    await page.mouse.wheel(0, 100);
    await page.keyboard.up('Shift');
    await editor.settled();
    expect(await view(editor)).toMatchObject({ zoom: 1, panX: -100, panY: 0 });
  });

  it('a quick hand-tool flick glides on, a paused one stops where it was let go', async () => {
    editor = await openEditor();
    const { page } = editor;
    await editor.store((s) => s.setTool('hand'));

    // The events are sent inside the page, so the time between the last move and the release is the
    // page's own: none for the flick, at least the pause otherwise, however slowly the test runs.
    const drag = async (pauseMs: number) => {
      await page.evaluate(async (pause) => {
        const send = (type: string, x: number, target: EventTarget = window) =>
          target.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: 400, button: 0, buttons: 1, bubbles: true }));
        send('mousedown', 300, document.elementFromPoint(300, 400)!);
        for (let i = 1; i <= 8; i++) send('mousemove', 300 + i * 25);
        if (pause) await new Promise((done) => setTimeout(done, pause));
        send('mouseup', 500);
      }, pauseMs);
      await editor.settled();
    };

    await drag(0);
    const flung = await view(editor);
    expect(flung.panX).toBeGreaterThan(200 + 20);
    expect(flung.panY).toBe(0);

    await drag(150);
    const paused = await view(editor);
    expect(paused.panX - flung.panX).toBeCloseTo(200, 6);
  });

  it('Space + drag pans with the grabbing cursor class, and lets go on key-up', async () => {
    editor = await openEditor();
    const { page } = editor;
    await page.mouse.move(500, 300);
    await page.keyboard.down('Space');
    await page.mouse.down();
    await page.mouse.move(540, 330, { steps: 4 });
    expect(await page.evaluate(() => document.body.classList.contains('korvo-grabbing'))).toBe(true);
    await page.waitForTimeout(120);
    await page.mouse.up();
    await page.keyboard.up('Space');
    await editor.settled();
    expect(await view(editor)).toMatchObject({ panX: 40, panY: 30 });
    expect(await page.evaluate(() => document.body.classList.contains('korvo-grabbing'))).toBe(false);
    // Without Space a left drag on empty canvas does not pan.
    await page.mouse.down();
    await page.mouse.move(600, 400, { steps: 4 });
    await page.mouse.up();
    expect(await view(editor)).toMatchObject({ panX: 40, panY: 30 });
  });

  it('a middle-button drag pans', async () => {
    editor = await openEditor();
    const { page } = editor;
    await page.mouse.move(500, 300);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.move(450, 320, { steps: 3 });
    await page.waitForTimeout(120);
    await page.mouse.up({ button: 'middle' });
    await editor.settled();
    expect(await view(editor)).toMatchObject({ panX: -50, panY: 20 });
  });

  it('scrolling over a scrollable panel scrolls it and leaves the canvas still', async () => {
    editor = await openEditor();
    const { page } = editor;
    await page.evaluate(() => {
      const make = (tag: string, id: string, left: number) => {
        const panel = document.createElement(tag);
        panel.id = id;
        panel.style.cssText = `position:absolute;left:${left}px;top:100px;width:200px;height:200px;overflow-y:auto;z-index:40;background:#222`;
        panel.innerHTML = '<div style="height:2000px">rows</div>';
        document.getElementById('board')!.append(panel);
      };
      make('aside', 'layers-like', 40);
      make('div', 'scroll-box', 400);
    });
    for (const [id, x] of [
      ['layers-like', 140],
      ['scroll-box', 500],
    ] as const) {
      await page.mouse.move(x, 200);
      await page.mouse.wheel(0, 120);
      await page.waitForFunction((panel) => document.getElementById(panel)!.scrollTop > 0, id);
    }
    await page.waitForTimeout(100);
    expect(await view(editor)).toMatchObject({ zoom: 1, panX: 0, panY: 0, targetPanX: 0, targetPanY: 0 });
  });
});

describe('far-out overview', () => {
  const spread: Item[] = [
    { id: 'red', kind: 'node', x: 0, y: 0, w: 200, h: 200, title: 'Red', color: '#ef4444' },
    { id: 'green', kind: 'node', x: 3000, y: 1500, w: 200, h: 200, title: 'Green', color: '#22c55e' },
    { id: 'ghost', kind: 'node', x: 6000, y: 0, w: 200, h: 200, title: 'Ghost', color: '#06b6d4', hidden: true },
  ];

  /** Immediate zoom steps about the window centre until the zoom passes `target`, then the detail level settles. */
  const zoomPast = async (e: EditorPage, target: number) => {
    await e.store((s, goal) => {
      const step = s.zoom > goal ? 1 : -1;
      while (step > 0 ? window.__korvoStore!.getState().zoom > goal : window.__korvoStore!.getState().zoom < goal) {
        window.__korvoStore!.getState().zoomBy(step, innerWidth / 2, innerHeight / 2, true);
      }
    }, target);
    await e.page.waitForFunction((far) => document.getElementById('world')!.classList.contains('lod-tiny') === far, target < 0.12);
  };

  /** What is painted where: whether the overview shows, its pixel under each item's middle, and which item elements are rendered. */
  const painted = (e: EditorPage) =>
    e.page.evaluate(() => {
      const layer = document.getElementById('overview-raster')!;
      const { zoom, panX, panY, items } = window.__korvoStore!.getState();
      const pixelAt = (item: { x: number; y: number }) => {
        const x = (item.x + 100) * zoom + panX;
        const y = (item.y + 100) * zoom + panY;
        const tile = document.elementsFromPoint(x, y).find((element) => element.parentElement === layer) as HTMLImageElement | undefined;
        if (!tile) return [0, 0, 0, 0];
        const box = tile.getBoundingClientRect();
        const px = Math.floor((x - box.left) * (tile.naturalWidth / box.width));
        const py = Math.floor((y - box.top) * (tile.naturalHeight / box.height));
        const copy = new OffscreenCanvas(tile.naturalWidth, tile.naturalHeight).getContext('2d')!;
        copy.drawImage(tile, 0, 0);
        return [...copy.getImageData(px, py, 1, 1).data];
      };
      const rendered = (id: string) => document.querySelector(`.board-item[data-id="${id}"]`)?.checkVisibility() ?? false;
      return {
        overview: getComputedStyle(layer).display,
        pixels: Object.fromEntries(items.map((item) => [item.id, pixelAt(item)])),
        itemsRendered: items.filter((item) => !item.hidden).map((item) => rendered(item.id)),
      };
    });
  const overviewDrawn = (e: EditorPage) =>
    e.page.waitForFunction(() => document.querySelector('#overview-raster:not([hidden]):not([data-drawing]) > img') !== null);

  it('draws shown items into overview tiles far out instead of painting their elements, and the reverse at 100 %', async () => {
    editor = await openEditor({ items: spread });
    await zoomPast(editor, 0.1);
    await overviewDrawn(editor);
    const far = await painted(editor);
    expect(far.overview).toBe('block');
    expect(far.itemsRendered).toEqual([false, false]);
    expect(far.pixels.red).toEqual([0xef, 0x44, 0x44, 255]);
    expect(far.pixels.green).toEqual([0x22, 0xc5, 0x5e, 255]);
    expect(far.pixels.ghost).toEqual([0, 0, 0, 0]);

    await zoomPast(editor, 1);
    await editor.page.waitForFunction(() => document.getElementById('overview-raster')!.hidden);
    const near = await painted(editor);
    expect(near.overview).toBe('none');
    // Back at 100 % the red card by the window is rendered again; the green one, far outside it, is not.
    expect(near.itemsRendered).toEqual([true, false]);
    await editor.store((s) => s.panBy(-2600, -1300));
    await editor.page.waitForFunction(() => document.querySelector('[data-id="green"]')?.checkVisibility());
    expect((await painted(editor)).itemsRendered).toEqual([false, true]);
  });

  it('a click on an item drawn in the overview selects it; a click on empty space selects nothing', async () => {
    editor = await openEditor({ items: spread });
    await zoomPast(editor, 0.1);
    await overviewDrawn(editor);
    const at = (id: string) =>
      editor.store((s, which) => {
        const item = s.items.find((candidate) => candidate.id === which)!;
        return { x: (item.x + 100) * s.zoom + s.panX, y: (item.y + 100) * s.zoom + s.panY };
      }, id);
    const ghost = await at('ghost');
    await editor.page.mouse.click(ghost.x, ghost.y);
    expect(await editor.store((s) => s.selectedIds)).toEqual([]);
    const green = await at('green');
    await editor.page.mouse.click(green.x, green.y);
    expect(await editor.store((s) => s.selectedIds)).toEqual(['green']);
  });
});
