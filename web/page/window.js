// SPDX-License-Identifier: MIT
// Form1 in the page: its controls made from the desktop's reading of the
// stored description (form.js), at one CSS pixel per form pixel (smaller on
// a viewport narrower than the form), with the desktop window's keyboard
// and its two commands.
//
// Form1 is the client area and fills the browser's viewport, as a window
// maximized on the desktop: every control at its stored place relative to
// it, its colour everywhere, scroll bars when a control reaches past it.

// Fonts that stand in for the description's where the browser has neither
// the shipped file nor a font of that name.
const fallbackFonts = 'Verdana, "DejaVu Sans", sans-serif';

const px = (value) => `${value}px`;

function fontFamily(family) {
  return `"${family.replace(/["\\]/g, '\\$&')}", ${fallbackFonts}`;
}

function applyFont(element, font) {
  Object.assign(element.style, {
    fontFamily: fontFamily(font.family),
    fontSize: px(font.size),
    lineHeight: px(font.lineHeight),
    color: font.color,
    fontWeight: font.bold ? 'bold' : 'normal',
    fontStyle: font.italic ? 'italic' : 'normal',
    textDecoration: [font.underline && 'underline', font.strikeOut && 'line-through'].filter(Boolean).join(' ') || 'none',
  });
}

// How a change of the results is announced: once the current command is
// done, and not at all while they are silenced (reportFailure).
const announced = 'polite';

// A label sizes itself to its text on one line; an empty one is as wide as
// a blank (style.css).
function makeLabel(control) {
  const label = document.createElement('div');
  label.textContent = control.caption;
  if (control.live) {
    label.setAttribute('role', 'status');
    label.setAttribute('aria-live', announced);
  }
  return label;
}

function makeEdit(control) {
  const edit = document.createElement('input');
  edit.type = 'text';
  edit.value = control.text;
  edit.spellcheck = false;
  edit.autocomplete = 'off';
  // A phone's keyboard of digits and the locale's separator.
  edit.inputMode = 'decimal';
  edit.style.width = px(control.width);
  edit.style.height = px(control.height);
  return edit;
}

function makeButton(control) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = control.caption;
  button.style.width = px(control.width);
  button.style.height = px(control.height);
  return button;
}

const makers = { TLabel: makeLabel, TEdit: makeEdit, TButton: makeButton };

function makeControl(control) {
  const make = makers[control.class];
  if (!make) throw new Error(`Class ${control.class} not found`);
  const element = make(control);
  element.id = control.name;
  element.className = control.class;
  element.style.left = px(control.left);
  element.style.top = px(control.top);
  applyFont(element, control.font);
  if (control.accessibleName) element.setAttribute('aria-label', control.accessibleName);
  return element;
}

// The focus moves along the tab order, wrapping around at both ends. Into
// an edit box by keyboard, its whole text is selected.
function moveFocus(order, from, step) {
  const at = order.indexOf(from);
  const next = order[(at + step + order.length) % order.length];
  next.focus();
  if (next instanceof HTMLInputElement) next.select();
}

const arrowSteps = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

// Ctrl+C by the letter where the layout types Latin letters, else by the
// key where C stands on a Latin keyboard, as desktop shortcuts go.
function isCopyKey(event) {
  if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return false;
  return /^[a-z]$/i.test(event.key) ? event.key.toLowerCase() === 'c' : event.code === 'KeyC';
}

// A result's whole caption, which its label may draw shortened.
const captions = new WeakMap();
const captionOf = (label) => captions.get(label) ?? label.textContent;

// The results as the desktop copies them: one line each, a label without
// a caption left out; with none shown the clipboard keeps what it holds.
// Copied through the copy command: the text is on the clipboard once the
// key is handled, where Firefox's asynchronous clipboard writes it later.
function copyResults(results) {
  const text = results.map(captionOf).filter(Boolean).join('\n');
  if (!text) return;
  const put = (event) => {
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  };
  document.addEventListener('copy', put);
  document.execCommand('copy');
  document.removeEventListener('copy', put);
}

