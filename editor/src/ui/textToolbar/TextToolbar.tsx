// The floating toolbar of one selected text item: family, size, styles, alignment, lists, link,
// colours and lock. Every change is one `updateItemStyle` call.

import { AlignCenter, AlignLeft, AlignRight, Bold, ChevronDown, ChevronUp, Link, List, ListOrdered, Lock, Unlock } from 'lucide-react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { chromeMark } from '../../chromeMark';
import type { Item } from '../../document/types';
import { useEditorStore } from '../../store/store';
import { FontPicker } from '../fontPicker/FontPicker';
import { HIGHLIGHT_COLORS, TEXT_COLORS } from './palettes';
import { toolbarPlacement } from './placement';
import { clampFontSize, linkPatch, listKindOf, listPatch } from './richText';
import './textToolbar.css';

type Popover = 'font' | 'style' | 'align' | 'list' | 'link' | 'color' | 'highlight';
const ALIGN_ICONS = { left: AlignLeft, center: AlignCenter, right: AlignRight } as const;
const STYLES = [
  ['bold', 'Bold'],
  ['italic', 'Italic'],
  ['underline', 'Underline'],
  ['strike', 'Strikethrough'],
] as const;

const update = (id: string, patch: Partial<Item>) => useEditorStore.getState().updateItemStyle(id, patch);

/** The selected text item the toolbar is for, or null when it is not shown. */
function useToolbarItem(): Item | null {
  return useEditorStore(
    useShallow((state) => {
      if (state.previewMode || state.tool !== 'select' || state.selectedIds.length !== 1) return { item: null };
      const item = state.items.find((candidate) => candidate.id === state.selectedIds[0]);
      return { item: item?.kind === 'text' ? item : null };
    }),
  ).item;
}

/** Keeps the toolbar over its item through pan and zoom with direct style writes. */
function usePlacement(bar: React.RefObject<HTMLDivElement | null>, item: Item) {
  useEffect(() => {
    const place = () => {
      const { zoom, panX, panY } = useEditorStore.getState();
      const { centreX, top } = toolbarPlacement(item, { zoom, panX, panY }, window.innerWidth);
      if (bar.current) bar.current.style.transform = `translate(${centreX}px, ${top}px) translateX(-50%)`;
    };
    place();
    const stop = useEditorStore.subscribe((state, previous) => {
      if (state.zoom !== previous.zoom || state.panX !== previous.panX || state.panY !== previous.panY) place();
    });
    window.addEventListener('resize', place);
    return () => {
      stop();
      window.removeEventListener('resize', place);
    };
  }, [bar, item]);
}

interface ToggleProps {
  tooltip: string;
  label?: string;
  on?: boolean;
  onClick(): void;
  children: ReactNode;
}

function ToolButton({ tooltip, label, on, onClick, children }: ToggleProps) {
  return (
    <button type="button" className={`text-tool-button${on ? ' is-on' : ''}`} title={tooltip} aria-label={label ?? tooltip} onClick={onClick}>
      {children}
    </button>
  );
}

function Swatches({ colours, current, onChoose }: { colours: string[]; current: string | undefined; onChoose(colour: string): void }) {
  return colours.map((colour) => (
    <button
      key={colour}
      type="button"
      className={`text-swatch${current?.toLowerCase() === colour.toLowerCase() ? ' is-current' : ''}`}
      style={{ background: colour }}
      title={colour}
      aria-label={`Color ${colour}`}
      onClick={() => onChoose(colour)}
    />
  ));
}

function FontSizeField({ item }: { item: Item }) {
  const size = item.fontSize ?? 24;
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <div className="text-size">
      <input
        type="number"
        className="korvo-field"
        aria-label="Font size"
        min={8}
        max={200}
        value={draft ?? String(size)}
        onChange={(event) => {
          setDraft(event.target.value);
          update(item.id, { fontSize: clampFontSize(Number.parseFloat(event.target.value)) });
        }}
        onBlur={() => setDraft(null)}
      />
      <div className="text-size-steppers">
        <button
          type="button"
          title="Increase size"
          aria-label="Increase font size"
          onClick={() => update(item.id, { fontSize: Math.min(200, size + 2) })}
        >
          <ChevronUp size={10} />
        </button>
        <button
          type="button"
          title="Decrease size"
          aria-label="Decrease font size"
          onClick={() => update(item.id, { fontSize: Math.max(8, size - 2) })}
        >
          <ChevronDown size={10} />
        </button>
      </div>
    </div>
  );
}

function LinkForm({ item, onDone }: { item: Item; onDone(): void }) {
  const [address, setAddress] = useState('');
  const apply = () => {
    const patch = linkPatch(item, address);
    if (!patch) return;
    update(item.id, patch);
    setAddress('');
    onDone();
  };
  return (
    <div className="text-link-form">
      <input
        autoFocus
        className="korvo-field"
        placeholder="Paste a link"
        value={address}
        onChange={(event) => setAddress(event.target.value)}
        onKeyDown={(event) => event.key === 'Enter' && apply()}
      />
      <button type="button" className="korvo-button is-accent" onClick={apply}>
        Apply
      </button>
    </div>
  );
}

