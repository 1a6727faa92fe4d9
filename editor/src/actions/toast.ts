// Toasts: one short message at a time. A newer toast replaces the shown one; each message hides
// 2800 ms after it was shown unless a newer one has replaced it by then.

import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';

export const TOAST_MS = 2800;

interface ToastState {
  /** The shown text, with a serial number so that the same text shown twice restarts its fade-in. */
  toast: { text: string; serial: number } | null;
}

const toastStore = createStore<ToastState>()(() => ({ toast: null }));
let serial = 0;

/** Shows a toast. Anything in the editor may call it. */
export function showToast(text: string): void {
  const shown = { text, serial: ++serial };
  toastStore.setState({ toast: shown });
  setTimeout(() => {
    // Only this toast's own timer may clear it.
    if (toastStore.getState().toast === shown) toastStore.setState({ toast: null });
  }, TOAST_MS);
}

export function currentToast(): string | null {
  return toastStore.getState().toast?.text ?? null;
}

export function useToast() {
  return useStore(toastStore, (state) => state.toast);
}
