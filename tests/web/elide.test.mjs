// SPDX-License-Identifier: MIT
// The page's shortening of a long caption against the desktop's examples
// (window/forms/elide.h), characters being code points.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { elideMiddle } from '../../web/page/window.js';

test('a caption is shortened in its middle as the desktop shortens it', () => {
  const cases = [
    ['abcdefghij', 5, 'ab…ij'],
    ['abcdefghij', 6, 'abc…ij'],
    ['abc', 3, 'abc'],
    ['ёжикжук', 5, 'ёж…ук'],
    // Six characters of twelve UTF-16 units: shortened by characters, no pair split.
    ['😀😁😂🤣😃😄', 5, '😀😁…😃😄'],
    ['😀😁😂🤣😃', 5, '😀😁😂🤣😃'],
    ['a😀b😁c', 4, 'a😀…c'],
  ];
  for (const [text, maxCharacters, drawn] of cases) {
    assert.equal(elideMiddle(text, maxCharacters), drawn, `(${text}, ${maxCharacters})`);
  }
});
