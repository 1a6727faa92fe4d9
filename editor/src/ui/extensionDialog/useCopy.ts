// Copy buttons: write the text, read "Copied" for 1.6 s and say so in a toast.

import { useEffect, useRef, useState } from 'react';
import { showToast } from '../../actions/toast';

const COPIED_MS = 1600;

export function useCopy(clipboard: Pick<Clipboard, 'writeText'> | undefined = navigator.clipboard) {
  const [copied, setCopied] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async (key: string, text: string, what: string) => {
    try {
      if (!clipboard) throw new Error('no clipboard');
      await clipboard.writeText(text);
    } catch {
      showToast('Copy failed (clipboard unavailable)');
      return;
    }
    setCopied(key);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(null), COPIED_MS);
    showToast(`Copied ${what}`);
  };
  return { copied, copy };
}
