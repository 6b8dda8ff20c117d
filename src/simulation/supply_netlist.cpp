// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_netlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "supply/circuit_netlist.h"
#include "supply/seed_circuit.h"

namespace kivet {
namespace {

// Refuses records and requests that cannot be simulated, sets how large the solver's steps and how
// long a run may be, and renders the netlist of an accepted run. validateSimulationInputs has to
// pass first, since the step functions divide by the mains and harmonic frequencies without
// checking them. The largest step and the run's limit rest on the same two step helpers, which
// keeps them consistent with kMaximumSteps. The netlist is held as an object until its step and
// saved vectors are set, and only then becomes text.
bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}
// Admits zero, which is a valid quiescent current or harmonic amplitude. A NaN fails the
// comparison by itself; isfinite is what turns infinity away.
bool nonNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

std::string shortNumber(double value, int digits = 3) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return std::string(text, static_cast<std::size_t>(written.ptr - text));
}

}  // namespace

// Stops at the first failing check, so the order decides which message is shown, and later checks
// may rely on earlier ones.
SimulationMessage validateSimulationInputs(const DesignState& record,
                                           const SupplyRunRequest& request,
                                           const RectifierModel& rectifier,
                                           const HalfWinding& winding) {
    const auto refuse = [](SimulationText form, std::vector<std::string> arguments = {}) {
        return simulationMessage(form, std::move(arguments));
    };
    if (!positive(record.voltage)) {
        return refuse(SimulationText::InputVoltage);
    }
    if (!nonNegative(record.resistance)) {
        return refuse(SimulationText::InputResistance);
    }
    // Zero passes the check above and is refused here. A NaN would slip through this comparison,
    // so nonNegative has to come first.
    if (record.resistance < kSmallestResistance) {
        return refuse(SimulationText::InputResistanceTooSmall, {shortNumber(kSmallestResistance)});
    }
    // Zero is refused for L and C alike: filterTimeConstant divides by C, and noLoadRatingKnown
    // takes the root of L/C.
    if (!positive(record.inductance)) {
        return refuse(SimulationText::InputInductance);
    }
    if (!positive(record.capacitance)) {
        return refuse(SimulationText::InputCapacitance);
    }
    // Has to precede the harmonic and stop time limits below, which are both computed from the
    // mains frequency.
    if (!positive(record.mainsFrequency)) {
        return refuse(SimulationText::InputMains);
    }
    if (request.kind != SupplyRunKind::NoLoad && !nonNegative(record.quiescentCurrent)) {
        return refuse(SimulationText::InputQuiescent);
    }
    if (request.kind == SupplyRunKind::Harmonic) {
        if (!nonNegative(record.harmonicAmplitude)) {
            return refuse(SimulationText::InputHarmonicAmplitude);
        }
        if (!positive(request.harmonicFrequency)) {
            return refuse(SimulationText::InputHarmonicFrequency);
        }
        // Even the shortest run the check accepts would take more than kMaximumSteps.
        if (const double highest = highestHarmonicFrequency(record);
            request.harmonicFrequency > highest) {
            return refuse(SimulationText::InputHarmonicFrequencyTooHigh, {shortNumber(highest, 6)});
        }
    }
    // There is no default: an error without a case of its own would fall through to the next check
    // and be accepted here.
    switch (checkRectifierModel(rectifier, record)) {
        case RectifierModelError::None:
            break;
        case RectifierModelError::DropPoint:
            return refuse(SimulationText::InputRectifierDropPoint);
        case RectifierModelError::DiodeParameters:
            return refuse(SimulationText::InputRectifierDiode);
        case RectifierModelError::Share:
            return refuse(SimulationText::InputRectifierShare);
    }
    switch (checkHalfWinding(winding, rectifier, record)) {
        case HalfWindingError::None:
            break;
        case HalfWindingError::Values:
            return refuse(SimulationText::InputHalfWinding);
        case HalfWindingError::Share:
            return refuse(SimulationText::InputHalfWindingShare);
    }
    if (!positive(request.stopTime)) {
        return refuse(SimulationText::InputStopTime);
    }
    // Fewer periods than the settling rule compares hold nothing to measure.
    const double shortest = kShortestRunPeriods / static_cast<double>(record.mainsFrequency);
    // A limit of exactly the shortest length is accepted.
    if (request.stopTime < shortest) {
        return refuse(SimulationText::InputStopTimeTooShort, {shortNumber(shortest)});
    }
    return {};
}

