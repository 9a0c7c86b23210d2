// SPDX-License-Identifier: MIT
// The roots section below the form after each command, against the native
// kvur-cli --roots; window.kvur.answer with "roots":true against the native
// kvur-cli --batch, byte for byte.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { beforeEach, describe, test } from 'node:test';
import { kvurCli, nativeEnvironment, openPage, servedSite } from './browser.mjs';

const served = servedSite();
let page;
let errors;

beforeEach(async () => {
  await page?.close();
  ({ page, errors } = await openPage(served.browser, served.url));
});

const triples = [
  ['1', '5', '6'],
  ['1', '0.2', '0.01'],
  ['1', '2', '1'],
  ['1', '2', '5'],
  ['2', '-1', '-1'],
  ['0', '2', '6'],
  ['0', '0', '1'],
  ['0', '0', '0'],
  ['1e-300', '0', '-1e-300'],
  ['1', '0', '-1e300'],
  ['1e-310', '1', '0'],
  ['1e-400', '1', '1'],
];

// kvur-cli --roots A B C: the report, the verdict, the roots, and the
// exact note when there is one.
function nativeRoots([a, b, c]) {
  const lines = execFileSync(kvurCli, ['--roots', '--', a, b, c], { env: nativeEnvironment, encoding: 'utf8' })
    .split('\n');
  return { roots: lines[2], exact: lines[3] ?? '' };
}

// Puts the coefficients into the boxes and clicks `button`.
async function command([a, b, c], button = 'Button1') {
  await page.evaluate((texts) => {
    for (const [id, text] of [['Edit1', texts[0]], ['Edit2', texts[1]], ['Edit3', texts[2]]]) {
      document.getElementById(id).value = text;
    }
  }, [a, b, c]);
  await page.click(`#${button}`);
}

// What the section shows: each row's text ('' when hidden) and the plot's
// attributes.
const shown = () => page.evaluate(() => {
  const row = (member) => {
    const value = document.getElementById(`Roots-${member}`);
    return value.hidden ? '' : value.textContent;
  };
  const plot = document.getElementById('Roots-plot');
  const attributes = [...plot.querySelectorAll('*')].flatMap((element) => [...element.attributes].map((a) => a.value));
  return {
    hidden: document.getElementById('Roots').hidden,
    coefficients: row('coefficients'), roots: row('roots'), exact: row('exact'), working: row('working'),
    note: row('note'),
    label: plot.getAttribute('aria-label'),
    lines: plot.querySelectorAll('.curve polyline').length,
    marks: plot.querySelectorAll('.marks circle').length,
    markLabels: [...plot.querySelectorAll('.marks text')].map((text) => text.textContent),
    // The marks' labels whose text the browser draws beyond the frame.
    outside: (() => {
      const frame = plot.querySelector('.axes rect').getBBox();
      return [...plot.querySelectorAll('.marks text')].filter((text) => {
        const box = text.getBBox();
        return box.x < frame.x - 1 || box.y < frame.y - 1 || box.x + box.width > frame.x + frame.width + 1 ||
          box.y + box.height > frame.y + frame.height + 1;
      }).map((text) => text.textContent);
    })(),
    attributes,
  };
});

