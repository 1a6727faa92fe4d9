// Guards installed once on the window: links and new windows may not leave the app, dropped files
// never replace the page, and the developer keys and the context menu stay closed.

import { isAllowedNavigation } from './navigationRule';

const DROP_ZONE_SELECTOR = '[data-drop-zone]';

function isDeveloperKey(event: KeyboardEvent): boolean {
  if (event.key === 'F12') return true;
  const mod = event.ctrlKey || event.metaKey;
  if (!mod) return false;
  if (event.code === 'KeyU') return true;
  return event.shiftKey && ['KeyI', 'KeyJ', 'KeyC'].includes(event.code);
}

/** The editor's own downloads (saved boards, exports) are links to page memory, not navigations. */
function isOwnDownload(link: Element, address: string): boolean {
  return link.hasAttribute('download') && /^(blob|data):/i.test(address);
}

export function installWindowGuards(win: Window = window): () => void {
  const origin = () => win.location.origin;

  const onClick = (event: MouseEvent) => {
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    const address = link?.getAttribute('href') ?? '';
    if (!link || address.startsWith('#') || isOwnDownload(link, address)) return;
    if (!isAllowedNavigation(address, origin())) {
      event.preventDefault();
      console.warn(`[DesktopSecurity] Prevented external navigation to: ${address}`);
    }
  };

  const nativeOpen = win.open;
  win.open = (url?: string | URL, ...rest) => {
    const address = url === undefined ? '' : String(url);
    if (!isAllowedNavigation(address, origin())) {
      console.warn(`[DesktopSecurity] Blocked window.open to external URL: ${address}`);
      return null;
    }
    return nativeOpen.call(win, url, ...rest);
  };

  const onDrag = (event: DragEvent) => {
    const inZone = event.target instanceof Element && event.target.closest(DROP_ZONE_SELECTOR) !== null;
    if (!inZone) event.preventDefault();
  };
  const onKey = (event: KeyboardEvent) => {
    if (!isDeveloperKey(event)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  const onContextMenu = (event: Event) => event.preventDefault();

  win.addEventListener('click', onClick, true);
  win.addEventListener('dragover', onDrag);
  win.addEventListener('drop', onDrag);
  win.addEventListener('keydown', onKey, true);
  win.addEventListener('contextmenu', onContextMenu);
  return () => {
    win.open = nativeOpen;
    win.removeEventListener('click', onClick, true);
    win.removeEventListener('dragover', onDrag);
    win.removeEventListener('drop', onDrag);
    win.removeEventListener('keydown', onKey, true);
    win.removeEventListener('contextmenu', onContextMenu);
  };
}
