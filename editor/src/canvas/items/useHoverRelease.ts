import { useCallback, useEffect, useRef, useState } from 'react';

/** Hover that starts at once and ends only after the pointer has stayed away for `releaseMs`. */
export function useHoverRelease(releaseMs: number, enabled: boolean) {
  const [hovered, setHovered] = useState(false);
  const timer = useRef<number | undefined>(undefined);

  const enter = useCallback(() => {
    window.clearTimeout(timer.current);
    setHovered(true);
  }, []);
  const leave = useCallback(() => {
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setHovered(false), releaseMs);
  }, [releaseMs]);

  useEffect(() => {
    if (!enabled) {
      window.clearTimeout(timer.current);
      setHovered(false);
    }
  }, [enabled]);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  return { hovered: hovered && enabled, enter, leave };
}
