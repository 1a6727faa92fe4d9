// The steps of an export and of a file's hand-over, marked on the page's performance timeline,
// where profilers and the picture benchmark read them.

export type FileStep = 'export-start' | 'export-rendered' | 'export-encoded' | 'save-dialog-opened' | 'save-dialog-answered' | 'file-written';

export function markStep(step: FileStep): void {
  performance.mark(`korvo:${step}`);
}
