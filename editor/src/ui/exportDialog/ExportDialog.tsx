// "Export Canvas": the region and background choices and one button per format. One export runs at
// a time; its button shows "…" and every format waits until it ends.

import { useState } from 'react';
import { useEditorStore } from '../../store/store';
import { FORMAT_GROUPS, type ExportFormat } from '../../export/exportFormats';
import { runExport } from '../../export/runExport';
import { DialogFrame } from '../dialogs/DialogFrame';
import type { DialogProps } from '../dialogs/DialogHost';
import './exportDialog.css';

function failureText(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return 'Export failed';
}

export function ExportDialog({ onClose }: DialogProps) {
  const [matchView, setMatchView] = useState(true);
  const [transparent, setTransparent] = useState(false);
  const [busy, setBusy] = useState<ExportFormat | null>(null);

  const start = async (format: ExportFormat) => {
    if (busy) return;
    setBusy(format);
    try {
      const handedOver = await runExport(format, { matchView, transparent });
      if (handedOver) useEditorStore.getState().triggerMascotMood('content', 3500);
      onClose();
    } catch (error) {
      console.error('Export failed:', error);
      window.alert(failureText(error));
    } finally {
      setBusy(null);
    }
  };

  return (
    <DialogFrame
      label="Export Canvas"
      heading="Export Canvas"
      explanation="Save the board as a picture, a vector drawing, a GIF or a short video."
      closeLabel="Close export"
      onClose={onClose}
    >
      <div className="export-options">
        <label>
          <input type="checkbox" checked={matchView} onChange={(event) => setMatchView(event.target.checked)} />
          Match current viewport only
        </label>
        {!matchView && <p className="export-hint">Will export bounding box of all board items.</p>}
        <label>
          <input type="checkbox" checked={transparent} onChange={(event) => setTransparent(event.target.checked)} />
          Transparent background
        </label>
      </div>
      {FORMAT_GROUPS.map((group) => (
        <section key={group.title} className="export-group">
          <h3 className="korvo-heading">{group.title}</h3>
          <div className="export-buttons">
            {group.formats.map((format) => (
              <button
                key={format}
                type="button"
                className="export-format"
                data-format={format}
                disabled={busy !== null}
                onClick={() => void start(format)}
              >
                {busy === format ? '…' : format.toUpperCase()}
              </button>
            ))}
          </div>
        </section>
      ))}
      {busy && (
        <p className="export-status" role="status">
          Generating {busy.toUpperCase()}…
        </p>
      )}
    </DialogFrame>
  );
}
