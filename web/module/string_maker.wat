;; SPDX-License-Identifier: MIT
;; The page's string maker: an ASCII result's string, made from its bytes
;; by the engine's own string builtins for WebAssembly (wasm:js-string),
;; one character a byte (web/page/module.js says why). The build writes its
;; bytes for the page's script with web/module/wasm_listing.mjs, which
;; takes the text format in the flat form written here: one instruction
;; after another, each type declared before it is used.
;;   resultString(place) → 'D=1' where the memory holds 44 3d 31 at the
;;   result's place
(module
  (type $codes (array (mut i16)))
  (type $fromCharCodeArray (func (param (ref null $codes) i32 i32) (result (ref extern))))
  (type $latin1 (func (param i32 i32) (result externref)))
  (type $resultString (func (param i32) (result externref)))
  (import "wasm:js-string" "fromCharCodeArray" (func $fromCharCodeArray (type $fromCharCodeArray)))
  (import "module" "memory" (memory 1))
  ;; The codes' array, kept from call to call and grown for a longer
  ;; string: a new one for each would leave the collector some 4% of an
  ;; answer's time more.
  (global $kept (mut (ref $codes)) i32.const 0 array.new_default $codes)
  ;; The string of the `size` bytes from `at` on.
  (func $latin1 (type $latin1) (param $at i32) (param $size i32) (result externref)
    (local $codes (ref null $codes)) (local $i i32)
    local.get $size
    global.get $kept
    array.len
    i32.gt_u
    if
      local.get $size
      array.new_default $codes
      global.set $kept
    end
    global.get $kept
    local.set $codes
    block $done
      loop $next
        local.get $i
        local.get $size
        i32.ge_u
        br_if $done
        local.get $codes
        local.get $i
        local.get $at
        local.get $i
        i32.add
        i32.load8_u
        array.set $codes
        local.get $i
        i32.const 1
        i32.add
        local.set $i
        br $next
      end
    end
    local.get $codes
    i32.const 0
    local.get $size
    call $fromCharCodeArray)
  ;; The result place's first two words are where the result lies and its
  ;; size: read here, they save the page two calls.
  (func $resultString (type $resultString) (param $place i32) (result externref)
    local.get $place
    i32.load
    local.get $place
    i32.load offset=4
    call $latin1)
  (export "resultString" (func $resultString)))
