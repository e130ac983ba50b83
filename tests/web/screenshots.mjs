// The page as a phone and a desktop show it, for docs/screenshots/:
//   node tests/web/screenshots.mjs      (after make web)
// web-phone.png and web-phone-side.png: a 390 x 844 phone at three device
// pixels a page pixel, touch, upright and on its side, "Colour the keyboard"
// ticked and a game under way, a word typed on the page's keyboard;
// web-desktop.png: 1280 x 800, the welcome box.
import path from 'node:path';
import { keyCentre, launch, root, serve, settled } from './support.mjs';

const out = path.join(root, 'docs/screenshots');
const server = await serve();

async function phoneShot(viewport, file) {
  const phone = await launch({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = phone.context.pages()[0];
  await page.goto(server.url);
  await settled(page);
  // No to the welcome box; Options, More Options..., Colour the keyboard, Done; Game, New.
  for (const key of ['n', 'Alt+o', 'm', 'Tab', 'Space', 'Enter', 'Alt+g', 'n']) await page.keyboard.press(key);
  await settled(page);
  for (const letter of 'STONE') {
    await page.touchscreen.tap(...(await keyCentre(page, letter)));
    await settled(page, 100);
  }
  await page.screenshot({ path: path.join(out, file) });
  await phone.close();
}
await phoneShot({ width: 390, height: 844 }, 'web-phone.png');
await phoneShot({ width: 844, height: 390 }, 'web-phone-side.png');

const desktop = await launch({ viewport: { width: 1280, height: 800 } });
const page = desktop.context.pages()[0];
await page.goto(server.url);
await settled(page);
await page.screenshot({ path: path.join(out, 'web-desktop.png') });
await desktop.close();
await server.close();
