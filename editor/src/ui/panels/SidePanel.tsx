// The frame of a side panel: 16 px from the left, under the top bars, with a heading in small
// accent capitals and a close button.

import { X } from 'lucide';
import type { ReactNode, Ref, UIEvent } from 'react';
import { screenStore } from '../../actions/screen';
import { chromeMark } from '../../chromeMark';
import { Icon } from '../icons/Icon';
import './panels.css';

export interface SidePanelProps {
  label: string;
  heading: ReactNode;
  closeLabel: string;
  /** Buttons beside the heading. */
  tools?: ReactNode;
  children: ReactNode;
  /** For panels that draw only the rows in view. */
  bodyRef?: Ref<HTMLDivElement>;
  onBodyScroll?(event: UIEvent<HTMLDivElement>): void;
}

export function SidePanel({ label, heading, closeLabel, tools, children, bodyRef, onBodyScroll }: SidePanelProps) {
  return (
    <aside className="side-panel korvo-bar" aria-label={label} {...chromeMark}>
      <header className="side-panel-header">
        <h2 className="korvo-heading">{heading}</h2>
        <div className="side-panel-tools">
          {tools}
          <button type="button" className="side-panel-close" aria-label={closeLabel} onClick={() => screenStore.getState().closePanel()}>
            <Icon icon={X} size={14} />
          </button>
        </div>
      </header>
      <div className="side-panel-body" ref={bodyRef} onScroll={onBodyScroll}>
        {children}
      </div>
    </aside>
  );
}
