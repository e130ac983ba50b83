// The browser game's tests, in Debian's chromium: the first frame, text and
// picture the same as the desktop's to the pixel, a word played from the
// player's own one-word list, the high score kept over a reload, the last
// game's result shared through the page's clipboard, the help
// page, an idle page that runs no code, and no console error anywhere.
//
//   node tests/web/run-tests.mjs      (after make web; make test-web does both)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { compareWithPng, desktopScreens, launch, scriptClock, serve, settled } from './support.mjs';

// The desktop game's screens for the same steps, on the headless backend.
// Taps and keys go through the same input path in both.
const welcome = desktopScreens(['shot welcome.png']);
const about = desktopScreens(['tap 158 219', 'key Ctrl+A', 'shot about.png']);
const played = desktopScreens(
  ['press Yes', 'type crane', 'shot solved.png', 'key Enter',
   ...Array(3).fill([...Array(5).fill('type bbbbb'), 'key Enter']).flat(), 'shot over.png'],
  { 'tirvowords.txt': 'CRANE\n' });
// The input panel's keys C, R, A, N, E, by device pixel.
const panelKeys = [[96, 259], [84, 219], [24, 239], [168, 259], [60, 219]];
const tapped = desktopScreens(['tap 81 219', ...panelKeys.map(([x, y]) => `tap ${x} ${y}`), 'shot tapped.png'],
                              { 'tirvowords.txt': 'CRANE\n' });
const badList = desktopScreens(['shot bad.png'], { 'tirvowords.txt': 'HELLO\nxyz\n' });
// The high-score screen of a desktop game that kept the scores of that game.
const scores = desktopScreens(['tap 158 219', 'menu Options Scores', 'shot scores.png'], {
  'tirvowords.txt': 'CRANE\n',
  'tirvo.ini': fs.readFileSync(path.join(played, 'data/tirvo/tirvo.ini')),
});
const noScores = desktopScreens(['tap 158 219', 'menu Options Scores', 'shot scores.png']);
// Pause when I leave ticked, a new game, and the player gone from the window.
const left = desktopScreens(
  ['press No', 'menu Options More Options...', 'press Pause when I leave', 'press ok',
   'menu Game New', 'leave', 'shot left.png', 'wait 3000', 'shot still.png'],
  { 'tirvowords.txt': 'CRANE\n' });

const server = await serve();
const problems = [];
// A browser with a profile of its own, every console error and page error noted.
async function open(options) {
  const opened = await launch(options);
  opened.context.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  opened.context.on('weberror', (error) => problems.push(`page error: ${error.error().message}`));
  return opened;
}
const browser = await open();
const page = browser.context.pages()[0] || (await browser.context.newPage());

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, null]);
  } catch (error) {
    results.push([name, error]);
  }
}

async function sameAsDesktop(png, what) {
  await sameAsDesktopOn(page, png, what);
}

async function sameAsDesktopOn(tab, png, what) {
  const { differing, first } = await compareWithPng(tab, png);
  assert.equal(differing, 0, `${what}: ${differing} pixels differ from the desktop's, the first at ${first}`);
}

// The player's own list chosen with "Use my own words..."; the page starts the game again.
async function useOwnWords(name, text) {
  await Promise.all([
    page.waitForNavigation(),
    page.setInputFiles('#words-file', { name, mimeType: 'text/plain', buffer: Buffer.from(text) }),
  ]);
  await settled(page);
}

// Pixels of a colour in a box of the canvas.
async function countColour(box, test) {
  return page.evaluate(([[x, y, w, h], source]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data;
    const wanted = new Function('r', 'g', 'b', `return ${source};`);
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (wanted(data[i], data[i + 1], data[i + 2])) count += 1;
    return count;
  }, [box, test]);
}

await check('the page loads and draws its first frame', async () => {
  await page.goto(server.url);
  await settled(page);
  const first = await page.evaluate(() => Module.tirvoFirstFrame);
  assert.ok(first > 0 && first < 5000, `first frame at ${first} ms`);
});

await check('the welcome box is drawn as on the desktop, text and picture', async () => {
  await sameAsDesktop(path.join(welcome, 'welcome.png'), 'the welcome box');
});

