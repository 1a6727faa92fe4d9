import { describe, expect, it } from 'vitest';
import { parseScreenshotRequest, screenshotScale } from './screenshot';

describe('screenshot requests', () => {
  it.each([
    ['a small board, one pixel a unit', { width: 800, height: 600 }, null, 1],
    ['a sprawling board, within 2048 a side', { width: 8192, height: 1000 }, null, 0.25],
    ['the asked width', { width: 800, height: 600 }, 400, 0.5],
    ['a tall board, never beyond 4096 high', { width: 100, height: 8192 }, 4000, 0.5],
  ])('scale %s', (_, region, width, scale) => {
    expect(screenshotScale(region, width)).toBe(scale);
  });

  it('takes only whole widths from 1 to 4096 and needs a request id', () => {
    expect(parseScreenshotRequest({ requestId: 'a', view: true, width: 4096 })).toEqual({ requestId: 'a', view: true, width: 4096 });
    expect(parseScreenshotRequest({ requestId: 'a', width: 4097 })).toEqual({ requestId: 'a', view: false, width: null });
    expect(parseScreenshotRequest({ requestId: 'a', width: 10.5 })?.width).toBeNull();
    expect(parseScreenshotRequest({ view: true })).toBeNull();
  });
});
