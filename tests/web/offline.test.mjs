// SPDX-License-Identifier: MIT
// Offline: after one visit the service worker holds the whole site, and
// the page starts, answers and computes with the server gone.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../web/serve.mjs';
import { launch, loadedFonts, openPage, site, siteFiles, startServer } from './browser.mjs';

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

// The service worker takes what the page loaded from the browser's cache;
// a file that the browser holds from an earlier build is not taken.
test('a new build reaches the service worker though the browser holds the old files', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'kvur-site-'));
  cpSync(site, dir, { recursive: true });
  const server = await serve(dir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // What scripts/web.sh makes of a change to one file: its digest, and
    // the site's version, new in sw.js.
    const changed = `${readFileSync(join(dir, 'page/window.js'), 'utf8')}// the next build\n`;
    writeFileSync(join(dir, 'page/window.js'), changed);
    const digest = `sha256-${createHash('sha256').update(changed).digest('base64')}`;
    const sw = readFileSync(join(dir, 'sw.js'), 'utf8')
      .replace(/'page\/window\.js': '[^']*'/, `'page/window.js': '${digest}'`)
      .replace(/version: '[^']*'/, "version: 'next'");
    writeFileSync(join(dir, 'sw.js'), sw);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (worker && worker.state !== 'activated') {
        await new Promise((resolve, reject) => worker.addEventListener('statechange', () => {
          if (worker.state === 'activated') resolve();
          if (worker.state === 'redundant') reject(new Error('the new service worker failed to install'));
        }));
      }
    });
    const cached = await page.evaluate(async () => {
      const cache = await caches.open('kvur-next');
      return [await caches.keys(), await (await cache.match('page/window.js')).text()];
    });
    assert.deepEqual(cached, [['kvur-next'], changed]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// A cached file replaced by junk on the disk is known by its digest and
// fetched again: the page works on the next load, and the cache holds the
// file again.
test('a damaged cache entry is fetched again and put back', async () => {
  const { server, url } = await startServer();
  const context = await browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const damaged = ['kvur-module.wasm', 'kvur-module.js', 'page/main.js', 'page/window.js', 'style.css', './'];
    await page.evaluate(async (files) => {
      const cache = await caches.open((await caches.keys())[0]);
      for (const file of files) await cache.put(file, new Response('junk', { headers: { 'Content-Type': 'text/plain' } }));
    }, damaged);
    // Under the service worker's control the reload takes every file
    // through it.
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await page.reload();
    await page.waitForFunction(() => window.kvur !== undefined);
    await page.evaluate(() => window.kvur.ready);
    assert.deepEqual(await page.evaluate(() => window.kvur.answer({ a: '1', b: '5', c: '6' }).report), 'D=5*5-4*1*6=1');
    assert.equal(await page.$eval('#Form1', (client) => getComputedStyle(client).position), 'fixed');
    const held = await page.evaluate(async (files) => {
      const cache = await caches.open((await caches.keys())[0]);
      const hex = (bytes) => [...new Uint8Array(bytes)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
      return Promise.all(files.map(async (file) => {
        const body = await (await cache.match(file)).arrayBuffer();
        return [file, hex(await crypto.subtle.digest('SHA-256', body))];
      }));
    }, damaged);
    const digest = (file) => createHash('sha256').update(readFileSync(join(site, file === './' ? 'index.html' : file))).digest('hex');
    assert.deepEqual(held, damaged.map((file) => [file, digest(file)]));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
  }
});
