// SPDX-License-Identifier: MIT
// The window in the page, used as a person would: typing, clicking and
// pressing keys, and reading what the page shows.
import assert from 'node:assert/strict';
import { before, beforeEach, describe, test } from 'node:test';
import { formOf, launch, loadedFonts, needsChromium, openPage, servedSite } from './browser.mjs';

const served = servedSite();
let form;
let page;
let errors;

before(async () => {
  form = await formOf();
});
beforeEach(async () => {
  await page?.close();
  ({ page, errors } = await openPage(served.browser, served.url));
});

// "#c0dcc0" → "rgb(192, 220, 192)", as the browser computes a colour.
const rgb = (hex) => `rgb(${[1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)).join(', ')})`;
const focused = () => page.evaluate(() => document.activeElement.id);
const text = (id) => page.$eval(`#${id}`, (element) => element.textContent);
const isOpen = () => page.$eval('#ErrorBox', (box) => box.open);
const middleOf = (id) => page.$eval(`#${id}`, (element) => {
  const { x, y, width, height } = element.getBoundingClientRect();
  return [x + width / 2, y + height / 2];
});

async function press(modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

async function fill(a, b, c) {
  for (const [id, value] of [['Edit1', a], ['Edit2', b], ['Edit3', c]]) {
    await page.click(`#${id}`);
    await press('Control', 'KeyA');
    await page.keyboard.press('Backspace');
    if (value) await page.type(`#${id}`, value);
  }
}

describe('layout', () => {
  test('every control stands where the desktop puts it, in its font and colours', async () => {
    const shown = await page.evaluate(() => {
      const client = document.getElementById('Form1').getBoundingClientRect();
      return [...document.querySelectorAll('#Form1 > *')].map((element) => {
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return {
          name: element.id,
          left: box.left - client.left,
          top: box.top - client.top,
          width: box.width,
          height: box.height,
          size: style.fontSize,
          family: style.fontFamily.split(',')[0].replaceAll('"', ''),
          color: style.color,
          text: element instanceof HTMLInputElement ? element.value : element.textContent,
        };
      });
    });
    assert.deepEqual(shown.map((control) => control.name), form.controls.map((control) => control.name));
    for (const [i, control] of form.controls.entries()) {
      const seen = shown[i];
      const where = `${control.name}: ${JSON.stringify(seen)}`;
      assert.equal(seen.left, control.left, where);
      assert.equal(seen.top, control.top, where);
      assert.equal(seen.height, control.height, where);
      // A label is as wide as its text; the browser places glyphs at
      // fractions of a pixel where the desktop rounds each advance.
      if (control.class === 'TLabel') assert.ok(Math.abs(seen.width - control.width) < 3, where);
      else assert.equal(seen.width, control.width, where);
      assert.equal(seen.size, `${control.font.size}px`, where);
      assert.equal(seen.family, control.font.family, where);
      assert.equal(seen.color, rgb(control.font.color), where);
      assert.equal(seen.text, control.class === 'TEdit' ? control.text : control.caption, where);
    }
    const client = await page.$eval('#Form1', (element) => ({
      color: getComputedStyle(element).backgroundColor,
      scrolls: element.scrollWidth > element.clientWidth || element.scrollHeight > element.clientHeight,
    }));
    assert.deepEqual(client, { color: rgb(form.color), scrolls: false });
    assert.equal(form.color, '#c0dcc0');
    assert.equal(await page.title(), 'Программа определения кол-ва корней КВУР');
    // Debian's fonts-wine is among the build's packages, so the page ships its Tahoma.
    assert.deepEqual(form.fonts.map((font) => font.family), ['Tahoma']);
    assert.deepEqual(await loadedFonts(page), ['Tahoma']);
  });

  test('a report wider than the client area brings a scroll bar, a short one takes it away', async () => {
    const scrolls = () => page.$eval('#Form1', (element) => element.scrollWidth > element.clientWidth);
    await fill('1', '123456789123456789', '1');
    await page.click('#Button1');
    assert.equal(await text('Label3'), 'D=123456789123456789*123456789123456789-4*1*1=1.52415787806737E34');
    assert.equal(await scrolls(), true);
    await fill('1', '5', '6');
    await page.click('#Button1');
    assert.equal(await scrolls(), false);
  });
});

describe('keyboard', () => {
  test('the focus starts in Edit1; Tab and Shift+Tab follow the tab order round', async () => {
    assert.equal(await focused(), 'Edit1');
    const order = ['Edit1', 'Edit2', 'Edit3', 'Button1', 'Button2'];
    for (const next of [...order.slice(1), 'Edit1']) {
      await page.keyboard.press('Tab');
      assert.equal(await focused(), next);
    }
    for (const previous of ['Button2', ...order.slice(0, -1).reverse()]) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focused(), previous);
    }
  });

  test('arrows move between the buttons and round to the boxes', async () => {
    const cases = [
      ['Button1', 'ArrowRight', 'Button2'], ['Button1', 'ArrowDown', 'Button2'],
      ['Button2', 'ArrowRight', 'Edit1'], ['Button2', 'ArrowDown', 'Edit1'],
      ['Button1', 'ArrowLeft', 'Edit3'], ['Button1', 'ArrowUp', 'Edit3'],
      ['Button2', 'ArrowLeft', 'Button1'], ['Button2', 'ArrowUp', 'Button1'],
    ];
    for (const [from, key, to] of cases) {
      await page.focus(`#${from}`);
      await page.keyboard.press(key);
      assert.equal(await focused(), to, `${key} on ${from}`);
    }
  });

  test('Tab into a box selects its text; a click on a label moves no focus', async () => {
    await page.type('#Edit2', '12.5');
    await page.focus('#Edit1');
    await page.keyboard.press('Tab');
    assert.deepEqual(
      await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]),
      [0, 4],
    );
    await page.click('#Label1');
    assert.equal(await focused(), 'Edit2');
  });

  test('Space and Enter press the focused button; Enter in a box, Shift+Enter and Escape press nothing', async () => {
    await fill('1', '5', '6');
    await page.focus('#Edit3');
    for (const key of ['Enter', 'Escape']) await page.keyboard.press(key);
    await page.focus('#Button1');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Escape');
    assert.deepEqual([await text('Label3'), await text('Label4')], ['', '']);
    await page.keyboard.press(' ');
    assert.deepEqual([await text('Label3'), await text('Label4')], ['D=5*5-4*1*6=1', '']);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.equal(await text('Label4'), 'Уравнение имеет два корня');
    assert.equal(await focused(), 'Button2');
  });
});

