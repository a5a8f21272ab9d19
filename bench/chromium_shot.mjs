// Takes full-page screenshots of local pages with headless Chromium through
// the DevTools protocol (playwright-core), at a viewport 800 pixels wide.
//
// One-shot: node chromium_shot.mjs CHROMIUM PAGE.html OUT.png [WARM_OUT.png]
//   a new browser for the page; prints one JSON line of timings (ms):
//   launch  start of the browser until it answers
//   page    new page, load of the file, full-page screenshot written (cold)
//   warm    the same again in a fresh page of the running browser (when asked)
// Resident: node chromium_shot.mjs --resident CHROMIUM LIST.txt OUT_FOLDER [ROUNDS]
//   one browser for every page of LIST.txt (one path a line), one after
//   another, ROUNDS times over (default 1); prints one JSON line:
//   {"launch": ms, "total": ms, "pages": [[ms of round 1, ...], ...], "sizes": [[w, h], ...]}
//
// The browser is started with exactly these switches (playwright adds none):
// the benchmark's own, a fresh profile folder, the pipe playwright talks
// through, no window at start, no scroll bars (so that pages lay out 800
// pixels wide, as the other tools do), and --no-sandbox only for root.
import { chromium } from 'playwright-core';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const now = () => Number(process.hrtime.bigint()) / 1e6;

async function launch(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), 'vellis-bench-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--no-startup-window',
                '--hide-scrollbars',
                // Local files only: every host name fails to resolve, at once.
                '--host-resolver-rules=MAP * ~NOTFOUND'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath, ignoreDefaultArgs: true, args });
  return { browser, profile };
}

async function shoot(browser, input, path) {
  const context = await browser.newContext({ viewport: { width: 800, height: 1 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(pathToFileURL(input).href, { waitUntil: 'load', timeout: 600000 });
  await page.screenshot({ path, fullPage: true, timeout: 600000 });
  const size = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  await context.close();
  return size;
}

async function close({ browser, profile }) {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

async function oneShot([executablePath, input, output, warmOutput]) {
  const t0 = now();
  const started = await launch(executablePath);
  const t1 = now();
  const size = await shoot(started.browser, input, output);
  const t2 = now();
  const result = { launch: t1 - t0, page: t2 - t1, scroll_width: size[0], scroll_height: size[1] };
  if (warmOutput) {
    const t3 = now();
    await shoot(started.browser, input, warmOutput);
    result.warm = now() - t3;
  }
  await close(started);
  console.log(JSON.stringify(result));
}

async function resident([executablePath, list, folder, rounds = '1']) {
  const inputs = readFileSync(list, 'utf8').split('\n').filter((line) => line.length > 0);
  const t0 = now();
  const started = await launch(executablePath);
  const result = { launch: now() - t0, pages: inputs.map(() => []), sizes: [] };
  for (let round = 0; round < Number(rounds); ++round) {
    for (let i = 0; i < inputs.length; ++i) {
      const t = now();
      const size = await shoot(started.browser, inputs[i], join(folder, `${i}-${basename(inputs[i])}.png`));
      result.pages[i].push(now() - t);
      if (round === 0) result.sizes.push(size);
    }
  }
  await close(started);
  result.total = now() - t0;
  console.log(JSON.stringify(result));
}

const argv = process.argv.slice(2);
if (argv[0] === '--resident' && argv.length >= 4) {
  await resident(argv.slice(1));
} else if (argv.length >= 3 && !argv[0].startsWith('--')) {
  await oneShot(argv);
} else {
  console.error('usage: node chromium_shot.mjs CHROMIUM PAGE.html OUT.png [WARM_OUT.png]\n' +
                '       node chromium_shot.mjs --resident CHROMIUM LIST.txt OUT_FOLDER [ROUNDS]');
  process.exit(2);
}
