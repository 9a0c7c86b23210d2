// SPDX-License-Identifier: MIT
// What a long b costs the page, in Debian's headless chromium on the site
// of scripts/web.sh (build/web, or KVUR_SITE): b of N characters (N-1
// zeros and a 5) put into its box, then «Дискриминант» clicked; for each,
// the time until the next frame is drawn, and whether the report's end, the
// value of D, is drawn inside the label.
//   node bench/web/long_report_bench.mjs [N...]    (1 MiB, 4 MiB, 10 MiB by default)
import { launch, openPage, startServer } from '../../tests/web/browser.mjs';

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [1 << 20, 4 << 20, 10 << 20];

const { server, url } = await startServer();
const browser = await launch();
try {
  for (const n of sizes) {
    const { page } = await openPage(browser, url);
    const figures = await page.evaluate(async (length) => {
      // Which control is which, as the page itself takes it.
      const { roles } = (await import('./form.js')).default;
      const [a, b, c] = roles.coefficients.map((name) => document.getElementById(name));
      const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
      const timed = async (action) => {
        const start = performance.now();
        action();
        await nextFrame();
        return performance.now() - start;
      };
      a.value = '1';
      c.value = '6';
      const typed = await timed(() => {
        b.value = '0'.repeat(length - 1) + '5';
      });
      const command = await timed(() => document.getElementById('Button1').click());
      // The value of D drawn: the label's last character has a box of its
      // own, inside the label, at its right end.
      const label = document.getElementById(roles.report);
      const text = label.firstChild;
      const range = document.createRange();
      range.setStart(text, text.length - 1);
      range.setEnd(text, text.length);
      const last = range.getBoundingClientRect();
      const whole = label.getBoundingClientRect();
      const drawn = last.width > 0 && Math.abs(last.right - whole.right) < 2 && text.data.endsWith('=1');
      return { typed, command, drawn, width: whole.width };
    }, n);
    console.log(
      `b of ${n} characters: into the box ${figures.typed.toFixed(0)} ms, «Дискриминант» → next frame ` +
        `${figures.command.toFixed(0)} ms, label ${figures.width.toFixed(0)} px wide, D ${figures.drawn ? '' : 'not '}drawn`,
    );
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
