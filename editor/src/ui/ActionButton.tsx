// A button that runs one action: its label, tooltip, active and disabled states come from the table.

import type { ReactNode } from 'react';
import type { ActionSource } from '../actions/types';
import { useAction } from './useAction';

export interface ActionButtonProps {
  id: string;
  source: ActionSource;
  className: string;
  children: ReactNode;
  /** A surface may show a longer label or tooltip than the table's (the top bars' dialog buttons). */
  label?: string;
  tooltip?: string;
}

export function ActionButton({ id, source, className, children, label, tooltip }: ActionButtonProps) {
  const view = useAction(id, source);
  return (
    <button
      type="button"
      className={`${className}${view.active ? ' is-active' : ''}`}
      aria-label={label ?? view.action.label}
      aria-pressed={view.action.active ? view.active : undefined}
      title={tooltip ?? view.tooltip}
      disabled={!view.enabled}
      onClick={view.run}
    >
      {children}
    </button>
  );
}
