import { describe, expect, it } from 'vitest';
import { wrapText, type MeasureText, type SceneNode } from '../document/sceneNodes';
import type { Connection, Item } from '../document/types';
import { buildScene, scenePictureSizes, type SceneInput } from './scene';
import { writeSvg } from './svgWriter';

// Every character is half the font size wide: wrapping becomes predictable.
const measure: MeasureText = (text, font) => text.length * font.size * 0.5;
const region = { x: -100, y: -50, width: 800, height: 600 };

function scene(items: Item[], connections: Connection[] = [], extra: Partial<SceneInput> = {}) {
  return buildScene({ items, connections, theme: 'dark', region, scale: 1, transparent: false, ...extra }, measure);
}

function texts(nodes: SceneNode[]): string[] {
  return nodes.flatMap((node) => (node.type === 'group' ? texts(node.children) : node.type === 'text' ? node.lines.map((l) => l.text) : []));
}

describe('text wrapping', () => {
  const font = { weight: 500, size: 10, family: 'x' }; // 5 units a character
  it.each([
    ['one two three four', 40, ['one two', 'three', 'four']],
    ['  spaced \t out  ', 100, ['spaced out']],
    ['averyveryverylongword tail', 20, ['averyveryverylongword', 'tail']],
    ['first\nsecond line', 1000, ['first', 'second line']],
    ['', 100, []],
  ])('%j at %i', (text, width, expected) => {
    expect(wrapText(text, width, font, measure)).toEqual(expected);
  });
});

describe('scene', () => {
  const sticky: Item = { id: 's', kind: 'sticky', x: 0, y: 0, w: 220, h: 220, text: 'hello', bg: '#ffeeaa' };

  it('draws connections under the items, items in z-order, and leaves out hidden items, their connections and artboards', () => {
    const items: Item[] = [
      { id: 'board', kind: 'board', x: 0, y: 0, w: 600, h: 400, title: 'Frame' },
      { ...sticky, id: 'a', text: 'A' },
      { ...sticky, id: 'b', x: 400, text: 'B' },
      { ...sticky, id: 'gone', x: 200, text: 'hidden', hidden: true },
    ];
    const connections: Connection[] = [
      { id: 'c1', fromId: 'a', toId: 'b', fromSide: 'right', toSide: 'left', color: '#ff0000', label: 'link' },
      { id: 'c2', fromId: 'a', toId: 'gone', fromSide: 'right', toSide: 'left', color: '#00ff00' },
    ];
    const built = scene(items, connections);
    expect(texts(built.nodes)).toEqual(['link', 'A', 'B']);
    const [connection, first, second] = built.nodes;
    expect(connection.type === 'group' && connection.children[0].type === 'path' && connection.children[0].stroke).toBe('#ff0000');
    expect(first).toMatchObject({ type: 'group', x: 100, y: 50 });
    expect(second).toMatchObject({ type: 'group', x: 500, y: 50 });
    expect(built.background).toBe('#09090b');
  });

  it('points the arrowhead into the target side with its base 9 units back', () => {
    const items: Item[] = [
      { ...sticky, id: 'a' },
      { ...sticky, id: 'b', x: 0, y: 500 },
    ];
    const built = scene(items, [{ id: 'c', fromId: 'a', toId: 'b', fromSide: 'bottom', toSide: 'top', color: '' }]);
    const group = built.nodes[0];
    if (group.type !== 'group') throw new Error('no connection');
    const head = group.children[1];
    // Target's top anchor is (110, 500): the head points down, its base at y 491.
    expect(head).toMatchObject({ type: 'path', fill: '#b289ef', d: 'M 110 500 L 105 491 L 115 491 Z' });
  });

  it('rotates an item about its centre and uses 200 for a missing size', () => {
    const built = scene([{ id: 'n', kind: 'node', x: 0, y: 0, rotation: 30, title: 'T' }]);
    expect(built.nodes[0]).toMatchObject({ type: 'group', rotation: 30, cx: 100, cy: 100 });
  });

  it('turns a text item’s lists into marked lines and sizes its underline by the text', () => {
    const built = scene([
      {
        id: 't',
        kind: 'text',
        x: 0,
        y: 0,
        w: 300,
        fontSize: 20,
        underline: true,
        text: 'ignored',
        html: '<ul><li>milk&nbsp;tea</li><li><b>bread</b></li></ul><ol><li>one</li><li>two</li></ol>',
      },
    ]);
    expect(texts(built.nodes)).toEqual(['• milk tea', '• bread', '1. one', '2. two']);
    const group = built.nodes[0];
    if (group.type !== 'group') throw new Error('not drawn');
    const underline = group.children.find((child) => child.type === 'line');
    // "• milk tea" is 10 characters of 10 units, drawn from x 4 on the first baseline (20) + 3.
    expect(underline).toMatchObject({ x1: 4, x2: 104, y1: 23, y2: 23, width: 1.6 });
  });

  it('leaves the background out only for a transparent picture', () => {
    expect(scene([], [], { transparent: true, theme: 'light' }).background).toBeNull();
    expect(scene([], [], { theme: 'light' }).background).toBe('#ffffff');
  });

  it('lists each picture source once, at the largest size in pixels it is drawn', () => {
    const pic = (id: string, src: string, w: number, h: number, rotation = 0): Item => ({ id, kind: 'image', x: 0, y: 0, w, h, src, rotation });
    const shared = 'data:image/png;base64,AA';
    const built = scene([pic('1', shared, 100, 10), pic('2', shared, 40, 30.2, 30), pic('3', 'https://x/y.png', 10, 10)], [], { scale: 0.5 });
    expect(scenePictureSizes(built.nodes, built.scale)).toEqual(
      new Map([
        [shared, { width: 50, height: 16 }],
        ['https://x/y.png', { width: 5, height: 5 }],
      ]),
    );
  });
});

