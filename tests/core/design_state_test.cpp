// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/design_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kivet {
namespace {

// Taken during dynamic initialisation, before main and before any test has had a chance to
// write the record: what the process record holds before anything of the application runs.
const DesignState kRecordBeforeMain = designState();

// A table row for a float field; the member pointer lets one loop read the field from whichever
// record it is given.
struct FloatStart {
    const char* name;
    float DesignState::*field;
    // Double represents each float32 exactly, so the comparison needs no tolerance. Writing 0.9
    // here would fail, as the stored float widens to 0.8999999761581421.
    double expected;  // the stored float32, widened
};

// The integer fields need a table of their own, since a pointer to an int32 member has a different
// type from one to a float member.
struct CountStart {
    const char* name;
    std::int32_t DesignState::*field;
    std::int32_t expected;
};

// All 39 fields. Non-representable start values are spelt as the exact float32 they must be.
const FloatStart kFloatStarts[] = {
    {"resistance", &DesignState::resistance, 150.0},
    {"voltage", &DesignState::voltage, 400.0},
    {"coreArea", &DesignState::coreArea, 20.0},
    {"capacitance", &DesignState::capacitance, 0.0015999999595806003},
    {"harmonicAmplitude", &DesignState::harmonicAmplitude, 0.10000000149011612},
    {"quiescentCurrent", &DesignState::quiescentCurrent, 0.20000000298023224},
    {"inductance", &DesignState::inductance, 7.0},
    {"mainsFrequency", &DesignState::mainsFrequency, 50.0},
    {"piValue", &DesignState::piValue, 3.1415925025939941},
    {"spare", &DesignState::spare, 10.0},
    {"minInductance", &DesignState::minInductance, 0.0},
    {"dcVoltage", &DesignState::dcVoltage, 0.0},
    {"dcInduction", &DesignState::dcInduction, 0.0},
    {"maxInduction", &DesignState::maxInduction, 0.0},
    {"minInduction", &DesignState::minInduction, 0.0},
    {"resonantFrequency", &DesignState::resonantFrequency, 0.0},
    {"permeability", &DesignState::permeability, 2000.0},
    {"pathLength", &DesignState::pathLength, 25.0},
    {"meanTurnLength", &DesignState::meanTurnLength, 30.0},
    {"airGap", &DesignState::airGap, 1.0},
    {"wireDiameter", &DesignState::wireDiameter, 0.8999999761581421},
    {"wireDiameterInsulated", &DesignState::wireDiameterInsulated, 0.949999988079071},
    {"primaryResistance", &DesignState::primaryResistance, 5.0},
    {"secondaryResistance", &DesignState::secondaryResistance, 15.0},
    {"mainsVoltage", &DesignState::mainsVoltage, 220.0},
    {"interlayerInsulation", &DesignState::interlayerInsulation, 0.10000000149011612},
    {"layerWidth", &DesignState::layerWidth, 100.0},
    {"rectifierResistance", &DesignState::rectifierResistance, 125.0},
    {"chokeVoltage", &DesignState::chokeVoltage, 400.0},
    {"chokeCoreArea", &DesignState::chokeCoreArea, 20.0},
    {"windingThickness", &DesignState::windingThickness, 30.0},
    {"transformerResistance", &DesignState::transformerResistance, 0.0},
    {"chokeResistance", &DesignState::chokeResistance, 0.0},
    {"chokeTotalResistance", &DesignState::chokeTotalResistance, 150.0},
    {"chokeInductance", &DesignState::chokeInductance, 7.0},
};

// The two turn totals start at 3000 although no computation has run, and the turns per layer start
// at 0, so 0 * 25 does not match the 3000 until the first calculation.
const CountStart kCountStarts[] = {
    {"turns", &DesignState::turns, 3000},
    {"layerCount", &DesignState::layerCount, 25},
    {"turnsPerLayer", &DesignState::turnsPerLayer, 0},
    {"chokeTurns", &DesignState::chokeTurns, 3000},
};

// Shared by both tests below, so a fresh record and the process record are held to the same
// values. It uses EXPECT rather than ASSERT, so one run names all the fields that are wrong.
void expectStartValues(const DesignState& state) {
    for (const auto& start : kFloatStarts) {
        EXPECT_EQ(static_cast<double>(state.*start.field), start.expected) << start.name;
    }
    for (const auto& start : kCountStarts) {
        EXPECT_EQ(state.*start.field, start.expected) << start.name;
    }
}

TEST(DesignStateStart, EveryFieldHoldsItsStartValue) {
    // 35 float rows and 4 count rows make 39. Adding or removing a row stops the build until this
    // number is changed with it.
    static_assert(std::extent_v<decltype(kFloatStarts)> + std::extent_v<decltype(kCountStarts)> ==
                  39);
    expectStartValues(DesignState{});
}

TEST(DesignStateStart, TheProcessRecordHoldsThemBeforeMain) {
    // Checks the copy taken at start-up and not the live record, which another test in the same
    // process may have changed by now.
    expectStartValues(kRecordBeforeMain);
}

TEST(DesignStateStart, PiIsOneUlpBelowTheFloatNearestPi) {
    const DesignState state;
    // The float nearest pi is about 3.1415927, slightly above pi; one step toward 0 gives the
    // stored 3.1415925.
    EXPECT_EQ(state.piValue, std::nextafter(static_cast<float>(3.14159265358979323846), 0.0f));
    // Widening before adding keeps the sum exact, so it is twice the stored float: 6.283185005,
    // about 3e-7 below the double value of two pi. Results that use this constant carry that
    // difference, and a more accurate pi would change them.
    const double twoPi = static_cast<double>(state.piValue) + static_cast<double>(state.piValue);
    EXPECT_EQ(twoPi, 6.283185005187988);
    EXPECT_NE(twoPi, 6.283185307179586);
}

}  // namespace
}  // namespace kivet
