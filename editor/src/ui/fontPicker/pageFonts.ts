// The page's font list service: the desktop app's command, else the webview's local-font query.

import { invoke, isNative } from '../../bridge';
import { createFontListService } from './fontList';

type LocalFontQuery = () => Promise<{ family: string }[]>;

const localFonts = (window as unknown as { queryLocalFonts?: LocalFontQuery }).queryLocalFonts;

export const pageFontList = createFontListService({
  native: isNative() ? () => invoke<unknown>('list_system_fonts') : null,
  webview: localFonts ? () => localFonts.call(window) : null,
});
