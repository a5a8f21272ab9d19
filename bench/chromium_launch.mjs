// Starts headless Chromium for the fidelity tools (playwright-core over the
// DevTools pipe) with a fixed set of switches and nothing of playwright's
// own: a fresh profile each time, no network services, and the sandbox
// off only for root, where Chromium refuses to start with it.
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function launchChromium(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), 'vellis-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--hide-scrollbars', `--user-data-dir=${profile}`,
                '--remote-debugging-pipe'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await chromium.launch({ executablePath, ignoreDefaultArgs: true, args });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the given layout width, one pixel tall: a full-page measure or
// picture is then exactly as tall as the content. `javaScript` false: the
// page's scripts do not run.
export async function newPage(browser, width, javaScript = true) {
  const context = await browser.newContext({ viewport: { width, height: 1 }, deviceScaleFactor: 1,
                                             javaScriptEnabled: javaScript });
  return { context, page: await context.newPage() };
}
