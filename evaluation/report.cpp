#include "evaluation/report.h"

#include <cmath>

#include "evaluation/format_number.h"

namespace kvur {

std::string DiscriminantReport(std::string_view a, std::string_view b, std::string_view c,
                               double d) {
    const std::string value = FormatNumber(d);
    std::string report;
    report.reserve(2 * b.size() + a.size() + c.size() + value.size() + 7);
    report.append("D=").append(b).append("*").append(b).append("-4*").append(a);
    report.append("*").append(c).append("=").append(value);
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
