// SPDX-License-Identifier: MIT
// The error box for keyboard and screen-reader users, in both browsers: a
// modal dialog described by its message, in English on a Russian page,
// that keeps the focus until it closes and gives it back without
// announcing the results again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { engine, pageEachTest, runCommand, servedSite } from './browser.mjs';

const tab = pageEachTest(servedSite());

const focused = () => tab.page.evaluate(() => document.activeElement.id);
const isOpen = () => tab.page.$eval('#ErrorBox', (box) => box.open);

async function pressWith(modifier, key) {
  await tab.page.keyboard.down(modifier);
  await tab.page.keyboard.press(key);
  await tab.page.keyboard.up(modifier);
}

// Two frames: what a change did is laid out and in the accessibility tree.
const settle = () => tab.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// In chromium, the live setting of each result in the accessibility tree,
// as a screen reader reads it when a node comes (back) into the tree.
async function liveInTree() {
  const session = await tab.page.createCDPSession();
  try {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => node.role?.value === 'status')
      .map((node) => node.properties?.find((property) => property.name === 'live')?.value.value ?? 'off');
  } finally {
    await session.detach();
  }
}

test('the box is a modal dialog named by its caption, described by its message, in English', async () => {
  await runCommand(tab.page, 'Button1', ['x', '1', '1']);
  const message = "'x' is not a valid floating point value.";
  const box = await tab.page.$eval('#ErrorBox', (dialog) => {
    const description = document.getElementById(dialog.getAttribute('aria-describedby'));
    const caption = document.getElementById(dialog.getAttribute('aria-labelledby'));
    const language = (element) => element.closest('[lang]').lang;
    // What a press at the middle of each of the window's controls falls on.
    const pressed = [...document.querySelectorAll('#Form1 > *')].map((control) => {
      const { x, y, width, height } = control.getBoundingClientRect();
      return document.elementFromPoint(x + width / 2, y + height / 2)?.closest('dialog')?.id;
    });
    return {
      role: dialog.getAttribute('role'), ariaModal: dialog.getAttribute('aria-modal'),
      coverEverywhere: pressed.every((id) => id === 'ErrorBox') && pressed.length > 0,
      caption: caption.textContent, description: description.textContent,
      languages: [language(document.body), language(caption), language(description), language(dialog.querySelector('button'))],
      live: dialog.querySelectorAll('[aria-live], [role=alert], [role=status]').length,
    };
  });
  assert.deepEqual(box, {
    role: 'dialog', ariaModal: 'true', coverEverywhere: true, caption: 'kvur', description: message,
    languages: ['ru', 'en', 'en', 'en'], live: 0,
  });
  assert.equal(await focused(), 'ErrorBoxOK');
  if (engine === 'chromium') {
    const tree = await tab.page.accessibility.snapshot();
    const dialogs = [];
    const walk = (node) => { if (/dialog/.test(node.role)) dialogs.push(node); node.children?.forEach(walk); };
    walk(tree);
    assert.deepEqual(dialogs.map(({ name, description, modal }) => ({ name, description, modal })),
      [{ name: 'kvur', description: message, modal: true }]);
  }
  assert.deepEqual(tab.errors, []);
});

test('under the open box a press on a button by its action does nothing; the focus put on a control goes back to OK', async () => {
  await runCommand(tab.page, 'Button1', ['x', '1', '1']);
  // What a screen reader may do with the window, which stays in the
  // accessibility tree: press its buttons, move the focus into it.
  const state = await tab.page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    for (const [id, value] of [['Edit1', '1'], ['Edit2', '5'], ['Edit3', '6']]) byId(id).value = value;
    byId('Button2').click();
    byId('Button1').click();
    const after = [];
    for (const id of ['Edit2', 'Button2']) {
      byId(id).focus();
      after.push(document.activeElement.id);
    }
    return { results: [byId('Label3').textContent, byId('Label4').textContent], after, open: byId('ErrorBox').open,
      message: byId('ErrorBoxText').textContent };
  });
  assert.deepEqual(state, {
    results: ['', ''], after: ['ErrorBoxOK', 'ErrorBoxOK'], open: true,
    message: "'x' is not a valid floating point value.",
  });
  await tab.page.keyboard.press('Escape');
  await runCommand(tab.page, 'Button2', ['1', '5', '6']);
  assert.equal(await tab.page.$eval('#Label4', (label) => label.textContent), 'Уравнение имеет два корня');
  assert.deepEqual(tab.errors, []);
});

