// The browser game's tests, in Debian's chromium: the first frame, text and
// picture the same as the desktop's to the pixel, a word played from the
// player's own one-word list, the high score kept over a reload, the last
// game's result shared through the page's clipboard, the help
// page, an idle page that runs no code, and no console error anywhere.
//
//   node tests/web/run-tests.mjs      (after make web; make test-web does both)
//   TIRVO_WEB_ONLY='phone|sounds' node tests/web/run-tests.mjs      (the tests named so)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { compareWithPng, desktopScreens, keyCentre, launch, root, scriptClock, serve, settled,
         touchScreen } from './support.mjs';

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
const idle = desktopScreens(['press No', 'shot idle.png']);
// The day's run on the desktop, on the browser's date today.
const now = new Date();
const today = [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
const dailyRun = desktopScreens([`clock ${today} 12:00:00`, 'press No', 'menu Game Daily Run', 'shot daily.png']);
const noScores = desktopScreens(['tap 158 219', 'menu Options Scores', 'shot scores.png']);
// Pause when I leave ticked, a new game, and the player gone from the window.
const left = desktopScreens(
  ['press No', 'menu Options More Options...', 'press Pause when I leave', 'press ok',
   'menu Game New', 'leave', 'shot left.png', 'wait 3000', 'shot still.png'],
  { 'tirvowords.txt': 'CRANE\n' });

// What axe-core finds wrong with a page: rule, and the first places.
async function axeViolations(tab) {
  await tab.addScriptTag({ path: path.join(root, 'tests/web/node_modules/axe-core/axe.min.js') });
  const found = await tab.evaluate(async () => (await axe.run(document)).violations);
  return found.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
}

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
// TIRVO_WEB_ONLY=PATTERN runs only the tests whose names match it (those that
// open a browser of their own stand alone; the others follow each other).
async function check(name, body) {
  if (process.env.TIRVO_WEB_ONLY && !new RegExp(process.env.TIRVO_WEB_ONLY).test(name)) return;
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

// The player's own list chosen with "Use my own words..."; the page starts
// the game again, once the player has said so if a game may be under way.
async function useOwnWords(name, text) {
  const navigated = page.waitForNavigation();
  await page.setInputFiles('#words-file', { name, mimeType: 'text/plain', buffer: Buffer.from(text) });
  if (await page.locator('#ask').isVisible()) await page.click('#ask-yes');
  await navigated;
  await settled(page);
}

// A browser of its own at the game's welcome box, and its first tab.
async function openAtGame() {
  const opened = await open();
  const tab = opened.context.pages()[0];
  await tab.goto(server.url);
  await settled(tab);
  return [opened, tab];
}

// A tab that chose a one-word list of its own on the page, at the welcome box
// of the game started again with it.
async function withOneWord(tab, word = 'CRANE') {
  await Promise.all([
    tab.waitForNavigation(),
    tab.setInputFiles('#words-file', { name: 'w.txt', mimeType: 'text/plain', buffer: Buffer.from(`${word}\n`) }),
  ]);
  await settled(tab);
}

// Pixels of a colour in a box of the canvas.
async function countColour(box, test, tab = page) {
  return tab.evaluate(([[x, y, w, h], source]) => {
    const data = Module.tirvoPicture.getContext('2d').getImageData(x, y, w, h).data;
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

await check('the sounds made in the page are the desktop\'s', async () => {
  // Made from the first key or tap on, one a turn of the page's event loop.
  const names = ['ding', 'ahooga', 'chimes', 'ow', 'fogblast', 'clap'];
  await page.waitForFunction((all) => all.every((name) => {
    try {
      return Module.tirvoFile(`/data/${name}.wav`).length > 44;
    } catch (e) {
      return false;
    }
  }), names, { timeout: 10000 });
  for (const name of names) {
    const desktop = fs.readFileSync(path.join(root, 'build/share/tirvo', `${name}.wav`));
    const made = Buffer.from(await page.evaluate((file) => Array.from(Module.tirvoFile(file)), `/data/${name}.wav`));
    assert.equal(made.length, desktop.length, `${name}.wav: ${made.length} bytes, the desktop's ${desktop.length}`);
    assert.ok(made.subarray(0, 44).equals(desktop.subarray(0, 44)), `${name}.wav: another header`);
    let furthest = 0;
    for (let i = 44; i < made.length; i += 2) furthest = Math.max(furthest, Math.abs(made.readInt16LE(i) - desktop.readInt16LE(i)));
    // The browser's maths library may round a last bit otherwise than the desktop's.
    assert.ok(furthest <= 1, `${name}.wav: a sample ${furthest} steps from the desktop's`);
  }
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
  assert.match(await page.locator('#message').innerText(), /tirvowords\.txt:2: "xyz" is not a word of five letters/,
               'the page says which line');
  await Promise.all([page.waitForNavigation(), page.click('#shipped-words')]);
  await settled(page);
  await sameAsDesktop(path.join(welcome, 'welcome.png'), 'the welcome box with the shipped words');
});

await check('Help opens the help page in a new tab', async () => {
  const [help] = await Promise.all([browser.context.waitForEvent('page'), page.keyboard.press('F1')]);
  await help.waitForLoadState();
  assert.match(help.url(), /\/Tirvo\.htm#Playing_Tirvo$/);
  // The browser's own help: the page's buttons, the phone and installing, not the desktop's folders.
  const text = await help.locator('body').innerText();
  for (const wanted of ['Use my own words...', 'On a phone or a tablet', 'Add to Home Screen', 'Where your scores are kept']) {
    assert.ok(text.includes(wanted), `the help says nothing of "${wanted}"`);
  }
  assert.ok(!text.includes('.local/share') && !text.includes('F11'), 'the help speaks of the desktop');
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
  if (process.env.TIRVO_WEB_DEBUG) await page.screenshot({ path: '/tmp/pause-debug.png' });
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

await check('mid-game, a new list is used only when the player says so', async () => {
  await page.setInputFiles('#words-file', { name: 'w.txt', mimeType: 'text/plain', buffer: Buffer.from('CRANE\n') });
  assert.ok(await page.locator('#ask').isVisible(), 'the page does not ask');
  const started = await page.evaluate(() => performance.timeOrigin);
  await page.click('#ask-no');
  assert.equal(await page.evaluate(() => performance.timeOrigin), started, 'the game was started again');
  assert.ok(!(await page.locator('#ask').isVisible()), 'the question stays up');
});

await check('a list of 10 MB is refused with a message on the page', async () => {
  const started = await page.evaluate(() => performance.timeOrigin);
  await page.setInputFiles('#words-file', { name: 'huge.txt', mimeType: 'text/plain',
                                            buffer: Buffer.alloc(10 * 1024 * 1024, 'CRANE\n') });
  assert.match(await page.locator('#message').innerText(), /huge\.txt" is 10240 KB: a word list may be at most 64 KB/);
  assert.ok(!(await page.locator('#ask').isVisible()), 'asked about a list that is refused');
  assert.equal(await page.evaluate(() => performance.timeOrigin), started, 'the game was started again');
});

await check('Exit ends the game, the dimmed screen is the game\'s without the menu, and Play again takes Enter', async () => {
  await page.reload();
  await settled(page);
  await page.keyboard.press('n');
  await settled(page);
  await page.keyboard.press('Alt+g');
  await settled(page);
  const { differing } = await compareWithPng(page, path.join(idle, 'idle.png'));
  assert.ok(differing > 0, 'the Game menu did not open');
  await page.keyboard.press('x');  // Exit
  await page.waitForFunction(() => Module.tirvoExitCode === 0, null, { timeout: 5000 });
  assert.ok(await page.locator('#ended').isVisible(), 'no "Play again" on the page');
  await sameAsDesktop(path.join(idle, 'idle.png'), 'the dimmed last screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await settled(page);
});

await check('F6, Tab and Enter reach and work the page\'s controls, and the game keeps its keys', async () => {
  await page.keyboard.press('F6');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'words-file');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'shipped-words');
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'none',
                  'no visible focus on the button');
  for (const id of ['share-result', 'daily', 'help']) {
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), id);
  }
  for (let back = 0; back < 3; ++back) await page.keyboard.press('Shift+Tab');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await settled(page);
  // The game has its keys, Tab among them: Tab and Enter answer the welcome box's No.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await settled(page);
  await page.keyboard.press('Control+a');
  await settled(page);
  await sameAsDesktop(path.join(about, 'about.png'), 'the About box after Tab and Enter');
  // F6 again: to the page's buttons and back to the game, at the About box's control.
  await page.keyboard.press('F6');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'words-file');
  await page.keyboard.press('F6');
  assert.ok(await page.evaluate(() => document.getElementById('mirror').contains(document.activeElement)),
            'F6 did not go back to the game\'s box');
  await page.keyboard.press('Enter');
  await settled(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the box closed, the focus is not the screen\'s');
});

await check('the page\'s #daily link opens straight into the day\'s run, the desktop\'s words', async () => {
  await page.goto('about:blank');  // a new load, not a move to an anchor of the same page
  await page.goto(`${server.url}#daily`);
  await settled(page);
  // The title bar names the day's run and its date, and the first row shows
  // the same first letter as the desktop's run of the same day.
  // (The title bar's right end shows the time of day.)
  for (const [box, what] of [[[0, 0, 180, 26], 'the title'], [[20, 96, 15, 14], 'the clue letter']]) {
    const { differing, first } = await compareWithPng(page, path.join(dailyRun, 'daily.png'), box);
    assert.equal(differing, 0, `${what}: ${differing} pixels differ from the desktop's day's run, the first at ${first}`);
  }
  await page.goto(server.url);
  await settled(page);
});

await check('axe-core finds nothing wrong with the page', async () => {
  await page.reload();
  await settled(page);
  assert.deepEqual(await axeViolations(page), []);
});

await browser.close();

await check('every screen pixel is a square of whole device pixels at six device-pixel ratios', async () => {
  const tab = await open();
  try {
    const pageOf = tab.context.pages()[0];
    await pageOf.goto(server.url);
    await settled(pageOf);
    const session = await tab.context.newCDPSession(pageOf);
    // Each with a window size of its own: headless, a new ratio alone fires no event.
    for (const [ratio, width, height, mobile] of [[1, 800, 700, false], [1.25, 801, 700, false],
                                                  [1.5, 802, 700, false], [2, 803, 700, false],
                                                  [2.625, 412, 915, true], [3, 390, 844, true]]) {
      await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile });
      await pageOf.waitForFunction((r) => Module.tirvoLaidOutAt === r, ratio, { timeout: 20000 }).catch(async () => {
        throw new Error(`at ${ratio}x: laid out at ${await pageOf.evaluate(() => [devicePixelRatio, Module.tirvoLaidOutAt])}`);
      });
      const found = await pageOf.evaluate(() => {
        const canvas = document.getElementById('screen');
        const f = canvas.width / 240;
        const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const picture = Module.tirvoPicture.getContext('2d').getImageData(0, 0, 240, 320).data;
        let wrong = 0;
        for (let y = 0; y < canvas.height; ++y) {
          for (let x = 0; x < canvas.width; ++x) {
            const i = (y * canvas.width + x) * 4;
            const j = (Math.floor(y / f) * 240 + Math.floor(x / f)) * 4;
            if (shown[i] !== picture[j] || shown[i + 1] !== picture[j + 1] || shown[i + 2] !== picture[j + 2]) wrong += 1;
          }
        }
        const box = canvas.getBoundingClientRect();
        return { f, width: canvas.width, height: canvas.height, wrong,
                 device: [box.width * devicePixelRatio, box.height * devicePixelRatio],
                 left: box.left * devicePixelRatio, top: box.top * devicePixelRatio };
      });
      const at = `at ${ratio}x`;
      assert.ok(Number.isInteger(found.f) && found.f >= 1, `${at}: ${found.f} device pixels a screen pixel`);
      assert.equal(found.height, 320 * found.f, `${at}: the canvas's rows`);
      // The browser lays the canvas over as many device pixels as it holds
      // (page sizes are kept in 64ths of a page pixel: within that).
      assert.ok(Math.abs(found.device[0] - found.width) <= 0.05 && Math.abs(found.device[1] - found.height) <= 0.05,
                `${at}: ${found.device} device pixels covered by a canvas of ${found.width} x ${found.height}`);
      assert.equal(found.wrong, 0, `${at}: device pixels that are not their screen pixel's`);
      // Page positions are kept in 64ths of a page pixel: within that of a device pixel's edge.
      assert.ok(Math.abs(found.left - Math.round(found.left)) <= 0.05 && Math.abs(found.top - Math.round(found.top)) <= 0.05,
                `${at}: the canvas starts between device pixels (${found.left}, ${found.top})`);
    }
  } finally {
    await tab.close();
  }
});

// A phone held upright and on its side, and a tablet.
const phones = {
  upright: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  side: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

await check('on a phone the screen fills the width at a whole scale, and two thumbs type a word', async () => {
  const phone = await open(phones.upright);
  try {
    const touch = phone.context.pages()[0];
    await touch.goto(server.url);
    await settled(touch);
    const box = await touch.locator('#screen').boundingBox();
    // 240 x 320 at four device pixels each: the most that fits 1170 device pixels across.
    assert.deepEqual(await touch.evaluate(() => [document.getElementById('screen').width,
                                                 document.getElementById('screen').height]), [960, 1280]);
    assert.ok(Math.abs(box.width * 3 - 960) <= 0.05 && Math.abs(box.height * 3 - 1280) <= 0.05,
              `the canvas covers ${box.width * 3} x ${box.height * 3} device pixels`);
    assert.ok(Math.abs(box.x * 3 - Math.floor((1170 - 960) / 2)) <= 0.05, `the screen starts at ${box.x * 3}`);
    assert.equal(box.y, 0);
    await withOneWord(touch);
    assert.ok(!(await touch.locator('#keys').isVisible()), 'the keyboard is up before the game wants letters');
    await touch.touchscreen.tap(box.x + (81.5 * box.width) / 240, box.y + (219.5 * box.height) / 320);  // Yes
    await settled(touch);
    assert.ok(await touch.locator('#keys').isVisible(), 'no keyboard while the game wants letters');
    // The game's own panel is not on the screen: its grey-blue is nowhere below the board.
    const panelGrey = await countColour([0, 214, 240, 80], 'r === 150 && g === 160 && b === 180', touch);
    assert.equal(panelGrey, 0, 'the game\'s panel is still drawn');
    // C down, R down, C up, R up; A down, N down, N up, A up; E.
    const fingers = await touchScreen(phone.context, touch);
    const at = {};
    for (const letter of 'CRANE') at[letter] = await keyCentre(touch, letter);
    await fingers.down(1, ...at.C);
    await fingers.down(2, ...at.R);
    await fingers.up(1);
    await fingers.up(2);
    await fingers.down(3, ...at.A);
    await fingers.down(4, ...at.N);
    await fingers.up(4);
    await fingers.up(3);
    await fingers.down(5, ...at.E);
    await fingers.up(5);
    await settled(touch);
    // The board and the banner; the row times to the right are the player's own.
    const { differing, first } = await compareWithPng(touch, path.join(played, 'solved.png'), [0, 0, 190, 214]);
    assert.equal(differing, 0, `the word typed with two thumbs: ${differing} pixels differ, the first at ${first}`);
    // Nothing that raises the phone's own keyboard has the focus.
    assert.ok(await touch.evaluate(() => {
      const focus = document.activeElement;
      return !['INPUT', 'TEXTAREA', 'SELECT'].includes(focus.tagName) && !focus.isContentEditable;
    }), 'a field that raises the phone\'s keyboard has the focus');
    assert.deepEqual(await axeViolations(touch), []);
  } finally {
    await phone.close();
  }
});

await check('the page\'s keys are at least 44 page pixels, upright, on its side and on a tablet', async () => {
  for (const [name, options] of Object.entries(phones)) {
    const phone = await open(options);
    try {
      const touch = phone.context.pages()[0];
      await touch.goto(server.url);
      await settled(touch);
      await touch.keyboard.press('Enter');  // Yes: the game wants letters
      await settled(touch);
      const sizes = await touch.evaluate(() => [...document.querySelectorAll('#keys button')].map((key) => {
        const box = key.getBoundingClientRect();
        return [key.getAttribute('aria-label'), box.width, box.height, box.right <= innerWidth && box.bottom <= innerHeight];
      }));
      assert.equal(sizes.length, 28, `${name}: keys`);
      for (const [label, width, height, inside] of sizes) {
        assert.ok(inside, `${name}: ${label} is off the page`);
        assert.ok(height >= 44, `${name}: ${label} is ${height} pixels tall`);
        // Upright, ten keys share the phone's width: 39 pixels each on a phone 390 wide.
        const least = name === 'upright' ? Math.min(44, options.viewport.width / 10) : 44;
        assert.ok(width >= least, `${name}: ${label} is ${width} pixels wide`);
      }
    } finally {
      await phone.close();
    }
  }
});

// The cache the service worker serves the game from, once it holds every file.
async function installedCache(tab) {
  return tab.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const name = (await caches.keys()).find((key) => key.startsWith('tirvo-') && key !== 'tirvo-fetched');
      if (name && (await (await caches.open(name)).keys()).length >= 11 && navigator.serviceWorker.controller) {
        return name;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
}

// From the start of a reload to the first frame, in ms.
async function reloadToFirstFrame(tab) {
  await tab.reload({ waitUntil: 'commit' });
  await settled(tab);
  return tab.evaluate(() => Module.tirvoFirstFrame);
}

await check('installed, the game starts and plays offline; nothing is fetched twice', async () => {
  const installed = await open({ serviceWorkers: 'allow' });
  try {
    const tab = installed.context.pages()[0];
    server.sent.counts = {};
    await tab.goto(server.url);
    await settled(tab);
    await installedCache(tab);
    for (const name of ['/tirvo.js', '/tirvo.wasm', '/tirvo.data']) {
      assert.equal(server.sent.counts[name], 1, `${name} was sent ${server.sent.counts[name]} times`);
    }
    const manifest = await tab.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'), 'no 512-pixel icon');
    await installed.context.setOffline(true);
    await tab.reload();
    await settled(tab);
    await sameAsDesktopOn(tab, path.join(welcome, 'welcome.png'), 'the welcome box offline');
  } finally {
    await installed.context.setOffline(false);
    await installed.close();
  }
});

await check('installed, a start against a site that never answers is as quick as offline', async () => {
  const installed = await open({ serviceWorkers: 'allow' });
  try {
    const tab = installed.context.pages()[0];
    await tab.goto(server.url);
    await settled(tab);
    await installedCache(tab);
    const offline = [];
    const stalled = [];
    for (let run = 0; run < 3; ++run) {
      await installed.context.setOffline(true);
      offline.push(await reloadToFirstFrame(tab));
      await installed.context.setOffline(false);
      server.stall(true);
      stalled.push(await reloadToFirstFrame(tab));
      server.stall(false);
    }
    const median = (values) => [...values].sort((a, b) => a - b)[1];
    assert.ok(median(stalled) <= 1.5 * median(offline),
              `first frame against a silent site ${stalled.map(Math.round)} ms, offline ${offline.map(Math.round)} ms`);
    await sameAsDesktopOn(tab, path.join(welcome, 'welcome.png'), 'the welcome box against a silent site');
  } finally {
    server.stall(false);
    await installed.close();
  }
});

await check('idle after play costs what the welcome box costs, with the sound suspended', async () => {
  const [tab, pageOf] = await openAtGame();
  try {
    await withOneWord(pageOf);
    const session = await tab.context.newCDPSession(pageOf);
    await session.send('Performance.enable');
    const busy = async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const idleFor = async () => {
      const before = await busy();
      await pageOf.waitForTimeout(3000);
      return (await busy()) - before;
    };
    const welcomeIdle = await idleFor();
    // A word solved: keys, the word's chimes, then the game waits for the next word.
    await pageOf.keyboard.press('Enter');
    await pageOf.keyboard.type('crane');
    await pageOf.waitForFunction(() => (Module.tirvoSoundsStarted || []).includes('/data/chimes.wav'), null,
                                 { timeout: 5000 });
    await settled(pageOf);
    await pageOf.waitForFunction(() => Module.tirvoAudioState() === 'suspended', null, { timeout: 5000 })
      .catch(() => {});
    assert.equal(await pageOf.evaluate(() => Module.tirvoAudioState()), 'suspended', 'the sound is not suspended');
    const afterPlay = await idleFor();
    // 1 ms of allowance for the measuring itself.
    assert.ok(afterPlay <= 1.5 * welcomeIdle + 0.001,
              `idle after play ${(afterPlay * 1000).toFixed(1)} ms in 3 s, at the welcome box ${(welcomeIdle * 1000).toFixed(1)} ms`);
  } finally {
    await tab.close();
  }
});

await check('a judged row is said in the page\'s live region, as the accessibility tree shows it', async () => {
  const [tab, pageOf] = await openAtGame();
  try {
    await withOneWord(pageOf);
    await pageOf.keyboard.press('Enter');  // Yes: ready to rumble
    await pageOf.keyboard.type('bbbbb');
    await settled(pageOf);
    assert.match(await pageOf.locator('#said').innerText(), /^Row 1: B B B B B\./);
    const session = await tab.context.newCDPSession(pageOf);
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const named = (pattern) => nodes.some((node) => !node.ignored && pattern.test((node.name && node.name.value) || ''));
    assert.ok(nodes.some((node) => node.role && node.role.value === 'status'), 'no status region in the tree');
    assert.ok(named(/^Row 1: B B B B B\./), 'the tree does not hold the row\'s summary');
    // The same row again: said again, in a new paragraph.
    await pageOf.keyboard.type('bbbbb');
    await settled(pageOf);
    assert.match(await pageOf.locator('#said').innerText(), /^Row 2: B B B B B\./);
  } finally {
    await tab.close();
  }
});

await check('the game\'s boxes, dialogs and menus are controls in the accessibility tree, pressed through it', async () => {
  const [tab, pageOf] = await openAtGame();
  try {
    const session = await tab.context.newCDPSession(pageOf);
    // The tree's nodes that are not ignored, as role, name and the states asked of them.
    const tree = async () => (await session.send('Accessibility.getFullAXTree')).nodes
      .filter((node) => !node.ignored)
      .map((node) => {
        const state = {};
        for (const property of node.properties || []) state[property.name] = property.value.value;
        return { role: node.role && node.role.value, name: (node.name && node.name.value) || '',
                 dom: node.backendDOMNodeId, ...state };
      });
    const find = async (role, name) => (await tree()).find((node) => node.role === role && node.name === name);
    // A press as the screen reader makes it: the tree's node, clicked.
    const press = async (role, name) => {
      const node = await find(role, name);
      assert.ok(node, `no ${role} named "${name}" in the tree`);
      const { object } = await session.send('DOM.resolveNode', { backendNodeId: node.dom });
      await session.send('Runtime.callFunctionOn', { objectId: object.objectId,
                                                     functionDeclaration: 'function() { this.click(); }' });
      await settled(pageOf);
    };
    const focused = async () => (await tree()).find((node) => node.focused && node.role !== 'RootWebArea');

    // The welcome box: a modal dialog with its text, its buttons, the focus on Yes.
    const welcome = (await tree()).find((node) => node.role === 'dialog');
    assert.ok(welcome && welcome.modal, 'no modal dialog at the welcome box');
    assert.ok(await find('button', 'No'), 'the welcome box has no No button');
    assert.deepEqual([(await focused()).role, (await focused()).name], ['button', 'Yes']);
    assert.deepEqual(await axeViolations(pageOf), [], 'at the welcome box');
    await press('button', 'No');
    assert.equal((await tree()).find((node) => node.role === 'dialog'), undefined, 'No left the box open');
    assert.equal(await pageOf.evaluate(() => document.activeElement.id), 'screen', 'the focus did not go back');

    // The menu bar and its menu; Settings, a radio button chosen, and OK.
    assert.ok(await find('menubar', 'Menu bar'), 'no menu bar');
    await press('menuitem', 'Options');
    assert.ok(await find('menu', 'Options'), 'the Options menu did not open');
    await press('menuitem', 'Settings');
    assert.ok(await find('dialog', 'Tirvo Settings'), 'Settings did not open');
    assert.equal((await focused()).role === 'button' || (await focused()).role === 'radio', true);
    const radios = (await tree()).filter((node) => node.role === 'radio');
    assert.equal(radios.length, 4, 'Settings has four levels');
    const other = radios.find((node) => node.checked !== 'true');
    await press('radio', other.name);
    assert.equal((await find('radio', other.name)).checked, 'true', 'the radio button pressed is not chosen');
    assert.deepEqual(await axeViolations(pageOf), [], 'in Settings');
    await press('button', 'OK');
    assert.equal(await find('dialog', 'Tirvo Settings'), undefined, 'OK left Settings open');
    assert.equal(await pageOf.evaluate(() => document.activeElement.id), 'screen');

    // More Options: a check box, and Done of the screen's top bar.
    await press('menuitem', 'Options');
    await press('menuitem', 'More Options...');
    const box = (await tree()).find((node) => node.role === 'checkbox');
    assert.ok(box, 'More Options has no check box');
    await press('checkbox', box.name);
    assert.notEqual((await find('checkbox', box.name)).checked, box.checked, 'the check box did not change');
    assert.deepEqual(await axeViolations(pageOf), [], 'in More Options');
    await press('checkbox', box.name);
    await press('button', 'Done');
    assert.equal((await tree()).find((node) => node.role === 'dialog'), undefined, 'Done left More Options open');

    // The high-score screen, and play: a judged row in the live region.
    await press('menuitem', 'Options');
    await press('menuitem', 'Scores');
    assert.deepEqual(await axeViolations(pageOf), [], 'on the high-score screen');
    await pageOf.keyboard.press('Escape');
    await press('menuitem', 'Game');
    await press('menuitem', 'New');
    await pageOf.keyboard.type('bbbbb');
    await settled(pageOf);
    assert.ok((await tree()).some((node) => /^Row 1: /.test(node.name)), 'no row summary in the tree');
    assert.deepEqual(await axeViolations(pageOf), [], 'during play');
    // A time-out and the next row, said in the same turn: the live region holds both.
    await pageOf.clock.install();
    await pageOf.keyboard.press('2');  // a wait on the page's clock from now on
    await pageOf.clock.runFor(30000);
    assert.deepEqual(await pageOf.locator('#said p').allInnerTexts(),
                     ['Time is up. 2 lives left.', 'Row 2: nothing typed.']);
  } finally {
    await tab.close();
  }
});

await check('two tabs of the game: a save in one keeps the high score the other saved', async () => {
  const [two, first] = await openAtGame();
  try {
    await withOneWord(first);
    // The second tab starts before the first has a high score.
    const second = await two.context.newPage();
    await second.goto(server.url);
    await settled(second);
    await first.bringToFront();
    await first.keyboard.press('Enter');  // Yes: ready to rumble
    await first.keyboard.type('crane');
    await first.keyboard.press('Enter');
    for (let life = 0; life < 3; ++life) {
      for (let row = 0; row < 5; ++row) await first.keyboard.type('bbbbb');
      await first.keyboard.press('Enter');
    }
    await settled(first);
    await first.evaluate(() => Module.tirvoSaved());
    const settingsIn = async (tab) => tab.evaluate(() => {
      const bytes = Module.tirvoFile('/player/data/tirvo/tirvo.ini');
      return Array.from(new Int32Array(bytes.buffer, bytes.byteOffset, 7));
    });
    // The score is the seconds left: a second more or less on a loaded machine.
    const best = (await settingsIn(first))[0];
    assert.ok(best >= 120, `the first tab kept a Novice high score of ${best}`);
    // The second tab switches the sound off, which saves tirvo.ini again.
    await second.bringToFront();
    for (const key of ['n', 'Alt+o', 'o']) await second.keyboard.press(key);
    await settled(second);
    await second.evaluate(() => Module.tirvoSaved());
    const saved = await settingsIn(second);
    assert.equal(saved[0], best, `the second tab's save lost the first tab's high score: ${saved}`);
    assert.equal(saved[6], 0, `the second tab's sound switch was not saved: ${saved}`);
  } finally {
    await two.close();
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
