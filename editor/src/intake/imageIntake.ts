// Making image items from files, pasted text and queued addresses.

import { newItemId } from '../document/ids';
import { ACCENT_COLOR, type Item, type Point } from '../document/types';
import type { EditorStore } from '../store/types';
import { screenToWorld } from '../store/viewMath';
import { downscaleImage, measureImage, naturalSize } from './downscale';
import { acceptedFiles, cascadePosition, classifyPastedText } from './intakeRules';
import { fetchRemoteImage, type RemoteFetchDeps } from './remoteImage';

export interface IntakeDeps extends RemoteFetchDeps {
  store: { getState(): EditorStore };
  toast: (message: string) => void;
  windowSize: () => { width: number; height: number };
}

function imageItem(src: string, at: Point, size: { w: number; h: number }): Item {
  return { id: newItemId(), kind: 'image', x: at.x, y: at.y, w: size.w, h: size.h, src };
}

/** The canvas point under the middle of the window. */
export function viewCentre(deps: IntakeDeps): Point {
  const { width, height } = deps.windowSize();
  return screenToWorld(deps.store.getState(), width / 2, height / 2);
}

/**
 * The size to place an image at. A data URL that does not decode is a broken picture: it is never
 * added (null). An address that does not load here may still show on the canvas: it gets the
 * stand-in size.
 */
async function placementSize(src: string): Promise<{ w: number; h: number } | null> {
  if (!src) return null;
  if (src.startsWith('data:')) return measureImage(src);
  return naturalSize(src);
}

/**
 * Files picked, dropped or pasted: up to ten images, each downscaled and added on its own as soon
 * as it is ready, cascaded from the drop point (window coordinates) or the view centre.
 */
export async function handleFiles(files: readonly File[], deps: IntakeDeps, dropPoint?: Point): Promise<void> {
  if (files.length === 0) return;
  const anchor = dropPoint ? screenToWorld(deps.store.getState(), dropPoint.x, dropPoint.y) : viewCentre(deps);
  await Promise.all(
    acceptedFiles(files).map(async ({ file, index }) => {
      const src = await downscaleImage(file);
      const size = await placementSize(src);
      if (!size) return;
      deps.store.getState().addItem(imageItem(src, cascadePosition(anchor, size, index), size));
    }),
  );
}

/** An image address or data URL as an item centred on `centre`; false when it could not be made. */
export async function addImageAt(source: string, centre: Point, deps: IntakeDeps): Promise<boolean> {
  const src = await downscaleImage(source);
  const size = await placementSize(src);
  if (!size) return false;
  const at = { x: Math.round(centre.x - size.w / 2), y: Math.round(centre.y - size.h / 2) };
  deps.store.getState().addItem(imageItem(src, at, size));
  return true;
}

/** Pasted plain text: an image address becomes an image, long text a sticky, short text a text item. */
export async function pasteText(raw: string, deps: IntakeDeps): Promise<void> {
  const pasted = classifyPastedText(raw);
  if (!pasted) return;
  const centre = viewCentre(deps);
  const store = deps.store.getState();
  if (pasted.kind === 'image') {
    deps.toast('Loading image...');
    const fetched = await fetchRemoteImage(pasted.url, deps);
    if (await addImageAt(fetched, centre, deps)) deps.toast('Image URL added');
    return;
  }
  if (pasted.kind === 'sticky') {
    store.addItem({ id: newItemId(), kind: 'sticky', x: centre.x - 110, y: centre.y - 110, w: 220, h: 220, text: pasted.text, bg: ACCENT_COLOR });
    deps.toast('Sticky note pasted');
    return;
  }
  store.addItem({
    id: newItemId(),
    kind: 'text',
    x: centre.x - 120,
    y: centre.y - 30,
    w: 240,
    h: 60,
    text: pasted.text,
    fontSize: 24,
    color: '#ffffff',
  });
  deps.toast('Text pasted');
}
