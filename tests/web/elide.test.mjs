// SPDX-License-Identifier: MIT
// The page's shortening of a long caption against the desktop's examples,
// the table that the core's suite reads too (text/elide.h;
// tests/data/elide_cases.json), characters being code points.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { elideMiddle } from '../../web/page/window.js';

const cases = JSON.parse(readFileSync(new URL('../data/elide_cases.json', import.meta.url), 'utf8'));

test('a caption is shortened in its middle as the desktop shortens it', () => {
  assert.ok(cases.length > 0);
  for (const { name, text, maxCharacters, drawn } of cases) {
    assert.equal(elideMiddle(text, maxCharacters), drawn, name);
  }
});
