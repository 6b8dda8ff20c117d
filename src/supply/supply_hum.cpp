// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_hum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace kivet {
namespace {

// Turns a supply analysis and the stage rejections into hum at the speaker. Bad inputs are
// gathered as problems rather than ending the calculation, so one wrong stage costs only its own
// row. For each accepted stage the node's ripple phasors are scaled by the rejection, squared and
// summed, and the same squares feed the total. Levels relative to rated output share one reference
// voltage, which is zero when power or load is invalid.
bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

std::optional<double> relative(double voltage, double reference) {
    // Written as a negation so that a NaN reference gives no figure either, as zero does.
    if (!(reference > 0.0)) {
        return std::nullopt;
    }
    // No hum at all lies infinitely far below; log10 of zero says so as -inf.
    return 20.0 * std::log10(voltage / reference);
}

}  // namespace

HumResult humAtSpeaker(const SupplyAnalysis& analysis, const HumInputs& inputs) {
    HumResult result;
    const bool solved = analysis.problems.empty() &&
                        analysis.status != EstimateStatus::CapacitorInputUnsolved &&
                        analysis.status != EstimateStatus::NoFilterInput && !analysis.nodes.empty();
    if (!solved) {
        result.problems.push_back({HumProblemKind::AnalysisFailed, {}});
    }
    const bool powerValid = positive(inputs.ratedPower);
    const bool loadValid = positive(inputs.loadImpedance);
    if (!powerValid) {
        result.problems.push_back({HumProblemKind::RatedPower, {}});
    }
    if (!loadValid) {
        result.problems.push_back({HumProblemKind::LoadImpedance, {}});
    }
    // The RMS voltage at rated power: 50 W into 8 ohm gives sqrt(400) = 20 V.
    const double reference =
        powerValid && loadValid ? std::sqrt(inputs.ratedPower * inputs.loadImpedance) : 0.0;

    std::vector<std::string> seen;
    double totalSquare = 0.0;
    for (const HumStage& stage : inputs.stages) {
        if (std::find(seen.begin(), seen.end(), stage.node) != seen.end()) {
            result.problems.push_back({HumProblemKind::DuplicateNode, stage.node});
            continue;
        }
        // Recorded before the other checks, so a repeat is reported as a duplicate even when the
        // first entry was rejected.
        seen.push_back(stage.node);
        const bool finite = std::isfinite(stage.rejection);
        if (!finite) {
            result.problems.push_back({HumProblemKind::Rejection, stage.node});
        }
        const NodeAnalysis* node = solved ? analysis.node(stage.node) : nullptr;
        if (solved && node == nullptr) {
            result.problems.push_back({HumProblemKind::UnknownNode, stage.node});
        }
        if (!finite || node == nullptr) {
            continue;
        }
        NodeHum hum;
        hum.node = stage.node;
        hum.rejection = stage.rejection;
        // 40 dB gives a gain of 0.01, so a phasor of 1.414 V peak, 1 V RMS, leaves 10 mV; -20 dB
        // multiplies by 10.
        const double gain = std::pow(10.0, -stage.rejection / 20.0);
        double square = 0.0;
        hum.harmonicsRms.reserve(node->ripple.size());
        for (const std::complex<double>& phasor : node->ripple) {
            const double rms = std::abs(phasor) / std::sqrt(2.0) * gain;
            hum.harmonicsRms.push_back(rms);
            square += rms * rms;
        }
        hum.voltageRms = std::sqrt(square);
        hum.millivoltsRms = 1000.0 * hum.voltageRms;
        hum.relativeToRated = relative(hum.voltageRms, reference);
        totalSquare += square;
        // Runs before the push, so size() is the index this hum is about to take. On a tie the
        // earlier stage stays dominant.
        if (!result.dominant || hum.voltageRms > result.nodes[*result.dominant].voltageRms) {
            result.dominant = result.nodes.size();
        }
        result.nodes.push_back(std::move(hum));
    }
    result.totalRms = std::sqrt(totalSquare);
    result.totalMillivoltsRms = 1000.0 * result.totalRms;
    result.totalRelativeToRated = relative(result.totalRms, reference);
    return result;
}

}  // namespace kivet