describe('commands', () => {
  // b of `length` characters, zeros and a 5, with a = 1 and c = 6: a
  // report of 2 × length + 11 characters.
  async function longReport(length) {
    return page.evaluate((zeros) => {
      const box = (id) => document.getElementById(id);
      box('Edit1').value = '1';
      box('Edit2').value = `${'0'.repeat(zeros)}5`;
      box('Edit3').value = '6';
      box('Button1').click();
      const label = box('Label3');
      const range = document.createRange();
      range.setStart(label.firstChild, label.firstChild.length - 1);
      range.setEnd(label.firstChild, label.firstChild.length);
      const last = range.getBoundingClientRect();
      return { text: label.textContent, last: { width: last.width, right: last.right }, right: label.getBoundingClientRect().right };
    }, length - 1);
  }

  test('a report of more characters than a label draws is drawn shortened in its middle, its end drawn', async () => {
    const drawnCharacters = form.controls.find((control) => control.name === 'Label3').drawnCharacters;
    const tail = Math.floor((drawnCharacters - 1) / 2);
    const head = drawnCharacters - 1 - tail;
    // 99 999 characters, 100 001, and 8 Mi, far past the 2^25 pixels that
    // the browser lays out of a line.
    for (const length of [49994, 49995, 4 << 20]) {
      const zeros = '0'.repeat(length - 1);
      const report = `D=${zeros}5*${zeros}5-4*1*6=1`;
      const expected = report.length <= drawnCharacters ? report : `${report.slice(0, head)}…${report.slice(-tail)}`;
      const drawn = await longReport(length);
      assert.equal(drawn.text.length, expected.length, `b of ${length}`);
      assert.ok(drawn.text === expected, `b of ${length}: not drawn as the desktop draws it`);
      assert.ok(drawn.last.width > 0 && Math.abs(drawn.last.right - drawn.right) < 1, `b of ${length}: D not drawn`);
    }
    assert.deepEqual(errors, []);
  });

  test('each button writes its own label and nothing else', async () => {
    await fill('1', '2', '1');
    await page.click('#Button2');
    assert.deepEqual([await text('Label3'), await text('Label4')], ['', 'Уравнение имеет один корень']);
    await page.click('#Button1');
    assert.deepEqual([await text('Label3'), await text('Label4')], ['D=2*2-4*1*1=0', 'Уравнение имеет один корень']);
    await fill('2', '1', '3');
    await page.click('#Button1');
    assert.deepEqual([await text('Label3'), await text('Label4')], ['D=1*1-4*2*3=-23', 'Уравнение имеет один корень']);
    assert.deepEqual(
      await page.$$eval('.TEdit', (edits) => edits.map((edit) => edit.value)),
      ['2', '1', '3'],
    );
    assert.deepEqual(errors, []);
  });

  test('a failure opens the modal error box; the page stays as it was; OK gives the focus back', async () => {
    await fill('1', '5', '6');
    await page.click('#Button1');
    await page.click('#Button2');
    const cases = [
      [['', '', ''], 'Button1', "'' is not a valid floating point value."],
      [['abc', 'x', '1'], 'Button2', "'abc' is not a valid floating point value."],
      [['1', '1e200', '1'], 'Button1', 'Floating point overflow.'],
      [['1', '1e200', '1'], 'Button2', 'Floating point overflow.'],
      [['1', 'ёж', '1'], 'Button1', "'ёж' is not a valid floating point value."],
      [['1', '\u{1f600}\u07ff', '1'], 'Button2', "'\u{1f600}\u07ff' is not a valid floating point value."],
      // A lone surrogate goes in as U+FFFD, as UTF-8 has no other way for it.
      [['x\ud800', '1', '1'], 'Button1', "'x\ufffd' is not a valid floating point value."],
    ];
    for (const [[a, b, c], button, message] of cases) {
      await fill(a, b, c);
      await page.click(`#${button}`);
      assert.equal(await isOpen(), true, message);
      assert.deepEqual(
        await page.$eval('#ErrorBox', (box) => ({
          caption: document.getElementById(box.getAttribute('aria-labelledby')).textContent,
          text: document.getElementById(box.getAttribute('aria-describedby')).textContent,
        })),
        { caption: 'kvur', text: message },
      );
      // The window under the box takes no click, on a button, an edit box
      // or beside them: the focus stays on OK, the box open.
      for (const [x, y] of [[120, 147], await middleOf('Button1'), await middleOf('Button2'), await middleOf('Edit2')]) {
        await page.mouse.click(x, y);
        assert.deepEqual([await focused(), await isOpen()], ['ErrorBoxOK', true], `a click at ${x}, ${y}`);
      }
      await page.click('#ErrorBoxOK');
      assert.equal(await isOpen(), false);
      assert.equal(await focused(), button);
      assert.deepEqual([await text('Label3'), await text('Label4')], ['D=5*5-4*1*6=1', 'Уравнение имеет два корня']);
    }
    await fill('1', '-3', '2');
    await page.click('#Button1');
    assert.equal(await text('Label3'), 'D=-3*-3-4*1*2=1');
  });

  test('Escape and Enter close the box too; a long message is shortened as the desktop draws it', async () => {
    const typed = 'x'.repeat(2000);
    await page.$eval('#Edit1', (edit, value) => { edit.value = value; }, typed);
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    const message = `'${typed}' is not a valid floating point value.`;
    assert.equal(await text('ErrorBoxText'), `${message.slice(0, 500)}…${message.slice(-499)}`);
    await page.keyboard.press('Escape');
    assert.equal(await isOpen(), false);
    assert.equal(await focused(), 'Button2');
    await page.keyboard.press('Enter');
    assert.equal(await isOpen(), true);
    await page.keyboard.press('Enter');
    assert.equal(await isOpen(), false);
    assert.equal(await focused(), 'Button2');
  });
});

