// The page's table of event kinds (web/event_kinds.js) and the host's enum
// (src/host/web/input_queue.h) name the same kinds with the same numbers: the
// page queues bare numbers, which the host reads by the enum.
//
// usage: node event_kinds_test.mjs HEADER EVENT_KINDS_JS
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [header, table] = process.argv.slice(2);
const text = readFileSync(header, 'utf8');
const body = /enum class EventKind[^{]*\{([^}]*)\}/.exec(text);
if (!body) throw new Error(`${header} has no enum class EventKind`);
const host = {};
for (const [, name, value] of body[1].matchAll(/(\w+)\s*=\s*(\d+)/g)) host[name] = Number(value);

const { EventKind: page } = await import(pathToFileURL(table).href);
const problems = [];
for (const name of new Set([...Object.keys(host), ...Object.keys(page)])) {
  if (host[name] !== page[name]) problems.push(`${name}: host ${host[name]}, page ${page[name]}`);
}
if (Object.keys(host).length === 0) problems.push('no kinds found in the header');
if (new Set(Object.values(page)).size !== Object.keys(page).length) problems.push('two kinds share a number');
console.log(problems.length === 0 ? `${Object.keys(host).length} event kinds agree` : problems.join('\n'));
process.exit(problems.length === 0 ? 0 : 1);
