// Building key bindings and matching them against key events.

import type { KeyBinding } from './types';

export interface KeyInput {
  code: string;
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

/** A letter shortcut: the letter's key position, without Control or Command. */
export function letter(char: string): KeyBinding {
  return { codes: [`Key${char.toUpperCase()}`], keys: [char.toLowerCase()], mod: 'none', preventDefault: false };
}

/** Control or Command with a letter. */
export function modLetter(char: string, shift?: boolean): KeyBinding {
  return { codes: [`Key${char.toUpperCase()}`], keys: [char.toLowerCase()], mod: 'required', shift, preventDefault: true };
}

export function matchesBinding(event: KeyInput, binding: KeyBinding): boolean {
  const mod = event.ctrlKey || event.metaKey;
  if (binding.mod === 'required' && !mod) return false;
  if (binding.mod === 'none' && mod) return false;
  if (binding.shift !== undefined && binding.shift !== event.shiftKey) return false;
  const code = event.code;
  if (code !== '' && code !== 'Unidentified') return binding.codes.includes(code);
  return binding.keys?.includes(event.key.toLowerCase()) ?? false;
}