describe('decimal separator', () => {
  // The page reads the browser's number format once it is idle, or at the
  // first answer or command before that, which a page that never idles
  // shows.
  const neverIdle = (opening) => opening.evaluateOnNewDocument(() => {
    window.requestIdleCallback = () => 0;
  });
  const cases = [
    ['from the start', undefined, 'answer'],
    ['at the first answer before the page is idle', neverIdle, 'answer'],
    ['at the first command before the page is idle', neverIdle, 'command'],
  ];
  for (const [when, before, first] of cases) {
    test(`is the browser's ${when}`, async () => {
      const german = await launch('de-DE,de');
      try {
        const opened = await openPage(german, served.url, { before });
        const answer = async () => assert.deepEqual(await opened.page.evaluate(
          () => [navigator.languages, window.kvur.answer({ format: '3ff8000000000000' })]), [['de-DE', 'de'], { text: '1,5' }]);
        if (first === 'answer') await answer();
        await opened.page.type('#Edit1', '1');
        await opened.page.type('#Edit2', '0,5');
        await opened.page.type('#Edit3', '0');
        await opened.page.click('#Button1');
        assert.equal(await opened.page.$eval('#Label3', (label) => label.textContent), 'D=0,5*0,5-4*1*0=0,25');
        if (first === 'command') await answer();
      } finally {
        await german.close();
      }
    });
  }

  test("follows the browser's languages, read again when they change", async () => {
    await page.close();
    ({ page, errors } = await openPage(served.browser, served.url, {
      // Held in the document, which Firefox's scripts before the page
      // share with the page, where its globals are their own.
      before: (p) => p.evaluateOnNewDocument(() => {
        Object.defineProperty(Navigator.prototype, 'languages', {
          get: () => (document.documentElement.dataset.languages ?? 'de-DE,en').split(','),
        });
      }),
    }));
    const cases = [
      [['de-DE', 'en'], '2,5', 'D=2,5*2,5-4*1*1=2,25'],
      [['en-US'], '2.5', 'D=2.5*2.5-4*1*1=2.25'],
      [['ar-EG'], '2.5', 'D=2.5*2.5-4*1*1=2.25'],  // «٫»: two bytes in UTF-8
      [['fr-FR'], '2,5', 'D=2,5*2,5-4*1*1=2,25'],
    ];
    for (const [languages, b, report] of cases) {
      await page.evaluate((list) => {
        document.documentElement.dataset.languages = list;
        window.dispatchEvent(new Event('languagechange'));
      }, languages.join());
      await fill('1', b, '1');
      await page.click('#Button1');
      assert.equal(await text('Label3'), report, languages.join());
      assert.equal(await isOpen(), false);
    }
  });
});

