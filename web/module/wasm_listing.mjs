// SPDX-License-Identifier: MIT
// Writes the bytes of a small WebAssembly module from its listing in the
// text format, as an ES module for the page's script; run at build time:
//   node wasm_listing.mjs string_maker.wat string_maker.js
//   → export const wasmBytes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, …]);
// Debian's wabt cannot assemble the garbage-collected array types that the
// page's string maker needs. This is no general assembler: it knows the
// forms and the few instructions in the instruction table below, written
// flat (one after another, no folded forms), with types declared by
// (type …) before their use and functions naming theirs, its params and
// results repeated (the params named):
//   (func $f (type $t) (param $x i32) (result i32) (local $i i32) local.get $x …)
// Anything else is refused with the token it stopped at.
import { readFileSync, writeFileSync } from 'node:fs';

// The listing as nested arrays of its atoms; ;; comments left out.
//   '(a (b "c"))' → ['a', ['b', '"c"']]
export function parse(text) {
  const tokens = text.replace(/;;[^\n]*/g, ' ').match(/[()]|"[^"]*"|[^\s()]+/g) ?? [];
  const stack = [[]];
  for (const token of tokens) {
    if (token === '(') stack.push([]);
    else if (token === ')') {
      if (stack.length < 2) throw new Error('wasm listing: a ) without its (');
      const list = stack.pop();
      stack.at(-1).push(list);
    } else stack.at(-1).push(token);
  }
  if (stack.length !== 1 || stack[0].length !== 1) throw new Error('wasm listing: one (module …) with its parentheses closed');
  return stack[0][0];
}

const fail = (what, item) => {
  throw new Error(`wasm listing: ${what}: ${JSON.stringify(item)}`);
};

// Unsigned and signed LEB128.
//   unsigned(300) → [0xac, 0x02]; signed(-1) → [0x7f]
export function unsigned(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value !== 0) byte |= 0x80;
    bytes.push(byte);
  } while (value !== 0);
  return bytes;
}
export function signed(value) {
  const bytes = [];
  for (;;) {
    const byte = value & 0x7f;
    value >>= 7;
    const done = (value === 0 && (byte & 0x40) === 0) || (value === -1 && (byte & 0x40) !== 0);
    bytes.push(done ? byte : byte | 0x80);
    if (done) return bytes;
  }
}
const vector = (items) => [...unsigned(items.length), ...items.flat()];
const name = (quoted) => {
  const bytes = [...new TextEncoder().encode(quoted.slice(1, -1))];
  return [...unsigned(bytes.length), ...bytes];
};
const isName = (atom) => typeof atom === 'string' && atom.startsWith('$');
const isList = (item, head) => Array.isArray(item) && item[0] === head;

// The instructions known, by their opcode bytes and the immediate each
// takes: an index of a local, a global, a function or a type; a label;
// an i32; a memory argument (with its natural alignment); a block's label.
const instructions = {
  'local.get': [[0x20], 'local'],
  'local.set': [[0x21], 'local'],
  'global.get': [[0x23], 'global'],
  'global.set': [[0x24], 'global'],
  'i32.const': [[0x41], 'i32'],
  'i32.add': [[0x6a]],
  'i32.gt_u': [[0x4b]],
  'i32.ge_u': [[0x4f]],
  'i32.load': [[0x28], 'memory', 2],
  'i32.load8_u': [[0x2d], 'memory', 0],
  call: [[0x10], 'func'],
  br: [[0x0c], 'label'],
  br_if: [[0x0d], 'label'],
  block: [[0x02], 'block'],
  loop: [[0x03], 'block'],
  if: [[0x04], 'block'],
  end: [[0x0b], 'end'],
  'array.len': [[0xfb, 0x0f]],
  'array.new_default': [[0xfb, 0x07], 'type'],
  'array.set': [[0xfb, 0x0e], 'type'],
};