test('Tab and Shift+Tab keep the focus on OK until the box closes; then it is back on the button', async () => {
  for (const [button, close] of [['Button1', 'Escape'], ['Button2', 'Enter'], ['Button1', ' ']]) {
    await runCommand(tab.page, button, ['', '', '']);
    for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Tab']) {
      if (key.startsWith('Shift+')) await pressWith('Shift', 'Tab');
      else await tab.page.keyboard.press(key);
      assert.deepEqual([await focused(), await isOpen()], ['ErrorBoxOK', true], `${key} in the box over ${button}`);
    }
    await tab.page.keyboard.press(close);
    assert.deepEqual([await focused(), await isOpen()], [button, false], `${JSON.stringify(close)} on OK`);
  }
  // The window's own tab order goes on from there.
  await tab.page.keyboard.press('Tab');
  assert.equal(await focused(), 'Button2');
  assert.deepEqual(tab.errors, []);
});

// Every change of the results and of the box, in order, from a
// MutationObserver: the box's message, its opening and closing, the
// results' captions and their live setting.
async function observe() {
  await tab.page.evaluate(() => {
    window.changes = [];
    const keep = (records) => {
      for (const record of records) {
        const element = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
        window.changes.push({ id: element.closest('[id]').id, type: record.type, attribute: record.attributeName, old: record.oldValue });
      }
    };
    const observer = new MutationObserver(keep);
    const options = { subtree: true, childList: true, characterData: true, attributeFilter: ['open', 'aria-live'], attributeOldValue: true };
    for (const id of ['Label3', 'Label4', 'ErrorBox']) observer.observe(document.getElementById(id), options);
    window.takeChanges = () => {
      keep(observer.takeRecords());
      return window.changes;
    };
  });
}

test('the message is written once, before the box opens; closing changes no result and does not announce them again', async () => {
  await runCommand(tab.page, 'Button1', ['1', '5', '6']);
  await runCommand(tab.page, 'Button2', ['1', '5', '6']);
  await observe();
  const closings = [['Escape'], ['Enter'], ['click']];
  for (const [close] of closings) {
    await runCommand(tab.page, 'Button1', ['1', 'abc', '1']);
    if (close === 'click') await tab.page.click('#ErrorBoxOK');
    else await tab.page.keyboard.press(close);
    await settle();
    if (engine === 'chromium') assert.deepEqual(await liveInTree(), ['off', 'off'], `back in the tree after ${close}`);
  }
  await runCommand(tab.page, 'Button1', ['1', '-3', '2']);
  await settle();
  if (engine === 'chromium') assert.deepEqual(await liveInTree(), ['polite', 'off']);
  const changes = await tab.page.evaluate(() => window.takeChanges());

  // Replayed in order: the box's state and each result's live setting at
  // every change.
  const live = { Label3: 'polite', Label4: 'polite' };
  const later = (at, id) => changes.slice(at + 1).find((change) => change.id === id && change.attribute === 'aria-live');
  let open = false;
  const seen = { opened: 0, messages: 0, silencedOnClosing: 0, announced: [] };
  for (const [at, change] of changes.entries()) {
    const where = `change ${at}: ${JSON.stringify(change)} in ${JSON.stringify(changes)}`;
    if (change.attribute === 'open') {
      open = change.old === null;
      if (open) seen.opened++;
      else if (live.Label3 === 'off' && live.Label4 === 'off') seen.silencedOnClosing++;
    } else if (change.attribute === 'aria-live') {
      live[change.id] = later(at, change.id)?.old ?? (await tab.page.$eval(`#${change.id}`, (label) => label.getAttribute('aria-live')));
    } else if (change.id === 'ErrorBoxText') {
      assert.equal(open, false, `the message changed in the open box: ${where}`);
      seen.messages++;
    } else {
      assert.equal(open, false, where);
      seen.announced.push([change.id, live[change.id]]);
    }
  }
  assert.deepEqual(seen, {
    opened: closings.length, messages: closings.length, silencedOnClosing: closings.length,
    announced: [['Label3', 'polite']],
  });
  assert.deepEqual(await tab.page.$$eval('[aria-live]', (labels) => labels.map((label) => label.textContent)),
    ['D=-3*-3-4*1*2=1', 'Уравнение имеет два корня']);
  assert.deepEqual(tab.errors, []);
});