describe('copying', () => {
  // What the clipboard holds, pasted into a box of the test's own; the
  // focus is back where it was.
  async function pasted() {
    const back = await focused();
    await page.evaluate(() => {
      const box = document.body.appendChild(document.createElement('textarea'));
      box.id = 'Pasted';
      box.focus();
    });
    await press('Control', 'KeyV');
    const value = await page.$eval('#Pasted', (box) => {
      box.remove();
      return box.value;
    });
    await page.focus(`#${back}`);
    return value;
  }

  test('Ctrl+C on a button copies the results shown, a line each; with none shown the clipboard keeps its text', async () => {
    await page.$eval('#Edit1', (edit) => { edit.value = 'kept'; });
    await page.focus('#Edit1');
    await press('Control', 'KeyA');
    await press('Control', 'KeyC');
    const cases = [
      [[], 'Button1', 'kept'],
      [['Button2'], 'Button1', 'Уравнение имеет два корня'],
      [['Button1'], 'Button2', 'D=5*5-4*1*6=1\nУравнение имеет два корня'],
    ];
    await fill('1', '5', '6');
    for (const [pressed, on, copied] of cases) {
      for (const button of pressed) await page.click(`#${button}`);
      await page.focus(`#${on}`);
      await press('Control', 'KeyC');
      assert.equal(await pasted(), copied, pressed.join());
      assert.equal(await focused(), on);
    }
    // Ctrl with another key, and C with Alt, copy nothing of their own.
    await fill('2', '1', '3');
    await page.click('#Button1');
    await press('Control', 'KeyX');
    await press('Alt', 'KeyC');
    assert.equal(await pasted(), 'D=5*5-4*1*6=1\nУравнение имеет два корня');
    assert.deepEqual(errors, []);
  });

  test('the report and the verdict can be selected; the other labels cannot', async () => {
    await fill('1', '5', '6');
    await page.click('#Button1');
    await page.click('#Button2');
    // Dragged over from the first pixel of the text to its last.
    const selected = async (id) => {
      await page.evaluate(() => window.getSelection().removeAllRanges());
      const box = await (await page.$(`#${id}`)).boundingBox();
      await page.mouse.move(box.x + 1, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width - 1, box.y + box.height / 2, { steps: 5 });
      await page.mouse.up();
      return page.evaluate(() => window.getSelection().toString());
    };
    assert.equal(await selected('Label3'), 'D=5*5-4*1*6=1');
    assert.equal(await selected('Label4'), 'Уравнение имеет два корня');
    assert.equal(await selected('Label1'), '');
  });
});

