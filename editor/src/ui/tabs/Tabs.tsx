// A row of tabs that picks one of several views in a dialog. The arrow keys, Home and End move
// the choice along the row, as in any tab strip, and only the chosen tab is in the Tab order.

import { useRef, type KeyboardEvent, type ReactNode } from 'react';
import './tabs.css';

export interface TabEntry {
  id: string;
  content: ReactNode;
}

export interface TabsProps {
  /** The accessible name of the row. */
  label: string;
  tabs: readonly TabEntry[];
  current: string;
  onSelect(id: string): void;
  /** The row's own layout class. */
  className?: string;
}

/** The index an arrow, Home or End key moves to from `index` in a row of `count`, or null. */
function steppedTab(key: string, index: number, count: number): number | null {
  if (key === 'ArrowRight' || key === 'ArrowDown') return (index + 1) % count;
  if (key === 'ArrowLeft' || key === 'ArrowUp') return (index - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return null;
}

export function Tabs({ label, tabs, current, onSelect, className }: TabsProps) {
  const row = useRef<HTMLDivElement>(null);
  const onKeyDown = (event: KeyboardEvent) => {
    const index = tabs.findIndex((tab) => tab.id === current);
    const next = steppedTab(event.key, index, tabs.length);
    if (next === null) return;
    event.preventDefault();
    onSelect(tabs[next].id);
    row.current?.querySelectorAll<HTMLButtonElement>('[role="tab"]')[next]?.focus();
  };

  return (
    <div ref={row} className={className ? `korvo-tabs ${className}` : 'korvo-tabs'} role="tablist" aria-label={label} onKeyDown={onKeyDown}>
      {tabs.map((tab) => {
        const chosen = tab.id === current;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={chosen}
            tabIndex={chosen ? 0 : -1}
            className={chosen ? 'korvo-tab is-current' : 'korvo-tab'}
            onClick={() => onSelect(tab.id)}
          >
            {tab.content}
          </button>
        );
      })}
    </div>
  );
}
