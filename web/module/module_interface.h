// SPDX-License-Identifier: MIT
#pragma once
// The page module's typed interface, declared once: web/module/module.cpp
// writes by it, and the build writes its constants out for the page's
// script (module_interface.js, by module_interface_js.cpp), which reads by
// them. A change of the answer's shape is a change here.
//   kvur_solve on "1" "5" "6" → Answered::TwoRoots, the result
//     "3ff0000000000000" "4014000000000000" "4018000000000000" "3ff0000000000000" "D=5*5-4*1*6=1"
//   kvur_answer on {"a":"x","b":"1","c":"1"} → Answered::Failed, classSize 13, the result
//     "EConvertError" "'x' is not a valid floating point value"
//   kvur_answer on {"parse":"1.5"} → Answered::Json, the result {"value":"3fff:c000000000000000"}
//   kvur_explain on "1" "5" "6" → Answered::Json, the result {"coefficients":"a = 1; b = 5; c = 6",…}
//   kvur_explain on "x" "1" "1" → Answered::Failed, as kvur_solve
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer/plot.h"
#include "evaluation/report.h"

namespace kvur::web {

// How a call that answers ended, and so what its result holds.
enum class Answered : std::int32_t {
    // The verdict, in kvur::Verdict's order: the result holds the solved
    // fields (kBitsFields, then the report).
    TwoRoots,
    OneRoot,
    NoRoots,
    Failed,      // the failure's class (ResultPlace::classSize bytes), then its message
    Json,        // kvur_answer: the answer as compact JSON; kvur_explain: the explanation (explanation_json.h)
    LineNeeded,  // nothing: kvur_solve cannot answer as the request's line would
};
// What each call that answers can give:
//   kvur_answer  → a verdict, Failed or Json;
//   kvur_solve   → a verdict, Failed or LineNeeded;
//   kvur_explain → Json or Failed.
// The script's names of the values, in their order.
inline constexpr std::array<std::string_view, 6> kAnsweredNames = {"twoRoots", "oneRoot", "noRoots",
                                                                   "failed",   "json",    "lineNeeded"};
static_assert(static_cast<std::size_t>(Answered::LineNeeded) + 1 == kAnsweredNames.size());
static_assert(static_cast<int>(Answered::TwoRoots) == static_cast<int>(Verdict::TwoRoots) &&
              static_cast<int>(Answered::OneRoot) == static_cast<int>(Verdict::OneRoot) &&
              static_cast<int>(Answered::NoRoots) == static_cast<int>(Verdict::NoRoots) &&
              kVerdictCount == 3);

constexpr Answered AnsweredOf(Verdict verdict) { return static_cast<Answered>(verdict); }

// The solved result: the bits of these doubles of the answer, each in
// kBitsDigits lower-case hex digits, in this order; then the report.
inline constexpr std::array<std::string_view, 4> kBitsFields = {"a", "b", "c", "d"};
inline constexpr std::size_t kBitsDigits = 16;

// The plot's places in kvur_explain's explanation: whole numbers from 0 to
// this across the plot's frame (the labels' beyond it, in the margins).
inline constexpr int kPlaceUnits = 10000;

// The page's plot in CSS pixels, which its labels are placed for
// (answer::PlaceLabels): the frame that web/page/roots.js draws, and its
// text's line and widest average character at the 11 px of web/style.css
// (Tahoma's digits are 6 px wide there, DejaVu Sans' 7).
inline constexpr answer::PlotRoom kPagePlotRoom{452, 288, 7, 14};

// Where the last result lies, in memory that stays put from call to call,
// for the page to read instead of calling for each word.
struct ResultPlace {
    std::uint32_t at;         // the result's first byte in the module's memory
    std::uint32_t size;       // its bytes
    std::uint32_t classSize;  // Failed: the bytes of the class at its start
    std::uint32_t ascii;      // 1 when every byte is below 0x80, so that each is its character's code
};
// The script's names of its 32-bit words, in their order; at and size come
// first, where the page's string maker reads them.
inline constexpr std::array<std::string_view, 4> kResultPlaceWords = {"at", "size", "classSize", "ascii"};
static_assert(sizeof(ResultPlace) == 4 * kResultPlaceWords.size());
static_assert(offsetof(ResultPlace, at) == 0 && offsetof(ResultPlace, size) == 4 &&
              offsetof(ResultPlace, classSize) == 8 && offsetof(ResultPlace, ascii) == 12);

}  // namespace kvur::web

// The module's entry points (web/module/module.cpp, which says each in
// full): texts go into the input that kvur_input or kvur_request makes,
// and each result lies where kvur_result_place says until the next call.
extern "C" {
char* kvur_input(std::size_t size);    // room for the texts; null where memory is short
char* kvur_request(std::size_t size);  // room for a request line; null where too long or memory is short
kvur::web::Answered kvur_answer();     // the request line in the input
kvur::web::Answered kvur_solve(std::size_t aSize, std::size_t bSize, std::size_t cSize, bool ownSeparator);
kvur::web::Answered kvur_explain(std::size_t aSize, std::size_t bSize, std::size_t cSize);
void kvur_verdict(kvur::Verdict verdict);  // the verdict's text
void kvur_error_box_text();                // the error box's text of the message in the input
void kvur_use_decimal_separator();         // the browser's separator, the text in the input
const kvur::web::ResultPlace* kvur_result_place();
}
