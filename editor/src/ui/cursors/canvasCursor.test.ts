import { describe, expect, it } from 'vitest';
import type { DrawShape, PenType, Tool } from '../../store/types';
import { canvasCursor } from './canvasCursor';
import { cursorValue, CURSORS } from './cursorArt';

const state = (tool: Tool, drawShape: DrawShape = 'pen', penType: PenType = 'pen') => ({ tool, drawShape, penType });
const still = { panning: false, spaceHeld: false };

describe('canvas cursor', () => {
  it.each([
    ['panning wins over everything', state('eraser'), { panning: true, spaceHeld: true }, 'grabbing'],
    ['Space held', state('draw'), { panning: false, spaceHeld: true }, 'grab'],
    ['hand tool', state('hand'), still, 'grab'],
    ['eraser', state('eraser'), still, 'eraser'],
    ['draw with the marker', state('draw', 'pen', 'marker'), still, 'marker'],
    ['draw with a shape', state('draw', 'oval', 'fountain'), still, 'shape'],
    ['text tool', state('text'), still, 'text'],
    ['select tool', state('select'), still, 'default'],
  ])('%s', (_name, inputs, gesture, name) => {
    expect(canvasCursor(inputs, gesture)).toBe(`var(--korvo-cursor-${name})`);
  });

  it('publishes each drawing with its hotspot and system fallback', () => {
    expect(cursorValue(CURSORS.eraser)).toMatch(/^url\("data:image\/svg\+xml,%3Csvg[^"]*width%3D%2228%22[^"]*"\) 5 23, cell$/);
    expect(cursorValue(CURSORS['resize-nesw'])).toMatch(/\) 12 12, nesw-resize$/);
  });
});
