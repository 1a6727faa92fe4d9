// One export from start to file: read the board once, render, encode, tell about skipped
// pictures, and hand the file to the user.

import { invoke, isNative, saveDialog } from '../bridge';
import { downloadInPage, saveFile } from '../store/fileSave';
import { useEditorStore } from '../store/store';
import { encodeBase64 } from './base64';
import { canvasToBlob, encodedAs } from './encodeRaster';
import { isStillFormat, STILL_FORMATS, type ExportFormat } from './exportFormats';
import { exportFileName } from './fileName';
import { encodeGif } from './gifWriter';
import { embeddablePictures } from './pictures';
import { gifScale, stillScale } from './region';
import { countSkipped, renderStill, type BoardSnapshot } from './renderStill';
import { markStep } from './stepMarks';
import { writeSvg } from './svgWriter';
import { recordVideo } from './videoWriter';

export interface ExportOptions {
  matchView: boolean;
  transparent: boolean;
}

export interface ExportDeps {
  snapshot: () => BoardSnapshot;
  /** Resolves to false when the user cancelled the save dialog. */
  save: (blob: Blob, fileName: string, extension: string) => Promise<boolean>;
  /** Offers a file as a page download (in the desktop app, its own save dialog asks where). */
  download: (blob: Blob, fileName: string) => void;
  alert: (message: string) => void;
  /** Writes pixels the webview could not encode through the native encoder; null without one. */
  nativeStill: ((canvas: HTMLCanvasElement, format: 'webp', fileName: string) => Promise<boolean>) | null;
}

export function boardSnapshot(): BoardSnapshot {
  const state = useEditorStore.getState();
  const lightPage = typeof document !== 'undefined' && document.body.classList.contains('theme-light');
  return {
    items: state.items,
    connections: state.connections,
    theme: lightPage || state.theme === 'light' ? 'light' : 'dark',
    title: state.title,
    view: { targetPanX: state.targetPanX, targetPanY: state.targetPanY, targetZoom: state.targetZoom },
    windowSize: { width: window.innerWidth || 1200, height: window.innerHeight || 800 },
  };
}

/** Asks where to save and lets the native encoder write the pixels there. */
async function nativeStill(canvas: HTMLCanvasElement, format: 'webp', fileName: string): Promise<boolean> {
  const targetPath = await saveDialog({ defaultPath: fileName, filters: [{ name: format.toUpperCase(), extensions: [format] }] });
  if (targetPath === null) return false;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('Could not create canvas 2D context');
  const { data } = ctx.getImageData(0, 0, canvas.width, canvas.height);
  await invoke('export_single_shot', {
    width: canvas.width,
    height: canvas.height,
    format,
    quality: 92,
    backgroundColor: null,
    targetPath,
    rgbaBase64: encodeBase64(data),
  });
  return true;
}

export const pageExportDeps: ExportDeps = {
  snapshot: boardSnapshot,
  save: (blob, fileName, extension) => saveFile(blob, fileName, extension),
  download: downloadInPage,
  alert: (message) => window.alert(message),
  get nativeStill() {
    return isNative() ? nativeStill : null;
  },
};

function tellSkipped(count: number, deps: ExportDeps): void {
  if (count > 0) deps.alert(`Exported (${count} remote image(s) skipped due to CORS)`);
}

/** Resolves to whether a file was handed over (false when the save dialog was cancelled). */
export async function runExport(format: ExportFormat, options: ExportOptions, deps: ExportDeps = pageExportDeps): Promise<boolean> {
  markStep('export-start');
  const board = deps.snapshot();
  if (isStillFormat(format)) {
    const still = STILL_FORMATS[format];
    const transparent = options.transparent && still.mayBeTransparent;
    const rendered = await renderStill(board, {
      matchView: options.matchView,
      transparent,
      scaleFor: stillScale,
      noContextError: 'Could not create canvas 2D context',
    });
    markStep('export-rendered');
    const blob = await canvasToBlob(rendered.canvas, still.mediaType, 'quality' in still ? still.quality : undefined);
    markStep('export-encoded');
    tellSkipped(rendered.skipped, deps);
    const fileName = exportFileName(board.title, still.extension);
    if (!encodedAs(blob, still.mediaType)) {
      // This webview answered another type: never save those bytes under this format's name.
      if (format === 'webp' && deps.nativeStill) return deps.nativeStill(rendered.canvas, 'webp', fileName);
      throw new Error(`This window cannot encode ${format.toUpperCase()} pictures. Please export as PNG or JPEG.`);
    }
    return deps.save(blob, fileName, still.extension);
  }
  if (format === 'svg') {
    const rendered = await renderStill(board, {
      matchView: options.matchView,
      transparent: options.transparent,
      scaleFor: stillScale,
      noContextError: 'Could not create canvas 2D context',
    });
    const embedded = embeddablePictures(rendered.pictures);
    tellSkipped(countSkipped(board, embedded), deps);
    const blob = new Blob([writeSvg(rendered.scene, embedded)], { type: 'image/svg+xml' });
    return deps.save(blob, exportFileName(board.title, 'svg'), 'svg');
  }
  if (format === 'gif') {
    const rendered = await renderStill(board, { matchView: options.matchView, transparent: false, scaleFor: gifScale, noContextError: 'no ctx' });
    const blob = await encodeGif(rendered.canvas);
    tellSkipped(rendered.skipped, deps);
    return deps.save(blob, exportFileName(board.title, 'gif'), 'gif');
  }
  const rendered = await renderStill(board, {
    matchView: options.matchView,
    transparent: false,
    scaleFor: stillScale,
    noContextError: 'Could not create canvas 2D context',
  });
  tellSkipped(rendered.skipped, deps);
  const video = await recordVideo(rendered.canvas);
  // The native writer takes no video files: going through its save dialog would only ask twice.
  deps.download(video.blob, exportFileName(board.title, video.extension));
  return true;
}
