// Easing curves against the textbook formulas, written out here on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/Easing.h"

namespace {
// Writes the easing curves a second time in double precision and compares eng::ease with them at
// five points, then with numbers worked out by hand and with the required end values. outBack and
// inOutBack both build on backC1, so changing it moves both expectations.
double backC1 = 1.70158;

double inOutCirc(double t) {
    // The two halves meet: at t = 0.5 both formulas give 0.5.
    if (t < 0.5) return (1 - std::sqrt(1 - std::pow(2 * t, 2))) / 2;
    return (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
}
double outBack(double t) {
    double c3 = backC1 + 1;
    // At t = 0 the terms cancel, 1 - 2.70158 + 1.70158 = 0; at t = 1 both powers vanish and leave
    // 1.
    return 1 + c3 * std::pow(t - 1, 3) + backC1 * std::pow(t - 1, 2);
}
double inOutBack(double t) {
    double c2 = backC1 * 1.525;
    // At t = 0.25 this is 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2, about -0.09968, below the
    // start value.
    if (t < 0.5) return (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2;
    return (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
}
}  // namespace

TEST(Easing, CurvesMatchTheStandardFormulasAtSamplePoints) {
    struct Curve {
        eng::Ease ease;
        const char* name;
        std::function<double(double)> expected;
    };
    const Curve curves[] = {
        {eng::Ease::Linear, "linear", [](double t) { return t; }},
        {eng::Ease::InOutCirc, "in-out-circ", inOutCirc},
        {eng::Ease::InCubic, "in-cubic", [](double t) { return t * t * t; }},
        {eng::Ease::OutQuint, "out-quint", [](double t) { return 1 - std::pow(1 - t, 5); }},
        {eng::Ease::OutCirc, "out-circ", [](double t) { return std::sqrt(1 - std::pow(t - 1, 2)); }},
        {eng::Ease::OutBack, "out-back", outBack},
        {eng::Ease::InOutBack, "in-out-back", inOutBack},
    };
    // The sample points are exact in float, so both sides see the same t; the tolerance allows for
    // eng::ease being handed a float.
    for (const Curve& c : curves)
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            EXPECT_NEAR(eng::ease(c.ease, static_cast<float>(t)), c.expected(t), 1e-5) << c.name << " at " << t;
}

TEST(Easing, KnownValuesAndOvershoot) {
    // A few values worked out by hand, so a shared slip in both formulas still shows.
    EXPECT_NEAR(eng::ease(eng::Ease::InCubic, 0.5f), 0.125, 1e-6);
    // 1 - 0.5^5 = 1 - 0.03125.
    EXPECT_NEAR(eng::ease(eng::Ease::OutQuint, 0.5f), 0.96875, 1e-6);
    EXPECT_NEAR(eng::ease(eng::Ease::InOutCirc, 0.5f), 0.5, 1e-6);
    EXPECT_NEAR(eng::ease(eng::Ease::OutCirc, 0.5f), std::sqrt(0.75), 1e-6);
    // 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
    EXPECT_NEAR(eng::ease(eng::Ease::OutBack, 0.5f), 1.0876975, 1e-5);
    EXPECT_NEAR(eng::ease(eng::Ease::InOutBack, 0.25f), -0.0996818, 1e-5);
    // Back curves leave [0, 1] on the way, and every curve lands on its ends.
    EXPECT_GT(eng::ease(eng::Ease::OutBack, 0.75f), 1.0f);
    // The in-out curve dips below 0 early on, about -0.0375 here, whereas the out curve passes 1
    // late, about 1.064 at 0.75.
    EXPECT_LT(eng::ease(eng::Ease::InOutBack, 0.1f), 0.0f);
    for (auto e : {eng::Ease::Linear, eng::Ease::InOutCirc, eng::Ease::InCubic, eng::Ease::OutQuint, eng::Ease::OutCirc,
                   eng::Ease::OutBack, eng::Ease::InOutBack}) {
        EXPECT_NEAR(eng::ease(e, 0.0f), 0.0, 1e-6);
        EXPECT_NEAR(eng::ease(e, 1.0f), 1.0, 1e-6);
    }
}
