// A small board holding one item of every kind, laid out to fit a 1200 × 800 window.

import type { Connection, Item } from '../src/document/types';

const picture =
  'data:image/svg+xml,' +
  encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="160" height="100"><rect width="160" height="100" fill="#0e7490"/>' +
      '<circle cx="50" cy="42" r="22" fill="#fde68a"/><path d="M0 100 L60 55 L100 85 L130 60 L160 100Z" fill="#155e75"/></svg>',
  );

export const EVERY_KIND: Item[] = [
  { id: 'frame', kind: 'board', x: 20, y: 470, w: 540, h: 300, title: 'Moodboard' },
  { id: 'node', kind: 'node', x: 40, y: 40, w: 200, h: 200, title: 'Central Topic', text: 'Ideas for the spring campaign', color: '#b289ef' },
  { id: 'node-dark', kind: 'node', x: 280, y: 40, w: 200, h: 200, title: 'Dark card', text: '', color: '#27272a' },
  { id: 'sticky', kind: 'sticky', x: 520, y: 40, w: 220, h: 220, text: 'Call the printer', bg: '#fef08a' },
  { id: 'sticky-dark', kind: 'sticky', x: 780, y: 40, w: 220, h: 220, text: 'Obsidian note', bg: '#27272a' },
  {
    id: 'text', kind: 'text', x: 40, y: 300, w: 300, h: 60, text: 'Rich text with a link',
    html: 'Rich <b>text</b> with a <a href="https://example.org">link</a>', fontSize: 24, color: '#09090b', highlight: '#b289ef',
  },
  { id: 'text-rtl', kind: 'text', x: 380, y: 300, w: 260, h: 60, text: 'مرحبا بالعالم', fontSize: 24, color: '#09090b', highlight: '#fef08a' },
  { id: 'rect', kind: 'shape', shape: 'rect', x: 60, y: 520, w: 180, h: 110, svgW: 180, svgH: 110, d: 'M2 2H178V108H2Z', stroke: '#b289ef', strokeWidth: 2.5, strokeOpacity: 1, fill: 'none', text: 'Label' },
  { id: 'oval', kind: 'shape', shape: 'oval', x: 280, y: 520, w: 160, h: 110, svgW: 160, svgH: 110, d: 'M80 2A78 53 0 1 1 79.9 2Z', stroke: '#22c55e', strokeWidth: 2.5, strokeOpacity: 1, fill: '#22c55e', text: 'Filled' },
  { id: 'arrow', kind: 'shape', shape: 'arrow', x: 700, y: 320, w: 220, h: 90, svgW: 220, svgH: 90, d: 'M4 86 Q110 -20 216 40 M216 40 L196 26 M216 40 L199 56', stroke: '#f97316', strokeWidth: 2.5, strokeOpacity: 1, fill: 'none', startPt: { x: 704, y: 406 }, endPt: { x: 916, y: 360 } },
  { id: 'stroke', kind: 'stroke', x: 760, y: 450, w: 200, h: 100, svgW: 200, svgH: 100, d: 'M5 90 C 60 0, 120 0, 195 80', stroke: '#ec4899', strokeWidth: 5, strokeOpacity: 1, fill: 'none', glow: true },
  { id: 'image', kind: 'image', x: 960, y: 600, w: 200, h: 125, src: picture },
];

export const EVERY_KIND_CONNECTIONS: Connection[] = [
  { id: 'c1', fromId: 'node', toId: 'node-dark', fromSide: 'right', toSide: 'left', color: '#b289ef' },
];