describe('SVG writer', () => {
  it('keeps hostile text and fonts as text and embeds only the pictures it was given', () => {
    const hostile = '</tspan></text><script>alert(1)</script><foreignObject/>&amp;';
    const built = scene([
      { id: 't', kind: 'text', x: 0, y: 0, w: 2000, text: hostile, fontFamily: 'Evil" onload="x' },
      { id: 'i', kind: 'image', x: 0, y: 0, w: 10, h: 10, src: 'https://example.com/p.png' },
      { id: 'j', kind: 'image', x: 0, y: 0, w: 10, h: 10, src: 'data:image/png;base64,iVBO' },
    ]);
    const svg = writeSvg(built, new Map([['data:image/png;base64,iVBO', 'data:image/png;base64,iVBO']]));
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    expect(doc.querySelector('parsererror')).toBeNull();
    expect(doc.getElementsByTagName('script')).toHaveLength(0);
    expect(doc.getElementsByTagName('foreignObject')).toHaveLength(0);
    const text = doc.getElementsByTagName('text')[0];
    expect(text.textContent).toBe(hostile);
    expect(text.getAttribute('font-family')).toBe('"Evil onload=x", system-ui, -apple-system, sans-serif');
    expect(text.getAttributeNames().filter((name) => name.startsWith('on'))).toEqual([]);
    const images = [...doc.getElementsByTagName('image')];
    expect(images.map((image) => image.getAttribute('xlink:href'))).toEqual(['data:image/png;base64,iVBO']);
  });

  it('sizes the document in pixels over the region in canvas units', () => {
    const built = buildScene(
      { items: [], connections: [], theme: 'dark', region: { x: 0, y: 0, width: 300, height: 200 }, scale: 2, transparent: false },
      measure,
    );
    const svg = new DOMParser().parseFromString(writeSvg(built, new Map()), 'image/svg+xml').documentElement;
    expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox')]).toEqual(['600', '400', '0 0 300 200']);
  });
});
