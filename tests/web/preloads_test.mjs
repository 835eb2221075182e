// The page asks for all of its modules at once (index.html's modulepreload
// links): every module page.js reaches through its imports must be among them,
// or it comes one round trip later on a slow link, and no link may name a
// module the page no longer has. Run by node:
//   node preloads_test.mjs PATH/TO/web
import { readFileSync } from 'node:fs';
import path from 'node:path';

const folder = process.argv[2];
const html = readFileSync(path.join(folder, 'index.html'), 'utf8');
const preloaded = new Set([...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((match) => match[1]));

// The modules page.js imports, and theirs in turn.
const reached = new Set();
const waiting = ['page.js'];
while (waiting.length > 0) {
  const module = waiting.pop();
  if (reached.has(module)) continue;
  reached.add(module);
  const text = readFileSync(path.join(folder, module), 'utf8');
  for (const [, imported] of text.matchAll(/^\s*(?:import|export)\b[^'"]*?from\s+'\.\/([^']+)'/gm)) waiting.push(imported);
}

const missing = [...reached].filter((module) => !preloaded.has(module));
const stray = [...preloaded].filter((module) => !reached.has(module));
if (missing.length > 0) console.error('FAIL: index.html does not preload ' + missing.join(', '));
if (stray.length > 0) console.error('FAIL: index.html preloads modules the page does not import: ' + stray.join(', '));
if (reached.size < 2) console.error('FAIL: no imports found in page.js');
if (missing.length > 0 || stray.length > 0 || reached.size < 2) process.exit(1);
console.log(`preloads: all ${reached.size} modules of the page`);
