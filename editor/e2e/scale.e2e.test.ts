// A large board: only what is near the window is mounted, edited items stay mounted wherever the
// view goes, a zoom gesture mounts nothing until it ends, and the overview shows pictures.

import { afterEach, describe, expect, it } from 'vitest';
import { mixedBoard } from '../../bench/canvas/boardFixture.mjs';
import type { Item } from '../src/document/types';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const VIEWPORT = { width: 1200, height: 800 };
const BOARD = mixedBoard(10_000);

const mountingDone = (e: EditorPage) =>
  e.page.waitForFunction(
    () => document.querySelector('[data-mounting]') === null && document.querySelector('#overview-raster[data-drawing]') === null,
  );

const mountedIds = (e: EditorPage) =>
  e.page.evaluate(() => [...document.querySelectorAll<HTMLElement>('#elements-container > .board-item')].map((element) => element.dataset.id!));

/** Ids of the shown items whose box, widened by `bleed`, meets the window widened by `margin` px. */
const itemsNearWindow = (e: EditorPage, margin: number, bleed: number) =>
  e.store(
    (s, [m, b]) => {
      const left = (-m - s.panX) / s.zoom;
      const top = (-m - s.panY) / s.zoom;
      const right = (innerWidth + m - s.panX) / s.zoom;
      const bottom = (innerHeight + m - s.panY) / s.zoom;
      return s.items
        .filter((item) => !item.hidden && item.x + item.w! + b >= left && item.x - b <= right && item.y + item.h! + b >= top && item.y - b <= bottom)
        .map((item) => item.id);
    },
    [margin, bleed],
  );

/** Colour of the screen pixel at (x, y), from a screenshot. */
async function pixelsAt(e: EditorPage, points: { x: number; y: number }[]): Promise<number[][]> {
  const shot = await e.page.screenshot({ type: 'png' });
  return e.page.evaluate(
    async ([data, spots]) => {
      const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d')!;
      context.drawImage(picture, 0, 0);
      return spots.map(({ x, y }) => [...context.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)]);
    },
    [shot.toString('base64'), points] as const,
  );
}

const hex = (colour: string) => [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));
/** Whether a screen pixel shows the colour, give or take rounding in the compositor. */
const shows = (pixel: number[], rgb: number[]) => rgb.every((channel, c) => Math.abs(pixel[c] - channel) <= 3);

