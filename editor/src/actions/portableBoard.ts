// The board menu's portable-board entries. Each resolves to the message the menu shows as a toast,
// or null when there is nothing to say.

import { portableCopyJson, portableFileName, portableSaveJson, readPortableBoard } from '../document/portable';
import { saveFile, type FileSaveDeps } from '../store/fileSave';
import type { EditorHandle } from './types';

/** "Share / Copy JSON". */
export async function copyBoardJson(store: EditorHandle, clipboard: Pick<Clipboard, 'writeText'> = navigator.clipboard): Promise<string> {
  const { title, items, connections } = store.getState();
  try {
    await clipboard.writeText(portableCopyJson({ title, items, connections }));
    return 'Board JSON copied to clipboard!';
  } catch {
    return 'Share failed (clipboard blocked)';
  }
}

/** "Save Board (.json)". */
export async function saveBoardJson(store: EditorHandle, deps?: FileSaveDeps): Promise<string | null> {
  const { title, items, connections } = store.getState();
  const text = portableSaveJson({ title, items, connections }, new Date());
  const blob = new Blob([text], { type: 'application/json' });
  const handedOver = await saveFile(blob, portableFileName(title), 'json', deps);
  return handedOver ? 'Exported board file' : null;
}

/** "Open Board (.json)", with the file the user picked. */
export async function openBoardJson(store: EditorHandle, file: Blob): Promise<string | null> {
  const opened = readPortableBoard(await file.text(), store.getState().theme);
  if (opened.kind === 'invalid') return opened.message;
  if (opened.kind === 'ignored') return null;
  store.getState().openPortableBoard(opened.board);
  return 'Imported board file';
}
