// SPDX-License-Identifier: MIT
// The evaluation in WebAssembly (kvur-module.wasm): one instance for the
// window's buttons and for window.kvur.answer alike. Texts go in and come
// out as UTF-8; what each call gives and where its result lies is the
// module's declared interface (web/module/module_interface.h), whose
// constants the build writes into module_interface.js.
import createKvurModule from '../kvur-module.js';
import { answered, resultPlaceWord, solvedAnswer, verdictCount } from './module_interface.js';
import { wasmBytes } from './string_maker.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// TypedArray's own getters read a view's internal slots: a Proxy or an
// object dressed up as a Uint8Array gets undefined or a TypeError from them
// instead of the size it claims.
const typedArray = Object.getPrototypeOf(Uint8Array.prototype);
const kindOf = Object.getOwnPropertyDescriptor(typedArray, Symbol.toStringTag).get;
const byteLengthOf = Object.getOwnPropertyDescriptor(typedArray, 'byteLength').get;
const isUint8Array = (value) => kindOf.call(value) === 'Uint8Array';

// A lone surrogate as the \u escape that JSON.stringify writes for it, so
// that a request line in a string is answered as the same request object.
const loneSurrogate = /[\ud800-\udfff]/gu;
const escapeLoneSurrogates = (text) =>
  text.isWellFormed() ? text : text.replace(loneSurrogate, (unit) => `\\u${unit.charCodeAt(0).toString(16)}`);

// The keys of an evaluation request whose texts go to the module as they
// are, for the answer that the request line would get: 3 for {a, b, c}, 4
// with "separator"; 0 for any other request, which goes as its line.
function evaluationKeys(request) {
  if (typeof request !== 'object' || request === null || Object.getPrototypeOf(request) !== Object.prototype) return 0;
  if ('toJSON' in request) return 0;
  const keys = Object.keys(request);
  let separator = false;
  for (const key of keys) {
    if (key === 'separator') separator = true;
    else if (key !== 'a' && key !== 'b' && key !== 'c') return 0;
  }
  return keys.length === (separator ? 4 : 3) ? keys.length : 0;
}

// Texts of at most this many characters, and results of at most this many
// bytes, go by the page's own loops: far below the longest request line,
// and within what String.fromCharCode takes as arguments.
const shortTexts = 1 << 16;

// The line of a request object, as kvur-cli --batch would read it; null
// where the browser cannot hold a string that long (a RangeError in
// chromium, an InternalError in Firefox). An object that is no JSON at all
// (a cycle, a BigInt) still throws its TypeError.
function requestLine(request) {
  try {
    return JSON.stringify(request) ?? 'null';
  } catch (failure) {
    if (failure instanceof TypeError) throw failure;
    return null;
  }
}

// An ASCII result's string, made from its bytes by the engine's own
// string builtins for WebAssembly (wasm:js-string), one character a byte:
// for a result of a hundred bytes, a third of the time String.fromCharCode
// takes over an array of the codes. The codes go into a garbage-collected
// array in WebAssembly, which the builtin turns into a string in one copy.
// Its module is web/module/string_maker.wat, whose bytes the build writes
// into string_maker.js. It stays for chromium: there every way without
// it (TextDecoder, reused or Latin-1; String.fromCharCode over a view or
// an array) makes an answer of the mix 1.23–1.45× as long; in Firefox
// they are within its noise (docs/benchmarks.md).

// The string maker's module, compiled while the evaluation's module loads;
// null where the browser has no garbage-collected arrays.
function compileLatin1() {
  return WebAssembly.compile(wasmBytes, { builtins: ['js-string'] }).catch((failure) => {
    if (failure instanceof WebAssembly.CompileError) return null;
    throw failure;
  });
}

