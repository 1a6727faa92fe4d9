// Draws the picture a screenshot request asks for with the export renderer: every visible item,
// or what the window shows, as a PNG data URL.

import { renderStill } from '../export/renderStill';
import { pageEnv } from '../store/env';
import { useEditorStore } from '../store/store';
import { screenshotScale, type ScreenshotRequest } from './screenshot';

const FALLBACK_WINDOW = { width: 1200, height: 800 };

export async function renderScreenshot(request: ScreenshotRequest): Promise<string> {
  const { items, connections, theme, title, targetPanX, targetPanY, targetZoom } = useEditorStore.getState();
  const { canvas } = await renderStill(
    { items, connections, theme, title, view: { targetPanX, targetPanY, targetZoom }, windowSize: pageEnv.windowSize() ?? FALLBACK_WINDOW },
    {
      matchView: request.view,
      transparent: false,
      scaleFor: (region) => screenshotScale(region, request.width),
      noContextError: 'no drawing surface',
    },
  );
  return canvas.toDataURL('image/png');
}
