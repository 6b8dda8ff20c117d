// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_design.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "state/field_text.h"
#include "supply/stable_names.h"

namespace kivet {

namespace {

// Translates between the synthesis as typed text and the search's own types, and between its enums
// and the names a project file holds. On the way in, readTargets parses the entries, converts them
// to SI units and picks the named parts out of the offer, and entryProblems reports what is wrong
// with them. On the way out, keepResult copies a search's result into a form that no longer needs
// the targets or the offer. The name functions at the end each read one table in both directions,
// so a name and its value cannot drift apart.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Empty or blank text gives no value, while anything else goes to the number reader. A wrong text
// is therefore not mistaken for an absent one: its NaN passes through a later value_or untouched.
std::optional<double> optionalNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (std::all_of(text.begin(), text.end(), blank)) {
        return std::nullopt;
    }
    return readWholeFieldNumber(text);
}

// Returns a pointer into `parts`, valid only while that vector is unchanged, or null when no name
// matches exactly. With duplicate names the first part wins.
template <typename Part>
const Part* offered(const std::vector<Part>& parts, const std::string& name) {
    const auto it = std::find_if(parts.begin(), parts.end(),
                                 [&name](const Part& part) { return part.name == name; });
    return it != parts.end() ? &*it : nullptr;
}

// Works from the typed names rather than the targets, because readTargets has already dropped the
// names without a part and validateTargets cannot see them.
template <typename Part>
void addNotOffered(const std::vector<std::string>& names, const std::vector<Part>& parts,
                   SynthesisField field, std::vector<SynthesisProblem>& problems) {
    for (const std::string& name : names) {
        if (offered(parts, name) == nullptr) {
            problems.push_back({SynthesisProblemKind::NotOffered, field, name});
        }
    }
}

// In this and the following tables the array's length is written out. When adding a row raise it
// too: a length greater than the rows leaves entries with a null name.
constexpr std::array<std::pair<SynthesisBand, const char*>, 2> kBandNames{{
    {SynthesisBand::Nominal, "nominal"},
    {SynthesisBand::EveryCorner, "everyCorner"},
}};
constexpr std::array<std::pair<InputChoice, const char*>, 3> kInputNames{{
    {InputChoice::Capacitor, "capacitor"},
    {InputChoice::Choke, "choke"},
    {InputChoice::Either, "either"},
}};
constexpr std::array<std::pair<SeriesChoice, const char*>, 3> kSeriesNames{{
    {SeriesChoice::Resistor, "resistor"},
    {SeriesChoice::Choke, "choke"},
    {SeriesChoice::Either, "either"},
}};
constexpr std::array<std::pair<ESeries, const char*>, 3> kESeriesNames{{
    {ESeries::E6, "E6"},
    {ESeries::E12, "E12"},
    {ESeries::E24, "E24"},
}};
constexpr std::array<std::pair<SynthesisMeasure, const char*>, 4> kMeasureNames{{
    {SynthesisMeasure::CapacitorEnergy, "capacitorEnergy"},
    {SynthesisMeasure::ChokeEnergy, "chokeEnergy"},
    {SynthesisMeasure::TransformerVoltAmperes, "transformerVoltAmperes"},
    {SynthesisMeasure::PartCount, "partCount"},
}};
constexpr std::array<std::pair<CheckKind, const char*>, 16> kCheckNames{{
    {CheckKind::NodeVoltageLow, "nodeVoltageLow"},
    {CheckKind::NodeVoltageHigh, "nodeVoltageHigh"},
    {CheckKind::NodeRipple, "nodeRipple"},
    {CheckKind::NodeHum, "nodeHum"},
    {CheckKind::ResonanceClear, "resonanceClear"},
    {CheckKind::CapacitorVoltage, "capacitorVoltage"},
    {CheckKind::ResistorDissipation, "resistorDissipation"},
    {CheckKind::ChokeCurrent, "chokeCurrent"},
    {CheckKind::CriticalInductance, "criticalInductance"},
    {CheckKind::AnodeReverseVoltage, "anodeReverseVoltage"},
    {CheckKind::AnodePeakCurrent, "anodePeakCurrent"},
    {CheckKind::RectifierDcCurrent, "rectifierDcCurrent"},
    {CheckKind::InputCapacitance, "inputCapacitance"},
    {CheckKind::SupplyResistance, "supplyResistance"},
    {CheckKind::TransformerCurrent, "transformerCurrent"},
    {CheckKind::TransformerVoltAmperes, "transformerVoltAmperes"},
}};
// Kept apart from kInputNames above, which names the InputChoice values.
constexpr std::array<std::pair<SynthesisInput, const char*>, 7> kInputToMoveNames{{
    {SynthesisInput::Transformers, "transformers"},
    {SynthesisInput::Rectifiers, "rectifiers"},
    {SynthesisInput::Capacitors, "capacitors"},
    {SynthesisInput::CapacitorVoltages, "capacitorVoltages"},
    {SynthesisInput::Resistors, "resistors"},
    {SynthesisInput::ResistorPowers, "resistorPowers"},
    {SynthesisInput::Chokes, "chokes"},
}};
// Sized by the count of corners, so a corner added without a row here compiles but has a null
// name.
constexpr std::array<std::pair<MainsCorner, const char*>, kMainsCornerCount> kCornerNames{{
    {MainsCorner::Nominal, "nominal"},
    {MainsCorner::Minus15, "minus15"},
    {MainsCorner::Minus10, "minus10"},
    {MainsCorner::Plus10, "plus10"},
}};
constexpr std::array<std::pair<SimulatedOutcome, const char*>, 3> kOutcomeNames{{
    {SimulatedOutcome::NotRun, "notRun"},
    {SimulatedOutcome::Met, "met"},
    {SimulatedOutcome::NotMet, "notMet"},
}};

}  // namespace

