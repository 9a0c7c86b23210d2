#include "evaluation/report.h"

#include <cmath>

#include "evaluation/format_number.h"

namespace kvur {

std::string DiscriminantReport(std::string_view a, std::string_view b, std::string_view c,
                               double d) {
    const std::string value = FormatNumber(d);
    const std::string_view pieces[] = {"D=", b, "*", b, "-4*", a, "*", c, "=", value};
    std::size_t length = 0;
    for (std::string_view piece : pieces) length += piece.size();
    std::string report;
    report.reserve(length);
    for (std::string_view piece : pieces) report.append(piece);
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