describe('a 10,000-item board', () => {
  it('mounts only the items within the margin of the view, and draws what a pan of two screens brings in', async () => {
    editor = await openEditor({ items: BOARD }, VIEWPORT);
    await mountingDone(editor);
    // The margin is the window's larger side on every side; shadows reach 80 units beyond a box, and
    // a text box may grow below its stored height.
    const expectOnlyNearWindow = async () => {
      const mounted = new Set(await mountedIds(editor));
      expect((await itemsNearWindow(editor, 1200, 80)).filter((id) => !mounted.has(id))).toEqual([]);
      const allowed = new Set(await itemsNearWindow(editor, 1200, 200));
      expect([...mounted].filter((id) => !allowed.has(id))).toEqual([]);
      expect(mounted.size).toBeLessThan(400);
    };
    await expectOnlyNearWindow();

    await editor.store((s) => s.panBy(-2 * innerWidth, -2 * innerHeight));
    await mountingDone(editor);
    await expectOnlyNearWindow();
    // Every node card and sticky note the window now shows is painted in its colour, by its left edge.
    const shown = await editor.store((s) =>
      s.items
        .filter((item) => item.kind === 'node' || item.kind === 'sticky')
        .map((item) => ({
          id: item.id,
          colour: item.kind === 'node' ? item.color! : item.bg!,
          x: (item.x + 8) * s.zoom + s.panX,
          y: (item.y + item.h! / 2) * s.zoom + s.panY,
        }))
        .filter(({ x, y }) => x >= 0 && y >= 0 && x < innerWidth && y < innerHeight)
        // Not under the docks and bars.
        .filter(({ x, y }) => document.elementFromPoint(x, y)?.closest('[data-korvo-chrome]') === null),
    );
    expect(shown.length).toBeGreaterThanOrEqual(3);
    const pixels = await pixelsAt(editor, shown);
    expect(shown.filter((spot, i) => !shows(pixels[i], hex(spot.colour))).map((spot) => ({ ...spot, pixel: pixels[shown.indexOf(spot)] }))).toEqual(
      [],
    );
  });

  it('draws the connections near the view only, and those a pan of two screens brings in', async () => {
    // 5,000 connections, each from an item to the next one along its row.
    const connections = BOARD.slice(0, 5000).map((item, i) => ({
      id: `c${i}`,
      fromId: item.id,
      toId: BOARD[i + 1].id,
      fromSide: 'auto' as const,
      toSide: 'auto' as const,
      color: '#ef4444',
    }));
    editor = await openEditor({ items: BOARD, connections }, VIEWPORT);
    await mountingDone(editor);
    /** Ids of the connections with an end in the window, and of those drawn. */
    const inWindowAndDrawn = () =>
      editor.store((s) => {
        const at = new Map(s.items.map((item) => [item.id, item]));
        const inWindow = (id: string) => {
          const item = at.get(id)!;
          const x = item.x * s.zoom + s.panX;
          const y = item.y * s.zoom + s.panY;
          return x < innerWidth && y < innerHeight && x + item.w! * s.zoom > 0 && y + item.h! * s.zoom > 0;
        };
        const drawn = [...document.querySelectorAll<SVGElement>('[data-connection-id]')].map((element) => element.dataset.connectionId!);
        return { inWindow: s.connections.filter((c) => inWindow(c.fromId) || inWindow(c.toId)).map((c) => c.id), drawn };
      });
    for (const pan of [0, 2]) {
      await editor.store((s, by) => s.panBy(-by * innerWidth, -by * innerHeight), pan);
      await mountingDone(editor);
      const { inWindow, drawn } = await inWindowAndDrawn();
      expect(inWindow.length).toBeGreaterThan(10);
      expect(inWindow.filter((id) => !drawn.includes(id))).toEqual([]);
      expect(drawn.length).toBeLessThan(connections.length / 10);
    }
  });

  it('keeps an item being edited mounted, with its focus and text, while the view is far from it', async () => {
    editor = await openEditor({ items: BOARD }, VIEWPORT);
    await mountingDone(editor);
    const { page } = editor;
    const sticky = BOARD.find((item) => item.kind === 'sticky')!;
    await page.dblclick(`[data-id="${sticky.id}"] .editable-text`);
    await page.keyboard.press('End');
    await page.keyboard.type(' and more');
    await editor.store((s) => s.panBy(-3 * innerWidth, -3 * innerHeight));
    await mountingDone(editor);
    const away = await page.evaluate((id) => {
      const element = document.querySelector(`[data-id="${id}"]`);
      return { mounted: element !== null, focused: element?.contains(document.activeElement) ?? false, text: element?.textContent ?? '' };
    }, sticky.id);
    expect(away).toEqual({ mounted: true, focused: true, text: expect.stringContaining(`${sticky.text} and more`) as unknown as string });
    // Typing goes on far from the view, and lands in the item.
    await page.keyboard.type('!');
    expect(await editor.store((s, id) => s.items.find((item) => item.id === id)!.text, sticky.id)).toBe(`${sticky.text} and more!`);
    expect(await editor.store((s) => s.editingTextId)).toBe(sticky.id);
  });

  it('mounts and unmounts nothing while one gesture zooms from 100 % out to fit and back', async () => {
    editor = await openEditor({ items: BOARD }, VIEWPORT);
    await mountingDone(editor);
    const before = (await mountedIds(editor)).sort();
    const gesture = await editor.page.evaluate(async () => {
      const container = document.getElementById('elements-container')!;
      const changes: string[] = [];
      const observer = new MutationObserver((records) => {
        for (const record of records) {
          for (const node of record.addedNodes) changes.push(`+${(node as HTMLElement).dataset.id}`);
          for (const node of record.removedNodes) changes.push(`-${(node as HTMLElement).dataset.id}`);
        }
      });
      observer.observe(container, { childList: true });
      const board = document.getElementById('board')!;
      const frame = () => new Promise((done) => requestAnimationFrame(done));
      const wheel = (deltaY: number) =>
        board.dispatchEvent(new WheelEvent('wheel', { deltaY, clientX: 600, clientY: 400, bubbles: true, cancelable: true }));
      let smallest = Infinity;
      let overviewShown = false;
      // One wheel step a frame: 11 steps out take the zoom under the fit of the whole board, 11 bring it back.
      for (const deltaY of [...Array(11).fill(50), ...Array(11).fill(-50)]) {
        wheel(deltaY);
        await frame();
        smallest = Math.min(smallest, window.__korvoStore!.getState().zoom);
        overviewShown ||= !document.getElementById('overview-raster')!.hidden;
      }
      const during = changes.length;
      // The easing settles, the zoom rests, and only then is anything re-decided.
      await new Promise((done) => setTimeout(done, 1000));
      observer.disconnect();
      return { during, smallest, overviewShown, zoom: window.__korvoStore!.getState().zoom };
    });
    expect(gesture.smallest).toBeLessThan(0.05);
    expect(gesture.overviewShown).toBe(true);
    expect(gesture.during).toBe(0);
    expect(gesture.zoom).toBeCloseTo(1, 6);
    await mountingDone(editor);
    expect((await mountedIds(editor)).sort()).toEqual(before);
  });
});

