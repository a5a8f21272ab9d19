// Lays out small pages in headless Chromium and prints their boxes.
// Usage: node chromium_layout.mjs CHROMIUM CASES.json
//   CASES.json: [{"name", "html", "width"}, ...]; a case with "path" in
//   place of "html" is that file, read where it is.
// Prints one JSON array: per case {"name", "height", "width", "mode",
// "boxes": {id: [x, y, width, height]}, "fonts": {id: [family, ...]}}:
// the page's scroll size, its compatibility mode, the border boxes of the
// elements with an id (for inline elements, the union of their line
// fragments) and the fonts Chromium drew each of them with.
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, newPage } from './chromium_launch.mjs';

const [executablePath, casesPath] = process.argv.slice(2);
if (!executablePath || !casesPath) {
  console.error('usage: node chromium_layout.mjs CHROMIUM CASES.json');
  process.exit(2);
}
const cases = JSON.parse(readFileSync(casesPath, 'utf8'));
const folder = mkdtempSync(join(tmpdir(), 'vellis-cases-'));
const chromium = await launchChromium(executablePath);
const results = [];
try {
  for (const [index, c] of cases.entries()) {
    // From a file, as every page the plug-in shows: the compatibility
    // mode then comes from the page's own doctype.
    const file = c.path || join(folder, `case${index}.html`);
    if (!c.path) writeFileSync(file, c.html);
    const { context, page } = await newPage(chromium.browser, c.width || 800);
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const measured = await page.evaluate(() => {
      const boxes = {};
      for (const element of document.querySelectorAll("[id]")) {
        if (!element.checkVisibility()) continue;
        const r = element.getBoundingClientRect();
        boxes[element.id] = [r.x + window.scrollX, r.y + window.scrollY, r.width, r.height];
      }
      return { height: document.documentElement.scrollHeight, width: document.documentElement.scrollWidth,
               mode: document.compatMode, boxes };
    });
    const session = await context.newCDPSession(page);
    await session.send('DOM.enable');
    await session.send('CSS.enable');
    const { root } = await session.send('DOM.getDocument', { depth: -1 });
    const { nodeIds } = await session.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector: '[id]' });
    const fonts = {};
    for (const nodeId of nodeIds) {
      const { attributes } = await session.send('DOM.getAttributes', { nodeId });
      const id = attributes[attributes.indexOf('id') + 1];
      const { fonts: used } = await session.send('CSS.getPlatformFontsForNode', { nodeId });
      fonts[id] = used.map((f) => f.familyName);
    }
    results.push({ name: c.name, ...measured, fonts });
    await context.close();
  }
} finally {
  await chromium.close();
  rmSync(folder, { recursive: true, force: true });
}
console.log(JSON.stringify(results));
