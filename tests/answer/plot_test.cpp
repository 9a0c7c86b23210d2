// SPDX-License-Identifier: MIT
// The plot's geometry: for coefficients of every magnitude, with the roots
// and the vertex as the evaluation gives them, the picture holds the roots
// and the vertex, its ticks are round numbers, the curve goes through the
// roots, and nothing is infinite or NaN; its labels stand where the faces
// draw them, within their room and clear of each other and of the dots.
#include "answer/plot.h"
#include "answer/explanation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "text/utf8.h"

namespace kvur::answer {
namespace {

// One equation with its roots and vertex written out by hand, so that the geometry is tested apart
// from the solver. DescribePlot takes the three as given.
struct PlotCase {
    // Becomes the end of the test's name, so it must be unique in kCases and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    Coefficients k;
    Roots roots;
    Vertex vertex;
};

constexpr double kMax = std::numeric_limits<double>::max();

Roots Two(double x1, double x2) { return {RootKind::Two, {x1, x2}, 2, false}; }
Roots One(double x) { return {RootKind::One, {x, 0}, 1, false}; }
// The two numbers are the real and the imaginary part, not two places on the x axis, though the
// count is 2 as for two real roots. Code that marks roots must therefore look at the kind before
// the count.
Roots Complex(double re, double im) { return {RootKind::Complex, {re, im}, 2, false}; }
Roots Linear(double x) { return {RootKind::Linear, {x, 0}, 1, false}; }
Roots Kind(RootKind kind) { return {kind, {0, 0}, 0, false}; }
// The kind is known, but the values do not fit a double: the count is 0 and the zeros are fillers,
// not roots.
Roots Overflowed(RootKind kind) { return {kind, {0, 0}, 0, true}; }
// The overflow flag says that there is no vertex to use. It serves straight lines, which have
// none, as well as parabolas whose vertex is out of range.
constexpr Vertex kNoVertex{0, 0, true};

// The vertex is (-b/2a, c - b*b/4a): for 1, 5, 6 that is -2.5 and 6 - 6.25 = -0.25. The other
// cases push the sizes: coefficients of 1e300 and 1e-300, roots close to the largest double, roots
// 2e12 apart around 1e20, and roots that overflow, such as 1e300/1e-300. A new case needs roots
// and a vertex that agree with its coefficients, since the tests compare the curve with them.
const PlotCase kCases[] = {
    {"two", {1, 5, 6}, Two(-3, -2), {-2.5, -0.25, false}},
    {"two_apart", {1, 0, -1e6}, Two(-1000, 1000), {0, -1e6, false}},
    {"one", {1, 2, 1}, One(-1), {-1, 0, false}},
    {"one_at_zero", {1, 0, 0}, One(0), {0, 0, false}},
    {"complex", {1, 2, 5}, Complex(-1, 2), {-1, 4, false}},
    {"complex_downwards", {-2, 1, -3}, Complex(0.25, 1.1989578808281798), {0.25, -2.875, false}},
    {"tiny_a", {1e-300, 0, -1e-300}, Two(-1, 1), {0, -1e-300, false}},
    {"huge_a", {1e300, 0, -1e300}, Two(-1, 1), {0, -1e300, false}},
    {"tiny_roots", {1e300, 0, -1e-300}, Two(-1e-300, 1e-300), {0, -1e-300, false}},
    {"huge_roots", {1, 0, -1e300}, Two(-1e150, 1e150), {0, -1e300, false}},
    {"root_near_largest", {1e-308, -1, 0}, Two(0, 1e308), {5e307, -2.5e307, false}},
    {"root_at_the_edge", {6e-309, -1, 0}, Two(0, 1.6666666666666666e308), {8.333333333333333e307, -4.1666666666666665e307, false}},
    {"far_from_zero", {1, -2e20, 1e40}, Two(1e20 - 1e12, 1e20 + 1e12), {1e20, -1e24, false}},
    {"linear", {0, 2, 6}, Linear(-3), kNoVertex},
    {"linear_at_zero", {0, 5, 0}, Linear(0), kNoVertex},
    {"none", {0, 0, 1}, Kind(RootKind::None), kNoVertex},
    {"all", {0, 0, 0}, Kind(RootKind::All), kNoVertex},
    {"roots_overflow", {1e-310, 1, 0}, Overflowed(RootKind::Two), kNoVertex},
    {"linear_overflow", {0, 1e-300, 1e300}, Overflowed(RootKind::Linear), kNoVertex},
};

bool Finite(double value) { return std::isfinite(value); }
// Places in the picture are fractions of its width and height, from 0 at the left or bottom edge
// to 1 at the right or top. NaN fails this check as well.
bool InUnit(double value) { return Finite(value) && value >= 0 && value <= 1; }

std::vector<double> ValuesOf(const std::vector<PlotTick>& ticks) {
    std::vector<double> values;
    // The numbers are read back from the labels, so the tests judge what a reader sees. strtod
    // stops at a comma in the default C locale, so this suits only plots described with '.'.
    for (const PlotTick& tick : ticks) values.push_back(std::strtod(tick.label.c_str(), nullptr));
    return values;
}

// The ticks' labels are k·step for one step of 1, 2 or 5 times a power of
// ten, within the range, in order.
void ExpectRoundTicks(const std::vector<PlotTick>& ticks, double from, double to) {
    // Stops this helper before values[1] is read from too short a list. A failed ASSERT returns
    // from the helper alone; the test that called it goes on.
    ASSERT_GE(ticks.size(), 3u);
    ASSERT_LE(ticks.size(), 9u);
    const std::vector<double> values = ValuesOf(ticks);
    // Splits the step into a power of ten and a factor: 0.2 gives 0.1 and 2. The 1e-9 helps a
    // difference that rounding left just under a power of ten; without it the floor would fall one
    // power lower and the factor come out as 10.
    const double power = std::pow(10.0, std::floor(std::log10(values[1] - values[0]) + 1e-9));
    const double factor = std::round((values[1] - values[0]) / power);
    EXPECT_TRUE(factor == 1 || factor == 2 || factor == 5) << "step " << values[1] - values[0];
    // Built anew from the rounded factor, so the error of subtracting two labels does not enter
    // the checks below.
    const double step = factor * power;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_TRUE(InUnit(ticks[i].at)) << ticks[i].label;
        // A label's double is within half a unit in its last place of the
        // decimal: 1e20 + 5e11 is a whole multiple of 5e11 to a part of 4e-8.
        const double multiple = values[i] / step;
        // The slack grows with the multiple: for labels near 1e20 with a step of 5e11 the multiple
        // is 2e8, which allows 9e-8. The fixed 1e-9 serves multiples near zero, where the first
        // term vanishes.
        const double slack = 4.5e-16 * std::fabs(multiple) + 1e-9;
        EXPECT_NEAR(multiple, std::round(multiple), slack) << ticks[i].label;
        EXPECT_GE(values[i], from - step * 1e-9) << ticks[i].label;
        EXPECT_LE(values[i], to + step * 1e-9) << ticks[i].label;
        if (i > 0) {
            EXPECT_GT(ticks[i].at, ticks[i - 1].at) << ticks[i].label;
            // Both neighbours may be off by the slack, so their difference gets twice as much. A
            // step of 1 between multiples also shows that no tick was left out.
            EXPECT_NEAR((values[i] - values[i - 1]) / step, 1, 2 * slack) << ticks[i].label;
        }
    }
}

// The curve's v at u, between its samples.
double CurveAt(const Plot& plot, double u) {
    // Looks for the two neighbouring samples around u, in whichever piece of the curve holds them,
    // and takes the straight line between them. The division needs u to rise strictly within a
    // piece, which HoldsEverythingWithinFiniteRanges checks.
    for (const std::vector<PlotPoint>& line : plot.curve) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i - 1].u <= u && u <= line[i].u) {
                const double t = (u - line[i - 1].u) / (line[i].u - line[i - 1].u);
                return line[i - 1].v + t * (line[i].v - line[i - 1].v);
            }
        }
    }
    // No piece covers u. NaN makes the caller's EXPECT_NEAR fail, where a number such as 0 could
    // match by chance.
    return std::numeric_limits<double>::quiet_NaN();
}

