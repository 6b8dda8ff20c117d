// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_targets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <span>

namespace kivet {
namespace {

// Mantissas in tenths, so that each value is one correctly rounded product or quotient of
// integers and the same series gives the same doubles everywhere.
constexpr std::array<int, 6> kE6{10, 15, 22, 33, 47, 68};
constexpr std::array<int, 12> kE12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> kE24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                   33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

// The span points into the constant arrays above, which live as long as the program, so returning
// a view is sound.
std::span<const int> mantissas(ESeries series) {
    switch (series) {
        case ESeries::E6:
            return kE6;
        case ESeries::E12:
            return kE12;
        case ESeries::E24:
            return kE24;
    }
    // Reached only by a value outside the three enumerators; the default series of the choices
    // stands in.
    return kE12;
}

bool finitePositive(double value) {
    return std::isfinite(value) && value > 0.0;
}

// The name must start with a letter and go on in letters or digits: "B2" passes, "2B" and "B_2" do
// not. The cast to unsigned char is needed because the character functions are undefined for
// negative values.
bool plainName(const std::string& name) {
    return !name.empty() && name.size() <= kNodeNameLimit &&
           std::isalpha(static_cast<unsigned char>(name.front())) != 0 &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Adds at most one problem. Callers compare the number of problems before and after to learn
// whether the range can be used. Equal bounds are accepted as a range of one value.
void checkRange(double lowest, double highest, SynthesisField field,
                std::vector<SynthesisProblem>& problems) {
    if (!finitePositive(lowest) || !finitePositive(highest)) {
        problems.push_back({SynthesisProblemKind::NotFinite, field, {}});
    } else if (lowest > highest) {
        problems.push_back({SynthesisProblemKind::EmptyRange, field, {}});
    }
}

void checkRatings(const std::vector<double>& ratings, SynthesisField field,
                  std::vector<SynthesisProblem>& problems) {
    // The empty list needs its own test, since all_of is true for a list without elements.
    if (ratings.empty()) {
        problems.push_back({SynthesisProblemKind::EmptyRange, field, {}});
    } else if (!std::all_of(ratings.begin(), ratings.end(), finitePositive)) {
        problems.push_back({SynthesisProblemKind::NotFinite, field, {}});
    }
}

// The checks are independent, so one node can add several problems, each carrying its name.
// Current and tolerance may be zero, while a voltage, ripple or hum that is given must be
// positive.
void checkNode(const NodeTarget& node, std::vector<SynthesisProblem>& problems) {
    const auto problem = [&](SynthesisProblemKind kind, SynthesisField field) {
        problems.push_back({kind, field, node.node});
    };
    if (!plainName(node.node)) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::NodeName);
    }
    if (node.voltage && !finitePositive(*node.voltage)) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::Voltage);
    }
    if (!std::isfinite(node.current) || node.current < 0.0) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::Current);
    }
    if (!std::isfinite(node.tolerance) || node.tolerance < 0.0) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::Tolerance);
    }
    if (node.ripple && !finitePositive(*node.ripple)) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::Ripple);
    }
    if (node.hum && !finitePositive(*node.hum)) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::Hum);
    }
    // Rejection is in decibels, so either sign is valid and only a non-finite value is refused.
    if (!std::isfinite(node.rejection)) {
        problem(SynthesisProblemKind::NotFinite, SynthesisField::Rejection);
    }
    if (node.clearOf) {
        if (!finitePositive(node.clearOf->lowest) || !finitePositive(node.clearOf->highest)) {
            problem(SynthesisProblemKind::NotFinite, SynthesisField::ClearOf);
        } else if (node.clearOf->lowest > node.clearOf->highest) {
            problem(SynthesisProblemKind::EmptyRange, SynthesisField::ClearOf);
        }
    }
}

// A choke input, or the freedom to pick one, needs chokes whatever the nodes say. Otherwise the
// loop starts at the second node, because the first node's series element is unused.
bool chokesNeeded(const SynthesisTargets& targets) {
    if (targets.input != InputChoice::Capacitor) {
        return true;
    }
    for (std::size_t i = 1; i < targets.nodes.size(); ++i) {
        if (allowsChoke(targets.nodes[i].series)) {
            return true;
        }
    }
    return false;
}

