// SPDX-License-Identifier: GPL-3.0-or-later
#include "impedance/output_impedance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kivet {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();

struct ImpedanceCase {
    double frequency;
    float resistance;
    float inductance;
    float capacitance;
    double expected;  // exact bits
};

TEST(OutputImpedance, GivesTheExactDoublesOfTheFixedEvaluationOrder) {
    const ImpedanceCase cases[] = {
        // Default design: R = 150, L = 7, C = 0.0016 as float32.
        {0.0, 150.0f, 7.0f, 0.0016f, 150.0},
        {1.0, 150.0f, 7.0f, 0.0016f, 97.22072154759458},
        {10.0, 150.0f, 7.0f, 0.0016f, 10.152627823452738},
        {-10.0, 150.0f, 7.0f, 0.0016f, 10.152627823452738},
        {100.0, 150.0f, 7.0f, 0.0016f, 0.9949431946750462},
        {10.100000381469727, 150.0f, 7.0f, 0.0016f, 10.048444823151755},  // typed 10.1 as float32
        {10.1, 150.0f, 7.0f, 0.0016f, 10.048445216459127},
        // One element removed.
        {10.0, 150.0f, 0.0f, 0.0016f, 9.925384264982467},
        {10.0, 150.0f, 7.0f, 0.0f, 464.69800910026},
        {5.0, 0.0f, 7.0f, 0.0016f, 21.873128948629233},
        // Signs enter only through products.
        {10.0, -150.0f, 7.0f, 0.0016f, 10.152627823452738},
        {10.0, 150.0f, -7.0f, -0.0016f, 10.152627823452738},
        {10.0, -150.0f, -7.0f, -0.0016f, 10.152627823452738},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputImpedance(c.frequency, c.resistance, c.inductance, c.capacitance),
                  c.expected)
            << "f=" << c.frequency << " R=" << c.resistance << " L=" << c.inductance
            << " C=" << c.capacitance;
    }
}

TEST(OutputImpedance, DegeneratesToTheResistanceOrToZero) {
    for (const double f : {0.0, 1.0, 37.3, 100.0, 1e6}) {
        EXPECT_EQ(outputImpedance(f, 150.0f, 0.0f, 0.0f), 150.0) << f;
        EXPECT_EQ(outputImpedance(f, -3.7f, 0.0f, 0.0f), static_cast<double>(3.7f)) << f;
        EXPECT_EQ(outputImpedance(f, 0.0f, 0.0f, 0.0016f), 0.0) << f;
    }
    // At 0 Hz only R is left, whatever L and C are.
    EXPECT_EQ(outputImpedance(0.0, 150.0f, -1e30f, 3e30f), 150.0);
}

TEST(OutputImpedance, LetsSpecialValuesThrough) {
    // Exact resonance without resistance: C * (L * w2) is exactly 1 when w = 1, L = C = 1.
    const double f = 1.0 / 6.2831852;
    ASSERT_EQ(f * 6.2831852, 1.0);
    EXPECT_EQ(outputImpedance(f, 0.0f, 1.0f, 1.0f), kInf);

    // An infinite frequency gives NaN whatever the design.
    EXPECT_TRUE(std::isnan(outputImpedance(kInf, 150.0f, 7.0f, 0.0016f)));
    EXPECT_TRUE(std::isnan(outputImpedance(-kInf, 150.0f, 7.0f, 0.0016f)));
    EXPECT_TRUE(std::isnan(outputImpedance(kInf, 150.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(outputImpedance(kInf, 0.0f, 0.0f, 0.0f)));

    EXPECT_TRUE(std::isnan(outputImpedance(10.0, std::nanf(""), 7.0f, 0.0016f)));
    EXPECT_TRUE(std::isnan(outputImpedance(std::nan(""), 150.0f, 7.0f, 0.0016f)));
    // An infinite element always meets a zero or another infinity on the way.
    EXPECT_TRUE(std::isnan(outputImpedance(10.0, kInfF, 0.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(outputImpedance(10.0, kInfF, 7.0f, 0.0016f)));
    EXPECT_TRUE(std::isnan(outputImpedance(0.0, kInfF, 7.0f, 0.0016f)));
    EXPECT_TRUE(std::isnan(outputImpedance(10.0, 150.0f, kInfF, 0.0016f)));
}

}  // namespace
}  // namespace kivet