// Holds no state: it only hands each test one case from kCases.
class PlotTest : public testing::TestWithParam<PlotCase> {};

TEST_P(PlotTest, HoldsEverythingWithinFiniteRanges) {
    const PlotCase& c = GetParam();
    const Plot plot = DescribePlot(c.k, c.roots, c.vertex, '.');
    for (double bound : {plot.xFrom, plot.xTo, plot.yFrom, plot.yTo}) EXPECT_TRUE(Finite(bound));
    EXPECT_LT(plot.xFrom, plot.xTo);
    EXPECT_LT(plot.yFrom, plot.yTo);
    // The y range must take in 0 even for a parabola that lies wholly above or below it. That is
    // why xAxisAt is a plain number, while yAxisAt may be empty.
    EXPECT_LE(plot.yFrom, 0);
    EXPECT_GE(plot.yTo, 0);
    EXPECT_TRUE(InUnit(plot.xAxisAt));
    // The y axis is there exactly when x = 0 lies in the range, ends included. For roots -3 and -2
    // the range ends at -1.75, so there is none.
    EXPECT_EQ(plot.yAxisAt.has_value(), plot.xFrom <= 0 && 0 <= plot.xTo);
    if (plot.yAxisAt) {
        EXPECT_TRUE(InUnit(*plot.yAxisAt));
    }
    ExpectRoundTicks(plot.xTicks, plot.xFrom, plot.xTo);
    ExpectRoundTicks(plot.yTicks, plot.yFrom, plot.yTo);

    ASSERT_FALSE(plot.curve.empty());
    std::size_t points = 0;
    for (const std::vector<PlotPoint>& line : plot.curve) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_TRUE(InUnit(line[i].u) && InUnit(line[i].v)) << line[i].u << " " << line[i].v;
            if (i > 0) {
                EXPECT_GT(line[i].u, line[i - 1].u);
            }
        }
        points += line.size();
    }
    // The samples of all pieces together must add up to the fixed number, so cutting the curve
    // into pieces neither drops a sample nor repeats one.
    EXPECT_EQ(points, static_cast<std::size_t>(kPlotSamples));
}

