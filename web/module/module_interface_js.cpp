// SPDX-License-Identifier: MIT
// Writes the page module's typed interface (module_interface.h) out as an
// ES module for the page's script into the file it is given; run at build
// time, by node:
//   kvur-module-interface module_interface.js
//   → export const answered = Object.freeze({ twoRoots: 0, oneRoot: 1, … }); …
//     export const solvedAnswer = (text, verdict) => ({ a: text.slice(0, 16), … }); …
#include <cstdio>
#include <string_view>

#include "answer/explanation.h"
#include "module_interface.h"

namespace {

std::FILE* out = nullptr;

int Size(std::string_view text) { return static_cast<int>(text.size()); }

// export const name = Object.freeze({ first: 0, second: 1 });
template <std::size_t size>
void PrintNames(std::string_view name, const std::array<std::string_view, size>& names) {
    std::fprintf(out, "export const %.*s = Object.freeze({", Size(name), name.data());
    for (std::size_t i = 0; i < size; ++i) {
        std::fprintf(out, "%s %.*s: %zu", i == 0 ? "" : ",", Size(names[i]), names[i].data(), i);
    }
    std::fprintf(out, " });\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kvur::web;
    if (argc != 2 || (out = std::fopen(argv[1], "w")) == nullptr) {
        std::fprintf(stderr, "kvur-module-interface: give the file to write\n");
        return 2;
    }
    std::fprintf(out, "// SPDX-License-Identifier: MIT\n"
                "// Written by the build from web/module/module_interface.h, which says what each means.\n");
    std::fprintf(out, "// What a call that answers gives.\n");
    PrintNames("answered", kAnsweredNames);
    std::fprintf(out, "export const verdictCount = %zu;\n", kvur::kVerdictCount);
    // An object literal, not fields set one by one: each answer then has
    // its shape at once, which the engine makes faster.
    std::fprintf(out, "// The answer object of a solved result's text and its verdict.\n"
                      "export const solvedAnswer = (text, verdict) => ({");
    std::size_t at = 0;
    for (std::string_view field : kBitsFields) {
        std::fprintf(out, " %.*s: text.slice(%zu, %zu),", Size(field), field.data(), at, at + kBitsDigits);
        at += kBitsDigits;
    }
    std::fprintf(out, " report: text.slice(%zu), verdict });\n", at);
    std::fprintf(out, "// An explanation's plot places run from 0 to this.\n"
                      "export const placeUnits = %d;\n", kPlaceUnits);
    std::fprintf(out,
                 "// The plot's frame and text that its labels are placed for, and the marks' and ticks' sizes, in CSS pixels.\n"
                 "export const plotRoom = Object.freeze({ width: %g, height: %g, characterWidth: %g, lineHeight: %g });\n"
                 "export const markRadius = %g;\nexport const tickLength = %g;\n",
                 kPagePlotRoom.width, kPagePlotRoom.height, kPagePlotRoom.characterWidth, kPagePlotRoom.lineHeight,
                 kvur::answer::kPlotMarkRadius, kvur::answer::kPlotTickLength);
    std::fprintf(out, "// The roots section's name, and its rows: caption and the explanation's member.\n"
                      "export const explanationTitle = '%.*s';\n"
                      "export const explanationRows = Object.freeze([",
                 Size(kvur::answer::kExplanationTitle), kvur::answer::kExplanationTitle.data());
    for (const kvur::answer::ExplanationRow& row : kvur::answer::kExplanationRows) {
        std::fprintf(out, " ['%.*s', '%.*s'],", Size(row.caption), row.caption.data(), Size(row.part), row.part.data());
    }
    std::fprintf(out, " ]);\n");
    std::fprintf(out, "// The result place's 32-bit words.\n");
    PrintNames("resultPlaceWord", kResultPlaceWords);
    const bool written = !std::ferror(out);
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "kvur-module-interface: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
