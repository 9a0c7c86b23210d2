// SPDX-License-Identifier: MIT
// The page's start: the module, the fonts and the window at once; then
// window.kvur.ready resolves and window.kvur.answer answers. The decimal
// separator follows the browser's language, read again when it changes.
import form from '../form.js';
import { loadModule } from './module.js';
import { buildRootsSection } from './roots.js';
import { buildWindow } from './window.js';

// The decimal point of the browser's preferred languages, as text.
function browserDecimalPoint() {
  try {
    const number = new Intl.NumberFormat(navigator.languages).formatToParts(1.5);
    return number.find((part) => part.type === 'decimal')?.value ?? '';
  } catch {
    return '';  // a language tag that Intl does not take
  }
}

function loadFonts() {
  return Promise.all(
    form.fonts.map((font) => {
      const face = new FontFace(font.family, `url(${font.file})`);
      document.fonts.add(face);
      return face.load();
    }),
  );
}

// While the module and the fonts are on their way, the window is made; its
// buttons wait for the module. The browser's number format is read when
// the page is up and idle, or at the first answer before that: its first
// use loads the locale data (some 25 ms of the main thread), which the page
// need not wait for.
async function start() {
  // Marked for the benchmark, which reports what the module's start costs.
  const module = loadModule().then((loaded) => {
    performance.mark('kvur-module');
    return loaded;
  });
  const loading = Promise.all([module, loadFonts()]);
  const kvur = {};
  const client = document.getElementById('Form1');
  buildWindow(form, kvur, client, document.getElementById('ErrorBox'));
  const showRoots = buildRootsSection(form, client);
  const [loaded] = await loading;
  let separatorRead = false;
  const readSeparator = () => {
    separatorRead = true;
    loaded.useDecimalSeparator(browserDecimalPoint());
  };
  const separatorFirst = () => {
    if (!separatorRead) readSeparator();
  };
  Object.assign(kvur, loaded, {
    answer(request) {
      separatorFirst();
      return loaded.answer(request);
    },
    // Each command shows its roots below the form, unless it failed.
    solve(a, b, c) {
      separatorFirst();
      const answer = loaded.solve(a, b, c);
      if (!answer.error) showRoots(loaded.explain(a, b, c));
      return answer;
    },
  });
  window.addEventListener('languagechange', readSeparator);
  window.kvur.answer = kvur.answer;
  performance.mark('kvur-ready');
  (window.requestIdleCallback ?? setTimeout)(separatorFirst);
}

window.kvur = {
  answer() {
    throw new Error('kvur is not ready yet: await window.kvur.ready');
  },
};
window.kvur.ready = start();
window.kvur.ready.catch((failure) => {
  const client = document.getElementById('Form1');
  client.lang = 'en';
  client.textContent = `kvur cannot start: ${failure.message}`;
});

// Offline from the first visit on, once the page is up.
if ('serviceWorker' in navigator) {
  window.kvur.ready.then(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
}
