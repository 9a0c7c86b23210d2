#include "evaluation/report.h"

#include <cmath>

namespace kvur {

std::string DiscriminantReport(std::string_view a, std::string_view b, std::string_view c,
                               double d) {
    std::string report;
    report.reserve(2 * b.size() + a.size() + c.size() + 8 + 22);  // the literals, a value of 22 at most
    WriteDiscriminantReport(a, b, c, d, [&report](std::string_view piece) { report.append(piece); });
    return report;
}

std::string RootVerdict(double d) {
    // Three tests in a fixed order, each overwriting the text before. An
    // unordered compare (a NaN) counts as both "equal" and "less", as on
    // the x87, so a NaN ends with the last text.
    const bool unordered = std::isnan(d);
    std::string verdict;
    if (d == 0 || unordered) verdict = "Уравнение имеет один корень";
    if (d > 0) verdict = "Уравнение имеет два корня";
    if (d < 0 || unordered) verdict = "Уравнение не имеет  корней";
    return verdict;
}

}  // namespace kvur
