// SPDX-License-Identifier: MIT
#pragma once
// KVUR_HOT_INLINE: a step the native batch takes for every text or every
// piece of every answer, inlined whatever GCC's budget says (left out of
// line, each cost the batch some 1 to 6 % of its time: perf on the batch,
// with kvur_roots_bench of bench/roots/ before and after). For a member
// defined in its class, a template, or a function of one file only. The
// page's module leaves the choice to its link-time inliner (whose
// threshold web/CMakeLists.txt sets), without even the hint of "inline":
// forced, these steps made it some 24 KB (14 %) larger (the module as
// scripts/web.sh --build-only builds it), and no faster in node's V8 on
// bench/web/web_bench.mjs's mix of lines (5 January 2027).
//   KVUR_HOT_INLINE void Append(std::string_view text) { … }
#ifdef __EMSCRIPTEN__
#define KVUR_HOT_INLINE
#else
#define KVUR_HOT_INLINE [[gnu::always_inline]] inline
#endif
