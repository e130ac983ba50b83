// The page as a phone and a desktop show it, for docs/screenshots/:
//   node tests/web/screenshots.mjs      (after make web)
// web-phone.png: 390 x 844 at three device pixels a page pixel, touch, a
// game under way typed on the game's own input panel; web-desktop.png:
// 1280 x 800, the welcome box.
import path from 'node:path';
import { launch, root, serve, settled } from './support.mjs';

const out = path.join(root, 'docs/screenshots');
const server = await serve();

const phone = await launch({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                             isMobile: true, hasTouch: true });
let page = phone.context.pages()[0];
await page.goto(server.url);
await settled(page);
const box = await page.locator('#screen').boundingBox();
const tap = async (x, y) => {
  await page.touchscreen.tap(box.x + ((x + 0.5) * box.width) / 240, box.y + ((y + 0.5) * box.height) / 320);
  await settled(page, 100);
};
await tap(81, 219);  // Yes
// S, T, O, N, E on the input panel's keys.
for (const [x, y] of [[48, 239], [108, 219], [204, 219], [168, 259], [60, 219]]) await tap(x, y);
await page.screenshot({ path: path.join(out, 'web-phone.png') });
await phone.close();

const desktop = await launch({ viewport: { width: 1280, height: 800 } });
page = desktop.context.pages()[0];
await page.goto(server.url);
await settled(page);
await page.screenshot({ path: path.join(out, 'web-desktop.png') });
await desktop.close();
await server.close();
