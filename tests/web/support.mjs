// What the browser tests, the measurements and the screenshots share: a
// static server for build-web/, Debian's chromium through playwright-core,
// the desktop game's own screens (tirvo-script on the headless backend) and
// a comparison of the canvas with them.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(root, 'build-web');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.htm': 'text/html',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves the site on a free port of the loopback; counts the bytes sent.
// With `stalled` set, it takes every request and never answers.
export async function serve(folder = site) {
  const sent = { bytes: 0, files: {}, counts: {} };
  const state = { stalled: false };
  const server = http.createServer((request, response) => {
    if (state.stalled) return;
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    sent.bytes += body.length;
    sent.files[name] = body.length;
    sent.counts[name] = (sent.counts[name] || 0) + 1;
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, sent,
           stall: (stalled) => { state.stalled = stalled; },
           close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }) };
}

export const chromiumFlags = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Debian's chromium, headless, with a profile of its own that goes with it.
export async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvo-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: chromiumFlags,
    viewport: options.viewport || { width: 800, height: 700 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    isMobile: options.isMobile || false,
    hasTouch: options.hasTouch || false,
    serviceWorkers: options.serviceWorkers || 'block',
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs tirvo-script (the desktop game on the headless backend) over the
// lines, in a player folder of its own holding the given files; returns the
// folder of its screenshots, named as the `shot` lines name them.
export function desktopScreens(lines, playerFiles = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvo-desktop-'));
  fs.mkdirSync(path.join(work, 'data/tirvo'), { recursive: true });
  for (const [name, text] of Object.entries(playerFiles)) {
    fs.writeFileSync(path.join(work, 'data/tirvo', name), text);
  }
  const script = lines.map((line) => line.replace(/^shot (.*)$/, `shot ${work}/$1`)).join('\n') + '\n';
  fs.writeFileSync(path.join(work, 'screens.script'), script);
  const run = spawnSync(path.join(root, 'build/bin/tirvo-script'), [path.join(work, 'screens.script')], {
    env: { ...process.env, XDG_DATA_HOME: path.join(work, 'data'), XDG_STATE_HOME: path.join(work, 'state'),
           XDG_CONFIG_HOME: path.join(work, 'config'), HOME: work },
    encoding: 'utf8',
  });
  if (run.status !== 0) throw new Error(`tirvo-script failed: ${run.stderr}`);
  return work;
}

// Waits until the game has drawn and then gone idle: no new frame for a
// while (the page draws only when the screen changes).
export async function settled(page, quiet = 150) {
  await page.waitForFunction(() => window.Module && Module.tirvoFrames > 0, null, { timeout: 30000 });
  let frames = -1;
  for (;;) {
    const now = await page.evaluate(() => Module.tirvoFrames);
    if (now === frames) return;
    frames = now;
    await page.waitForTimeout(quiet);
  }
}

// The game's picture against a PNG of the desktop game: the pixels that
// differ, and where the first is. (The canvas shows that picture at a whole
// scale; the whole-pixel test checks that it does so exactly.)
export async function compareWithPng(page, pngFile, box = [0, 0, 240, 320]) {
  const png = fs.readFileSync(pngFile).toString('base64');
  return page.evaluate(async ([b64, [bx, by, bw, bh]]) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                            { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(240, 320).getContext('2d');
    scratch.drawImage(picture, 0, 0);
    const want = scratch.getImageData(bx, by, bw, bh).data;
    const got = Module.tirvoPicture.getContext('2d').getImageData(bx, by, bw, bh).data;
    let differing = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        differing += 1;
        if (!first) first = [bx + (i / 4) % bw, by + Math.floor(i / 4 / bw)];
      }
    }
    return { differing, first };
  }, [png, box]);
}

// Seconds of script the page has run so far, from chromium's own counters:
// call the result again for the figure at a later time.
export async function scriptClock(context, page) {
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  return async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'ScriptDuration').value;
}

// A CDP session's touch screen, for fingers that go down and come up in any
// order: each call gives the fingers on the screen after it.
export async function touchScreen(context, page) {
  const session = await context.newCDPSession(page);
  let fingers = [];
  const send = (type) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : fingers.map(({ x, y, id }) => ({ x, y, id })) });
  return {
    down: async (id, x, y) => {
      fingers.push({ id, x, y });
      await send('touchStart');
    },
    up: async (id) => {
      fingers = fingers.filter((finger) => finger.id !== id);
      await send(fingers.length ? 'touchMove' : 'touchEnd');
    },
  };
}

// The centre of a key of the page's keyboard, by its label, in page pixels.
export async function keyCentre(page, label) {
  const box = await page.locator(`#keys button[aria-label="${label}"]`).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}
