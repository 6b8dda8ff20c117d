// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_limits.h"

#include <cmath>

namespace kivet {
namespace {

// Turns the computed stresses of a supply into one flat list of keyed values, and compares single
// values with the builder's ratings and targets. The list is built by appending through one
// helper, which drops a stress that has no value, so a missing figure leaves no entry rather than
// a zero. The lookups give an empty optional for a key without a limit, and the judging functions
// take that as nothing to check, so a lookup's result can be passed straight on.
void add(std::vector<StressValue>& out, StressKind kind, const std::string& where,
         const std::optional<double>& value) {
    if (value) {
        out.push_back({{kind, where}, *value});
    }
}

}  // namespace

std::vector<StressValue> listStresses(const CircuitStresses& stresses) {
    std::vector<StressValue> out;
    for (const auto& [name, s] : stresses.elements) {
        switch (s.kind) {
            case ElementKind::ShuntCapacitor:
                add(out, StressKind::CapacitorVoltage, name, s.highestVoltage);
                add(out, StressKind::CapacitorRippleCurrent, name, s.rippleCurrent);
                break;
            case ElementKind::SeriesInductor:
                add(out, StressKind::ChokeDcCurrent, name, s.dcCurrent);
                add(out, StressKind::ChokePeakCurrent, name, s.peakCurrent);
                break;
            case ElementKind::SeriesResistor:
                add(out, StressKind::ResistorDissipation, name, s.dissipation);
                break;
        }
    }
    for (const auto& [name, s] : stresses.anodes) {
        add(out, StressKind::AnodeReverseVoltage, name, s.reverseVoltage);
        add(out, StressKind::AnodePeakCurrent, name, s.peakCurrent);
        add(out, StressKind::AnodeAverageCurrent, name, s.averageCurrent);
        add(out, StressKind::AnodeRmsCurrent, name, s.rmsCurrent);
    }
    // The transformer is a single part, so its keys carry an empty name; a rating for it must be
    // stored under the same empty name to be found.
    add(out, StressKind::TransformerRmsCurrent, {}, stresses.transformer.rmsCurrent);
    add(out, StressKind::TransformerVoltAmperes, {}, stresses.transformer.voltAmperes);
    return out;
}

LimitVerdict judgeStress(double value, std::optional<double> rating) {
    // Without the finite test a NaN would fail the comparison below and be reported as exceeded.
    if (!rating || !std::isfinite(value)) {
        return LimitVerdict::NotChecked;
    }
    return value <= *rating ? LimitVerdict::Within : LimitVerdict::Exceeded;
}

LimitVerdict judgeTarget(double voltage, std::optional<double> target) {
    if (!target || !std::isfinite(voltage)) {
        return LimitVerdict::NotChecked;
    }
    // The comparison runs opposite to a rating's: with a target of 250 V, 250 is within and 249.9
    // is exceeded.
    return voltage >= *target ? LimitVerdict::Within : LimitVerdict::Exceeded;
}

std::optional<double> ratingOf(const SupplyLimits& limits, const StressKey& key) {
    const auto found = limits.ratings.find(key);
    return found == limits.ratings.end() ? std::nullopt : std::optional<double>(found->second);
}

std::optional<double> targetOf(const SupplyLimits& limits, const std::string& node) {
    const auto found = limits.nodeTargets.find(node);
    return found == limits.nodeTargets.end() ? std::nullopt : std::optional<double>(found->second);
}

}  // namespace kivet
