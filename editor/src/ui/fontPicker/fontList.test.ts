import { describe, expect, it, vi } from 'vitest';
import { createFontListService, normaliseFamilies } from './fontList';

describe('font list', () => {
  it('collapses spaces, drops empty names and case duplicates (first form wins), sorts', () => {
    expect(normaliseFamilies(['Arial', 'arial ', '  Noto   Sans  Mono ', '', '   ', 'Cantarell', 7])).toEqual([
      'Arial',
      'Cantarell',
      'Noto Sans Mono',
    ]);
  });

  it('asks the native core, then the webview, then falls back; caches until a refresh', async () => {
    const native = vi.fn(async (): Promise<unknown> => ['DejaVu Sans', 'Cantarell']);
    const webview = vi.fn(async () => [{ family: 'Webview Sans' }]);
    const fonts = createFontListService({ native, webview });
    expect(await fonts()).toEqual({ families: ['Cantarell', 'DejaVu Sans'], source: 'native' });
    native.mockResolvedValue([]);
    expect((await fonts()).source).toBe('native');
    expect(native).toHaveBeenCalledTimes(1);
    expect(await fonts(true)).toEqual({ families: ['Webview Sans'], source: 'webview' });

    native.mockRejectedValue('Font error');
    webview.mockRejectedValue(new Error('denied'));
    const fallback = await fonts(true);
    expect(fallback.source).toBe('fallback');
    expect(fallback.families).toHaveLength(50);
    expect(await createFontListService({ native: null, webview: null })()).toMatchObject({ source: 'fallback' });
  });
});
