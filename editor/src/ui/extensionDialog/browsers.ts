// The browsers the extension dialog walks through, and the name of the system file manager.

export interface BrowserGuide {
  id: 'chrome' | 'brave' | 'firefox';
  name: string;
  subtitle: string;
  page: string;
  developerMode: boolean;
  notice: string;
  dropInstruction: string;
}

const CHROMIUM_NOTICE = 'Turn on Developer mode (top-right) before dropping the folder.';
const CHROMIUM_DROP = 'Drop Korvo-Browser-Extension anywhere on the Extensions page.';

export const BROWSERS: BrowserGuide[] = [
  {
    id: 'chrome',
    name: 'Google Chrome',
    subtitle: 'Chrome, Edge, Arc, Vivaldi',
    page: 'chrome://extensions',
    developerMode: true,
    notice: CHROMIUM_NOTICE,
    dropInstruction: CHROMIUM_DROP,
  },
  {
    id: 'brave',
    name: 'Brave',
    subtitle: 'Chromium',
    page: 'brave://extensions',
    developerMode: true,
    notice: CHROMIUM_NOTICE,
    dropInstruction: CHROMIUM_DROP,
  },
  {
    id: 'firefox',
    name: 'Firefox',
    subtitle: 'Temporary add-on',
    page: 'about:debugging#/runtime/this-firefox',
    developerMode: false,
    notice: 'Click "Load Temporary Add-on…" and select manifest.json inside the folder.',
    dropInstruction: 'Open Korvo-Browser-Extension and pick manifest.json.',
  },
];

export const EXTENSION_FOLDER = 'Korvo-Browser-Extension';

/** The operating system, from the native core when there is one, else guessed from the browser. */
export function guessPlatform(native: string | null, nav: { platform?: string; userAgent: string }): 'windows' | 'macos' | 'linux' {
  if (native === 'macos' || native === 'windows' || native === 'linux') return native;
  const text = `${nav.platform ?? ''} ${nav.userAgent}`.toLowerCase();
  if (text.includes('win')) return 'windows';
  if (text.includes('mac')) return 'macos';
  return 'linux';
}
