// SPDX-License-Identifier: MIT
// Debian's chromium or, with KVUR_BROWSER=firefox, its Firefox ESR,
// headless, driven by puppeteer-core (chromium over its own protocol,
// Firefox over WebDriver BiDi), on the site that scripts/web.sh built
// (build/web, or KVUR_SITE) served on 127.0.0.1.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, beforeEach } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.KVUR_SITE ?? join(root, 'build/web');
export const engine = process.env.KVUR_BROWSER ?? 'chromium';
if (engine !== 'chromium' && engine !== 'firefox') throw new Error(`KVUR_BROWSER is chromium or firefox, not ${engine}`);
// The reason to skip a test that needs what only chromium's protocol
// offers, in the other browser; false in chromium.
export const needsChromium = (what) => engine !== 'chromium' && `${what}: chromium's protocol only`;
// The native build whose answers the page's are held against, and how its
// kvur-cli is run: in the locale of the tests.
export const nativeBuild = process.env.KVUR_NATIVE_BUILD ?? join(root, 'build/test');
export const kvurCli = join(nativeBuild, 'cli/kvur-cli');
export const nativeEnvironment = { ...process.env, LC_ALL: 'C.UTF-8' };

// What the page was built from: the desktop's reading of the window.
export async function formOf() {
  return (await import(pathToFileURL(join(site, 'form.js')))).default;
}

export function siteFiles() {
  const sw = readFileSync(join(site, 'sw.js'), 'utf8');
  return [...sw.match(/files: \{([^}]*)\}/)[1].matchAll(/'([^']*)': /g)].map((m) => m[1]);
}

// The window's client area of the desktop: the viewport.
export const viewport = { width: 517, height: 541 };

// `languages`: the browser's preferred languages, navigator.languages.
export async function launch(languages = 'en-US') {
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.KVUR_FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: { 'intl.accept_languages': languages },
    });
  }
  // Root may not run chromium's sandbox; the pages are this project's own.
  const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  return puppeteer.launch({
    executablePath: process.env.KVUR_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [...args, `--accept-lang=${languages}`],
  });
}

export async function startServer(port = 0) {
  const server = await serve(site, port);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The site's server and a browser for the tests of one file: started before
// them, closed after them; its fields are there once they start.
//   const served = servedSite();  … openPage(served.browser, served.url)
export function servedSite() {
  const served = {};
  before(async () => {
    Object.assign(served, await startServer());
    served.browser = await launch();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.close();
  });
  return served;
}

// The families of the fonts that the page has loaded from the site.
export function loadedFonts(page) {
  return page.evaluate(() => [...document.fonts].filter((face) => face.status === 'loaded').map((face) => face.family));
}

// A page with the site loaded and ready, in `context` (a browser or one of
// its contexts). Errors on the page fail the test that reads `errors`.
export async function openPage(context, url, { before } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => window.kvur !== undefined);
  await page.evaluate(() => window.kvur.ready);
  return { page, errors };
}

// A new page of the site before each test of a file, the last one closed:
//   const tab = pageEachTest(servedSite());  … tab.page, tab.errors
export function pageEachTest(served) {
  const tab = {};
  beforeEach(async () => {
    await tab.page?.close();
    Object.assign(tab, await openPage(served.browser, served.url));
  });
  return tab;
}

// The coefficient boxes given a, b and c as typing would leave them, and
// `button` clicked.
export async function runCommand(page, button, [a, b, c]) {
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) document.getElementById(id).value = value;
  }, { Edit1: a, Edit2: b, Edit3: c });
  await page.click(`#${button}`);
}