describe('the overview', () => {
  it('far out, draws ahead of a pan while the view rests, and keeps its tiles through a zoom in until it rests again', async () => {
    editor = await openEditor({ items: BOARD }, VIEWPORT);
    await editor.store((s) => {
      while (window.__korvoStore!.getState().zoom > 0.06) s.zoomBy(1, innerWidth / 2, innerHeight / 2, true);
    });
    await mountingDone(editor);
    // Tiles reach past every edge of the window once the view has rested.
    const beyond = 400;
    await expect
      .poll(
        () =>
          editor.page.evaluate((reach) => {
            const pictures = [...document.querySelectorAll<HTMLImageElement>('#overview-raster > img')].filter(
              (p) => p.complete && p.naturalWidth > 0,
            );
            const boxes = pictures.map((p) => p.getBoundingClientRect());
            const spots = [-reach, innerWidth / 2, innerWidth + reach].flatMap((x) =>
              [-reach, innerHeight / 2, innerHeight + reach].map((y) => ({ x, y })),
            );
            return spots.every(({ x, y }) => boxes.some((b) => b.left <= x && x < b.right && b.top <= y && y < b.bottom));
          }, beyond),
        { timeout: 10_000 },
      )
      .toBe(true);
    // The last of them may still be on their way to their images: until none has changed for a while.
    await editor.page.evaluate(
      () =>
        new Promise<void>((done) => {
          let timer = setTimeout(finish, 300);
          const observer = new MutationObserver(() => {
            clearTimeout(timer);
            timer = setTimeout(finish, 300);
          });
          function finish() {
            observer.disconnect();
            done();
          }
          observer.observe(document.getElementById('overview-raster')!, { childList: true, subtree: true, attributeFilter: ['src'] });
        }),
    );

    const drawnDuring = (motion: 'pan' | 'zoom') =>
      editor.page.evaluate(
        async ([kind, reach]) => {
          const layer = document.getElementById('overview-raster')!;
          let drawn = 0;
          const observer = new MutationObserver((records) => (drawn += records.length));
          observer.observe(layer, { childList: true, subtree: true, attributeFilter: ['src'] });
          const frame = () => new Promise((done) => requestAnimationFrame(done));
          const store = window.__korvoStore!;
          if (kind === 'pan') {
            for (let i = 0; i < 10; i++) {
              store.getState().panBy(-reach / 10, reach / 10);
              await frame();
            }
          } else {
            document
              .getElementById('board')!
              .dispatchEvent(new WheelEvent('wheel', { deltaY: -50, clientX: 600, clientY: 400, bubbles: true, cancelable: true }));
            while (store.getState().zoom !== store.getState().targetZoom) await frame();
          }
          await frame();
          const during = drawn;
          await new Promise((done) => setTimeout(done, 1000));
          observer.disconnect();
          return { during, after: drawn - during, zoom: store.getState().zoom };
        },
        [motion, beyond] as const,
      );

    expect(await drawnDuring('pan')).toMatchObject({ during: 0 });
    // Within twice the drawn scale (1/16 here), a zoom in shows the tiles at hand; the finer ones
    // follow at rest.
    const zoom = await drawnDuring('zoom');
    expect(zoom.zoom).toBeGreaterThan(1 / 16);
    expect(zoom.during).toBe(0);
    expect(zoom.after).toBeGreaterThan(0);
  });

  it('shows an image item with its own picture', async () => {
    const picture =
      'data:image/svg+xml,' +
      encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200"><rect width="200" height="200" fill="#ff0000"/><rect x="200" width="200" height="200" fill="#0000ff"/></svg>',
      );
    const items: Item[] = [{ id: 'pic', kind: 'image', x: 0, y: 0, w: 4000, h: 2000, src: picture }];
    editor = await openEditor({ items }, VIEWPORT);
    // The picture's middle in the window's middle, then out to 6 %.
    await editor.store((s) => {
      s.panBy(innerWidth / 2 - 2000, innerHeight / 2 - 1000);
      while (window.__korvoStore!.getState().zoom > 0.06) window.__korvoStore!.getState().zoomBy(1, innerWidth / 2, innerHeight / 2, true);
    });
    await mountingDone(editor);
    const [left, right] = await editor.store((s) => [
      { x: 1000 * s.zoom + s.panX, y: 1000 * s.zoom + s.panY },
      { x: 3000 * s.zoom + s.panX, y: 1000 * s.zoom + s.panY },
    ]);
    expect(await mountedIds(editor)).toEqual([]);
    // The small copy is decoded after the first drawing: the tile is drawn again with it.
    await expect
      .poll(
        async () => {
          const [red, blue] = await pixelsAt(editor, [left, right]);
          return shows(red, [255, 0, 0]) && shows(blue, [0, 0, 255]);
        },
        { timeout: 10_000 },
      )
      .toBe(true);
  });
});
