import { describe, expect, it } from 'vitest';
import { classifyWheel, leaveWheelToPage, type WheelInput } from './wheel';

const wheel = (patch: Partial<WheelInput>): WheelInput => ({
  deltaX: 0,
  deltaY: 0,
  deltaMode: 0,
  shiftKey: false,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  clientX: 40,
  clientY: 50,
  ...patch,
});

describe('wheel classification', () => {
  it.each([
    ['Shift + vertical wheel pans sideways', wheel({ shiftKey: true, deltaY: 100 }), false, { kind: 'pan', dx: -100, dy: 0 }],
    ['Shift + horizontal-only delta', wheel({ shiftKey: true, deltaX: 30 }), false, { kind: 'pan', dx: -30, dy: 0 }],
    ['Shift uses raw line deltas', wheel({ shiftKey: true, deltaY: 3, deltaMode: 1 }), false, { kind: 'pan', dx: -3, dy: 0 }],
    ['Control held + notched wheel scrolls vertically', wheel({ ctrlKey: true, deltaY: 100 }), true, { kind: 'pan', dx: 0, dy: -100 }],
    [
      'Control flag in line mode without the key pans in pixels',
      wheel({ ctrlKey: true, deltaY: 2, deltaMode: 1 }),
      false,
      { kind: 'pan', dx: 0, dy: -48 },
    ],
    ['pinch (Control flag, key up) zooms', wheel({ ctrlKey: true, deltaY: -4.5 }), false, { kind: 'zoom', delta: -4.5, x: 40, y: 50 }],
    ['Meta zooms', wheel({ metaKey: true, deltaY: 12, deltaX: 3 }), false, { kind: 'zoom', delta: 12, x: 40, y: 50 }],
    ['Alt zooms', wheel({ altKey: true, deltaY: -8 }), false, { kind: 'zoom', delta: -8, x: 40, y: 50 }],
    ['notched mouse wheel zooms', wheel({ deltaY: 100 }), false, { kind: 'zoom', delta: 100, x: 40, y: 50 }],
    ['a page notch counts a window height', wheel({ deltaY: -1, deltaMode: 2 }), false, { kind: 'zoom', delta: -700, x: 40, y: 50 }],
    ['a line notch counts 24 px', wheel({ deltaY: 3, deltaMode: 1 }), false, { kind: 'zoom', delta: 72, x: 40, y: 50 }],
    ['two-finger scroll pans', wheel({ deltaX: 5, deltaY: 12 }), false, { kind: 'pan', dx: -5, dy: -12 }],
    ['a small vertical pixel delta pans', wheel({ deltaY: 29 }), false, { kind: 'pan', dx: -0, dy: -29 }],
  ])('%s', (_name, event, controlDown, action) => {
    expect(classifyWheel(event, controlDown, 700)).toEqual(action);
  });
});

describe('wheel events left to the page', () => {
  function setUp(): { root: HTMLElement; find: (selector: string) => Element } {
    document.body.innerHTML = `
      <div id="root">
        <div id="world"><div class="board-item"><div class="sticky-text">note</div><div id="scroller" style="overflow-y:auto"><p>x</p></div></div></div>
        <aside data-korvo-chrome><ul><li id="row">layer</li></ul></aside>
        <div data-korvo-chrome><div role="dialog"><span id="in-dialog">d</span></div></div>
        <div><span id="unmarked">not chrome</span></div>
        <input id="field" />
      </div>`;
    return { root: document.getElementById('root')!, find: (selector) => document.querySelector(selector)! };
  }

  it.each([
    ['#row', true],
    ['#in-dialog', true],
    ['#unmarked', false],
    ['#field', true],
    ['.sticky-text', true],
    ['#world', false],
    ['.board-item', false],
  ])('%s → %s', (selector, left) => {
    const { root, find } = setUp();
    expect(leaveWheelToPage(find(selector), root)).toBe(left);
  });

  it('leaves the event to an element that can actually scroll', () => {
    const { root, find } = setUp();
    const scroller = find('#scroller') as HTMLElement;
    const inner = scroller.querySelector('p')!;
    expect(leaveWheelToPage(inner, root)).toBe(false);
    Object.defineProperty(scroller, 'scrollHeight', { value: 500 });
    Object.defineProperty(scroller, 'clientHeight', { value: 100 });
    expect(leaveWheelToPage(inner, root)).toBe(true);
  });
});