// resultString(place) → the string of the result whose place (start and
// size) is at `place` in `memory` (a WebAssembly.Memory); null without the
// module, or where the browser has no string builtins: it then looks the
// import up among the page's, which have no such function (a LinkError).
function resultStrings(compiled, memory) {
  if (!compiled) return null;
  try {
    return new WebAssembly.Instance(compiled, { 'wasm:js-string': {}, module: { memory } }).exports.resultString;
  } catch (failure) {
    if (failure instanceof WebAssembly.LinkError) return null;
    throw failure;
  }
}

// A text's code point at i, a lone surrogate as U+FFFD, as TextEncoder
// reads it.
function codePointAt(text, i) {
  const code = text.codePointAt(i);
  return code >= 0xd800 && code <= 0xdfff ? 0xfffd : code;
}
const utf8Length = (code) => (code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4);

// The bytes of a text in UTF-8, as TextEncoder writes them.
//   utf8Size('x١') → 3
function utf8Size(text) {
  let size = 0;
  for (let i = 0; i < text.length; i++) {
    const code = codePointAt(text, i);
    size += utf8Length(code);
    if (code >= 0x10000) i++;
  }
  return size;
}

// The text in UTF-8 into `heap` from `at` on; where it ends.
function writeUtf8(text, heap, at) {
  for (let i = 0; i < text.length; i++) {
    const code = codePointAt(text, i);
    const length = utf8Length(code);
    if (length === 1) {
      heap[at++] = code;
      continue;
    }
    if (code >= 0x10000) i++;
    // The lead byte's marks and the bits it holds, then six bits a byte.
    heap[at++] = ((0xf00 >> length) & 0xff) | (code >> (6 * (length - 1)));
    for (let shift = 6 * (length - 2); shift >= 0; shift -= 6) heap[at++] = 0x80 | ((code >> shift) & 0x3f);
  }
  return at;
}