describe('a small screen', () => {
  test('narrower than the form, the form is drawn to its width; as wide or wider, one CSS pixel per form pixel', async () => {
    const phone = { width: 375, height: 667 };
    await page.close();
    ({ page, errors } = await openPage(served.browser, served.url, { before: (p) => p.setViewport(phone) }));
    await fill('1', '5', '6');
    await page.click('#Button1');
    await page.click('#Button2');
    assert.deepEqual([await text('Label3'), await text('Label4')], ['D=5*5-4*1*6=1', 'Уравнение имеет два корня']);
    const boxes = () => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#Form1 > *')].map((element) => {
      const { left, right, top, bottom, width } = element.getBoundingClientRect();
      return [element.id, { left, right, top, bottom, width }];
    })));
    const scrollsSideways = () => page.evaluate(() => {
      const client = document.getElementById('Form1');
      return client.scrollWidth > client.clientWidth || document.documentElement.scrollWidth > window.innerWidth;
    });
    const scale = phone.width / form.width;
    const small = await boxes();
    for (const control of form.controls) {
      const box = small[control.name];
      const where = `${control.name}: ${JSON.stringify(box)}`;
      assert.ok(box.left >= 0 && box.right <= phone.width && box.top >= 0 && box.bottom <= phone.height, where);
      assert.ok(Math.abs(box.left - control.left * scale) < 1, where);
      if (control.class !== 'TLabel') assert.ok(Math.abs(box.width - control.width * scale) < 1, where);
    }
    assert.equal(await scrollsSideways(), false);

    // The error box keeps its size of text, inside the screen.
    await page.$eval('#Edit1', (edit) => { edit.value = 'x'.repeat(2000); });
    await page.click('#Button1');
    const box = await page.$eval('#ErrorBox', (dialog) => {
      const message = dialog.querySelector('#ErrorBoxText');
      const { left, right, top, bottom } = dialog.getBoundingClientRect();
      return { left, right, top, bottom, size: getComputedStyle(message).fontSize,
        lineHeight: message.getClientRects()[0].height, wraps: message.scrollWidth <= message.clientWidth };
    });
    assert.ok(box.left >= 0 && box.right <= phone.width && box.top >= 0 && box.bottom <= phone.height, JSON.stringify(box));
    assert.equal(box.size, '12px');
    assert.equal(box.wraps, true);
    await page.keyboard.press('Escape');

    for (const width of [form.width, 800]) {
      await page.setViewport({ width, height: 600 });
      // A resize is handled before the next frame is drawn.
      await page.evaluate(() => new Promise(requestAnimationFrame));
      const wide = await boxes();
      for (const control of form.controls.filter((c) => c.class !== 'TLabel')) {
        assert.deepEqual([wide[control.name].left, wide[control.name].width], [control.left, control.width], `${width}: ${control.name}`);
      }
    }
    assert.deepEqual(errors, []);
  });

  test('on a phone the boxes ask for digits, and a report past the edge shows that it scrolls', async () => {
    await page.close();
    ({ page, errors } = await openPage(served.browser, served.url, { before: (p) => p.setViewport({ width: 375, height: 667 }) }));
    assert.deepEqual(await page.$$eval('.TEdit', (edits) => edits.map((edit) => edit.inputMode)), ['decimal', 'decimal', 'decimal']);
    const frames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const edges = async () => {
      await frames();
      return page.$eval('#Form1', (client) => [
        client.classList.contains('more-left') && 'left', client.classList.contains('more-right') && 'right',
        getComputedStyle(client).boxShadow !== 'none' && 'shade',
      ].filter(Boolean).join(' '));
    };
    const scrollTo = (where) => page.$eval('#Form1', (client, at) => {
      client.scrollLeft = at * (client.scrollWidth - client.clientWidth);
    }, where);
    const long = ['1', '123456789123456789', '1'];
    const cases = [
      [['1', '5', '6'], null, ''],
      [long, null, 'right shade'],
      [null, 1, 'left shade'],
      [null, 0.5, 'left right shade'],
      [null, 0, 'right shade'],
      [['1', '5', '6'], null, ''],
    ];
    for (const [values, scroll, shown] of cases) {
      if (values) {
        await fill(...values);
        await page.click('#Button1');
      }
      if (scroll !== null) await scrollTo(scroll);
      assert.equal(await edges(), shown, JSON.stringify([values, scroll]));
    }
    // At the form's width and wider the scroll bar shows it, and the form
    // looks as on the desktop.
    await fill(...long);
    await page.click('#Button1');
    for (const width of [form.width, 800]) {
      await page.setViewport({ width, height: 600 });
      assert.equal(await edges(), '', `${width}`);
      assert.ok(await page.$eval('#Form1', (client) => client.scrollWidth > client.clientWidth), `${width}`);
    }
    assert.deepEqual(errors, []);
  });
});