function ToolbarFor({ item }: { item: Item }) {
  const bar = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState<Popover | null>(null);
  const [fontSearch, setFontSearch] = useState('');
  usePlacement(bar, item);

  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (!bar.current?.contains(event.target as Node)) setOpen(null);
    };
    window.addEventListener('mousedown', onDown, true);
    return () => window.removeEventListener('mousedown', onDown, true);
  }, [open]);

  const toggle = (popover: Popover) => setOpen(open === popover ? null : popover);
  const close = () => setOpen(null);
  const storeAndClose = (patch: Partial<Item>) => {
    update(item.id, patch);
    close();
  };
  const listKind = listKindOf(item.html);
  const AlignIcon = ALIGN_ICONS[item.align ?? 'left'];
  const styled = STYLES.some(([key]) => item[key]);

  const popovers: Record<Popover, ReactNode> = {
    font: (
      <FontPicker
        current={item.fontFamily}
        search={fontSearch}
        onSearch={setFontSearch}
        onChoose={(family) => storeAndClose({ fontFamily: family })}
      />
    ),
    style: STYLES.map(([key, name]) => (
      <ToolButton key={key} tooltip={name} on={!!item[key]} onClick={() => update(item.id, { [key]: !item[key] })}>
        <span className={`text-style-${key}`}>{name}</span>
      </ToolButton>
    )),
    align: (['left', 'center', 'right'] as const).map((align) => {
      const Icon = ALIGN_ICONS[align];
      return (
        <ToolButton key={align} tooltip={`Align ${align}`} on={(item.align ?? 'left') === align} onClick={() => update(item.id, { align })}>
          <Icon size={16} />
        </ToolButton>
      );
    }),
    list: (['bulleted', 'numbered'] as const).map((kind) => (
      <button
        key={kind}
        type="button"
        className={`text-menu-entry${listKind === kind ? ' is-on' : ''}`}
        onClick={() => storeAndClose(listPatch(item, kind))}
      >
        {kind === 'bulleted' ? 'Bulleted list' : 'Numbered list'}
      </button>
    )),
    link: <LinkForm item={item} onDone={close} />,
    color: (
      <div className="text-swatch-panel">
        <p className="korvo-heading">Text color</p>
        <div className="text-swatch-grid">
          <Swatches colours={TEXT_COLORS} current={item.color} onChoose={(color) => storeAndClose({ color })} />
        </div>
      </div>
    ),
    highlight: (
      <div className="text-swatch-panel">
        <p className="korvo-heading">Highlight</p>
        <div className="text-swatch-grid">
          <button
            type="button"
            className={`text-swatch is-none${item.highlight ? '' : ' is-current'}`}
            title="No color"
            aria-label="No color"
            onClick={() => storeAndClose({ highlight: undefined })}
          />
          <Swatches colours={HIGHLIGHT_COLORS} current={item.highlight} onChoose={(highlight) => storeAndClose({ highlight })} />
        </div>
      </div>
    ),
  };

  return (
    <div
      ref={bar}
      id="textToolbar"
      className="text-toolbar korvo-bar"
      role="toolbar"
      aria-label="Text formatting toolbar"
      {...chromeMark}
      onMouseDown={(event) => {
        event.stopPropagation();
        if (!(event.target as Element).closest('input')) event.preventDefault();
      }}
      onDoubleClick={(event) => event.stopPropagation()}
      onWheel={(event) => event.stopPropagation()}
    >
      <button
        type="button"
        className="text-font-button"
        title="Font family"
        style={{ fontFamily: item.fontFamily ? `"${item.fontFamily}"` : undefined }}
        onClick={() => toggle('font')}
      >
        {item.fontFamily ?? 'Font'}
      </button>
      <FontSizeField item={item} />
      <span className="text-separator" />
      <ToolButton tooltip="Font style" on={styled} onClick={() => toggle('style')}>
        <Bold size={16} />
      </ToolButton>
      <span className="text-separator" />
      <ToolButton tooltip="Alignment" onClick={() => toggle('align')}>
        <AlignIcon size={16} />
      </ToolButton>
      <ToolButton tooltip="Add list" on={listKind !== null} onClick={() => toggle('list')}>
        {listKind === 'numbered' ? <ListOrdered size={16} /> : <List size={16} />}
      </ToolButton>
      <ToolButton tooltip="Insert link" onClick={() => toggle('link')}>
        <Link size={16} />
      </ToolButton>
      <span className="text-separator" />
      <ToolButton tooltip="Text color" onClick={() => toggle('color')}>
        <span className="text-colour-mark">
          A<span style={{ background: item.color ?? '#ffffff' }} />
        </span>
      </ToolButton>
      <ToolButton tooltip="Highlight text" onClick={() => toggle('highlight')}>
        <span className="text-highlight-mark" style={{ background: item.highlight ?? '#b289ef' }} />
      </ToolButton>
      <span className="text-separator" />
      <ToolButton
        tooltip={item.locked ? 'Unlock' : 'Lock'}
        label={item.locked ? 'Unlock text' : 'Lock text'}
        on={!!item.locked}
        onClick={() => update(item.id, { locked: !item.locked })}
      >
        {item.locked ? <Lock size={16} /> : <Unlock size={16} />}
      </ToolButton>
      {open && <div className={`text-popover korvo-bar text-popover-${open}`}>{popovers[open]}</div>}
    </div>
  );
}

export function TextToolbar() {
  const item = useToolbarItem();
  // A new item starts with every popover closed and an empty font search.
  return item ? <ToolbarFor key={item.id} item={item} /> : null;
}
