// SPDX-License-Identifier: MIT
// The page as a site, in both browsers: axe-core (from node_modules, run
// offline in the page) finds nothing, with results shown and with the
// error box open; the page describes itself; the manifest names what an
// installed app and its splash screen need, with icons of the sizes they
// say, one maskable with the icon inside the part every mask keeps.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { formOf, pageEachTest, runCommand, servedSite } from './browser.mjs';

const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const tab = pageEachTest(servedSite());

test('axe-core finds no violation: as loaded, with results, with the error box open', async () => {
  await tab.page.addScriptTag({ path: axe });
  const violations = () => tab.page.evaluate(async () => (await window.axe.run(document)).violations
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
  const states = [
    ['as loaded', async () => {}],
    ['with results', async () => { await runCommand(tab.page, 'Button1', ['1', '5', '6']); await runCommand(tab.page, 'Button2', ['1', '5', '6']); }],
    ['with the error box open', () => runCommand(tab.page, 'Button1', ['x', '5', '6'])],
  ];
  for (const [state, reach] of states) {
    await reach();
    assert.deepEqual(await violations(), [], state);
  }
  assert.equal(await tab.page.$eval('#ErrorBox', (box) => box.open), true);
  assert.equal(await tab.page.$eval('main', (main) => main.contains(document.getElementById('Form1'))), true);
  assert.deepEqual(tab.errors, []);
});

test('the page has a description and the theme colour; the manifest what an installed app needs', async () => {
  const form = await formOf();
  const head = await tab.page.evaluate(() => ({
    description: document.querySelector('meta[name=description]')?.content ?? '',
    theme: document.querySelector('meta[name=theme-color]')?.content,
    lang: document.documentElement.lang,
  }));
  assert.ok(head.description.length >= 50 && head.description.includes('a*x^2+b*x+c=0'), head.description);
  const manifest = await tab.page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.deepEqual(
    [manifest.name, manifest.short_name, manifest.display, manifest.start_url, manifest.lang, manifest.background_color, manifest.theme_color],
    ['kvur', 'kvur', 'standalone', './', head.lang, form.color, head.theme],
  );
  const sizes = (purpose) => manifest.icons
    .filter((icon) => (icon.purpose ?? 'any').split(' ').includes(purpose)).map((icon) => icon.sizes);
  assert.deepEqual(sizes('any'), ['any', '192x192', '512x512']);
  assert.deepEqual(sizes('maskable'), ['192x192', '512x512']);
  assert.deepEqual(tab.errors, []);
});

// Each PNG icon as the browser decodes it: its size, its pixels other than
// the background counted by where they lie (beyond the circle of 40 % of
// the side around the middle, which every mask keeps, or inside it), and
// how wide they reach.
function iconPixels(src, background) {
  return tab.page.evaluate(async (href, [r, g, b]) => {
    const response = await fetch(href);
    const image = await createImageBitmap(await response.blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const counts = { outsideOther: 0, insideOther: 0, left: image.width, right: -1, corner: [...data.slice(0, 4)] };
    const middle = image.width / 2;
    for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
        const at = 4 * (y * image.width + x);
        const isBackground = data[at] === r && data[at + 1] === g && data[at + 2] === b && data[at + 3] === 255;
        const outside = Math.hypot(x + 0.5 - middle, y + 0.5 - middle) > 0.4 * image.width;
        if (isBackground) continue;
        counts[outside ? 'outsideOther' : 'insideOther']++;
        counts.left = Math.min(counts.left, x);
        counts.right = Math.max(counts.right, x);
      }
    }
    return { status: response.status, type: response.headers.get('content-type'), width: image.width, height: image.height, ...counts };
  }, src, background);
}

test('the icons are PNGs of their sizes; the maskable ones fill the square, the icon inside the kept circle', async () => {
  const manifest = await tab.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  const background = [1, 3, 5].map((at) => parseInt(manifest.background_color.slice(at, at + 2), 16));
  const touchIcon = await tab.page.$eval('link[rel=apple-touch-icon]', (link) => link.getAttribute('href'));
  assert.ok(manifest.icons.some((icon) => icon.src === touchIcon && icon.purpose === 'maskable'), touchIcon);
  for (const icon of manifest.icons.filter((each) => each.type === 'image/png')) {
    const side = Number(icon.sizes.split('x')[0]);
    const seen = await iconPixels(icon.src, background);
    const where = `${icon.src}: ${JSON.stringify(seen)}`;
    assert.deepEqual([seen.status, seen.type, seen.width, seen.height], [200, 'image/png', side, side], where);
    if (icon.purpose === 'maskable') {
      assert.equal(seen.outsideOther, 0, where);
      // The icon at 56 % of the side, in the middle.
      const reach = (seen.right + 1 - seen.left) / side;
      assert.ok(reach > 0.5 && reach <= 0.57 && Math.abs(seen.left + seen.right + 1 - side) <= 2, where);
    } else {
      // The program's icon as it is: a tile with rounded corners, clear
      // around it.
      assert.equal(seen.corner[3], 0, where);
    }
  }
  assert.deepEqual(tab.errors, []);
});