await check('a tap and Ctrl+A show the About box as on the desktop', async () => {
  const box = await page.locator('#screen').boundingBox();
  // The device pixel (158, 219), the No button, in page pixels.
  await page.mouse.click(box.x + (158.5 * box.width) / 240, box.y + (219.5 * box.height) / 320);
  await page.keyboard.press('Control+a');
  await settled(page);
  await sameAsDesktop(path.join(about, 'about.png'), 'the About box');
});

await check('an idle page runs no code', async () => {
  const scriptTime = await scriptClock(browser.context, page);
  const before = await scriptTime();
  await page.waitForTimeout(1000);
  const spent = (await scriptTime()) - before;
  // The few milliseconds of the measuring itself; a frame loop or polling would cost far more.
  assert.ok(spent < 0.02, `${(spent * 1000).toFixed(1)} ms of script in an idle second`);
});

await check('the player\'s own one-word list is used and a word is played', async () => {
  await useOwnWords('one-word.txt', 'crane\r\n');
  await page.keyboard.press('Enter');  // Yes: ready to rumble
  await page.keyboard.type('crane');
  await settled(page);
  // Five green letters in the first row's boxes, and the green banner below the board.
  for (let cell = 0; cell < 5; ++cell) {
    const green = await countColour([20 + cell * 15, 96, 15, 14], 'g > 150 && r < 80 && b < 80');
    assert.ok(green >= 10, `letter ${cell + 1} of the first row has ${green} green pixels`);
  }
  const banner = await countColour([10, 186, 200, 16], 'g > 150 && r < 80 && b < 80');
  assert.ok(banner >= 100, `the banner has ${banner} green pixels`);
  await sameAsDesktop(path.join(played, 'solved.png'), 'the solved board');
  // The keys woke the page's sound: the word's chimes were decoded and started.
  await page.waitForFunction(() => (Module.tirvoSoundsStarted || []).includes('/data/chimes.wav'),
                             null, { timeout: 5000 });
});

await check('a game lost to the end gives a new high score', async () => {
  await page.keyboard.press('Enter');
  for (let life = 0; life < 3; ++life) {
    for (let row = 0; row < 5; ++row) await page.keyboard.type('bbbbb');
    await page.keyboard.press('Enter');
  }
  await settled(page);
  await sameAsDesktop(path.join(played, 'over.png'), 'the end of the game');
  await page.evaluate(() => Module.tirvoSaved());
});

await check('the high score is still there after a reload', async () => {
  await page.reload();
  await settled(page);
  await page.keyboard.press('n');
  await page.keyboard.press('Alt+o');
  await page.keyboard.press('s');
  await settled(page);
  await sameAsDesktop(path.join(scores, 'scores.png'), 'the high scores after a reload');
  const { differing } = await compareWithPng(page, path.join(noScores, 'scores.png'));
  assert.ok(differing > 0, 'the high scores are those of a game never played');
});

await check('Share result puts the last game\'s result on the page\'s clipboard', async () => {
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'],
                                         { origin: new URL(server.url).origin });
  await page.click('#share-result');
  await page.waitForFunction(() => Module.tirvoCopied !== undefined, null, { timeout: 5000 });
  const text = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(text, ['Tirvo \u00b7 Novice \u00b7 125 \u00b7 1/4 words', '\u{1F7E9} row 1, 25 s left',
                      ...Array(3).fill('\u{1F7E5}'.repeat(5) + ' missed')].join('\n'));
});

await check('an unusable list of the player\'s is said and the shipped words are played', async () => {
  const warnings = [];
  const listen = (message) => { if (message.type() === 'warning') warnings.push(message.text()); };
  page.on('console', listen);
  await useOwnWords('bad.txt', 'HELLO\nxyz\n');
  page.off('console', listen);
  await sameAsDesktop(path.join(badList, 'bad.png'), 'the box about the list');
  assert.ok(warnings.some((w) => w.includes('tirvowords.txt:2: "xyz" is not a word of five letters')),
            `the console says which line: ${JSON.stringify(warnings)}`);
  await Promise.all([page.waitForNavigation(), page.click('#shipped-words')]);
  await settled(page);
  await sameAsDesktop(path.join(welcome, 'welcome.png'), 'the welcome box with the shipped words');
});

