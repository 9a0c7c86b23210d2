// SPDX-License-Identifier: MIT
// The evaluation in WebAssembly (kvur-module.wasm): one instance for the
// window's buttons and for window.kvur.answer alike. Texts go in and come
// out as UTF-8.
import createKvurModule from '../kvur-module.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export async function loadModule() {
  const module = await createKvurModule();

  function put(bytes) {
    const at = module._kvur_input(bytes.length);
    module.HEAPU8.set(bytes, at);
  }
  // Most texts are ASCII, whose bytes are their character codes: written
  // straight into the module's memory at `at`, they skip making an array of
  // their bytes first. A short one goes byte by byte (TextEncoder costs more
  // than the evaluation itself for a request of a few dozen bytes), a long
  // one through encodeInto, which has read all of it only if it was ASCII.
  // False, with some of it written, for a text that is not ASCII.
  function writeAscii(text, at) {
    const heap = module.HEAPU8;
    if (text.length > 256) {
      const { read, written } = encoder.encodeInto(text, heap.subarray(at, at + text.length));
      return read === text.length && written === text.length;
    }
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      if (code >= 0x80) return false;
      heap[at + i] = code;
    }
    return true;
  }
  function putText(text) {
    if (!writeAscii(text, module._kvur_input(text.length))) put(encoder.encode(text));
  }
  // The texts one after another; their sizes in bytes.
  function putTexts(texts) {
    let at = module._kvur_input(texts.reduce((sum, text) => sum + text.length, 0));
    for (const text of texts) {
      if (!writeAscii(text, at)) {
        const encoded = texts.map((each) => encoder.encode(each));
        const start = module._kvur_input(encoded.reduce((sum, bytes) => sum + bytes.length, 0));
        encoded.reduce((offset, bytes) => (module.HEAPU8.set(bytes, offset), offset + bytes.length), start);
        return encoded.map((bytes) => bytes.length);
      }
      at += text.length;
    }
    return texts.map((text) => text.length);
  }
  // Decoded from a copy: TextDecoder reads the module's growable memory
  // four times slower than an array of its own.
  function take(at) {
    return decoder.decode(module.HEAPU8.slice(at, at + module._kvur_result_size()));
  }
  // One of the window's commands on the three boxes' texts.
  const command = (exported, { a, b, c }) => {
    const text = take(exported(...putTexts([a, b, c])));
    return module._kvur_failed() ? { failure: text } : { caption: text };
  };
  // Hands `text` to the exported function and returns what it returns.
  const call = (text, exported) => {
    if (typeof text === 'string') putText(text);
    else put(text);
    return exported();
  };

  return {
    // One request of the batch protocol → the object kvur-cli --batch
    // prints for it. A request object is sent as JSON; a string or a
    // Uint8Array is taken as the request line itself.
    //   {parse: '1.5'} → {value: '3fff:c000000000000000'}
    //   'not json' → {error: 'BadRequest', message: …}
    answer(request) {
      const line = typeof request === 'string' || request instanceof Uint8Array ? request : JSON.stringify(request);
      return JSON.parse(take(call(line ?? 'null', module._kvur_answer)));
    },
    // The window's commands: {a, b, c}, the texts of the boxes, → {caption:
    // the report or the verdict}, or {failure: the error box's text} where
    // a text is no number or D overflows.
    //   {a: '1', b: '5', c: '6'} → {caption: 'D=5*5-4*1*6=1'}
    report: (texts) => command(module._kvur_report, texts),
    verdict: (texts) => command(module._kvur_verdict, texts),
    // The browser's decimal point ("," or "٫") taken by the desktop's rule.
    useDecimalSeparator: (decimal) => call(decimal, module._kvur_use_decimal_separator),
  };
}