TEST_P(PlotTest, MarksTheRootsOnTheCurveAndTheVertexAtItsTurn) {
    const PlotCase& c = GetParam();
    const Plot plot = DescribePlot(c.k, c.roots, c.vertex, '.');
    // Decided by the kind, because complex roots also have a count of 2 but no place on the x
    // axis.
    const bool real = !c.roots.overflow && (c.roots.kind == RootKind::Two || c.roots.kind == RootKind::One ||
                                            c.roots.kind == RootKind::Linear);
    // An ASSERT, since the loop below uses the same index for the plot's marks and the given
    // roots: the marks must keep the roots' order.
    ASSERT_EQ(plot.roots.size(), real ? static_cast<std::size_t>(c.roots.count) : 0u);
    for (std::size_t i = 0; i < plot.roots.size(); ++i) {
        const PlotMark& mark = plot.roots[i];
        EXPECT_TRUE(InUnit(mark.at.u)) << mark.label;
        // Compared exactly: a root's mark takes the axis's own height, not a value worked out from
        // the curve, which rounding would move off the axis.
        EXPECT_EQ(mark.at.v, plot.xAxisAt);
        EXPECT_GE(c.roots.x[i], plot.xFrom);
        EXPECT_LE(c.roots.x[i], plot.xTo);
        // The curve is known only at its samples and taken as straight between them, so it may
        // miss the axis slightly; a hundredth of the picture's height is allowed.
        EXPECT_NEAR(CurveAt(plot, mark.at.u), plot.xAxisAt, 0.01) << mark.label;
    }
    // A vertex is marked when a is not zero and the vertex fits a double. The cases without one
    // end at the return below, before the optional is read.
    ASSERT_EQ(plot.vertex.has_value(), c.k.a != 0 && !c.vertex.overflow);
    if (!plot.vertex) return;
    EXPECT_TRUE(InUnit(plot.vertex->at.u) && InUnit(plot.vertex->at.v));
    EXPECT_NEAR(CurveAt(plot, plot.vertex->at.u), plot.vertex->at.v, 0.01);
    EXPECT_EQ(plot.upwards, c.k.a > 0);
    for (const std::vector<PlotPoint>& line : plot.curve) {
        for (const PlotPoint& point : line) {
            // The sign turns a downward parabola over, so one check serves both: no sample may lie
            // beyond the vertex, save for rounding.
            const double above = (point.v - plot.vertex->at.v) * (c.k.a > 0 ? 1 : -1);
            EXPECT_GE(above, -1e-9) << point.u;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Magnitudes, PlotTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlotCase>& param) { return std::string(param.param.name); });

std::vector<std::string> LabelsOf(const std::vector<PlotTick>& ticks) {
    std::vector<std::string> labels;
    for (const PlotTick& tick : ticks) labels.push_back(tick.label);
    return labels;
}

TEST(Plot, ReadsAsAPersonDrawsIt) {
    const Plot plot = DescribePlot({1, 5, 6}, Two(-3, -2), {-2.5, -0.25, false}, '.');
    // The roots are 1 apart and the range leaves a quarter of that on each side, so it runs from
    // -3.25 to -1.75.
    EXPECT_EQ(plot.xFrom, -3.25);
    EXPECT_EQ(plot.xTo, -1.75);
    // With a step of 0.2 the first multiple inside the range is -3.2 and the last is -1.8, which
    // makes eight ticks.
    EXPECT_EQ(LabelsOf(plot.xTicks), (std::vector<std::string>{"-3.2", "-3", "-2.8", "-2.6", "-2.4", "-2.2", "-2", "-1.8"}));
    ASSERT_EQ(plot.roots.size(), 2u);
    EXPECT_EQ(plot.roots[0].label, "x₁ = -3");
    EXPECT_EQ(plot.roots[1].label, "x₂ = -2");
    // The range is 1.5 wide: -3 lies 0.25 from its left end, a sixth of the width, and -2 lies
    // 1.25 from it, five sixths.
    EXPECT_NEAR(plot.roots[0].at.u, 1.0 / 6, 1e-12);
    EXPECT_NEAR(plot.roots[1].at.u, 5.0 / 6, 1e-12);
    ASSERT_TRUE(plot.vertex.has_value());
    EXPECT_EQ(plot.vertex->label, "(-2.5; -0.25)");
    EXPECT_NEAR(plot.vertex->at.u, 0.5, 1e-12);
    EXPECT_FALSE(plot.yAxisAt.has_value());
    EXPECT_EQ(plot.note, "");
    EXPECT_EQ(plot.description, "График: x₁ = -3, x₂ = -2, вершина (-2.5; -0.25)");
}

TEST(Plot, WritesItsNumbersWithTheSeparator) {
    const Plot plot = DescribePlot({1, 5, 6}, Two(-3, -2), {-2.5, -0.25, false}, ',');
    EXPECT_EQ(plot.xTicks[0].label, "-3,2");
    // The coordinates are parted by a semicolon, so the pair stays readable when the numbers
    // themselves contain commas.
    EXPECT_EQ(plot.vertex->label, "(-2,5; -0,25)");
    const Plot line = DescribePlot({0, 4, 1}, Linear(-0.25), kNoVertex, ',');
    ASSERT_EQ(line.roots.size(), 1u);
    // A single root of a straight line is labelled plain x, without an index.
    EXPECT_EQ(line.roots[0].label, "x = -0,25");
}

TEST(Plot, SaysWhatThePictureCannotShow) {
    struct NoteCase {
        Coefficients k;
        Roots roots;
        Vertex vertex;
        const char* note;
    };
    // The note is empty when the picture shows all there is. Otherwise it tells why no root is
    // marked: none is real, none exists, every x is one, or the value overflowed. For overflow the
    // wording differs between a parabola and a line, so the kind must be kept even when the values
    // are lost.
    const NoteCase cases[] = {
        {{1, 5, 6}, Two(-3, -2), {-2.5, -0.25, false}, ""},
        {{0, 2, 6}, Linear(-3), kNoVertex, ""},
        {{1, 2, 5}, Complex(-1, 2), {-1, 4, false}, "Действительных корней нет: парабола не пересекает ось x"},
        {{0, 0, 1}, Kind(RootKind::None), kNoVertex, "Решений нет: прямая y = c не пересекает ось x"},
        {{0, 0, 0}, Kind(RootKind::All), kNoVertex, "Любое x — корень: прямая y = 0 совпадает с осью x"},
        {{1e-310, 1, 0}, Overflowed(RootKind::Two), kNoVertex, "Корни вне чисел double: показана только парабола"},
        {{0, 1e-300, 1e300}, Overflowed(RootKind::Linear), kNoVertex, "Корень вне чисел double: показана только прямая"},
    };
    for (const NoteCase& c : cases) EXPECT_EQ(DescribePlot(c.k, c.roots, c.vertex, '.').note, c.note);
    // The description joins the marks and the note. Complex roots are not listed in it, as they
    // have no mark; the vertex is.
    EXPECT_EQ(DescribePlot({1, 2, 5}, Complex(-1, 2), {-1, 4, false}, '.').description,
              "График: вершина (-1; 4), Действительных корней нет: парабола не пересекает ось x");
    EXPECT_EQ(DescribePlot({0, 0, 0}, Kind(RootKind::All), kNoVertex, '.').description,
              "График: Любое x — корень: прямая y = 0 совпадает с осью x");
}

TEST(Plot, KeepsTheRangeWithinTheDoubles) {
    const Plot plot = DescribePlot({6e-309, -1, 0}, Two(0, 1.6666666666666666e308),
                                   {8.333333333333333e307, -4.1666666666666665e307, false}, '.');
    // A margin of a quarter of the roots' distance would put the right end near 2.08e308, past the
    // largest double of about 1.8e308. The end must stop at that double, since an infinite range
    // would spoil every place computed from it.
    EXPECT_EQ(plot.xTo, kMax);
}

// The labels' placement, for equations as typed, in the page's room, a
// large and a small window's, and one too small to hold them all.
struct LabelCase {
    const char* a;
    const char* b;
    const char* c;
};
// Typed texts, as these cases go through the solver. Among them are roots close together (0.99 and
// 1.01 for 1, -2, 0.9999), the same curve turned over, roots with long labels (1 - 1e-7 and 1 +
// 1e-7), plots without roots or vertex, and very large and very small numbers.
const LabelCase kLabelCases[] = {
    {"1", "5", "6"},        {"1", "-2", "0.9999"},   {"-1", "2", "-0.9999"},   {"1", "-2", "0.99999999999999"},
    {"1", "0.2", "0.01"},   {"1", "-2", "1"},        {"1", "2", "5"},          {"-2", "1", "-3"},
    {"0", "2", "6"},        {"0", "5", "0"},         {"0", "0", "1"},          {"1e-300", "0", "-1e-300"},
    {"1e300", "0", "-1"},   {"1", "0", "-1e300"},    {"1e300", "0", "-1e-300"}, {"1e-308", "-1", "0"},
    {"1", "-2e20", "1e40"}, {"1e150", "3e150", "2e150"},
};
const PlotRoom kPageRoom{452, 288, 7, 14};
const PlotRoom kRooms[] = {kPageRoom, {900, 600, 8, 17}, {250, 160, 7, 16}, {60, 40, 7, 14}};

// Boxes are given in fractions of the room. This much is allowed for rounding, so that two boxes
// sharing an edge do not count as overlapping.
constexpr double kSlack = 1e-9;

bool Apart(const PlotBox& p, const PlotBox& q) {
    // Two boxes are apart as soon as one lies wholly to one side of the other, left, right, below
    // or above; one such direction is enough.
    return p.right <= q.left + kSlack || q.right <= p.left + kSlack || p.top <= q.bottom + kSlack ||
           q.top <= p.bottom + kSlack;
}

void ExpectOverlapsNone(const std::vector<PlotBox>& boxes, const std::string& what) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Starts after i, so each pair is compared once and no box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_TRUE(Apart(boxes[i], boxes[j])) << what << ": boxes " << i << " and " << j;
        }
    }
}

