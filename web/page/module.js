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
  // straight into the module's memory, they skip TextEncoder, which costs
  // more than the evaluation itself for a request of a few dozen bytes.
  function putText(text) {
    const at = module._kvur_input(text.length);
    const heap = module.HEAPU8;  // after the call: the memory may have grown
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      if (code >= 0x80) {
        put(encoder.encode(text));
        return;
      }
      heap[at + i] = code;
    }
  }
  function take(at) {
    return decoder.decode(module.HEAPU8.subarray(at, at + module._kvur_result_size()));
  }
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
    // A failure's message as the error box shows it: "'x' is not a valid
    // floating point value" → "… value."
    errorBoxText: (message) => take(call(message, module._kvur_error_box_text)),
    // The browser's decimal point ("," or "٫") taken by the desktop's rule.
    useDecimalSeparator: (decimal) => call(decimal, module._kvur_use_decimal_separator),
  };
}
