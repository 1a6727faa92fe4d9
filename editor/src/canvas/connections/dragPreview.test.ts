import { describe, expect, it } from 'vitest';
import { connectionCurve, type Anchor } from '../../document/connectionGeometry';
import type { Item } from '../../document/types';
import type { ActiveConnecting } from '../../store/types';
import { dragPreview } from './dragPreview';

const source: Item = { id: 'a', kind: 'node', x: 0, y: 0, w: 200, h: 200 };
const target: Item = { id: 'b', kind: 'node', x: 500, y: 0, w: 200, h: 200 };
const drag = (patch: Partial<ActiveConnecting>): ActiveConnecting => ({
  fromId: 'a',
  fromSide: 'right',
  startX: 212,
  startY: 100,
  currentX: 400,
  currentY: 300,
  targetId: null,
  targetSide: null,
  ...patch,
});

describe('connection drag preview', () => {
  it.each<[string, Partial<ActiveConnecting>, Anchor, Anchor]>([
    ['a free end from the right handle faces left', {}, { x: 212, y: 100, side: 'right' }, { x: 400, y: 300, side: 'left' }],
    [
      'a free end from any other handle faces right',
      { fromSide: 'bottom', startX: 100, startY: 212 },
      { x: 100, y: 212, side: 'bottom' },
      { x: 400, y: 300, side: 'right' },
    ],
    [
      'a target takes the end to its anchor facing the source',
      { targetId: 'b', currentX: 560, currentY: 40 },
      { x: 212, y: 100, side: 'right' },
      { x: 488, y: 100, side: 'left' },
    ],
    [
      'a stored target side wins over the facing one',
      { targetId: 'b', targetSide: 'top' },
      { x: 212, y: 100, side: 'right' },
      { x: 600, y: -12, side: 'top' },
    ],
  ])('%s', (_case, patch, start, end) => {
    const preview = dragPreview(drag(patch), [source, target]);
    expect(preview.curve.d).toBe(connectionCurve(start, end).d);
    expect(preview.end).toEqual({ x: end.x, y: end.y });
  });
});