// Splits on runs of separators, so "350; 450" gives 350 and 450 with nothing between them. The
// comma is a separator too, never a decimal sign: "0,5" reads as 0 and 5.
std::vector<double> entryList(std::string_view text) {
    std::vector<double> values;
    const auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == ';' || c == ',';
    };
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && separator(text[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && !separator(text[end])) {
            ++end;
        }
        // False only when separators ran to the end of the text, so trailing ones add no value.
        if (end > at) {
            values.push_back(readWholeFieldNumber(text.substr(at, end - at)));
        }
        at = end;
    }
    return values;
}

SynthesisTargets readTargets(const SynthesisEntries& entries, const SynthesisOffer& offer) {
    SynthesisTargets t;
    t.mains.frequency = readWholeFieldNumber(entries.frequency);
    t.band = entries.band;
    for (const NodeTargetEntry& entry : entries.nodes) {
        NodeTarget node;
        // Blanks around a name are no part of it: "B1 " and "B1" are one node.
        const std::size_t first = entry.name.find_first_not_of(" \t");
        const std::size_t last = entry.name.find_last_not_of(" \t");
        // A name of blanks alone becomes empty; without the test, substr would throw on the npos
        // start.
        node.node =
            first == std::string::npos ? std::string() : entry.name.substr(first, last - first + 1);
        node.voltage = optionalNumber(entry.voltage);
        // Typed in mA and kept in A: "120" becomes 0.12. A blank current is zero load.
        node.current = optionalNumber(entry.current).value_or(0.0) * 1e-3;
        node.tolerance = optionalNumber(entry.tolerance).value_or(0.0);
        // Left unset when blank, since zero would be a target of no ripple at all. "15000" mV
        // becomes 15 V; hum is handled the same way.
        if (const auto ripple = optionalNumber(entry.ripple)) {
            node.ripple = *ripple * 1e-3;
        }
        if (const auto hum = optionalNumber(entry.hum)) {
            node.hum = *hum * 1e-3;
        }
        node.rejection = optionalNumber(entry.rejection).value_or(0.0);
        const auto from = optionalNumber(entry.clearFrom);
        const auto to = optionalNumber(entry.clearTo);
        // A range with only one end typed is kept with a NaN at the other, so that the missing end
        // can be reported instead of the whole range being ignored.
        if (from || to) {
            node.clearOf = FrequencyRange{from.value_or(kNaN), to.value_or(kNaN)};
        }
        node.series = entry.series;
        node.optional = entry.optional;
        t.nodes.push_back(std::move(node));
    }
    // In the offer's order, so that the search's indices do not hang on the order of the names.
    for (const RectifierPart& part : offer.rectifiers) {
        // Walking the offer also means that a name typed twice gives its part once, and that a
        // name the offer lacks gives none.
        if (std::find(entries.rectifiers.begin(), entries.rectifiers.end(), part.name) !=
            entries.rectifiers.end()) {
            t.rectifiers.push_back(part);
        }
    }
    t.input = entries.input;
    t.capacitors.series = entries.capacitorSeries;
    // µF to F: "10" becomes 0.00001. The resistor limits below are already in ohms and need no
    // factor.
    t.capacitors.lowest = readWholeFieldNumber(entries.capacitorLowest) * 1e-6;
    t.capacitors.highest = readWholeFieldNumber(entries.capacitorHighest) * 1e-6;
    t.capacitors.voltages = entryList(entries.capacitorVoltages);
    t.resistors.series = entries.resistorSeries;
    t.resistors.lowest = readWholeFieldNumber(entries.resistorLowest);
    t.resistors.highest = readWholeFieldNumber(entries.resistorHighest);
    t.resistors.powers = entryList(entries.resistorPowers);
    for (const SynthesisChoke& part : offer.chokes) {
        if (std::find(entries.chokes.begin(), entries.chokes.end(), part.name) !=
            entries.chokes.end()) {
            t.chokes.parts.push_back(part);
        }
    }
    // The free choke's texts are read only when it is allowed, so a wrong text in an unused field
    // causes no problem. The free winding below follows the same rule.
    if (entries.freeChokes) {
        t.chokes.free =
            FreeChokes{entries.freeChokeSeries, readWholeFieldNumber(entries.chokeLowest),
                       readWholeFieldNumber(entries.chokeHighest),
                       readWholeFieldNumber(entries.chokeOhmPerHenry)};
    }
    for (const SynthesisTransformer& part : offer.transformers) {
        if (std::find(entries.transformers.begin(), entries.transformers.end(), part.name) !=
            entries.transformers.end()) {
            t.transformers.parts.push_back(part);
        }
    }
    if (entries.freeWinding) {
        t.transformers.free = FreeWinding{readWholeFieldNumber(entries.windingLowest),
                                          readWholeFieldNumber(entries.windingHighest),
                                          readWholeFieldNumber(entries.windingStep),
                                          readWholeFieldNumber(entries.windingResistance)};
    }
    // Percent to fraction: "10" becomes 0.10.
    t.margins.rating = readWholeFieldNumber(entries.ratingMargin) / 100.0;
    t.margins.criticalInductance = readWholeFieldNumber(entries.criticalMargin) / 100.0;
    t.minimise = entries.minimise;
    return t;
}