void ExpectWithin(const PlotBox& box, const PlotBox& room, const std::string& what) {
    EXPECT_GE(box.left, room.left - kSlack) << what;
    EXPECT_LE(box.right, room.right + kSlack) << what;
    EXPECT_GE(box.bottom, room.bottom - kSlack) << what;
    EXPECT_LE(box.top, room.top + kSlack) << what;
}

// The anchor is the end of the box it names, in the middle of its line,
// and the box is as wide as its characters.
void ExpectAnchoredBox(const PlotLabel& label, const PlotRoom& room, std::size_t characters) {
    // Works out the left end from the anchor: Start is the left end itself, Middle lies half the
    // box's width to its right, and End the whole width.
    const double left = label.anchor == PlotAnchor::Start ? label.at.u
                        : label.anchor == PlotAnchor::Middle ? label.at.u - (label.box.right - label.box.left) / 2
                                                             : label.at.u - (label.box.right - label.box.left);
    EXPECT_NEAR(label.box.left, left, kSlack) << label.text;
    // Multiplying by the room's width turns the fraction back into the room's own units.
    // Characters are counted, not bytes: "x₁ = -3" has seven characters but nine bytes in UTF-8,
    // and a byte count would make the box too wide.
    EXPECT_NEAR((label.box.right - label.box.left) * room.width, static_cast<double>(characters) * room.characterWidth,
                1e-6)
        << label.text;
    EXPECT_NEAR((label.box.top - label.box.bottom) * room.height, room.lineHeight, 1e-6) << label.text;
    EXPECT_NEAR(label.at.v, (label.box.top + label.box.bottom) / 2, kSlack) << label.text;
}