function handleKeys(client, order, results) {
  client.addEventListener('keydown', (event) => {
    const focused = document.activeElement;
    if (!order.includes(focused)) return;
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      moveFocus(order, focused, event.shiftKey ? -1 : 1);
    } else if (focused instanceof HTMLButtonElement && event.key in arrowSteps) {
      event.preventDefault();
      moveFocus(order, focused, arrowSteps[event.key]);
    } else if (focused instanceof HTMLButtonElement && event.key === 'Enter') {
      // A button presses itself on Enter with any modifier; the window's
      // buttons only without Shift, Ctrl and Alt.
      event.preventDefault();
      if (!event.shiftKey && !event.ctrlKey && !event.altKey) focused.click();
    } else if (focused instanceof HTMLButtonElement && isCopyKey(event)) {
      event.preventDefault();
      copyResults(results);
    }
  });
  // A press on the background or on a label leaves the focus where it is;
  // on a result it begins a selection of its text.
  client.addEventListener('mousedown', (event) => {
    if (!order.includes(event.target) && !results.includes(event.target)) event.preventDefault();
  });
}

// Where the focus goes back to when the error box closes.
const focusBeforeBox = new WeakMap();

// Closes the error box and gives the focus back at once, not from the
// close event: that comes a task later, when a key pressed at once would
// already have gone to the page's body.
function closeErrorBox(errorBox) {
  errorBox.close();
  focusBeforeBox.get(errorBox)?.focus();
}

// The error box: captioned with the program's title, the message as the
// desktop's box shows it (its description, in place before it opens), one
// OK button; modal. Once it is closed the focus is back where it was.
//
// It is a dialog that the page keeps modal itself (buildWindow), opened
// with show(): under showModal() chromium takes the whole form out of the
// accessibility tree, and a screen reader then finds the control it was on
// gone and moves to OK without a word (Orca 43); as an alert dialog it is
// announced once for each of the three insertions that chromium reports
// for an alert. Open so, it is announced once, on its OK taking the focus,
// in chromium and in Firefox (docs/web.md). Should a browser still take
// the form out of the tree and put it back on closing, the results would
// be announced again as new: they go silent while the box is open, and
// are live again from their next change (setCaption).
function reportFailure(errorBox, text, results) {
  const focused = document.activeElement;
  errorBox.querySelector('#ErrorBoxText').textContent = text;
  for (const label of results) label.setAttribute('aria-live', 'off');
  focusBeforeBox.set(errorBox, focused);
  errorBox.show();
  errorBox.querySelector('#ErrorBoxOK').focus();
}

// What keeps the error box modal while it is open: a press outside it
// falls on the box's cover (style.css) and, like one beside its button,
// leaves the focus on the button; so do Tab and Shift+Tab, which would
// otherwise take it out of the box. The window stays in the accessibility
// tree, so a screen reader may still press its buttons by their action or
// move the focus into it: the press does nothing and the focus goes back
// to OK. OK and Escape close it.
function keepModal(errorBox, client) {
  const ok = errorBox.querySelector('#ErrorBoxOK');
  client.addEventListener('click', (event) => {
    if (!errorBox.open) return;
    event.stopPropagation();
    event.preventDefault();
  }, { capture: true });
  document.addEventListener('focusin', (event) => {
    if (errorBox.open && !errorBox.contains(event.target)) ok.focus();
  });
  errorBox.addEventListener('mousedown', (event) => {
    if (!(event.target instanceof HTMLButtonElement)) event.preventDefault();
  });
  errorBox.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') event.preventDefault();
    if (event.key === 'Escape') {
      event.preventDefault();
      closeErrorBox(errorBox);
    }
  });
  ok.addEventListener('click', () => closeErrorBox(errorBox));
}

// The desktop's shortening of a long caption (text/elide.h): the
// text as it is when it has at most `maxCharacters` characters (code
// points); else its beginning and its end with "…" between them,
// `maxCharacters` characters in all, the end one shorter when they are
// uneven. Only the ends are split into characters, and the count of
// surrogate pairs comes from one search, so that a caption of megabytes
// costs a few milliseconds.
//   ('abcdefghij', 5) → 'ab…ij'   ('ёжикжук', 5) → 'ёж…ук'
export function elideMiddle(text, maxCharacters) {
  if (text.length <= maxCharacters) return text;
  const pairs = text.match(/[\uD800-\uDBFF][\uDC00-\uDFFF]/g)?.length ?? 0;
  if (text.length - pairs <= maxCharacters) return text;
  const kept = maxCharacters - 1;
  const tail = Math.floor(kept / 2);
  const head = kept - tail;
  const first = [...text.slice(0, 2 * head)].slice(0, head);
  const last = tail > 0 ? [...text.slice(-2 * tail - 1)].slice(-tail) : [];
  return `${first.join('')}…${last.join('')}`;
}

