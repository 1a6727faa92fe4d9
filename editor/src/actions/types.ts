// The shape of one editor action. The dock, the keyboard listener, the board menu, the panels and
// the agent executor all read the same entries, so a label, a shortcut and the behaviour behind
// them cannot drift apart.

import type { EditorStore } from '../store/types';
import type { ScreenStore } from './screen';

/** Read access to the editor store and its operations. */
export interface EditorHandle {
  getState(): EditorStore;
}

/** Everything an action may touch. The page passes its own; tests build theirs. */
export interface ActionContext {
  editor: EditorHandle;
  screen: ScreenStore;
  toast(text: string): void;
  /** The window's size in CSS pixels (for the view centre). */
  windowSize(): { width: number; height: number };
}

/** Which surface ran an action; a few actions differ slightly between the keyboard and the dock. */
export type ActionSource = 'dock' | 'key' | 'menu' | 'panel' | 'agent';

export interface KeyBinding {
  /** Physical key codes (`KeyboardEvent.code`), so letters follow the key position, not the layout. */
  codes: string[];
  /** Typed characters matched when the platform gives no key code. */
  keys?: string[];
  /** Control or Command: required, refused, or either way. */
  mod: 'required' | 'none' | 'any';
  /** When given, Shift must be in this state. */
  shift?: boolean;
  /** Cancel the key's default action when the binding acts. */
  preventDefault: boolean;
}

export interface EditorAction {
  id: string;
  /** Accessible label of buttons running it, and its caption in lists. */
  label: string;
  tooltip?: string | ((ctx: ActionContext) => string);
  /** A short grey note beside the menu entry. */
  hint?: string;
  keys?: KeyBinding[];
  /** When absent the action is always enabled. A disabled action does nothing and leaves the key alone. */
  enabled?(ctx: ActionContext): boolean;
  /** Highlighted state of its dock button. */
  active?(ctx: ActionContext): boolean;
  run(ctx: ActionContext, source: ActionSource): void | Promise<void>;
}