TEST(PlotLabels, StandWithinTheirRoomAndClearOfEachOther) {
    // Stands for no limit: tick labels must stay beside the picture, but how far out they reach is
    // not checked here.
    constexpr double kFar = 1e9;
    const PlotBox square{0, 0, 1, 1}, underneath{0, -kFar, 1, 0}, leftOf{-kFar, 0, 0, 1};
    for (const LabelCase& c : kLabelCases) {
        const Plot plot = Explain(SolveEquation(c.a, c.b, c.c, '.')).plot;
        for (const PlotRoom& room : kRooms) {
            const std::string what = std::string(c.a) + " " + c.b + " " + c.c + " in " + std::to_string(room.width);
            const PlotLabels labels = PlaceLabels(plot, room);
            std::vector<PlotBox> below, left, marks, dots;
            for (const PlotLabel& label : labels.ticks) {
                // The ticks of both axes come in one list. A label whose box ends at or below the
                // picture's bottom edge belongs to the x axis, the others to the y axis.
                const bool x = label.box.top <= kSlack;
                ExpectWithin(label.box, x ? underneath : leftOf, what + " " + label.text);
                (x ? below : left).push_back(label.box);
            }
            for (const PlotLabel& label : labels.marks) {
                ExpectWithin(label.box, square, what + " " + label.text);
                marks.push_back(label.box);
            }
            std::vector<PlotPoint> marked;
            for (const PlotMark& mark : plot.roots) marked.push_back(mark.at);
            if (plot.vertex) marked.push_back(plot.vertex->at);
            // The radius is in the room's units, so it is divided by the width and by the height
            // separately: in a room that is not square the same dot spans different fractions
            // across and up.
            const double across = kPlotMarkRadius / room.width;
            const double up = kPlotMarkRadius / room.height;
            for (const PlotPoint& at : marked) dots.push_back({at.u - across, at.v - up, at.u + across, at.v + up});
            // Dots may overlap each other (roots a pixel apart); labels none.
            ExpectOverlapsNone(below, what + " x ticks");
            ExpectOverlapsNone(left, what + " y ticks");
            ExpectOverlapsNone(marks, what + " marks");
            // Labels must also keep clear of the dots of other marks, not just of their own.
            for (const PlotBox& label : marks) {
                for (const PlotBox& dot : dots) EXPECT_TRUE(Apart(label, dot)) << what;
            }
            for (const PlotLabel& label : labels.ticks) ExpectAnchoredBox(label, room, Utf8CharacterCount(label.text));
            for (const PlotLabel& label : labels.marks) ExpectAnchoredBox(label, room, Utf8CharacterCount(label.text));
            // Where there is room, every mark is labelled and the first
            // ticks are.
            if (room.width >= kPageRoom.width) {
                // Asked only of rooms at least as wide as the page's; in smaller ones labels may
                // be left out, and the checks above then hold for those that remain.
                EXPECT_EQ(labels.marks.size(), plot.roots.size() + (plot.vertex ? 1 : 0)) << what;
                ASSERT_GE(below.size(), 2u) << what;
                ASSERT_GE(left.size(), 2u) << what;
            }
        }
    }
}

