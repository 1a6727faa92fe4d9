import { afterEach, describe, expect, it } from 'vitest';
import { EVERY_KIND } from './fixtures';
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
    for (const [actual, expected] of [[matrix.a, after.zoom], [matrix.d, after.zoom], [matrix.e, after.panX], [matrix.f, after.panY], [matrix.b, 0], [matrix.c, 0]]) {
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

    const drag = async (pauseMs: number) => {
      await page.mouse.move(300, 400);
      await page.mouse.down();
      for (let i = 1; i <= 8; i++) {
        await page.mouse.move(300 + i * 25, 400);
        await page.waitForTimeout(8);
      }
      if (pauseMs) await page.waitForTimeout(pauseMs);
      await page.mouse.up();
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
    for (const [id, x] of [['layers-like', 140], ['scroll-box', 500]] as const) {
      await page.mouse.move(x, 200);
      await page.mouse.wheel(0, 120);
      await page.waitForFunction((panel) => document.getElementById(panel)!.scrollTop > 0, id);
    }
    await page.waitForTimeout(100);
    expect(await view(editor)).toMatchObject({ zoom: 1, panX: 0, panY: 0, targetPanX: 0, targetPanY: 0 });
  });
});