std::vector<SynthesisProblem> entryProblems(const SynthesisEntries& entries,
                                            const SynthesisOffer& offer) {
    // The targets' own problems come first, then the names not offered: rectifiers, chokes and
    // transformers, in that order.
    std::vector<SynthesisProblem> problems = validateTargets(readTargets(entries, offer));
    addNotOffered(entries.rectifiers, offer.rectifiers, SynthesisField::Rectifiers, problems);
    addNotOffered(entries.chokes, offer.chokes, SynthesisField::ChokeParts, problems);
    addNotOffered(entries.transformers, offer.transformers, SynthesisField::Transformers, problems);
    return problems;
}

// `targets` must be the very ones that were searched, because the candidates refer to nodes and
// rectifiers by index into them. `applied` stays unset in a fresh result.
SynthesisFound keepResult(const SynthesisEntries& searched, const SynthesisTargets& targets,
                          const SynthesisResult& result) {
    SynthesisFound found;
    found.searched = searched;
    found.cancelled = result.cancelled;
    found.screened = result.screened;
    found.survivors = result.survivors;
    found.shortfalls = result.shortfalls;
    for (const SynthesisCandidate& c : result.candidates) {
        // The reference stays valid through the loop body, as nothing else is added to
        // found.candidates before the next round.
        KeptCandidate& kept = found.candidates.emplace_back();
        // Sections index the full target list, so a candidate that leaves out an optional node
        // lists only the names it has.
        for (const std::size_t index : c.sections) {
            kept.nodes.push_back(targets.nodes[index].node);
        }
        kept.rectifier = targets.rectifiers[c.parts.rectifier].name;
        kept.parts = c.parts;
        // The index means something only within this search's rectifier list. The name above
        // replaces it, and a fixed zero keeps it from making two equal candidates compare as
        // different.
        kept.parts.rectifier = 0;
        kept.circuit = c.circuit;
        kept.measures = c.measures;
        // Takes the first corner's numbers; with none, both lists stay empty.
        if (!c.numbers.empty()) {
            kept.dc = c.numbers.front().dc;
            kept.peakToPeak = c.numbers.front().peakToPeak;
        }
        kept.checks = c.checks;
        kept.meets = c.meets;
        // A simulation that is absent or did not run leaves NotRun and empty lists, so it cannot
        // be confused with one that ran and failed its checks.
        if (c.simulated && c.simulated->ran) {
            kept.simulated = c.simulated->meets ? SimulatedOutcome::Met : SimulatedOutcome::NotMet;
            kept.simulatedDc = c.simulated->numbers.dc;
            kept.simulatedPeakToPeak = c.simulated->numbers.peakToPeak;
            kept.simulatedChecks = c.simulated->checks;
        }
    }
    return found;
}

