// Builds the editor once per run and serves it; tests read the address with inject('editorUrl').

import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { TestProject } from 'vitest/node';
import { serveDirectory } from './staticServer.mjs';

declare module 'vitest' {
  export interface ProvidedContext {
    editorUrl: string;
  }
}

const EDITOR_DIR = join(import.meta.dirname, '..');

export default async function setup(project: TestProject) {
  const outDir = mkdtempSync(join(tmpdir(), 'korvo-e2e-dist-'));
  // A development build: the page then exposes its store (window.__korvoStore) to the tests.
  const build = spawnSync('npx', ['vite', 'build', '--mode', 'development', '--outDir', outDir, '--emptyOutDir'], {
    cwd: EDITOR_DIR,
    env: { ...process.env, NODE_ENV: 'development' },
    encoding: 'utf8',
  });
  if (build.status !== 0) throw new Error(`editor build failed:\n${build.stdout}\n${build.stderr}`);
  const server = await serveDirectory(outDir);
  project.provide('editorUrl', server.url);
  return async () => {
    await server.close();
    rmSync(outDir, { recursive: true, force: true });
  };
}
