// Takes full-page screenshots of local pages with headless Chromium through
// the DevTools protocol (playwright-core), at a viewport 800 pixels wide.
// Usage: node chromium_shot.mjs CHROMIUM PAGE.html OUT.png [WARM_OUT.png]
// Prints one JSON line of timings in milliseconds:
//   launch  start of the browser until it answers
//   page    new page, load of the file, full-page screenshot written (cold)
//   warm    the same again in a fresh page of the running browser (when asked)
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';

const [executablePath, input, output, warmOutput] = process.argv.slice(2);
if (!executablePath || !input || !output) {
  console.error('usage: node chromium_shot.mjs CHROMIUM PAGE.html OUT.png [WARM_OUT.png]');
  process.exit(2);
}

const url = pathToFileURL(input).href;
const now = () => Number(process.hrtime.bigint()) / 1e6;

async function shoot(browser, path) {
  const context = await browser.newContext({ viewport: { width: 800, height: 1 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'load', timeout: 600000 });
  await page.screenshot({ path, fullPage: true, timeout: 600000 });
  const size = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  await context.close();
  return size;
}

const t0 = now();
const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run',
         // Local files only: every host name fails to resolve, at once.
         '--host-resolver-rules=MAP * ~NOTFOUND'],
});
const t1 = now();
const size = await shoot(browser, output);
const t2 = now();
const result = { launch: t1 - t0, page: t2 - t1, scroll_width: size[0], scroll_height: size[1] };
if (warmOutput) {
  const t3 = now();
  await shoot(browser, warmOutput);
  result.warm = now() - t3;
}
await browser.close();
console.log(JSON.stringify(result));