await check('Help opens the help page in a new tab', async () => {
  const [help] = await Promise.all([browser.context.waitForEvent('page'), page.keyboard.press('F1')]);
  await help.waitForLoadState();
  assert.match(help.url(), /\/Tirvo\.htm#Playing_Tirvo$/);
  await help.close();
});

await check('with Pause when I leave ticked, leaving the tab holds the row\'s clock', async () => {
  await useOwnWords('one-word.txt', 'crane\n');
  // No to the welcome box; Options, More Options..., the third box, Done; Game, New.
  for (const key of ['n', 'Alt+o', 'm', 'Tab', 'Tab', 'Space', 'Enter', 'Alt+g', 'n']) {
    await page.keyboard.press(key);
  }
  await settled(page);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await settled(page);
  await sameAsDesktop(path.join(left, 'left.png'), 'the pause box on leaving');
  await page.waitForTimeout(1500);
  await sameAsDesktop(path.join(left, 'still.png'), 'the row\'s clock while away');
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await page.keyboard.press('Enter');  // OK: the row runs on
  await page.waitForTimeout(1500);
  await settled(page);
  const { differing } = await compareWithPng(page, path.join(left, 'still.png'));
  assert.ok(differing > 0, 'the row\'s clock stands still after OK');
});

await check('Quit ends the game and the page offers another', async () => {
  await page.keyboard.press('n');
  await page.keyboard.press('Control+q');
  await page.waitForFunction(() => Module.tirvoExitCode === 0, null, { timeout: 5000 });
  assert.ok(await page.locator('#ended').isVisible(), 'no "Play again" on the page');
});

await browser.close();

await check('on a phone the screen is crisp at a whole scale, and taps on the game\'s keys type', async () => {
  const phone = await open({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                               isMobile: true, hasTouch: true });
  try {
    const touch = phone.context.pages()[0];
    await touch.goto(server.url);
    await settled(touch);
    const box = await touch.locator('#screen').boundingBox();
    // 240 x 320 at four device pixels each: the most that fits 1170 device pixels across.
    assert.equal(Math.round(box.width * 3), 960);
    assert.equal(Math.round(box.height * 3), 1280);
    assert.equal(Math.round(box.x * 3), Math.floor((1170 - 960) / 2));
    assert.equal(await touch.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
                 'pixelated');
    await Promise.all([
      touch.waitForNavigation(),
      touch.setInputFiles('#words-file', { name: 'w.txt', mimeType: 'text/plain', buffer: Buffer.from('CRANE\n') }),
    ]);
    await settled(touch);
    const at = await touch.locator('#screen').boundingBox();
    for (const [x, y] of [[81, 219], ...panelKeys]) {
      await touch.touchscreen.tap(at.x + ((x + 0.5) * at.width) / 240, at.y + ((y + 0.5) * at.height) / 320);
      await settled(touch, 100);
    }
    const { differing, first } = await compareWithPng(touch, path.join(tapped, 'tapped.png'));
    assert.equal(differing, 0, `the word typed with taps: ${differing} pixels differ, the first at ${first}`);
    // Nothing that raises the phone's keyboard has the focus.
    assert.equal(await touch.evaluate(() => document.activeElement.tagName), 'BODY');
  } finally {
    await phone.close();
  }
});

await check('installed, the game starts and plays offline', async () => {
  const installed = await open({ serviceWorkers: 'allow' });
  try {
    const tab = installed.context.pages()[0];
    await tab.goto(server.url);
    await settled(tab);
    await tab.evaluate(async () => {
      await navigator.serviceWorker.ready;
      // Every file of the game is in the cache before it counts as installed.
      const cache = await caches.open('tirvo');
      for (;;) {
        if ((await cache.keys()).length >= 11) return;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    });
    const manifest = await tab.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'), 'no 512-pixel icon');
    await installed.context.setOffline(true);
    await tab.reload();
    await settled(tab);
    await sameAsDesktopOn(tab, path.join(welcome, 'welcome.png'), 'the welcome box offline');
  } finally {
    await installed.close();
  }
});

await server.close();
await check('no console error on the way, in any tab', async () => {
  assert.deepEqual(problems, []);
});

let failed = 0;
for (const [name, error] of results) {
  if (error) {
    failed += 1;
    console.log(`FAIL ${name}\n     ${error.message.split('\n').join('\n     ')}`);
  } else {
    console.log(`ok   ${name}`);
  }
}
console.log(failed ? `${failed} of ${results.length} browser tests failed` : `all ${results.length} browser tests passed`);
process.exit(failed ? 1 : 0);
