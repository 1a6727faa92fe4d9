// Every item, topmost first, with its order, visibility, lock and delete buttons.

import { ChevronDown, ChevronUp, Eye, EyeOff, Lock, Trash2, Unlock } from 'lucide';
import { memo, useCallback, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import type { Item } from '../../document/types';
import { useEditorStore } from '../../store/store';
import { layerName } from './layerNames';
import { SidePanel } from './SidePanel';
import { Icon } from '../icons/Icon';

interface RowButtonProps {
  label: string;
  tooltip: string;
  onClick(): void;
  className?: string;
  children: ReactNode;
}

function RowButton({ label, tooltip, onClick, className = '', children }: RowButtonProps) {
  return (
    <button type="button" className={`layer-row-button ${className}`} aria-label={label} title={tooltip} onClick={onClick}>
      {children}
    </button>
  );
}

const LayerRow = memo(function LayerRow({ item, selected }: { item: Item; selected: boolean }) {
  const ops = useEditorStore.getState();
  return (
    <div className={`layer-row${selected ? ' is-selected' : ''}`} data-layer-id={item.id}>
      <button type="button" className="layer-row-name" title={item.id} onClick={() => ops.select([item.id])}>
        {layerName(item)}
      </button>
      <RowButton label="Bring forward" tooltip="Bring forward" onClick={() => ops.bringForward(item.id)}>
        <Icon icon={ChevronUp} size={14} />
      </RowButton>
      <RowButton label="Send backward" tooltip="Send backward" onClick={() => ops.sendBackward(item.id)}>
        <Icon icon={ChevronDown} size={14} />
      </RowButton>
      <RowButton
        label={item.hidden ? 'Show layer' : 'Hide layer'}
        tooltip={item.hidden ? 'Hidden' : 'Visible'}
        className={item.hidden ? 'is-hidden' : ''}
        onClick={() => ops.toggleItemHidden(item.id)}
      >
        {item.hidden ? <Icon icon={EyeOff} size={14} /> : <Icon icon={Eye} size={14} />}
      </RowButton>
      <RowButton
        label={item.locked ? 'Unlock layer' : 'Lock layer'}
        tooltip={item.locked ? 'Locked' : 'Unlocked'}
        className={item.locked ? 'is-locked' : ''}
        onClick={() => ops.toggleItemLocked(item.id)}
      >
        {item.locked ? <Icon icon={Lock} size={14} /> : <Icon icon={Unlock} size={14} />}
      </RowButton>
      <RowButton label={`Delete layer ${item.id}`} tooltip="Delete" onClick={() => ops.removeItem(item.id)}>
        <Icon icon={Trash2} size={14} />
      </RowButton>
    </div>
  );
});

// Rows have one fixed height, so only those in view (and a few around) are drawn: a board of
// thousands of items keeps a light panel.
const ROW_HEIGHT = 34;
const SPARE_ROWS = 8;

function useVisibleRows(count: number) {
  const body = useRef<HTMLDivElement>(null);
  const [range, setRange] = useState({ first: 0, last: 40 });
  const measure = useCallback(() => {
    const element = body.current;
    if (!element) return;
    const first = Math.max(0, Math.floor(element.scrollTop / ROW_HEIGHT) - SPARE_ROWS);
    const last = Math.min(count, Math.ceil((element.scrollTop + element.clientHeight) / ROW_HEIGHT) + SPARE_ROWS);
    setRange((current) => (current.first === first && current.last === last ? current : { first, last }));
  }, [count]);
  useLayoutEffect(measure, [measure]);
  return { body, range, measure };
}

export function LayersPanel() {
  const items = useEditorStore((state) => state.items);
  const selectedIds = useEditorStore((state) => state.selectedIds);
  const selected = new Set(selectedIds);
  const { body, range, measure } = useVisibleRows(items.length);
  const topmostFirst = (index: number) => items[items.length - 1 - index];
  const rows = [];
  for (let index = range.first; index < Math.min(range.last, items.length); index++) {
    const item = topmostFirst(index);
    rows.push(<LayerRow key={item.id} item={item} selected={selected.has(item.id)} />);
  }
  return (
    <SidePanel label="Layers panel" heading={`Layers (${items.length})`} closeLabel="Close layers" bodyRef={body} onBodyScroll={measure}>
      {items.length === 0 ? (
        <p className="side-panel-empty">No layers yet.</p>
      ) : (
        <div className="layer-list" style={{ height: items.length * ROW_HEIGHT }}>
          <div style={{ transform: `translateY(${range.first * ROW_HEIGHT}px)` }}>{rows}</div>
        </div>
      )}
    </SidePanel>
  );
}
