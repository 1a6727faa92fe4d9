// Builds the editor benchmarks as a production bundle (so development-only checks are off, as in
// the shipped editor) and runs them with Node.
//
//   cd editor && node --expose-gc ../bench/editor/run.mjs

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const editorDir = resolve(here, '../../editor');
const require = createRequire(join(editorDir, 'package.json'));
const { build } = await import(pathToFileURL(require.resolve('vite')).href);

const outDir = mkdtempSync(join(tmpdir(), 'korvo-editor-bench-'));
try {
  await build({
    configFile: false,
    root: editorDir,
    logLevel: 'warn',
    mode: 'production',
    ssr: { noExternal: true },
    build: {
      ssr: join(here, 'editorBench.ts'),
      outDir,
      emptyOutDir: true,
      minify: false,
      rollupOptions: { output: { entryFileNames: 'editorBench.mjs' } },
    },
  });
  await import(pathToFileURL(join(outDir, 'editorBench.mjs')).href);
} finally {
  rmSync(outDir, { recursive: true, force: true });
}
