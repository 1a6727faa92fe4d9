// What the store needs from its surroundings. The editor uses the page and the command bridge;
// tests and benchmarks hand in their own.

import { invoke, isNative } from '../bridge';
import { browserStorage, type StorageAccess } from '../document/mirror';

export interface StoreEnv {
  storage: StorageAccess;
  isNative: () => boolean;
  invoke: <T>(command: string, args?: Record<string, unknown>) => Promise<T>;
  now: () => number;
  /** Freeze every record put into the store, so that an accidental mutation throws at once. */
  freezeRecords: boolean;
  /** The window's size in CSS pixels, or null when there is no window to measure. */
  windowSize: () => { width: number; height: number } | null;
  /** The page body that carries the theme class, or null without a page. */
  body: () => HTMLElement | null;
  /** Calls back once the next frame has been drawn. */
  afterNextPaint: (callback: () => void) => void;
}

/** Longest wait for a frame: a hidden window draws none, and its saves must still happen. */
const FRAME_WAIT_LIMIT_MS = 1000;

function afterNextPaint(callback: () => void): void {
  let called = false;
  const once = () => {
    if (called) return;
    called = true;
    callback();
  };
  const limit = setTimeout(once, FRAME_WAIT_LIMIT_MS);
  if (typeof requestAnimationFrame !== 'function') return;
  // A frame's callbacks run before it is drawn; a task queued from one runs after the drawing.
  requestAnimationFrame(() =>
    setTimeout(() => {
      clearTimeout(limit);
      once();
    }, 0),
  );
}

export const pageEnv: StoreEnv = {
  storage: browserStorage,
  isNative,
  invoke,
  now: () => Date.now(),
  freezeRecords: import.meta.env.DEV,
  windowSize: () =>
    typeof window !== 'undefined' && window.innerWidth > 0 && window.innerHeight > 0
      ? { width: window.innerWidth, height: window.innerHeight }
      : null,
  body: () => (typeof document !== 'undefined' ? document.body : null),
  afterNextPaint,
};