export async function loadModule() {
  const latin1Module = compileLatin1();
  const module = await createKvurModule();

  // Most texts are ASCII, whose bytes are their character codes: written
  // straight into the module's memory, one after another, they skip
  // TextEncoder, which costs more than the evaluation itself for a request
  // of a few dozen bytes. False at the first other character.
  function writeAsciiText(text, at) {
    const heap = module.HEAPU8;  // after the call that made room: the memory may have grown
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      if (code >= 0x80) return false;
      heap[at + i] = code;
    }
    return true;
  }
  function writeAscii(texts, at) {
    for (const text of texts) {
      if (!writeAsciiText(text, at)) return false;
      at += text.length;
    }
    return true;
  }
  function writeBytes(parts, at) {
    for (const part of parts) {
      module.HEAPU8.set(part, at);
      at += part.length;
    }
  }
  // The sizes in bytes of the texts last put, in their order: one array for
  // every call, as a new one for each answer costs the garbage collector
  // more than it takes to make (some 3% of an answer's time).
  const sizes = [0, 0, 0, 0];
  // Texts (four at most) one after another into the input: `sizes`. Where
  // the memory is short, the module knows it and says so. With
  // `wellFormedOnly`, null for a text with a lone surrogate, which UTF-8
  // cannot hold as it is.
  const wellFormed = (texts) => texts.every((text) => text.isWellFormed());
  function putTexts(texts, wellFormedOnly = false) {
    let total = 0;
    for (const text of texts) total += text.length;
    const at = module._kvur_input(total);
    if (at && !writeAscii(texts, at)) return wellFormedOnly && !wellFormed(texts) ? null : putEncoded(texts);
    for (let i = 0; i < texts.length; i++) sizes[i] = texts[i].length;
    return sizes;
  }
  function putEncoded(texts) {
    let length = 0;
    for (const text of texts) length += text.length;
    if (length <= shortTexts) return putUtf8(texts);
    const parts = texts.map((text) => encoder.encode(text));
    let total = 0;
    for (let i = 0; i < parts.length; i++) {
      sizes[i] = parts[i].length;
      total += sizes[i];
    }
    const at = module._kvur_input(total);
    if (at) writeBytes(parts, at);
    return sizes;
  }
  // Short texts encoded here: a TextEncoder call costs about a microsecond
  // whatever the text's length.
  function putUtf8(texts) {
    let total = 0;
    for (let i = 0; i < texts.length; i++) {
      sizes[i] = utf8Size(texts[i]);
      total += sizes[i];
    }
    let at = module._kvur_input(total);
    if (!at) return sizes;
    const heap = module.HEAPU8;
    for (const text of texts) at = writeUtf8(text, heap, at);
    return sizes;
  }

  // A request line into the module's room for it; a line that it cannot
  // take (too long, or the memory is short) is answered as such.
  function putRequestBytes(bytes, size) {
    const at = module._kvur_request(size);
    if (at) module.HEAPU8.set(bytes, at);
  }
  function putRequestText(text) {
    // A line longer than the room in characters is longer in bytes too; a
    // line that the browser could not even write out (null) is longer than
    // any: the largest size the module's size_t holds.
    const at = module._kvur_request(text?.length ?? 0xffffffff);
    if (!at || writeAsciiText(text, at)) return;
    const line = escapeLoneSurrogates(text);
    if (line.length > shortTexts) {
      const bytes = encoder.encode(line);
      putRequestBytes(bytes, bytes.length);
      return;
    }
    const room = module._kvur_request(utf8Size(line));
    if (room) writeUtf8(line, module.HEAPU8, room);
  }

  // Where the last result lies: the result place's words, in memory that
  // stays put (the memory's view is read again, as it may have grown).
  const place = module._kvur_result_place();
  const placeWord = (word) => module.HEAPU32[(place >> 2) + word];
  function takeUtf8() {
    const at = placeWord(resultPlaceWord.at);
    return decoder.decode(module.HEAPU8.subarray(at, at + placeWord(resultPlaceWord.size)));
  }
  // A result of ASCII only: its bytes are its character codes. Where the
  // browser has no string builtins for WebAssembly, they are gathered in an
  // array of their own, which String.fromCharCode takes faster than a view
  // of the memory or a TextDecoder call.
  const codes = [];
  function takeCodes() {
    const at = placeWord(resultPlaceWord.at);
    const size = placeWord(resultPlaceWord.size);
    const heap = module.HEAPU8;
    codes.length = size;
    for (let i = 0; i < size; i++) codes[i] = heap[at + i];
    return String.fromCharCode.apply(null, codes);
  }
  // The module's memory is its one export of that kind.
  const resultString = resultStrings(await latin1Module,
    Object.values(module.asm).find((value) => value instanceof WebAssembly.Memory));
  const takeAscii = resultString ? () => resultString(place) : takeCodes;
  // The last result's string, by the fastest way its bytes allow. A long
  // one goes to TextDecoder, whose cost is then its bytes': the string
  // maker would keep an array of two bytes a character for it (and
  // takeCodes an array of numbers).
  const takeResult = () => (placeWord(resultPlaceWord.ascii) && placeWord(resultPlaceWord.size) <= shortTexts
    ? takeAscii() : takeUtf8());
  const verdicts = Array.from({ length: verdictCount }, (_, verdict) => {
    module._kvur_verdict(verdict);
    return takeUtf8();
  });

  // The answer object to what a call answered (`status`), from its result:
  // the solved fields and the verdict, the failure, or the JSON answer.
  function answerOf(status) {
    const text = takeResult();
    if (status === answered.json) return JSON.parse(text);
    if (status === answered.failed) {
      const classSize = placeWord(resultPlaceWord.classSize);
      return { error: text.slice(0, classSize), message: text.slice(classSize) };
    }
    return solvedAnswer(text, verdicts[status]);
  }

  // kvur_solve's answer object to the request {a, b, c} (texts[3] its
  // separator). Null where the request's line has to be answered instead:
  // with `wellFormedOnly`, for a text with a lone surrogate (which the
  // line escapes), and for a separator that the line's answer refuses.
  function solved(texts, wellFormedOnly) {
    if (!putTexts(texts, wellFormedOnly)) return null;
    const status = module._kvur_solve(sizes[0], sizes[1], sizes[2], texts.length > 3);
    return status === answered.lineNeeded ? null : answerOf(status);
  }
  // Short texts: their line would be far within the longest line, and its
  // reader would decode the very UTF-8 bytes that the texts are put as.
  function answerEvaluation(texts) {
    let total = 0;
    for (const text of texts) total += text.length;
    return total <= shortTexts ? solved(texts, true) : null;
  }
  // The request {a, b, c}, the most common, its texts put one after another
  // as they come, with no array of them made for each answer; by
  // answerEvaluation where one is not ASCII.
  function answerCoefficients(a, b, c) {
    const aSize = a.length;
    const bSize = b.length;
    const cSize = c.length;
    if (aSize + bSize + cSize > shortTexts) return null;
    const at = module._kvur_input(aSize + bSize + cSize);
    if (!at || !writeAsciiText(a, at) || !writeAsciiText(b, at + aSize) || !writeAsciiText(c, at + aSize + bSize)) {
      return answerEvaluation([a, b, c]);
    }
    // Without a separator of its own, kvur_solve needs no line.
    return answerOf(module._kvur_solve(aSize, bSize, cSize, false));
  }
  // The answer to an evaluation request object by its texts, each read
  // from it once; null where it goes as its line.
  function answerObject(request) {
    const keys = evaluationKeys(request);
    if (!keys) return null;
    const { a, b, c } = request;
    const separator = keys === 4 ? request.separator : '';
    if (typeof a !== 'string' || typeof b !== 'string' || typeof c !== 'string' || typeof separator !== 'string') return null;
    return keys === 3 ? answerCoefficients(a, b, c) : answerEvaluation([a, b, c, separator]);
  }

  return {
    // One request of the batch protocol → the object kvur-cli --batch
    // prints for it. A request object is sent as JSON (an evaluation's
    // texts as they are); a string or a Uint8Array is taken as the request
    // line itself.
    //   {parse: '1.5'} → {value: '3fff:c000000000000000'}
    //   'not json' → {error: 'BadRequest', message: …}
    answer(request) {
      // A line first, on a way of its own: each way then sees requests of
      // one kind, which the engine compiles better than both together.
      if (typeof request === 'string') {
        putRequestText(request);
        return answerOf(module._kvur_answer());
      }
      const answer = answerObject(request);
      if (answer) return answer;
      if (isUint8Array(request)) {
        putRequestBytes(request, byteLengthOf.call(request));
      } else if (request instanceof Uint8Array) {
        throw new TypeError('window.kvur.answer: an object that poses as a Uint8Array is no request');
      } else {
        putRequestText(requestLine(request));
      }
      return answerOf(module._kvur_answer());
    },
    // The window's commands on the coefficients' texts: the answer to the
    // request {a, b, c}.
    solve: (a, b, c) => solved([a, b, c], false),
    // A failure's message as the error box shows it: "'x' is not a valid
    // floating point value" → "… value."
    errorBoxText(message) {
      putTexts([message]);
      module._kvur_error_box_text();
      return takeResult();
    },
    // The browser's decimal point ("," or "٫") taken by the desktop's rule.
    useDecimalSeparator(decimal) {
      putTexts([decimal]);
      module._kvur_use_decimal_separator();
    },
    // The roots section's explanation of the coefficients' texts, with the
    // page's decimal separator: {coefficients, roots, exact, working,
    // plot} (web/page/roots.js draws it) or {error, message}.
    explain(a, b, c) {
      putTexts([a, b, c]);
      return answerOf(module._kvur_explain(sizes[0], sizes[1], sizes[2]));
    },
  };
}