TEST(PlotLabels, PlaceAsAPersonDrawsThem) {
    const Plot plot = Explain(SolveEquation("1", "5", "6", '.')).plot;
    const PlotLabels labels = PlaceLabels(plot, kPageRoom);
    ASSERT_EQ(labels.marks.size(), 3u);
    // A root's label stands the dot's radius and a gap away from the dot's centre, as a fraction
    // of the width.
    const double reach = (kPlotMarkRadius + kPlotLabelGap) / kPageRoom.width;
    // A label's place is the middle of its line, so half a line is added to the radius and the gap
    // to lift the text clear of the dot.
    const double above = plot.xAxisAt + (kPlotMarkRadius + kPlotLabelGap + kPageRoom.lineHeight / 2) / kPageRoom.height;
    EXPECT_EQ(labels.marks[0].text, "x₁ = -3");
    // The left root's label ends before its dot and the right root's starts after its own, so both
    // point away from the space between the roots.
    EXPECT_EQ(labels.marks[0].anchor, PlotAnchor::End);
    EXPECT_NEAR(labels.marks[0].at.u, 1.0 / 6 - reach, 1e-12);
    EXPECT_NEAR(labels.marks[0].at.v, above, 1e-12);
    EXPECT_EQ(labels.marks[1].anchor, PlotAnchor::Start);
    EXPECT_NEAR(labels.marks[1].at.u, 5.0 / 6 + reach, 1e-12);
    EXPECT_EQ(labels.marks[2].text, "(-2.5; -0.25)");
    EXPECT_EQ(labels.marks[2].anchor, PlotAnchor::Middle);
    // The parabola opens upwards, so the space under its vertex is free and the label is centred
    // there.
    EXPECT_LT(labels.marks[2].at.v, plot.vertex->at.v);
    std::vector<std::string> x;
    for (const PlotLabel& label : labels.ticks) {
        // Picks the x axis's labels, which stand below the picture's bottom edge. All of them must
        // be placed, in the order of the ticks.
        if (label.at.v < 0) x.push_back(label.text);
    }
    EXPECT_EQ(x, LabelsOf(plot.xTicks));
}