describe('the roots section', () => {
  test('is hidden until a command, outside the form and below its controls', async () => {
    assert.equal(await page.$eval('#Roots', (section) => section.hidden), true);
    await command(['1', '5', '6']);
    const place = await page.evaluate(() => {
      const section = document.getElementById('Roots');
      const controls = [...document.querySelectorAll('#Form1 > *')].map((element) => element.getBoundingClientRect());
      return {
        hidden: section.hidden,
        inside: document.getElementById('Form1').contains(section),
        top: section.getBoundingClientRect().top,
        bottom: Math.max(...controls.map((box) => box.bottom)),
      };
    });
    assert.equal(place.hidden, false);
    assert.equal(place.inside, false);
    assert.ok(place.top >= place.bottom, `${place.top} < ${place.bottom}`);
  });

  test('shows what kvur-cli --roots says, after either command', async () => {
    for (const [i, triple] of triples.entries()) {
      await command(triple, i % 2 === 0 ? 'Button1' : 'Button2');
      const section = await shown();
      const native = nativeRoots(triple);
      assert.equal(section.hidden, false, triple.join(' '));
      assert.equal(section.roots, native.roots, triple.join(' '));
      assert.equal(section.exact, native.exact, triple.join(' '));
      assert.match(section.coefficients, /^a = .*; b = .*; c = .*$/);
      assert.match(section.label, /^График: /);
      assert.ok(section.lines >= 1, triple.join(' '));
      assert.deepEqual(section.outside, [], triple.join(' '));
      for (const value of section.attributes) assert.doesNotMatch(value, /NaN|Infinity|undefined/, triple.join(' '));
    }
    await command(['1e-400', '1', '1']);
    assert.equal((await shown()).exact, 'Точно a ≠ 0: a по модулю меньше наименьшего числа double и прочитано как 0');
    assert.deepEqual(errors, []);
  });

  test('marks the real roots and the vertex, and says what it cannot show', async () => {
    const cases = [
      [['1', '5', '6'], ['x₁ = -3', 'x₂ = -2', '(-2.5; -0.25)'], '', 'x = (-b ± √D)/(2a) = (-5 ± √1)/(2*1)'],
      [['1', '2', '5'], ['(-1; 4)'], 'Действительных корней нет: парабола не пересекает ось x', 'x = (-b ± i√(-D))/(2a) = (-2 ± i√16)/(2*1)'],
      [['0', '2', '6'], ['x = -3'], '', 'x = -c/b = -6/2'],
      [['0', '0', '1'], [], 'Решений нет: прямая y = c не пересекает ось x', ''],
    ];
    for (const [triple, labels, note, working] of cases) {
      await command(triple);
      const section = await shown();
      assert.equal(section.marks, labels.length, triple.join(' '));
      assert.deepEqual(section.markLabels, labels, triple.join(' '));
      assert.equal(section.note, note, triple.join(' '));
      assert.equal(section.working, working, triple.join(' '));
    }
    await command(['1', '5', '6']);
    assert.equal((await shown()).label, 'График: x₁ = -3, x₂ = -2, вершина (-2.5; -0.25)');
  });

  test('a failed command leaves it as it was', async () => {
    await command(['1', '5', '6']);
    const before = await shown();
    await command(['1', 'x', '6']);
    assert.equal(await page.$eval('#ErrorBox', (box) => box.open), true);
    await page.click('#ErrorBoxOK');
    assert.deepEqual(await shown(), before);
  });
});

test('where the memory runs out for the section alone, the command still shows its result', { timeout: 60_000 }, async () => {
  // The browser refuses more memory from the moment the command's long
  // report is read from the module, before the section asks for its
  // explanation of the same texts.
  const before = (page) => page.evaluateOnNewDocument(() => {
    const grow = WebAssembly.Memory.prototype.grow;
    WebAssembly.Memory.prototype.grow = function growUnlessRefused(pages) {
      if (window.refuseMemory) throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
      return grow.call(this, pages);
    };
    const { decode } = TextDecoder.prototype;
    TextDecoder.prototype.decode = function decodeThenRefuse(bytes, options) {
      const text = decode.call(this, bytes, options);
      if (text.length > 1 << 20) window.refuseMemory = true;
      return text;
    };
  });
  const opened = await openPage(served.browser, served.url, { before });
  await opened.page.evaluate(() => {
    for (const [id, text] of [['Edit1', '1'], ['Edit2', '5'], ['Edit3', '6']]) document.getElementById(id).value = text;
    document.getElementById('Button1').click();
  });
  const section = () => opened.page.$eval('#Roots-roots', (element) => element.textContent);
  const before6 = await section();
  const report = await opened.page.evaluate(() => {
    document.getElementById('Edit1').value = `${'0'.repeat(8 << 20)}1`;
    document.getElementById('Button1').click();
    const shown = document.getElementById('Label3').textContent;
    return { refused: window.refuseMemory, start: shown.slice(0, 12), box: document.getElementById('ErrorBoxText').textContent };
  });
  assert.equal(report.box, '');
  assert.equal(report.refused, true);
  assert.equal(report.start, 'D=5*5-4*0000');
  assert.equal(await section(), before6);
  assert.deepEqual(opened.errors, []);
  await opened.page.close();
});

describe('window.kvur.answer with "roots":true', () => {
  test('answers as kvur-cli --batch, byte for byte', async () => {
    const requests = [
      ...triples.map(([a, b, c]) => ({ a, b, c, roots: true })),
      { a: '1', b: '5', c: '6', roots: false },
      { a: '1,5', b: '0', c: '-1', separator: ',', roots: true },
      { a: 'x', b: '1', c: '1', roots: true },
      { a: '1', b: '1e200', c: '1', roots: true },
    ];
    const lines = requests.map((request) => JSON.stringify(request));
    const native = execFileSync(kvurCli, ['--batch'], { input: `${lines.join('\n')}\n`, env: nativeEnvironment })
      .toString('utf8').split('\n');
    const answers = await page.evaluate(
      (objects) => objects.map((request) => JSON.stringify(window.kvur.answer(request))), requests);
    assert.deepEqual(answers, native.slice(0, requests.length));
    assert.match(answers[0], /"roots":\{"kind":"two","x":\["-3","-2"\],"bits":\["c008000000000000","c000000000000000"\]\}/);
  });
});
