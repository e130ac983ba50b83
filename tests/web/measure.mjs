// The browser game's size and speed, for docs/performance.md:
//   node tests/web/measure.mjs [RUNS]      (after make web)
// - the bytes the page transfers on a first visit, file by file;
// - the time from the start of navigation to the first frame on the canvas,
//   each run in a fresh profile (nothing cached), median of RUNS (7);
// - from a key's event to its picture on the canvas, and whether that
//   picture was drawn before the browser's next frame;
// - the script time of an idle page and of a page with a row's clock running.
import { launch, scriptClock, serve, settled } from './support.mjs';

const runs = Number(process.argv[2] || 7);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const server = await serve();

const firstFrames = [];
let transferred = null;
for (let run = 0; run < runs; ++run) {
  const browser = await launch();
  const page = browser.context.pages()[0];
  server.sent.bytes = 0;
  server.sent.files = {};
  await page.goto(server.url);
  await settled(page);
  firstFrames.push(await page.evaluate(() => Module.tirvoFirstFrame));
  transferred = { ...server.sent.files };
  await browser.close();
}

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
console.log(`First frame after the start of navigation, ${runs} fresh runs (ms): ` +
            `${firstFrames.map((t) => t.toFixed(0)).join(' ')}; median ${median(firstFrames).toFixed(0)}`);
console.log(`Key event to canvas, ${keyTimes.length} keys (ms): median ${median(keyTimes).toFixed(2)}, ` +
            `longest ${Math.max(...keyTimes).toFixed(2)}; drawn before the next frame: ` +
            `${inTime.filter(Boolean).length} of ${inTime.length}`);
console.log(`Script time in 5 s: idle ${(idle * 1000).toFixed(1)} ms, ` +
            `with a row's clock running ${(running * 1000).toFixed(1)} ms`);
