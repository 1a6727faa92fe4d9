// The board menu: five square buttons, then a list of entries, each one an action of the table.

import { Download, Focus, Presentation, Share2, Trash2 } from 'lucide';
import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';
import { pageActionContext } from '../../actions/context';
import { screenStore, useScreen } from '../../actions/screen';
import { runAction } from '../../actions/table';
import { useAction } from '../useAction';
import { boardMenuPlacement } from './menuPlacement';
import { Icon } from '../icons/Icon';

// Chrome the open menu keeps clear of: the side panel under the left bar and the mascot.
const KEPT_CLEAR = '.side-panel, #topCenter';

// Present closes the menu only when it enters presentation mode.
function closesMenu(id: string): boolean {
  return id !== 'view.present' || pageActionContext.editor.getState().previewMode;
}

function useMenuEntry(id: string) {
  const view = useAction(id, 'menu');
  const run = () => {
    runAction(view.action, pageActionContext, 'menu');
    if (closesMenu(id)) screenStore.getState().setMenuOpen(false);
  };
  return { ...view, run };
}

function SquareButton({ id, caption, icon }: { id: string; caption: string; icon: ReactNode }) {
  const entry = useMenuEntry(id);
  return (
    <button
      type="button"
      className={`menu-square${entry.active ? ' is-active' : ''}`}
      aria-label={entry.action.label}
      title={entry.tooltip}
      disabled={!entry.enabled}
      onClick={entry.run}
    >
      {icon}
      <span>{caption}</span>
    </button>
  );
}

function ListEntry({ id, accent }: { id: string; accent?: boolean }) {
  const entry = useMenuEntry(id);
  return (
    <button type="button" role="menuitem" className={`menu-entry${accent ? ' is-accent' : ''}`} disabled={!entry.enabled} onClick={entry.run}>
      <span>{entry.action.label}</span>
      {entry.action.hint && <span className="menu-entry-hint">{entry.action.hint}</span>}
    </button>
  );
}

export function BoardMenu({ anchor }: { anchor: HTMLElement | null }) {
  useEffect(() => {
    const onDown = (event: MouseEvent) => {
      if (anchor && !anchor.contains(event.target as Node)) screenStore.getState().setMenuOpen(false);
    };
    window.addEventListener('mousedown', onDown, true);
    return () => window.removeEventListener('mousedown', onDown, true);
  }, [anchor]);

  const menuRef = useRef<HTMLDivElement>(null);
  const panel = useScreen((state) => state.panel);
  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!anchor || !menu) return;
    const place = () => {
      const bar = anchor.getBoundingClientRect();
      const avoid = [...document.querySelectorAll(KEPT_CLEAR)].map((element) => element.getBoundingClientRect());
      const { left, top } = boardMenuPlacement(bar, { width: menu.offsetWidth, height: menu.offsetHeight }, avoid);
      // The menu is positioned inside the bar: its offsets count from inside the bar's border.
      menu.style.left = `${left - bar.left - anchor.clientLeft}px`;
      menu.style.top = `${top - bar.top - anchor.clientTop}px`;
    };
    place();
    // The bar widens with the title; the mascot moves with the window's width.
    const watcher = new ResizeObserver(place);
    watcher.observe(anchor);
    window.addEventListener('resize', place);
    return () => {
      watcher.disconnect();
      window.removeEventListener('resize', place);
    };
  }, [anchor, panel]);

  return (
    <div ref={menuRef} className="board-menu korvo-bar" role="menu" aria-label="Board menu">
      <div className="menu-squares">
        <SquareButton id="view.present" caption="Present" icon={<Icon icon={Presentation} size={18} />} />
        <SquareButton id="board.export" caption="Export" icon={<Icon icon={Download} size={18} />} />
        <SquareButton id="board.share" caption="Share" icon={<Icon icon={Share2} size={18} />} />
        <SquareButton id="board.center" caption="Center" icon={<Icon icon={Focus} size={18} />} />
        <SquareButton id="edit.delete" caption="Delete" icon={<Icon icon={Trash2} size={18} />} />
      </div>
      <ListEntry id="mindmap.autoLayout" accent />
      <ListEntry id="panel.settings" />
      <ListEntry id="board.saveJson" />
      <ListEntry id="board.openJson" />
      <hr className="menu-separator" />
      <ListEntry id="dialog.extension" />
      <ListEntry id="dialog.agent" accent />
    </div>
  );
}
