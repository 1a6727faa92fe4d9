// Handing a finished file to the user: in the desktop app through the system save dialog and the
// native writer, in a browser (or when the native path fails) as a page download.

import { invoke, isNative, saveDialog, type SaveDialogOptions } from '../bridge';
import { markStep } from '../export/stepMarks';

export interface FileSaveDeps {
  isNative: () => boolean;
  saveDialog: (options: SaveDialogOptions) => Promise<string | null>;
  invoke: <T>(command: string, args?: Record<string, unknown>) => Promise<T>;
  download: (blob: Blob, fileName: string) => void;
}

export function downloadInPage(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Give the browser time to start reading before the URL goes away.
  setTimeout(() => URL.revokeObjectURL(url), 5000);
}

function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

const pageDeps: FileSaveDeps = { isNative, saveDialog, invoke, download: downloadInPage };

/** Resolves to true once the file was handed over, false when the user cancelled the dialog. */
export async function saveFile(blob: Blob, fileName: string, extension: string, deps: FileSaveDeps = pageDeps): Promise<boolean> {
  if (!deps.isNative()) {
    deps.download(blob, fileName);
    return true;
  }
  try {
    const dataUrl = await readAsDataUrl(blob);
    markStep('save-dialog-opened');
    const destinationPath = await deps.saveDialog({
      defaultPath: fileName,
      filters: [{ name: extension.toUpperCase(), extensions: [extension] }],
    });
    markStep('save-dialog-answered');
    if (destinationPath === null) return false;
    await deps.invoke('write_export_file', { destinationPath, dataUrl });
    markStep('file-written');
    return true;
  } catch (error) {
    console.error('Native export failed, falling back to browser download:', error);
    deps.download(blob, fileName);
    return true;
  }
}
