// Exits 0 when the node running this script and the given npm fit every engine range that the
// locked npm packages of the given project folders declare (and npm's own), as `npm ci` with
// engine-strict judges them; otherwise names what does not fit and exits 1. Runs on Node 18 and up.
//   node scripts/node-fits.mjs "$(command -v npm)" editor tests/e2e
import { readFileSync, realpathSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');

function fail(message) {
  process.stderr.write(`node-fits: ${message}\n`);
  process.exit(1);
}

function npmPackageOf(npmEntry) {
  let folder = dirname(npmEntry);
  while (folder !== dirname(folder)) {
    try {
      const manifest = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
      if (manifest.name === 'npm') return manifest;
    } catch {
      // not a package folder
    }
    folder = dirname(folder);
  }
  return null;
}

const [npmCommand, ...projects] = process.argv.slice(2);
if (!npmCommand) fail('no npm on PATH');
const npmEntry = realpathSync(npmCommand);
const npmPackage = npmPackageOf(npmEntry);
if (!npmPackage) fail(`${npmCommand} is not an npm installation`);
// npm carries its own copy of semver (Debian's npm shares the system one): judging the ranges
// with it gives the answer npm itself will give.
let semver;
for (const require of [createRequire(npmEntry), createRequire('/usr/share/nodejs/')]) {
  try {
    semver = require('semver');
    break;
  } catch {
    // try the next place
  }
}
if (!semver) fail(`cannot find the semver module beside ${npmEntry}`);

const ranges = [{ who: `npm ${npmPackage.version}`, range: npmPackage.engines?.node }];
for (const file of projects.map((project) => join(project, 'package-lock.json'))) {
  const lock = JSON.parse(readFileSync(join(root, file), 'utf8'));
  for (const [path, entry] of Object.entries(lock.packages ?? {})) {
    // Optional packages for other platforms are skipped by npm, engines included.
    if (entry.optional) continue;
    ranges.push({ who: `${file}: ${path || '(root)'}`, range: entry.engines?.node });
  }
}
const version = process.versions.node;
const misfits = ranges.filter(({ range }) => range && !semver.satisfies(version, range, { includePrerelease: true }));
if (misfits.length > 0) {
  fail(`Node ${version} does not fit ${misfits.map(({ who, range }) => `${who} (${range})`).join(', ')}`);
}
