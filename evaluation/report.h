// SPDX-License-Identifier: MIT
#pragma once
// The two texts the user reads. Texts are UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

#include "evaluation/format_number.h"

namespace kvur {

// "D=" b "*" b "-4*" a "*" c "=" FormatNumber(D, separator), the texts as typed:
//   ("1", "5", "6", 1, '.') → "D=5*5-4*1*6=1"
//   ("1", "-3", "2", 1, '.') → "D=-3*-3-4*1*2=1"   (no brackets, no trimming)
//   ("1", "0", "1,5", -6, ',') → "D=0*0-4*1*1,5=-6"
std::string DiscriminantReport(std::string_view a, std::string_view b, std::string_view c,
                               double d, char separator);

// The same text handed to write(std::string_view) piece by piece, for a
// writer that puts it straight where it goes without holding it whole,
// with D already formatted (value is FormatNumber(D, separator)):
//   ("1", "5", "6", "1") → "D=" "5" "*" "5" "-4*" "1" "*" "6" "=" "1"
template <class Write>
void WriteDiscriminantReport(std::string_view a, std::string_view b, std::string_view c,
                             std::string_view value, Write&& write) {
    // Call by call, not from a list: each literal's size stays known to the
    // writer inlined here.
    write(std::string_view("D="));
    write(b);
    write(std::string_view("*"));
    write(b);
    write(std::string_view("-4*"));
    write(a);
    write(std::string_view("*"));
    write(c);
    write(std::string_view("="));
    write(value);
}

// The same, formatting D: ("1", "5", "6", 1, '.') → "D=" "5" … "=" "1"
template <class Write>
void WriteDiscriminantReport(std::string_view a, std::string_view b, std::string_view c, double d,
                             char separator, Write&& write) {
    WriteDiscriminantReport(a, b, c, FormatNumberText(d, separator).View(), write);
}

// The verdict as a value, by the sign of D alone, exactly (a NaN counts as
// negative): 1 → TwoRoots, 0 and -0 → OneRoot, -1 and NaN → NoRoots.
enum class Verdict : unsigned char { TwoRoots, OneRoot, NoRoots };
inline constexpr std::size_t kVerdictCount = 3;
Verdict VerdictOf(double d);

// Its text:
//   OneRoot → "Уравнение имеет один корень"
//   TwoRoots → "Уравнение имеет два корня"
//   NoRoots → "Уравнение не имеет  корней"   (two blanks before the last word)
std::string_view VerdictText(Verdict verdict);

// The text of D's verdict: 0 → "Уравнение имеет один корень".
std::string RootVerdict(double d);
// The same text, one of three constants.
std::string_view RootVerdictText(double d);

}  // namespace kvur