// The commands, by the handler names that the description binds: each
// reads the three coefficient boxes and sets the report's or the verdict's
// caption, or shows the error box and changes nothing; which control is
// which comes from the form's roles. `kvur` is the module, filled in once
// it is loaded; a press before that does nothing.
function commands(form, controls, results, kvur, errorBox) {
  const { roles } = form;
  const [a, b, c] = roles.coefficients.map((name) => controls[name]);
  const [report, verdict] = [controls[roles.report], controls[roles.verdict]];
  const run = (show) => () => {
    if (!kvur.solve) return;
    const answer = kvur.solve(a.value, b.value, c.value);
    if (answer.error) {
      reportFailure(errorBox, kvur.errorBoxText(answer.message), results);
      return;
    }
    show(answer);
  };
  // A label draws a caption too long for the browser's layout shortened in
  // its middle, as the desktop does (the browser cannot lay out a line of
  // more than 2^25 pixels, and takes seconds for megabytes); the caption
  // itself stays whole.
  const drawnCharacters = Object.fromEntries(form.controls.map((control) => [control.name, control.drawnCharacters]));
  const setCaption = (label, caption) => {
    if (captionOf(label) === caption) return;
    label.setAttribute('aria-live', announced);
    captions.set(label, caption);
    label.textContent = elideMiddle(caption, drawnCharacters[label.id]);
  };
  return {
    Button1Click: run((answer) => setCaption(report, answer.report)),
    Button2Click: run((answer) => setCaption(verdict, answer.verdict)),
  };
}

// On a viewport narrower than the form, a phone's, the form is drawn to the
// viewport's width; the error box keeps its own size. A phone draws its
// scroll bars over the page only while it moves, so there a form that
// reaches past the viewport (a long report) shows that it scrolls by a
// shade at each edge where more of it lies (style.css); at the form's width
// or wider the scroll bars show it, as on the desktop.
function fitToViewport(client, formWidth, results) {
  const narrow = () => window.innerWidth < formWidth;
  const fit = () => {
    client.style.zoom = Math.min(1, window.innerWidth / formWidth);
  };
  const markEdges = () => {
    const past = client.scrollWidth - client.clientWidth;
    client.classList.toggle('more-left', narrow() && client.scrollLeft > 0);
    client.classList.toggle('more-right', narrow() && past - client.scrollLeft >= 1);
  };
  fit();
  window.addEventListener('resize', () => {
    fit();
    markEdges();
  });
  client.addEventListener('scroll', markEdges, { passive: true });
  // A caption's change of width is seen before the next frame is drawn.
  const resized = new ResizeObserver(markEdges);
  for (const label of results) resized.observe(label);
}

export function buildWindow(form, kvur, client, errorBox) {
  document.title = form.caption;
  client.style.backgroundColor = form.color;
  const controls = {};
  for (const control of form.controls) {
    controls[control.name] = client.appendChild(makeControl(control));
  }
  // The results: the labels whose changes are announced.
  const results = form.controls.filter((control) => control.live).map((control) => controls[control.name]);
  fitToViewport(client, form.width, results);
  const handlers = commands(form, controls, results, kvur, errorBox);
  for (const control of form.controls) {
    if (!control.onClick) continue;
    const handler = handlers[control.onClick];
    if (!handler) throw new Error(`Error reading ${control.name}.OnClick: Invalid property value`);
    const button = controls[control.name];
    button.addEventListener('click', () => {
      button.focus();
      handler();
    });
  }
  const order = form.controls
    .filter((control) => control.tabOrder !== undefined)
    .sort((a, b) => a.tabOrder - b.tabOrder)
    .map((control) => controls[control.name]);
  handleKeys(client, order, results);
  keepModal(errorBox, client);
  order[0]?.focus();
}
