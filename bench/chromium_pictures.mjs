// Full-page pictures of local pages in headless Chromium, 800 pixels wide,
// one browser for all of them (chromium_launch.mjs). Each page's body loses
// its border first, as the plug-in takes it away before it measures a page.
// Usage: node chromium_pictures.mjs CHROMIUM JOBS.json
//   JOBS.json: [{"page": PAGE.html, "picture": OUT.png, "javascript": false}, ...]
//   ("javascript" false: the page's scripts do not run; they run otherwise)
// Prints one JSON array: per job {"page", "height", "width"} (the page's
// scroll size) or {"page", "error"}.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchChromium, newPage } from './chromium_launch.mjs';

const [executablePath, jobsPath] = process.argv.slice(2);
if (!executablePath || !jobsPath) {
  console.error('usage: node chromium_pictures.mjs CHROMIUM JOBS.json');
  process.exit(2);
}
const jobs = JSON.parse(readFileSync(jobsPath, 'utf8'));
const chromium = await launchChromium(executablePath);
const results = [];
try {
  for (const job of jobs) {
    const { context, page } = await newPage(chromium.browser, 800, job.javascript !== false);
    try {
      await page.goto(pathToFileURL(job.page).href, { waitUntil: 'load', timeout: 120000 });
      await page.evaluate(() => { if (document.body) document.body.style.borderWidth = '0'; });
      await page.screenshot({ path: job.picture, fullPage: true, timeout: 120000 });
      const [width, height] = await page.evaluate(
        () => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
      results.push({ page: job.page, width, height });
    } catch (error) {
      results.push({ page: job.page, error: String(error).split('\n')[0] });
    }
    await context.close();
  }
} finally {
  await chromium.close();
}
console.log(JSON.stringify(results));
