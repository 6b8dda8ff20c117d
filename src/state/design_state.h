// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kivet {

// Every number of a design lives here and nowhere else: windows read and write these fields one
// at a time and keep no copies, so a value changed in one window is what the next one reads.
// The record accepts any bit pattern (zero, negative, infinite, NaN); judging inputs is the
// calculations' job.
struct DesignState {
    // Main-window inputs, stored in SI units.
    std::int32_t turns = 3000;       // N, turns
    float resistance = 150.0f;       // R, ohm
    float voltage = 400.0f;          // U, V rms of the secondary
    float coreArea = 20.0f;          // S, cm^2
    float capacitance = 0.0016f;     // C, F
    float harmonicAmplitude = 0.1f;  // I1, A
    float quiescentCurrent = 0.2f;   // Io, A
    float inductance = 7.0f;         // L, H
    float mainsFrequency = 50.0f;    // f, Hz

    // No window shows these. piValue is deliberately one ulp below float(pi); the filter
    // analysis depends on the exact value.
    float piValue = 3.1415925f;
    float spare = 10.0f;  // carried by the project file only

    // Main-window results, written by the filter analysis.
    float minInductance = 0.0f;      // Lmin, H
    float dcVoltage = 0.0f;          // Uo, V
    float dcInduction = 0.0f;        // Bo, T
    float maxInduction = 0.0f;       // Bmax, T
    float minInduction = 0.0f;       // Bmin, T
    float resonantFrequency = 0.0f;  // f0, Hz

    // Choke inputs, in the units of the choke window's labels.
    float permeability = 2000.0f;
    float pathLength = 25.0f;             // Lc, cm
    float meanTurnLength = 30.0f;         // Lv, cm
    float airGap = 1.0f;                  // mm
    float wireDiameter = 0.9f;            // mm, bare
    float wireDiameterInsulated = 0.95f;  // mm
    float primaryResistance = 5.0f;       // ohm
    float secondaryResistance = 15.0f;    // ohm
    float mainsVoltage = 220.0f;          // V
    std::int32_t layerCount = 25;         // m
    float interlayerInsulation = 0.1f;    // mm
    float layerWidth = 100.0f;            // mm
    float rectifierResistance = 125.0f;   // R3, ohm
    // The start-up copies of the main window's values: these initialisers run after the main
    // fields above have theirs, which is exactly the copy made before anything else starts.
    float chokeVoltage = voltage;    // Uef, V
    float chokeCoreArea = coreArea;  // cm^2

    // Choke results. windingThickness starts at 30, not 0, until the first choke computation.
    float windingThickness = 30.0f;           // mm
    std::int32_t turnsPerLayer = 0;           // n
    std::int32_t chokeTurns = turns;          // N
    float transformerResistance = 0.0f;       // R1, ohm
    float chokeResistance = 0.0f;             // R2, ohm
    float chokeTotalResistance = resistance;  // R = R1 + R2 + R3, ohm
    float chokeInductance = inductance;       // L, H
};

// The one record of the process. It is constant-initialised, so it holds its start values before
// any dynamic initialisation, the application object and every window included.
DesignState& designState();

}  // namespace kivet
