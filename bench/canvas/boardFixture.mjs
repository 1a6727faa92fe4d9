// A board of `count` mixed items on a grid: cards, notes, text, shapes, strokes, images and a few frames.
// Plain JavaScript, so the benchmark page, the browser tests and the desktop driver share it.

const CELL = 280;
const PICTURE =
  'data:image/svg+xml,' +
  encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="80" height="50"><rect width="80" height="50" fill="#0e7490"/><circle cx="25" cy="20" r="10" fill="#fde68a"/></svg>');
const COLOURS = ['#b289ef', '#ef4444', '#f97316', '#eab308', '#22c55e', '#06b6d4', '#ec4899', '#27272a'];

function itemAt(i, x, y) {
  const colour = COLOURS[i % COLOURS.length];
  switch (i % 10) {
    case 0:
    case 6:
      return { id: `n${i}`, kind: 'node', x, y, w: 200, h: 200, title: `Topic ${i}`, text: 'Notes on the idea, a line or two long.', color: colour };
    case 1:
    case 7:
      return { id: `s${i}`, kind: 'sticky', x, y, w: 220, h: 220, text: `Sticky ${i}: remember the details`, bg: colour };
    case 2:
      return { id: `t${i}`, kind: 'text', x, y, w: 240, h: 60, text: `Heading ${i}`, html: `Heading <b>${i}</b> with <a href="https://example.org">a link</a>`, fontSize: 24, color: '#09090b', highlight: '#b289ef' };
    case 8:
      return { id: `t${i}`, kind: 'text', x, y, w: 240, h: 60, text: `Plain text ${i}`, fontSize: 24, color: '#09090b', highlight: '#fef08a' };
    case 3:
      return { id: `r${i}`, kind: 'shape', shape: 'rect', x, y, w: 200, h: 140, svgW: 200, svgH: 140, d: 'M2 2H198V138H2Z', stroke: colour, strokeWidth: 2.5, strokeOpacity: 1, fill: 'none', text: `Box ${i}` };
    case 9:
      return { id: `o${i}`, kind: 'shape', shape: 'oval', x, y, w: 200, h: 140, svgW: 200, svgH: 140, d: 'M100 2A98 68 0 1 1 99.9 2Z', stroke: colour, strokeWidth: 2.5, strokeOpacity: 1, fill: colour };
    case 4:
      return { id: `p${i}`, kind: 'stroke', x, y, w: 220, h: 120, svgW: 220, svgH: 120, d: 'M5 110 C 60 0, 140 0, 215 100', stroke: colour, strokeWidth: 4, strokeOpacity: 1, fill: 'none' };
    default:
      return { id: `i${i}`, kind: 'image', x, y, w: 200, h: 125, src: PICTURE };
  }
}

/** @param {number} count */
export function mixedBoard(count) {
  const columns = Math.ceil(Math.sqrt(count * 1.6));
  const items = [];
  // One frame per hundred items, drawn under the items it surrounds.
  for (let i = 0; i < count; i++) {
    const x = (i % columns) * CELL;
    const y = Math.floor(i / columns) * CELL;
    if (i % 100 === 50) items.push({ id: `f${i}`, kind: 'board', x: x - 20, y: y - 20, w: 560, h: 300, title: `Frame ${i}` });
    else items.push(itemAt(i, x, y));
  }
  return items;
}

/** The bounding box of the board, in world units. */
export function boardBounds(items) {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const item of items) {
    minX = Math.min(minX, item.x);
    minY = Math.min(minY, item.y - (item.kind === 'board' ? 32 : 0));
    maxX = Math.max(maxX, item.x + (item.w ?? 200));
    maxY = Math.max(maxY, item.y + (item.h ?? 150));
  }
  return { minX, minY, maxX, maxY };
}
