import { useEffect, useRef, useState } from 'react';

/**
 * An open flag that a mouse-down outside the given elements clears. Closed whenever `allowed` turns
 * false (for example when the tool makes the item inert).
 */
export function usePopover(allowed: boolean) {
  const [open, setOpen] = useState(false);
  const anchors = useRef<(HTMLElement | null)[]>([]);

  useEffect(() => {
    if (!allowed) setOpen(false);
  }, [allowed]);

  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      const target = event.target as Node;
      if (!anchors.current.some((anchor) => anchor?.contains(target))) setOpen(false);
    };
    window.addEventListener('mousedown', onDown, true);
    return () => window.removeEventListener('mousedown', onDown, true);
  }, [open]);

  return { open: open && allowed, setOpen, anchors };
}
