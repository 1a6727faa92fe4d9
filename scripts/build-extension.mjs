// Places the browser extension beside the executable: the folder as it is for Chrome, Brave and
// other Chromium browsers, and under firefox/ the same files with the manifest Firefox expects,
// derived from the one manifest so the two never drift apart.
//   node scripts/build-extension.mjs <extension source folder> <output folder>
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, output] = process.argv.slice(2);
if (!source || !output) {
  console.error('usage: node scripts/build-extension.mjs <extension source folder> <output folder>');
  process.exit(2);
}

const FIREFOX_ID = 'clipper@korvo.desktop';
// Firefox runs extension background code as a page with scripts, not as a service worker, and
// needs an add-on id; Chromium warns about both keys, so only the Firefox manifest has them.
function firefoxManifest(manifest) {
  return {
    ...manifest,
    background: { scripts: ['korvo-link.js', manifest.background.service_worker] },
    browser_specific_settings: { gecko: { id: FIREFOX_ID, strict_min_version: '121.0' } },
  };
}

rmSync(output, { recursive: true, force: true });
cpSync(source, output, { recursive: true });
const manifest = JSON.parse(readFileSync(join(source, 'manifest.json'), 'utf8'));
const firefox = join(output, 'firefox');
mkdirSync(firefox);
cpSync(source, firefox, { recursive: true });
writeFileSync(join(firefox, 'manifest.json'), `${JSON.stringify(firefoxManifest(manifest), null, 2)}\n`);