describe('accessibility', () => {
  test('the results are live', async () => {
    assert.deepEqual(
      await page.$$eval('[aria-live]', (live) => live.map((element) => [element.id, element.getAttribute('aria-live'), element.getAttribute('role')])),
      [['Label3', 'polite', 'status'], ['Label4', 'polite', 'status']],
    );
  });

  test('boxes named a, b, c; buttons by their captions; the box a modal dialog', {
    skip: needsChromium('the accessibility tree'),
  }, async () => {
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    const nodes = [];
    const walk = (node) => { nodes.push(node); node.children?.forEach(walk); };
    walk(tree);
    const named = (role) => nodes.filter((node) => node.role === role).map((node) => node.name);
    assert.deepEqual(named('textbox'), ['a', 'b', 'c']);
    assert.deepEqual(named('button'), ['Дискриминант', 'Корень']);
    await page.click('#Button1');
    const dialog = (await page.accessibility.snapshot()).children.find((node) => node.role === 'dialog');
    assert.equal(dialog?.name, 'kvur');
    assert.equal(dialog?.modal, true);
    assert.equal(dialog?.description, "'' is not a valid floating point value.");
  });
});

describe('window.kvur.answer', () => {
  test('answers the batch requests as kvur-cli --batch does', async () => {
    const cases = [
      [{ a: '1', b: '5', c: '6' }, {
        a: '3ff0000000000000', b: '4014000000000000', c: '4018000000000000', d: '3ff0000000000000',
        report: 'D=5*5-4*1*6=1', verdict: 'Уравнение имеет два корня',
      }],
      [{ parse: '1,5', separator: ',' }, { value: '3fff:c000000000000000' }],
      [{ format: '3ff8000000000000' }, { text: '1.5' }],
      [{ format: '7ff0000000000000' }, { text: 'INF' }],
      [{ parse: 'x' }, { error: 'EConvertError', message: "'x' is not a valid floating point value" }],
      [{ a: '1', b: '1e200', c: '1' }, { error: 'EOverflow', message: 'Floating point overflow' }],
    ];
    for (const [request, expected] of cases) {
      const answer = await page.evaluate((r) => window.kvur.answer(r), request);
      assert.deepEqual(Object.entries(answer), Object.entries(expected), JSON.stringify(request));
    }
    const bad = await page.evaluate(() => [window.kvur.answer('not json'), window.kvur.answer({ parse: 1 })]);
    assert.deepEqual(bad.map((answer) => answer.error), ['BadRequest', 'BadRequest']);
  });
});
