// Board pictures for agents: the companion server asks through an event carrying a request id,
// and the editor answers through a native command with that id, with the PNG or the reason it
// could not draw one.

import { isRecord } from '../document/boards';

export const SCREENSHOT_EVENT = 'korvo-screenshot-request';
export const MAX_SCREENSHOT_SIDE = 4096;
// Without an asked width the picture stays within 2048 pixels a side: plenty for an agent to read
// the board, and a quarter of the pixels to encode.
const DEFAULT_SCREENSHOT_SIDE = 2048;

export interface ScreenshotRequest {
  requestId: string;
  /** The window's view instead of every visible item. */
  view: boolean;
  /** Width of the picture in pixels, or null for one pixel per canvas unit. */
  width: number | null;
}

export function parseScreenshotRequest(payload: unknown): ScreenshotRequest | null {
  if (!isRecord(payload) || typeof payload.requestId !== 'string' || payload.requestId === '') return null;
  const { width } = payload;
  const validWidth = typeof width === 'number' && Number.isInteger(width) && width >= 1 && width <= MAX_SCREENSHOT_SIDE;
  return { requestId: payload.requestId, view: payload.view === true, width: validWidth ? width : null };
}

/**
 * Pixels per canvas unit for a region: the asked width over the region's, else one unit a pixel
 * within 2048 pixels a side; never a side beyond 4096 pixels, so a sprawling board still gives a
 * picture of bounded size.
 */
export function screenshotScale(region: { width: number; height: number }, width: number | null): number {
  const longest = Math.max(region.width, region.height, 1);
  if (width === null) return Math.min(1, DEFAULT_SCREENSHOT_SIDE / longest);
  return Math.min(width / Math.max(region.width, 1), MAX_SCREENSHOT_SIDE / longest);
}

export interface ScreenshotDeps {
  /** The PNG data URL of the board (or the window's view) at the given width. */
  render(request: ScreenshotRequest): Promise<string>;
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
}

/** Draws and answers one request; a failure to draw is answered too, so the client learns why. */
export async function answerScreenshot(payload: unknown, deps: ScreenshotDeps): Promise<void> {
  const request = parseScreenshotRequest(payload);
  if (!request) return;
  let answer: { dataUrl: string; error: string };
  try {
    answer = { dataUrl: await deps.render(request), error: '' };
  } catch (error) {
    answer = { dataUrl: '', error: `The editor could not draw the board: ${error instanceof Error ? error.message : String(error)}` };
  }
  await deps.invoke('answer_screenshot', { requestId: request.requestId, ...answer });
}
