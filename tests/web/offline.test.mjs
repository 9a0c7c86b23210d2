// SPDX-License-Identifier: MIT
// Offline: after one visit the service worker holds the whole site, and
// the page starts, answers and computes with the server gone.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, loadedFonts, openPage, siteFiles, startServer } from './browser.mjs';

let browser;

before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

test('a page visited once works with the server gone', async () => {
  const { server, url } = await startServer();
  const context = await browser.createBrowserContext();
  const first = await openPage(context, url);
  const cached = await first.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
  });
  assert.deepEqual(cached.sort(), siteFiles().map((file) => (file === './' ? '' : file)).sort());
  const manifest = await first.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.name, 'kvur');
  assert.ok(cached.includes(manifest.icons[0].src), 'the icon is cached');
  const second = await context.newPage();
  const closed = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  await closed;

  for (const page of [first.page, second]) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // A tab behind another draws no frames, and so takes no input.
    await page.bringToFront();
    if (page === first.page) await page.reload();
    else await page.goto(url);
    await page.waitForFunction(() => window.kvur !== undefined);
    await page.evaluate(() => window.kvur.ready);
    assert.deepEqual(await page.evaluate(() => window.kvur.answer({ format: '3ff8000000000000' })), { text: '1.5' });
    await page.type('#Edit1', '1');
    await page.type('#Edit2', '5');
    await page.type('#Edit3', '6');
    await page.click('#Button1');
    assert.equal(await page.$eval('#Label3', (label) => label.textContent), 'D=5*5-4*1*6=1');
    assert.deepEqual(await loadedFonts(page), ['Tahoma']);
    assert.deepEqual(errors, []);
  }
  await context.close();
});
