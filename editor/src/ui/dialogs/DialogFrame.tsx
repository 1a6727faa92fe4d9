// The frame every dialog shares: a blurred backdrop above everything, a card with a heading, a
// one-line explanation and a round close button. A press on the backdrop or Escape closes it;
// presses, double-clicks and wheel events inside never reach the canvas.

import { X } from 'lucide-react';
import { useEffect, type ReactNode } from 'react';
import { chromeMark } from '../../chromeMark';
import './dialogs.css';

export interface DialogFrameProps {
  label: string;
  heading: ReactNode;
  explanation: ReactNode;
  closeLabel: string;
  onClose(): void;
  children: ReactNode;
}

export function DialogFrame({ label, heading, explanation, closeLabel, onClose, children }: DialogFrameProps) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <div
      className="korvo-dialog-backdrop"
      {...chromeMark}
      onMouseDown={(event) => {
        event.stopPropagation();
        if (event.target === event.currentTarget) onClose();
      }}
      onDoubleClick={(event) => event.stopPropagation()}
    >
      <div className="korvo-dialog-card korvo-bar" role="dialog" aria-modal="true" aria-label={label}>
        <header className="korvo-dialog-header">
          <div>
            <h2 className="korvo-dialog-heading">{heading}</h2>
            <p className="korvo-dialog-explanation">{explanation}</p>
          </div>
          <button type="button" className="korvo-round-close" aria-label={closeLabel} onClick={onClose}>
            <X size={16} />
          </button>
        </header>
        {children}
      </div>
    </div>
  );
}
