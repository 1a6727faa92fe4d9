// Which addresses the page may navigate to or open: its own schemes and host only. Everything
// else (outside web pages, unknown schemes, addresses that do not parse) is refused.

const OWN_SCHEMES = new Set(['asset:', 'ipc:', 'korvo:']);
const OWN_HOST = 'localhost';

export function isAllowedNavigation(address: string, origin: string): boolean {
  if (address === '') return false;
  if (address.startsWith('#')) return true;
  // A file the page itself hands over (an export's download link); the desktop app saves it where the user chooses.
  if (address.startsWith(`blob:${origin}/`)) return true;
  let url: URL;
  try {
    url = new URL(address, origin);
  } catch {
    return false;
  }
  if (OWN_SCHEMES.has(url.protocol)) return true;
  return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname === OWN_HOST;
}