bool resistorsNeeded(const SynthesisTargets& targets) {
    for (std::size_t i = 1; i < targets.nodes.size(); ++i) {
        if (allowsResistor(targets.nodes[i].series)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<double> seriesValues(ESeries series, double lowest, double highest) {
    std::vector<double> values;
    // Keeps zero, negative and non-finite bounds away from log10, whose result is converted to int
    // below.
    if (!finitePositive(lowest) || !finitePositive(highest) || lowest > highest) {
        return values;
    }
    // Decades from the one below the lowest to the one of the highest, tenths as integers.
    const int first = static_cast<int>(std::floor(std::log10(lowest))) - 2;
    // The spare decades at the ends cover a log10 that rounds to the wrong side of a whole number;
    // the comparison with the bounds drops whatever falls outside.
    const int last = static_cast<int>(std::floor(std::log10(highest))) + 1;
    for (int decade = first; decade <= last; ++decade) {
        for (const int m : mantissas(series)) {
            // The mantissas are in tenths, so the exponent is one less than the decade: in decade
            // 2, 47 becomes 47 * 10 = 470, and in decade -5, 22 becomes 22 / 1e6 = 22e-6.
            const int exponent = decade - 1;
            // Small values are divided by a positive power of ten because a negative power has no
            // exact double; multiplying by it would round twice.
            const double value =
                exponent >= 0 ? m * std::pow(10.0, exponent) : m / std::pow(10.0, -exponent);
            // The relative slack keeps a preferred value that sits on a bound when the two differ
            // only by rounding. The values come out ascending because the largest mantissa of a
            // decade lies below the smallest of the next.
            if (value >= lowest * (1.0 - 1e-12) && value <= highest * (1.0 + 1e-12)) {
                values.push_back(value);
            }
        }
    }
    return values;
}

bool allowsResistor(SeriesChoice choice) {
    return choice != SeriesChoice::Choke;
}

bool allowsChoke(SeriesChoice choice) {
    return choice != SeriesChoice::Resistor;
}

// Collects problems instead of stopping at the first, so later checks must cope with values that
// earlier ones have already refused.
std::vector<SynthesisProblem> validateTargets(const SynthesisTargets& targets) {
    std::vector<SynthesisProblem> problems;
    if (targets.nodes.empty()) {
        problems.push_back({SynthesisProblemKind::EmptyRange, SynthesisField::Nodes, {}});
    }
    std::size_t optional = 0;
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        const NodeTarget& node = targets.nodes[i];
        checkNode(node, problems);
        if (node.optional) {
            ++optional;
            // A node gets one such problem however many of the conditions it breaks. The count
            // includes the current node, so with five optional nodes only the fifth is over the
            // limit.
            if (i == 0 || node.voltage || node.current != 0.0 || optional > kMaxOptionalSections) {
                problems.push_back(
                    {SynthesisProblemKind::CannotBeLeftOut, SynthesisField::Optional, node.node});
            }
        }
        // The later node of a pair is the one reported, and the break reports it once even if
        // several earlier nodes share its name.
        for (std::size_t j = 0; j < i; ++j) {
            if (targets.nodes[j].node == node.node) {
                problems.push_back(
                    {SynthesisProblemKind::DuplicateName, SynthesisField::NodeName, node.node});
                break;
            }
        }
        // Only passive parts lie between two nodes: a node's lowest voltage cannot lie above
        // the highest of any node before it.
        if (!node.voltage || !std::isfinite(node.tolerance)) {
            // Skips the rest of the loop body, so a check that applies to nodes without a voltage
            // has to go above this point.
            continue;
        }
        // All earlier nodes are compared, since the one just before may have no voltage target.
        // After a node of 300 V ± 5, a target of 320 V ± 10 is refused because 310 exceeds 305,
        // while 312 V ± 10 passes with 302.
        for (std::size_t j = 0; j < i; ++j) {
            const NodeTarget& before = targets.nodes[j];
            if (before.voltage && std::isfinite(before.tolerance) &&
                *node.voltage - node.tolerance > *before.voltage + before.tolerance) {
                problems.push_back(
                    {SynthesisProblemKind::AbovePrevious, SynthesisField::Voltage, node.node});
                break;
            }
        }
    }
    if (!finitePositive(targets.mains.frequency)) {
        problems.push_back({SynthesisProblemKind::NotFinite, SynthesisField::MainsFrequency, {}});
    }
    if (targets.rectifiers.empty()) {
        problems.push_back({SynthesisProblemKind::NoneAllowed, SynthesisField::Rectifiers, {}});
    }
    checkRange(targets.capacitors.lowest, targets.capacitors.highest,
               SynthesisField::CapacitorRange, problems);
    // The series is tried only when checkRange found nothing wrong, so the field is reported once;
    // the empty() test guards back(). A range can be well formed and still hold no value: E12 has
    // none between 23 and 26 uF.
    if (problems.empty() || problems.back().field != SynthesisField::CapacitorRange) {
        if (seriesValues(targets.capacitors.series, targets.capacitors.lowest,
                         targets.capacitors.highest)
                .empty()) {
            problems.push_back(
                {SynthesisProblemKind::EmptyRange, SynthesisField::CapacitorRange, {}});
        }
    }
    checkRatings(targets.capacitors.voltages, SynthesisField::CapacitorVoltages, problems);
    // Resistor choices are checked only if some node may use a resistor, so an unusable range does
    // not block a design built with chokes alone.
    if (resistorsNeeded(targets)) {
        const ResistorChoice& r = targets.resistors;
        const std::size_t before = problems.size();
        checkRange(r.lowest, r.highest, SynthesisField::ResistorRange, problems);
        if (problems.size() == before && seriesValues(r.series, r.lowest, r.highest).empty()) {
            problems.push_back(
                {SynthesisProblemKind::EmptyRange, SynthesisField::ResistorRange, {}});
        }
        checkRatings(r.powers, SynthesisField::ResistorPowers, problems);
    }
    if (chokesNeeded(targets)) {
        const ChokeChoice& c = targets.chokes;
        // Listed parts are checked even when free chokes are allowed too. A missing rated current
        // is accepted, and so is a resistance of zero.
        for (const SynthesisChoke& part : c.parts) {
            if (!finitePositive(part.inductance) || !std::isfinite(part.resistance) ||
                part.resistance < 0.0 ||
                (part.ratedCurrent && !finitePositive(*part.ratedCurrent))) {
                problems.push_back(
                    {SynthesisProblemKind::NotFinite, SynthesisField::ChokeParts, part.name});
            }
        }
        if (c.free) {
            const std::size_t before = problems.size();
            checkRange(c.free->lowest, c.free->highest, SynthesisField::FreeChokeRange, problems);
            // A bad resistance ratio is reported even beside a bad range; the series is tried only
            // when both are in order.
            if (!std::isfinite(c.free->ohmPerHenry) || c.free->ohmPerHenry < 0.0) {
                problems.push_back(
                    {SynthesisProblemKind::NotFinite, SynthesisField::FreeChokeRange, {}});
            } else if (problems.size() == before &&
                       seriesValues(c.free->series, c.free->lowest, c.free->highest).empty()) {
                problems.push_back(
                    {SynthesisProblemKind::EmptyRange, SynthesisField::FreeChokeRange, {}});
            }
        } else if (c.parts.empty()) {
            problems.push_back({SynthesisProblemKind::NoneAllowed, SynthesisField::ChokeParts, {}});
        }
    }
    const TransformerChoice& t = targets.transformers;
    for (const SynthesisTransformer& part : t.parts) {
        if (!finitePositive(part.halfWindingVoltage) || !std::isfinite(part.resistance) ||
            part.resistance < 0.0 || (part.ratedCurrent && !finitePositive(*part.ratedCurrent)) ||
            (part.voltAmperes && !finitePositive(*part.voltAmperes))) {
            problems.push_back(
                {SynthesisProblemKind::NotFinite, SynthesisField::Transformers, part.name});
        }
    }
    // A listed transformer is required only when no free winding is offered. The free range needs
    // no test for being empty of values, because its lowest voltage is itself one of the steps.
    if (t.free) {
        const std::size_t before = problems.size();
        checkRange(t.free->lowest, t.free->highest, SynthesisField::FreeWindingRange, problems);
        if (!finitePositive(t.free->step) || !std::isfinite(t.free->resistance) ||
            t.free->resistance < 0.0) {
            // Step and resistance share their field with the range, so they are reported only when
            // the range itself was in order.
            if (problems.size() == before) {
                problems.push_back(
                    {SynthesisProblemKind::NotFinite, SynthesisField::FreeWindingRange, {}});
            }
        }
    } else if (t.parts.empty()) {
        problems.push_back({SynthesisProblemKind::NoneAllowed, SynthesisField::Transformers, {}});
    }
    const SynthesisMargins& m = targets.margins;
    // Margins of zero are allowed; negative ones are not.
    if (!std::isfinite(m.rating) || m.rating < 0.0 || !std::isfinite(m.criticalInductance) ||
        m.criticalInductance < 0.0) {
        problems.push_back({SynthesisProblemKind::NotFinite, SynthesisField::Margins, {}});
    }
    if (targets.minimise.empty()) {
        problems.push_back({SynthesisProblemKind::EmptyRange, SynthesisField::Measures, {}});
    }
    return problems;
}

}  // namespace kivet