// The index of `$name` among `names`.
function indexIn(names, atom, what) {
  const index = names.indexOf(atom);
  if (index < 0) fail(`no ${what} of that name`, atom);
  return index;
}

// Assembles a (module …) listing's nested arrays into the module's bytes.
export function assemble(listing) {
  if (!isList(listing, 'module')) fail('the listing is one (module …)', listing);
  const names = { type: [], func: [], global: [] };
  const sections = { types: [], imports: [], funcs: [], globals: [], exports: [], codes: [] };

  const heapType = (atom) => (atom === 'extern' ? [0x6f] : signed(indexIn(names.type, atom, 'type')));
  function valueType(item) {
    const simple = { i32: 0x7f, i16: 0x77, externref: 0x6f };
    if (typeof item === 'string' && Object.hasOwn(simple, item)) return [simple[item]];
    if (isList(item, 'ref') && item.length === 3 && item[1] === 'null') return [0x63, ...heapType(item[2])];
    if (isList(item, 'ref') && item.length === 2) return [0x64, ...heapType(item[1])];
    return fail('no value type known', item);
  }
  // (mut T) or T, as a field or a global's type: its type, then 1 where
  // it may change.
  const storedType = (item) => (isList(item, 'mut') ? [...valueType(item[1]), 1] : [...valueType(item), 0]);
  const typeIndex = (item) => (isList(item, 'type') ? indexIn(names.type, item[1], 'type') : fail('(type $name) expected', item));
  const typeOf = (item) => unsigned(typeIndex(item));
  const funcType = (params, returns) => [0x60, ...vector(params.map(valueType)), ...vector(returns.map(valueType))];
  const atomsOf = (lists, head) => lists.filter((list) => isList(list, head)).flatMap((list) => list.slice(1));

  // A run of flat instructions with their immediates, to its closing end.
  function code(atoms, locals) {
    const bytes = [];
    const labels = [];
    for (let i = 0; i < atoms.length; i++) {
      const instruction = instructions[atoms[i]] ?? fail('no instruction known', atoms[i]);
      const [opcode, immediate, alignment] = instruction;
      bytes.push(...opcode);
      const next = () => atoms[++i] ?? fail('an immediate missing after', atoms[i - 1]);
      if (immediate === 'local') bytes.push(...unsigned(indexIn(locals, next(), 'local')));
      else if (immediate === 'global') bytes.push(...unsigned(indexIn(names.global, next(), 'global')));
      else if (immediate === 'func') bytes.push(...unsigned(indexIn(names.func, next(), 'function')));
      else if (immediate === 'type') bytes.push(...unsigned(indexIn(names.type, next(), 'type')));
      else if (immediate === 'i32') {
        const text = next();
        if (!/^-?\d+$/.test(text)) fail('an i32 expected', text);
        bytes.push(...signed(Number(text)));
      } else if (immediate === 'memory') {
        const offset = /^offset=(\d+)$/.exec(atoms[i + 1] ?? '');
        if (offset) i++;
        bytes.push(alignment, ...unsigned(offset ? Number(offset[1]) : 0));
      } else if (immediate === 'block') {
        labels.push(isName(atoms[i + 1]) ? atoms[++i] : null);
        bytes.push(0x40);  // no results
      } else if (immediate === 'end') {
        if (!labels.length) fail('an end without its block', atoms.slice(0, i + 1).join(' '));
        labels.pop();
      } else if (immediate === 'label') {
        const label = labels.lastIndexOf(next());
        if (label < 0) fail('no enclosing block of that label', atoms[i]);
        bytes.push(...unsigned(labels.length - 1 - label));
      }
    }
    if (labels.length) fail('a block without its end', labels);
    return [...bytes, 0x0b];
  }

  for (const item of listing.slice(1)) {
    const [head, ...rest] = Array.isArray(item) ? item : [];
    if (head === 'type') {
      const [typeName, form] = rest;
      names.type.push(typeName);
      if (isList(form, 'array')) sections.types.push([0x5e, ...storedType(form[1])]);
      else if (isList(form, 'func')) {
        sections.types.push(funcType(atomsOf(form.slice(1), 'param'), atomsOf(form.slice(1), 'result')));
      } else fail('an array or func type expected', item);
    } else if (head === 'import') {
      const [module, field, what] = rest;
      if (isList(what, 'func')) {
        names.func.push(what[1]);
        sections.imports.push([...name(module), ...name(field), 0x00, ...typeOf(what[2])]);
      } else if (isList(what, 'memory') && what.length === 2) {
        sections.imports.push([...name(module), ...name(field), 0x02, 0x00, ...unsigned(Number(what[1]))]);
      } else fail('a func or a (memory min) import expected', item);
    } else if (head === 'global') {
      const [globalName, type, ...init] = rest;
      names.global.push(globalName);
      sections.globals.push([...storedType(type), ...code(init, [])]);
    } else if (head === 'func') {
      const [funcName, type, ...body] = rest;
      names.func.push(funcName);
      sections.funcs.push(typeOf(type));
      const listed = body.findIndex((atom) => !Array.isArray(atom));
      const lists = body.slice(0, listed < 0 ? body.length : listed);
      const flat = body.slice(lists.length);
      const header = ['param', 'result', 'local'];
      if (lists.some((list) => !header.some((head) => isList(list, head))) || flat.some(Array.isArray)) {
        fail('params, results and locals come first, then flat instructions', item);
      }
      const params = lists.filter((list) => isList(list, 'param'));
      if ([...params, ...lists.filter((list) => isList(list, 'local'))].some((list) => list.length !== 3 || !isName(list[1]))) {
        fail('each param and local named, one to a list', item);
      }
      const signature = funcType(params.map((list) => list[2]), atomsOf(lists, 'result'));
      if (signature.join() !== sections.types[typeIndex(type)].join()) fail('params and results other than its type\'s', item);
      const locals = lists.filter((list) => isList(list, 'local'));
      // Locals of one type one after another are one group, as wat2wasm
      // writes them.
      const groups = [];
      for (const type of locals.map((list) => valueType(list[2]))) {
        if (groups.length && groups.at(-1).type.join() === type.join()) groups.at(-1).count++;
        else groups.push({ count: 1, type });
      }
      const bytes = [...vector(groups.map(({ count, type }) => [...unsigned(count), ...type])),
        ...code(flat, [...params, ...locals].map((list) => list[1]))];
      sections.codes.push([...unsigned(bytes.length), ...bytes]);
    } else if (head === 'export') {
      const [field, what] = rest;
      if (!isList(what, 'func')) fail('a func export expected', item);
      sections.exports.push([...name(field), 0x00, ...unsigned(indexIn(names.func, what[1], 'function'))]);
    } else fail('no module field known', item);
  }
  const section = (id, items) => {
    if (!items.length) return [];
    const bytes = vector(items);
    return [id, ...unsigned(bytes.length), ...bytes];
  };
  return new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 1, 0, 0, 0,
    ...section(1, sections.types),
    ...section(2, sections.imports),
    ...section(3, sections.funcs),
    ...section(6, sections.globals),
    ...section(7, sections.exports),
    ...section(10, sections.codes),
  ]);
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [listingFile, outputFile] = process.argv.slice(2);
  if (!listingFile || !outputFile) {
    console.error('usage: node wasm_listing.mjs LISTING.wat OUTPUT.js');
    process.exit(2);
  }
  const bytes = assemble(parse(readFileSync(listingFile, 'utf8')));
  writeFileSync(outputFile, '// SPDX-License-Identifier: MIT\n' +
    `// Written by the build from ${listingFile.split('/').at(-1)}, which says what it does.\n` +
    `export const wasmBytes = new Uint8Array([${bytes.join(', ')}]);\n`);
}
