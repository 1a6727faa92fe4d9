// Bundles the MCP server and its libraries into one script that runs on Node 18+ with no install:
//   node build.mjs <output file>
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

const output = process.argv[2];
if (!output) {
  console.error('usage: node build.mjs <output file>');
  process.exit(2);
}

await build({
  entryPoints: [fileURLToPath(new URL('./src/server.mjs', import.meta.url))],
  outfile: output,
  bundle: true,
  platform: 'node',
  format: 'esm',
  target: 'node18',
  legalComments: 'none',
  // Libraries written as CommonJS call require() for Node's own modules.
  banner: { js: "import { createRequire as korvoCreateRequire } from 'node:module'; const require = korvoCreateRequire(import.meta.url);" },
  logLevel: 'warning',
});
