// Reading direction of a piece of text: the first Arabic-script character or Latin letter decides.

export type TextDirection = 'ltr' | 'rtl' | 'auto';

const ARABIC_SCRIPT = '\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF';
const DECIDING_CHARACTER = new RegExp(`[${ARABIC_SCRIPT}A-Za-z]`);
const ANY_ARABIC = new RegExp(`[${ARABIC_SCRIPT}]`);

export function detectDirection(text: string): TextDirection {
  const match = DECIDING_CHARACTER.exec(text);
  if (!match) return 'auto';
  return /[A-Za-z]/.test(match[0]) ? 'ltr' : 'rtl';
}

/** True when the text holds any Arabic-script character anywhere. */
export function containsArabicScript(text: string): boolean {
  return ANY_ARABIC.test(text);
}