// Each pair from here on uses the same table for both directions; a new enumerator needs only its
// row there.
const char* synthesisBandName(SynthesisBand value) {
    return nameOf(kBandNames, value);
}
std::optional<SynthesisBand> synthesisBandByName(std::string_view name) {
    return byName(kBandNames, name);
}
const char* inputChoiceName(InputChoice value) {
    return nameOf(kInputNames, value);
}
std::optional<InputChoice> inputChoiceByName(std::string_view name) {
    return byName(kInputNames, name);
}
const char* seriesChoiceName(SeriesChoice value) {
    return nameOf(kSeriesNames, value);
}
std::optional<SeriesChoice> seriesChoiceByName(std::string_view name) {
    return byName(kSeriesNames, name);
}
const char* eSeriesName(ESeries value) {
    return nameOf(kESeriesNames, value);
}
std::optional<ESeries> eSeriesByName(std::string_view name) {
    return byName(kESeriesNames, name);
}
const char* synthesisMeasureName(SynthesisMeasure value) {
    return nameOf(kMeasureNames, value);
}
std::optional<SynthesisMeasure> synthesisMeasureByName(std::string_view name) {
    return byName(kMeasureNames, name);
}
const char* checkKindName(CheckKind value) {
    return nameOf(kCheckNames, value);
}
std::optional<CheckKind> checkKindByName(std::string_view name) {
    return byName(kCheckNames, name);
}
// Reads kInputToMoveNames; kInputNames would be the table of another enum.
const char* synthesisInputName(SynthesisInput value) {
    return nameOf(kInputToMoveNames, value);
}
std::optional<SynthesisInput> synthesisInputByName(std::string_view name) {
    return byName(kInputToMoveNames, name);
}
const char* mainsCornerName(MainsCorner value) {
    return nameOf(kCornerNames, value);
}
std::optional<MainsCorner> mainsCornerByName(std::string_view name) {
    return byName(kCornerNames, name);
}
// NotRun has a name as well, so a candidate without a simulation can still be written out.
const char* simulatedOutcomeName(SimulatedOutcome value) {
    return nameOf(kOutcomeNames, value);
}
std::optional<SimulatedOutcome> simulatedOutcomeByName(std::string_view name) {
    return byName(kOutcomeNames, name);
}

}  // namespace kivet
