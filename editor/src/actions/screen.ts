// State of the screen around the canvas that is not part of the document: which side panel, menu
// and dialog are open. One side panel at a time; the menu and the dialogs are independent flags.

import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';

export type PanelName = 'queue' | 'layers' | 'settings';
/** Dialogs the dialog host can show; each is mounted by the feature that owns it. */
export type DialogName = 'export' | 'agent' | 'extension';

export interface ScreenFields {
  panel: PanelName | null;
  menuOpen: boolean;
  dialog: DialogName | null;
}

export interface ScreenOperations {
  togglePanel(panel: PanelName): void;
  closePanel(): void;
  setMenuOpen(open: boolean): void;
  openDialog(dialog: DialogName): void;
  closeDialog(dialog?: DialogName): void;
}

export type ScreenState = ScreenFields & ScreenOperations;

export function createScreenStore() {
  return createStore<ScreenState>()((set, get) => ({
    panel: null,
    menuOpen: false,
    dialog: null,
    togglePanel: (panel) => set({ panel: get().panel === panel ? null : panel }),
    closePanel: () => set({ panel: null }),
    setMenuOpen: (menuOpen) => set({ menuOpen }),
    openDialog: (dialog) => set({ dialog }),
    // Closing a named dialog leaves another one alone that has replaced it meanwhile.
    closeDialog: (dialog) => {
      if (dialog === undefined || get().dialog === dialog) set({ dialog: null });
    },
  }));
}

export type ScreenStore = ReturnType<typeof createScreenStore>;

/** The page's screen state. */
export const screenStore = createScreenStore();

export function useScreen<T>(selector: (state: ScreenState) => T): T {
  return useStore(screenStore, selector);
}
