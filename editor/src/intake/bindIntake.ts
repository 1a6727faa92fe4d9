// The page's image intake: pasting files or text anywhere but in a text field, and dropping image
// files on the canvas. Files dragged over the window never replace the page.

import { typingInto } from '../chromeMark';
import { handleFiles, pasteText, type IntakeDeps } from './imageIntake';

function carriesFiles(event: DragEvent): boolean {
  return event.dataTransfer?.types.includes('Files') ?? false;
}

export interface IntakeBinding extends IntakeDeps {
  /** True for drop targets that are not the canvas (docks, panels, dialogs). */
  outsideCanvas: (target: EventTarget | null) => boolean;
}

/**
 * Pictures on the system clipboard read through the clipboard API. Some webviews (WebKitGTK) hand
 * a paste event nothing for a copied picture, though the clipboard holds one.
 */
async function clipboardPictures(): Promise<File[]> {
  if (typeof navigator === 'undefined' || typeof navigator.clipboard?.read !== 'function') return [];
  try {
    const files: File[] = [];
    for (const entry of await navigator.clipboard.read()) {
      const type = entry.types.find((candidate) => candidate.startsWith('image/'));
      if (type) files.push(new File([await entry.getType(type)], 'pasted', { type }));
    }
    return files;
  } catch {
    return [];
  }
}

export function bindImageIntake(deps: IntakeBinding): () => void {
  const pasteFiles = (files: File[]) => {
    void handleFiles(files, deps);
    deps.toast('Image pasted from clipboard');
  };

  const onPaste = (event: ClipboardEvent) => {
    if (typingInto(event.target)) return;
    const data = event.clipboardData;
    const files = data ? [...data.files] : [];
    if (files.length > 0) {
      event.preventDefault();
      pasteFiles(files);
      return;
    }
    const text = data?.getData('text/plain') ?? '';
    if (text.trim() !== '') {
      event.preventDefault();
      void pasteText(text, deps);
      return;
    }
    if (data && data.types.length > 0) return;
    void clipboardPictures().then((pictures) => pictures.length > 0 && pasteFiles(pictures));
  };

  const onDragOver = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = deps.outsideCanvas(event.target) ? 'none' : 'copy';
  };

  const onDrop = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (deps.outsideCanvas(event.target)) return;
    void handleFiles([...(event.dataTransfer?.files ?? [])], deps, { x: event.clientX, y: event.clientY });
  };

  window.addEventListener('paste', onPaste);
  window.addEventListener('dragover', onDragOver);
  window.addEventListener('drop', onDrop);
  return () => {
    window.removeEventListener('paste', onPaste);
    window.removeEventListener('dragover', onDragOver);
    window.removeEventListener('drop', onDrop);
  };
}
