// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/curves_settings.h"

#include <algorithm>
#include <span>

#include "filter/filter_ids.h"
#include "sweep/design_sweep.h"

namespace kivet {

// Ties the ids of the filter sweep's inputs and results to fixed names for the project file, and
// back. Two tables hold the pairs, and four public functions hand one of them to a shared linear
// search, by id or by name. A miss comes back as nullptr or nullopt, so the caller decides what an
// unknown entry means. The tables are constant and the searches keep no state, so calls may come
// in any order.
const std::array<CurvesKey, 9> kCurvesInputKeys = {{
    {kTurnsEdit, "turns"},
    {kCoreAreaEdit, "coreArea"},
    {kVoltageEdit, "voltage"},
    {kInductanceEdit, "inductance"},
    {kResistanceEdit, "resistance"},
    {kCapacitanceEdit, "capacitance"},
    {kMainsFrequencyEdit, "mainsFrequency"},
    {kQuiescentCurrentEdit, "quiescentCurrent"},
    {kHarmonicAmplitudeEdit, "harmonicAmplitude"},
}};

// Compares counts alone: an input added to the sweep without a name here stops the build, a wrong
// id does not.
static_assert(kCurvesInputKeys.size() == kFilterSweepInputs.size());

const std::array<CurvesKey, 9> kCurvesResultKeys = {{
    {kSweepDcVoltage, "dcVoltage"},
    {kSweepRipplePeakToPeak, "ripplePeakToPeak"},
    {kSweepRippleRms, "rippleRms"},
    {kSweepDangerousFrequency, "dangerousFrequency"},
    {kSweepResonantFrequency, "resonantFrequency"},
    {kSweepDcInduction, "dcInduction"},
    {kSweepMaxInduction, "maxInduction"},
    {kSweepMinInduction, "minInduction"},
    {kSweepMinInductance, "minInductance"},
}};

static_assert(kCurvesResultKeys.size() == kFilterSweepResultCount);

namespace {

const char* nameOf(std::span<const CurvesKey> keys, int id) {
    const auto it =
        std::find_if(keys.begin(), keys.end(), [&](const CurvesKey& k) { return k.id == id; });
    return it != keys.end() ? it->name : nullptr;
}

// Names must match exactly, case included: "turns" is found, "Turns" is not.
std::optional<int> idOf(std::span<const CurvesKey> keys, std::string_view name) {
    const auto it =
        std::find_if(keys.begin(), keys.end(), [&](const CurvesKey& k) { return k.name == name; });
    if (it == keys.end()) {
        return std::nullopt;
    }
    return it->id;
}

}  // namespace

const char* curvesInputName(int controlId) {
    return nameOf(kCurvesInputKeys, controlId);
}

const char* curvesResultName(int result) {
    return nameOf(kCurvesResultKeys, result);
}

std::optional<int> curvesInputByName(std::string_view name) {
    return idOf(kCurvesInputKeys, name);
}

std::optional<int> curvesResultByName(std::string_view name) {
    return idOf(kCurvesResultKeys, name);
}

}  // namespace kivet
