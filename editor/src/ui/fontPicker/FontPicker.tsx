// The font picker: a search field, the installed families each written in its own face, and a
// note on where the list came from.

import { RefreshCw } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { FontList } from './fontList';
import { pageFontList } from './pageFonts';
import './fontPicker.css';

const MAX_SHOWN = 400;

export interface FontPickerProps {
  current: string | undefined;
  search: string;
  onSearch(text: string): void;
  onChoose(family: string | undefined): void;
  fonts?: (refresh?: boolean) => Promise<FontList>;
}

function footnote(list: FontList | null): string {
  if (!list) return 'Reading installed fonts...';
  if (list.source === 'fallback') return 'Showing common fonts. Open the desktop app to read every font installed on this device.';
  return `${list.families.length} installed fonts — refresh after installing a new one.`;
}

export function FontPicker({ current, search, onSearch, onChoose, fonts = pageFontList }: FontPickerProps) {
  const [list, setList] = useState<FontList | null>(null);

  const load = (refresh: boolean) => {
    setList(null);
    fonts(refresh).then(setList, () => setList({ families: [], source: 'fallback' }));
  };
  useEffect(() => load(false), []); // eslint-disable-line react-hooks/exhaustive-deps -- read once on opening

  const needle = search.toLocaleLowerCase();
  const shown = (list?.families ?? []).filter((family) => family.toLocaleLowerCase().includes(needle)).slice(0, MAX_SHOWN);

  return (
    <div className="font-picker">
      <div className="font-picker-search">
        <input autoFocus className="korvo-field" placeholder="Search fonts..." value={search} onChange={(event) => onSearch(event.target.value)} />
        <button type="button" className="text-tool-button" title="Refresh font list" aria-label="Refresh fonts" onClick={() => load(true)}>
          <RefreshCw size={14} />
        </button>
      </div>
      <div className="font-picker-list" role="listbox" aria-label="Fonts">
        <button
          type="button"
          role="option"
          aria-selected={!current}
          className={`font-option${!current ? ' is-current' : ''}`}
          onClick={() => onChoose(undefined)}
        >
          Default
        </button>
        {shown.map((family) => (
          <button
            key={family}
            type="button"
            role="option"
            aria-selected={family === current}
            className={`font-option${family === current ? ' is-current' : ''}`}
            style={{ fontFamily: `"${family}"` }}
            onClick={() => onChoose(family)}
          >
            {family}
          </button>
        ))}
      </div>
      <p className="font-picker-note">{footnote(list)}</p>
    </div>
  );
}