// Two long roots' labels in a small window: the larger's, moved in from
// the right edge, would meet the smaller's above the axis, so it goes
// below the axis, where nothing stands; the smaller's, moved in from the
// left edge, starts there.
TEST(PlotLabels, MoveALabelThatWouldMeetAnother) {
    // D is 4e-14 and its root 2e-7, so the roots are 1 - 1e-7 and 1 + 1e-7: both lie near 1 and
    // need many digits.
    const Plot plot = Explain(SolveEquation("1", "-2", "0.99999999999999", '.')).plot;
    const PlotLabels labels = PlaceLabels(plot, {250, 160, 7, 16});
    ASSERT_EQ(labels.marks.size(), 3u);
    EXPECT_EQ(labels.marks[0].text, plot.roots[0].label);
    EXPECT_GT(labels.marks[0].at.v, plot.xAxisAt);
    EXPECT_EQ(labels.marks[0].anchor, PlotAnchor::Start);
    // Compared exactly, because a label moved in is set on the edge itself. Its anchor changes
    // with it, from the End seen in the roomy case to Start.
    EXPECT_EQ(labels.marks[0].at.u, 0);
    EXPECT_EQ(labels.marks[1].text, plot.roots[1].label);
    // Moved in from the right edge, it ends there.
    EXPECT_EQ(labels.marks[1].anchor, PlotAnchor::End);
    EXPECT_EQ(labels.marks[1].at.u, 1);
    // The first root's label took the place above the axis, so the second goes below: the earlier
    // mark keeps its place and the later one gives way.
    EXPECT_LT(labels.marks[1].at.v, plot.xAxisAt);
    EXPECT_LT(labels.marks[2].at.v, plot.vertex->at.v);
}

// Where no place is free the label is left out, never drawn over another.
TEST(PlotLabels, LeaveOutWhatHasNoRoom) {
    const Plot plot = Explain(SolveEquation("1", "-2", "0.99999999999999", '.')).plot;
    const PlotLabels labels = PlaceLabels(plot, {60, 40, 7, 14});
    EXPECT_TRUE(labels.marks.empty());
    // Labels left out are missing from the lists, so in a small room a label's index need not
    // match its tick or mark.
    EXPECT_LT(labels.ticks.size(), plot.xTicks.size() + plot.yTicks.size());
}

}  // namespace
}  // namespace kvur::answer
