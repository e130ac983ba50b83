// The browser game's size and speed, for docs/performance.md:
//   node tests/web/measure.mjs [RUNS]      (after make web)
// - the bytes the page transfers on a first visit, file by file;
// - the time from the start of navigation to the first frame on the canvas,
//   each run in a fresh profile (nothing cached), median of RUNS (7);
// - from a key's event to its picture on the canvas, and whether that
//   picture was drawn before the browser's next frame;
// - the script time of an idle page and of a page with a row's clock running;
// - the same transfer and first frame for a minimal Emscripten page built
//   here with the game's link flags (tests/web/minimal/), in the same runs,
//   one page after the other in fresh profiles.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, root, scriptClock, serve, settled, site } from './support.mjs';

const runs = Number(process.argv[2] || 7);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const server = await serve();

const minimalSite = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvo-minimal-'));
const build = spawnSync('emcc', [
  path.join(root, 'tests/web/minimal/minimal.c'), '-O3', '-o', path.join(minimalSite, 'minimal.js'),
  '-sASYNCIFY', '-sALLOW_MEMORY_GROWTH=1', '-sENVIRONMENT=web', '-sEXIT_RUNTIME=0',
], { encoding: 'utf8', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
if (build.status !== 0) throw new Error(`emcc failed: ${build.stderr}`);
fs.copyFileSync(path.join(root, 'tests/web/minimal/index.html'), path.join(minimalSite, 'index.html'));
const minimal = await serve(minimalSite);

// A first visit in a fresh profile: the first frame, and the bytes sent.
async function firstVisit(where) {
  const browser = await launch();
  const page = browser.context.pages()[0];
  where.sent.bytes = 0;
  where.sent.files = {};
  await page.goto(where.url);
  await settled(page);
  const first = await page.evaluate(() => Module.tirvoFirstFrame);
  await browser.close();
  return [first, { ...where.sent.files }];
}

const firstFrames = [];
const minimalFrames = [];
let transferred = null;
let minimalSent = null;
for (let run = 0; run < runs; ++run) {
  let first;
  [first, transferred] = await firstVisit(server);
  firstFrames.push(first);
  [first, minimalSent] = await firstVisit(minimal);
  minimalFrames.push(first);
}
await minimal.close();
fs.rmSync(minimalSite, { recursive: true, force: true });

const browser = await launch();
const page = browser.context.pages()[0];
await page.goto(server.url);
await settled(page);
const scriptSeconds = await scriptClock(browser.context, page);
let before = await scriptSeconds();
await page.waitForTimeout(5000);
const idle = (await scriptSeconds()) - before;

await page.keyboard.press('Enter');  // Yes: a game starts, its row's clock runs
await settled(page);
await page.evaluate(() => {
  window.beforeNextFrame = [];
  document.addEventListener('keydown', () => {
    const frames = Module.tirvoFrames;
    requestAnimationFrame(() => window.beforeNextFrame.push(Module.tirvoFrames > frames));
  }, true);
  Module.tirvoKeyToCanvas = [];
});
for (let i = 0; i < 10; ++i) {
  await page.keyboard.press('q');
  await page.waitForTimeout(50);
  await page.keyboard.press('Backspace');
  await page.waitForTimeout(50);
}
const keyTimes = await page.evaluate(() => Module.tirvoKeyToCanvas);
const inTime = await page.evaluate(() => window.beforeNextFrame);
before = await scriptSeconds();
await page.waitForTimeout(5000);
const running = (await scriptSeconds()) - before;
await browser.close();
await server.close();

const total = Object.values(transferred).reduce((a, b) => a + b, 0);
console.log('Transferred on a first visit (bytes, before compression):');
for (const [name, bytes] of Object.entries(transferred)) console.log(`  ${name.padEnd(24)} ${bytes}`);
console.log(`  ${'total'.padEnd(24)} ${total} (${(total / 1048576).toFixed(2)} MiB)`);
// What a server that compresses (gzip, level 9) would send.
const gzipped = Object.keys(transferred).reduce((sum, name) => {
  const file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
  return sum + zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}, 0);
console.log(`  ${'total, gzipped'.padEnd(24)} ${gzipped}`);
const minimalTotal = Object.values(minimalSent).reduce((a, b) => a + b, 0);
console.log(`  minimal Emscripten page ${minimalTotal}: the game is ${(total / minimalTotal).toFixed(1)}x`);
console.log(`First frame after the start of navigation, ${runs} fresh runs (ms): ` +
            `${firstFrames.map((t) => t.toFixed(0)).join(' ')}; median ${median(firstFrames).toFixed(0)}`);
console.log(`  minimal page, the same runs (ms): ${minimalFrames.map((t) => t.toFixed(0)).join(' ')}; ` +
            `median ${median(minimalFrames).toFixed(0)}: the game is ` +
            `${(median(firstFrames) / median(minimalFrames)).toFixed(2)}x`);
console.log(`Key event to canvas, ${keyTimes.length} keys (ms): median ${median(keyTimes).toFixed(2)}, ` +
            `longest ${Math.max(...keyTimes).toFixed(2)}; drawn before the next frame: ` +
            `${inTime.filter(Boolean).length} of ${inTime.length}`);
console.log(`Script time in 5 s: idle ${(idle * 1000).toFixed(1)} ms, ` +
            `with a row's clock running ${(running * 1000).toFixed(1)} ms`);
