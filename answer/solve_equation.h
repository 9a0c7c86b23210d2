// SPDX-License-Identifier: MIT
#pragma once
// Both of the window's commands at once: the coefficients read from their
// texts, D, and from them the report and the verdict.
//   ("1", "5", "6", '.') → a 1, b 5, c 6, D 1, "D=5*5-4*1*6=1", "Уравнение имеет два корня"
//   ("1,5", "0", "1", ',') → a 1.5, D -6, "D=0*0-4*1,5*1=-6"
//   ("x", "1", "1", '.') → EConvertError;  ("1", "1e200", "1", '.') → EOverflow
#include <string_view>

#include "evaluation/discriminant.h"
#include "evaluation/failures.h"
#include "evaluation/report.h"

namespace kvur::answer {

struct Solution {
    std::string_view a, b, c;  // the texts, as given
    char separator = '.';      // theirs, and the report's
    Coefficients coefficients;
    double discriminant = 0;
    Extended extendedDiscriminant;  // D before its rounding to a double, which the roots start from

    // The report piece by piece (a writer need not hold it whole).
    template <class Write>
    void WriteReport(Write&& write) const {
        WriteDiscriminantReport(a, b, c, discriminant, separator, write);
    }
    std::string_view Verdict() const { return RootVerdictText(discriminant); }
    // The same numbers under other texts, for a face that reads its texts
    // again for the report once the numbers are read (the window's boxes).
    Solution WithTexts(std::string_view reportA, std::string_view reportB, std::string_view reportC) const {
        return {reportA, reportB, reportC, separator, coefficients, discriminant, extendedDiscriminant};
    }
};

// Reads the texts with the decimal separator `separator`; throws the
// failures of the evaluation. The solution views the texts.
Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c, char separator);

// The solution of the coefficients as read from the texts, or the failure.
inline Outcome<Solution> SolutionOf(std::string_view a, std::string_view b, std::string_view c, char separator,
                                    const Outcome<Coefficients>& coefficients) {
    if (coefficients.Failed()) return coefficients.GetFailure();
    Extended extended;
    const Outcome<double> discriminant = TryComputeDiscriminant(coefficients.Value(), extended);
    if (discriminant.Failed()) return discriminant.GetFailure();
    return Solution{a, b, c, separator, coefficients.Value(), discriminant.Value(), extended};
}

// The same as SolveEquation with the failure as a value, not thrown; it too
// views the texts. Inline: the batch's answer reads the outcome where it is
// made, instead of having it copied through memory at every line.
inline Outcome<Solution> TrySolveEquation(std::string_view a, std::string_view b, std::string_view c,
                                          char separator) {
    return SolutionOf(a, b, c, separator, TryReadCoefficients(a, b, c, separator));
}

// The same, and the texts' short readings for the exact D (TryReadCoefficients').
inline Outcome<Solution> TrySolveEquation(std::string_view a, std::string_view b, std::string_view c,
                                          char separator, ShortReadings& readings) {
    return SolutionOf(a, b, c, separator, TryReadCoefficients(a, b, c, separator, readings));
}

}  // namespace kvur::answer