namespace {

double mainsStepOf(const DesignState& record) {
    return 1.0 / static_cast<double>(record.mainsFrequency) / kStepsPerPeriod;
}

double coarsestHarmonicStep(const SupplyRunRequest& request) {
    return 1.0 / request.harmonicFrequency / kFewestStepsPerHarmonicPeriod;
}

}  // namespace

// In a harmonic run the step starts at the fine one, grows to stopTime / kMaximumSteps if the
// requested limit needs it, and stops growing at the coarsest step. Where that cap decides,
// runStopTime shortens the run instead. The mains step bounds the result in either case.
double maximumStep(const DesignState& record, const SupplyRunRequest& request) {
    const double mainsStep = mainsStepOf(record);
    if (request.kind == SupplyRunKind::Harmonic) {
        const double fine = 1.0 / request.harmonicFrequency / kStepsPerHarmonicPeriod;
        const double needed = std::min(std::max(fine, request.stopTime / kMaximumSteps),
                                       coarsestHarmonicStep(request));
        return std::min(mainsStep, needed);
    }
    return mainsStep;
}

double highestHarmonicFrequency(const DesignState& record) {
    // The shortest run lasts kShortestRunPeriods / mains seconds and takes harmonic *
    // kFewestStepsPerHarmonicPeriod steps a second; setting the product to kMaximumSteps gives
    // this frequency. Doubling the mains frequency halves that run and so doubles the limit.
    return kMaximumSteps * static_cast<double>(record.mainsFrequency) /
           (kFewestStepsPerHarmonicPeriod * kShortestRunPeriods);
}

double runStopTime(const DesignState& record, const SupplyRunRequest& request) {
    return std::min(request.stopTime, longestStopTime(record, request));
}

// Uses the coarsest step maximumStep may reach, not the one it picks, so the answer does not
// depend on request.stopTime.
double longestStopTime(const DesignState& record, const SupplyRunRequest& request) {
    double step = mainsStepOf(record);
    if (request.kind == SupplyRunKind::Harmonic) {
        step = std::min(step, coarsestHarmonicStep(request));
    }
    return kMaximumSteps * step;
}

bool windingInAnodePath(const HalfWinding& winding) {
    // An absent value counts as zero, and either one above zero is enough.
    return winding.resistance.value_or(0.0) > 0.0 || winding.leakageInductance.value_or(0.0) > 0.0;
}

std::vector<std::string> buildSupplyNetlist(const DesignState& record,
                                            const SupplyRunRequest& request,
                                            const RectifierModel& rectifier,
                                            const HalfWinding& winding) {
    const SupplyCircuit circuit = seedCircuit(record, rectifier, winding);
    CircuitNetlist netlist = buildCircuitNetlist(circuit, request);
    // A long harmonic run grows its steps within kMaximumSteps, which the record's rule knows.
    netlist.maximumStep = maximumStep(record, request);
    // Only what the seed's measurements read: every vector saved is kept for the whole run, some
    // 14 MB each at kMaximumSteps. The anodes are the windings' sources unless something stands
    // between them.
    netlist.saves = {nodeVoltage(kSeedOutputNode), nodeVoltage(circuit.rectifierNode)};
    // The choke is found by its name in the chain; if no element bears it, no choke current is
    // saved.
    for (const ChainElement& element : circuit.chain) {
        if (element.name == kSeedChoke) {
            netlist.saves.push_back(elementCurrent(element));
        }
    }
    const std::vector<std::string> anodes = anodeNames(circuit);
    for (const std::string& anode : anodes) {
        netlist.saves.push_back(anodeCurrent(anode));
    }
    if (windingInAnodePath(winding)) {
        for (const std::string& anode : anodes) {
            netlist.saves.push_back(anodeVoltage(anode));
        }
    }
    return renderNetlist(netlist);
}

}  // namespace kivet
