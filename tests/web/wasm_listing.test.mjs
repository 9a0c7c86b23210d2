// SPDX-License-Identifier: MIT
// The listing writer that assembles the page's string maker
// (web/module/wasm_listing.mjs): its bytes against wabt's wat2wasm on
// listings of the instructions that both know, its refusals, and the
// string maker it writes at work in the browser.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { assemble, parse, signed, unsigned } from '../../web/module/wasm_listing.mjs';
import { openPage, servedSite } from './browser.mjs';

const served = servedSite();

// Listings without garbage-collected types, which wat2wasm assembles too.
const listings = {
  'imports, a global, an export': `(module
    (type $two (func (param i32 i32) (result i32)))
    (type $none (func))
    (import "env" "add" (func $add (type $two)))
    (import "env" "memory" (memory 3))
    (global $g (mut i32) i32.const -129)
    (func $run (type $none) global.get $g i32.const 300 call $add global.set $g)
    (export "run" (func $run)))`,
  'locals grouped by type, loads with offsets': `(module
    (type $read (func (param i32) (result externref)))
    (import "m" "memory" (memory 1))
    (func $f (type $read) (param $p i32) (result externref) (local $a i32) (local $b i32) (local $r externref) (local $c i32)
      local.get $p i32.load offset=200 local.set $a
      local.get $p i32.load8_u offset=4 local.set $b
      local.get $p i32.load8_u local.get $a i32.add local.set $c
      local.get $r)
    (export "f" (func $f)))`,
  'labels through nested blocks, numbers at the ends of i32': `(module
    (type $t (func (param i32) (result i32)))
    (func $f (type $t) (param $n i32) (result i32) (local $i i32)
      block $out
        loop $again
          local.get $i local.get $n i32.ge_u br_if $out
          local.get $i local.get $n i32.gt_u
          if $inner
            br $out
          end
          block
            local.get $i i32.const 63 i32.gt_u br_if $again
          end
          local.get $i i32.const 2147483647 i32.add local.set $i
          local.get $i i32.const -2147483648 i32.add local.set $i
          local.get $i i32.const 64 i32.add local.set $i
          br $again
        end
      end
      local.get $i)
    (export "f" (func $f)))`,
};

test('a listing is assembled to the bytes that wat2wasm writes', () => {
  const folder = mkdtempSync(join(tmpdir(), 'kvur-wasm-listing-'));
  try {
    for (const [name, listing] of Object.entries(listings)) {
      writeFileSync(join(folder, 'listing.wat'), listing);
      execFileSync('wat2wasm', [join(folder, 'listing.wat'), '-o', join(folder, 'listing.wasm')]);
      assert.deepEqual(Buffer.from(assemble(parse(listing))), readFileSync(join(folder, 'listing.wasm')), name);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('LEB128 takes every byte that a number needs', () => {
  const cases = [
    [unsigned, 0, [0x00]], [unsigned, 127, [0x7f]], [unsigned, 128, [0x80, 0x01]], [unsigned, 300, [0xac, 0x02]],
    [unsigned, 0xffffffff, [0xff, 0xff, 0xff, 0xff, 0x0f]],
    [signed, 0, [0x00]], [signed, 63, [0x3f]], [signed, 64, [0xc0, 0x00]], [signed, -1, [0x7f]],
    [signed, -64, [0x40]], [signed, -65, [0xbf, 0x7f]], [signed, -2147483648, [0x80, 0x80, 0x80, 0x80, 0x78]],
  ];
  for (const [leb, value, bytes] of cases) assert.deepEqual(leb(value), bytes, `${leb.name}(${value})`);
});

test('a listing beyond what the writer knows is refused by what it stopped at', () => {
  const inFunction = (body) => `(module (type $t (func)) (func $f (type $t) ${body}))`;
  const cases = [
    ['(module', /parentheses closed/],
    ['(module))', /a \) without its \(/],
    ['(memory 1)', /one \(module/],
    [inFunction('i64.add'), /no instruction known: "i64.add"/],
    [inFunction('local.get $x'), /no local of that name: "\$x"/],
    [inFunction('block br $nowhere end'), /no enclosing block of that label: "\$nowhere"/],
    [inFunction('block'), /a block without its end/],
    [inFunction('end'), /an end without its block/],
    [inFunction('i32.const'), /an immediate missing after: "i32.const"/],
    [inFunction('i32.const 0x10'), /an i32 expected: "0x10"/],
    [inFunction('i32.const 1 (local $late i32)'), /params, results and locals come first/],
    [inFunction('(param $x i32)'), /params and results other than its type's/],
    ['(module (type $t (func (param f64))))', /no value type known: "f64"/],
    ['(module (type $t (func (param toString))))', /no value type known: "toString"/],
    ['(module (type $t (func (param i32 i32))) (func $f (type $t) (param i32 i32)))', /each param and local named/],
    ['(module (table 1 funcref))', /no module field known/],
    ['(module (func $f (type $missing)))', /no type of that name: "\$missing"/],
  ];
  for (const [listing, message] of cases) assert.throws(() => assemble(parse(listing)), message, listing);
});

// The string maker as the build wrote it, compiled with the string
// builtins and run on bytes in a memory of its own: both browsers have
// the builtins, so the page takes it, not its fallback.
test('the string maker that the build writes makes the strings of the bytes', async () => {
  const { page } = await openPage(served.browser, served.url);
  const made = await page.evaluate(async () => {
    const { wasmBytes } = await import('./page/string_maker.js');
    const compiled = await WebAssembly.compile(wasmBytes, { builtins: ['js-string'] });
    const memory = new WebAssembly.Memory({ initial: 1 });
    const { resultString } = new WebAssembly.Instance(compiled, { 'wasm:js-string': {}, module: { memory } }).exports;
    const heap = new Uint8Array(memory.buffer);
    const view = new DataView(memory.buffer);
    // Texts at 64 on, longer and shorter by turns (the kept array grown
    // and reused), their place at 16.
    return ['D=1', '', 'x'.repeat(300), 'ab', '\x00\x7f~'].map((text) => {
      heap.set(Array.from(text, (character) => character.charCodeAt(0)), 64);
      view.setUint32(16, 64, true);
      view.setUint32(20, text.length, true);
      return resultString(16);
    });
  });
  assert.deepEqual(made, ['D=1', '', 'x'.repeat(300), 'ab', '\x00\x7f~']);
});
