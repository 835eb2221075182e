// The page's benchmark: its CPU while the menu waits (at most 1% of one core),
// the title fade's length (within 0.5% of 125 retraces), and the size of the
// .js and .wasm it loads (aim: under 300 KB together, 120 KB gzipped). It also
// prints the CPU while the menu waits in a recorded reading (?record), where
// the program polls every virtual millisecond.
//
// usage: node bench/web_page.mjs [SITE]   (default build/web/site; after
//        scripts/setup and scripts/build web)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  describeFade, fadeRetraces, launch, openPage, pageCpu, serve, settle, TITLE_FADE_RETRACES,
} from '../tests/web/harness.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const MAX_CPU_PERCENT = 1;
const FADE_TOLERANCE = 0.005;

let failed = false;
function judge(ok, line) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${line}`);
  if (!ok) failed = true;
}

const files = ['quintaro.js', 'quintaro.wasm'].map((name) => readFileSync(path.join(site, name)));
const raw = files.reduce((sum, bytes) => sum + bytes.length, 0);
const gzipped = files.reduce((sum, bytes) => sum + gzipSync(bytes, { level: 9 }).length, 0);
console.log(`size: quintaro.js ${files[0].length} + quintaro.wasm ${files[1].length} = ` +
  `${(raw / 1000).toFixed(1)} KB (aim 300), gzipped ${(gzipped / 1000).toFixed(1)} KB (aim 120)`);

const server = await serve({ '/': site });
const { browser, close } = await launch();
try {
  const { page } = await openPage(browser, server.url);
  await settle(page);
  const fade = await page.evaluate(() => window.quintaro.state.fades[0]);
  const off = Math.abs(fadeRetraces(fade) - TITLE_FADE_RETRACES) / TITLE_FADE_RETRACES;
  judge(off <= FADE_TOLERANCE, `${describeFade(fade)}: ${(off * 100).toFixed(2)}% off (at most 0.5%)`);
  const cpu = await pageCpu(page, 10);
  judge(cpu <= MAX_CPU_PERCENT, `page CPU while the menu waits, over 10 s: ${cpu.toFixed(2)}% of one core (at most 1%)`);
  await page.close();

  const recorded = (await openPage(browser, server.url + '?record')).page;
  await settle(recorded);
  const recordedCpu = await pageCpu(recorded, 10);
  console.log(`     page CPU while the menu waits in a recorded reading, over 10 s: ${recordedCpu.toFixed(2)}% of one core`);
} finally {
  await close();
  await server.close();
}
process.exit(failed ? 1 : 0);
