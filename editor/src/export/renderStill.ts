// Renders the active board into a raster: one reading of the store, the region and scale rules,
// the scene, its pictures, and the raster writer.

import { cssFont, type MeasureText } from '../document/sceneNodes';
import type { Connection, Item, Theme } from '../document/types';
import { loadPictures, type Picture } from './pictures';
import { drawScene } from './rasterWriter';
import { exportRegion, type Region, type TargetView } from './region';
import { buildScene, scenePictureSizes, type Scene } from './scene';

/** What an export reads from the editor, once, at its start. */
export interface BoardSnapshot {
  items: readonly Item[];
  connections: readonly Connection[];
  theme: Theme;
  title: string;
  view: TargetView;
  windowSize: { width: number; height: number };
}

export interface StillRequest {
  matchView: boolean;
  transparent: boolean;
  /** Pixels per canvas unit for the region. */
  scaleFor: (region: Region) => number;
  /** Message when no 2D context can be had. */
  noContextError: string;
}

export interface RenderedStill {
  canvas: HTMLCanvasElement;
  scene: Scene;
  pictures: Map<string, Picture>;
  /** Picture items that could not be drawn. */
  skipped: number;
}

// One measuring context per font: setting a context's font parses it and looks the face up again,
// which cost more than the measuring itself when a board's titles and texts took turns.
const measuringContexts = new Map<string, CanvasRenderingContext2D | null>();

function measuringContext(css: string): CanvasRenderingContext2D | null {
  if (!measuringContexts.has(css)) {
    const context = document.createElement('canvas').getContext('2d');
    if (context) context.font = css;
    measuringContexts.set(css, context);
  }
  return measuringContexts.get(css)!;
}

/** Text is measured the way the raster writer will draw it. */
export const measureInPage: MeasureText = (text, font) => {
  const context = measuringContext(cssFont(font));
  return context ? context.measureText(text).width : text.length * font.size * 0.55;
};

export function describeBoard(board: BoardSnapshot, request: Pick<StillRequest, 'matchView' | 'transparent' | 'scaleFor'>): Scene {
  const region = exportRegion(board.items, board.view, board.windowSize, request.matchView);
  return buildScene(
    {
      items: board.items,
      connections: board.connections,
      theme: board.theme,
      region,
      scale: request.scaleFor(region),
      transparent: request.transparent,
    },
    measureInPage,
  );
}

/** Picture items whose source did not decode. */
export function countSkipped(board: BoardSnapshot, drawn: ReadonlySet<string> | ReadonlyMap<string, unknown>): number {
  return board.items.filter((item) => !item.hidden && item.kind === 'image' && item.src && !drawn.has(item.src)).length;
}

export async function renderStill(board: BoardSnapshot, request: StillRequest): Promise<RenderedStill> {
  const scene = describeBoard(board, request);
  const pictures = await loadPictures(scenePictureSizes(scene.nodes, scene.scale));
  const canvas = document.createElement('canvas');
  canvas.width = scene.width;
  canvas.height = scene.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error(request.noContextError);
  drawScene(ctx, scene, pictures);
  return { canvas, scene, pictures, skipped: countSkipped(board, pictures) };
}
