// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/rating_check.h"

#include <cmath>
#include <span>
#include <string_view>

#include "filter/filter_analysis.h"
#include "supply/seed_circuit.h"

namespace kivet {

// Works out the seed design's stresses from closed formulas and judges them, and those of a
// simulation when given, against the entered ratings. checkRatings drives it: it builds the seed's
// circuit, has seedElementRatings put the flat rating texts on the circuit's named parts, and
// passes both sets of stresses through the same element checker. The formulas' results are first
// put in the shape of a simulation's, so one path serves both. addRows then picks the window's
// fixed rows out of the checker's lines, and the summary is counted from those rows.
FormulaStresses formulaStresses(const DesignState& record) {
    // The analysis gets a copy, so nothing it writes there can reach the caller's record or the
    // figures read from `record` below.
    DesignState copy = record;
    FilterQuantities quantities;
    analyseFilter(copy, quantities);
    const double u = record.voltage;
    const double io = record.quiescentCurrent;
    // At 50 Hz this is 628.3 rad/s. With 50 uF and 1000 mV of ripple, the ripple current is 628.3
    // * 0.00005 * 1 = 0.0314 A, which holds only with the capacitance in farads.
    const double twiceMains = 2.0 * static_cast<double>(quantities.mainsAngularFrequency);
    // rippleRms is in mV.
    const double rippleCurrent =
        twiceMains * static_cast<double>(record.capacitance) * (quantities.rippleRms / 1000.0);
    // The ripple current is an RMS value, so sqrt 2 turns it into an amplitude: 0.1 A of load with
    // 0.0314 A of ripple peaks at 0.144 A.
    const double chokePeak = io + rippleCurrent * std::sqrt(2.0);

    FormulaStresses s;
    s.reverseVoltage = 2.0 * std::sqrt(2.0) * u;
    // The conducting valve carries the whole choke current, so its peak is the choke's.
    s.peakAnodeCurrent = chokePeak;
    s.dcOutputCurrent = io;
    s.anodeAcVoltage = u;
    // The halving under the root stands for the half period without current. With 0.1 A and 0.0314
    // A it gives sqrt((0.01 + 0.000986) / 2) = 0.074 A.
    s.secondaryRmsCurrent = std::sqrt((io * io + rippleCurrent * rippleCurrent) / 2.0);
    s.capacitorVoltage = std::sqrt(2.0) * u;
    s.capacitorRippleCurrent = rippleCurrent;
    s.chokeDcCurrent = io;
    s.chokePeakCurrent = chokePeak;
    return s;
}

namespace {

struct SeedRatingKey {
    RatingId id;
    StressKind kind;
    const char* element;  // empty for the rectifier's and the transformer's
};

// The one link between the flat ids and the circuit's parts, used both for looking up a key and
// for copying the texts. SecondaryResistance and LeakageInductance have no entry, because they
// describe the transformer and limit nothing.
constexpr SeedRatingKey kSeedRatingKeys[] = {
    {RatingId::PeakInverseVoltage, StressKind::AnodeReverseVoltage, ""},
    {RatingId::PeakAnodeCurrent, StressKind::AnodePeakCurrent, ""},
    {RatingId::SurgeCurrent, StressKind::AnodeSurgeCurrent, ""},
    {RatingId::DcOutputCurrent, StressKind::RectifierDcCurrent, ""},
    {RatingId::AnodeAcVoltage, StressKind::AnodeAcVoltage, ""},
    {RatingId::SecondaryRmsCurrent, StressKind::TransformerRmsCurrent, ""},
    {RatingId::CapacitorVoltage, StressKind::CapacitorVoltage, kSeedCapacitor},
    {RatingId::CapacitorRippleCurrent, StressKind::CapacitorRippleCurrent, kSeedCapacitor},
    {RatingId::ChokeDcCurrent, StressKind::ChokeDcCurrent, kSeedChoke},
};

// The highest of the anodes: a row of the window that stands for both.
constexpr const char* kEitherAnode = "*";

// A row of the window: which line of the ratings over the seed's circuit it shows. The choke's
// peak current is shown beside the choke's DC rating for information and judged against its own
// rating, which the seed's file has no key for.
struct SeedRow {
    StressId stress;
    StressSource source;
    // Plays no part in finding the line, which goes by `kind` and `where`; it is only handed on in
    // the StressLine. That is how the choke's peak row can carry the id of the DC rating and still
    // show its own stress.
    RatingId rating;
    StressKind kind;
    const char* where;  // the element, the anode, kEitherAnode, or empty
};

// The order here is the order of the lines in the report. The surge row stays in the list although
// the formulas work out no surge current.
constexpr SeedRow kFormulaRows[] = {
    {StressId::ReverseVoltage, StressSource::Formula, RatingId::PeakInverseVoltage,
     StressKind::AnodeReverseVoltage, kEitherAnode},
    {StressId::PeakAnodeCurrent, StressSource::Formula, RatingId::PeakAnodeCurrent,
     StressKind::AnodePeakCurrent, kEitherAnode},
    {StressId::SurgeCurrent, StressSource::Formula, RatingId::SurgeCurrent,
     StressKind::AnodeSurgeCurrent, kEitherAnode},
    {StressId::DcOutputCurrent, StressSource::Formula, RatingId::DcOutputCurrent,
     StressKind::RectifierDcCurrent, ""},
    {StressId::AnodeAcVoltage, StressSource::Formula, RatingId::AnodeAcVoltage,
     StressKind::AnodeAcVoltage, ""},
    {StressId::SecondaryRmsCurrent, StressSource::Formula, RatingId::SecondaryRmsCurrent,
     StressKind::TransformerRmsCurrent, ""},
    {StressId::CapacitorVoltage, StressSource::Formula, RatingId::CapacitorVoltage,
     StressKind::CapacitorVoltage, kSeedCapacitor},
    {StressId::CapacitorRippleCurrent, StressSource::Formula, RatingId::CapacitorRippleCurrent,
     StressKind::CapacitorRippleCurrent, kSeedCapacitor},
    {StressId::ChokeDcCurrent, StressSource::Formula, RatingId::ChokeDcCurrent,
     StressKind::ChokeDcCurrent, kSeedChoke},
    {StressId::ChokePeakCurrent, StressSource::Formula, RatingId::ChokeDcCurrent,
     StressKind::ChokePeakCurrent, kSeedChoke},
};

// Unlike the formulas, a run can load the two anodes differently, so the reverse voltage has a row
// for each, while peak and surge current show the worse anode.
constexpr SeedRow kSimulationRows[] = {
    {StressId::ReverseVoltageA, StressSource::Simulation, RatingId::PeakInverseVoltage,
     StressKind::AnodeReverseVoltage, "A"},
    {StressId::ReverseVoltageB, StressSource::Simulation, RatingId::PeakInverseVoltage,
     StressKind::AnodeReverseVoltage, "B"},
    {StressId::PeakAnodeCurrent, StressSource::Simulation, RatingId::PeakAnodeCurrent,
     StressKind::AnodePeakCurrent, kEitherAnode},
    {StressId::SurgeCurrent, StressSource::Simulation, RatingId::SurgeCurrent,
     StressKind::AnodeSurgeCurrent, kEitherAnode},
    {StressId::DcOutputCurrent, StressSource::Simulation, RatingId::DcOutputCurrent,
     StressKind::RectifierDcCurrent, ""},
    {StressId::SecondaryRmsCurrent, StressSource::Simulation, RatingId::SecondaryRmsCurrent,
     StressKind::TransformerRmsCurrent, ""},
    {StressId::CapacitorVoltage, StressSource::Simulation, RatingId::CapacitorVoltage,
     StressKind::CapacitorVoltage, kSeedCapacitor},
    {StressId::CapacitorRippleCurrent, StressSource::Simulation, RatingId::CapacitorRippleCurrent,
     StressKind::CapacitorRippleCurrent, kSeedCapacitor},
    {StressId::ChokeDcCurrent, StressSource::Simulation, RatingId::ChokeDcCurrent,
     StressKind::ChokeDcCurrent, kSeedChoke},
    {StressId::ChokePeakCurrent, StressSource::Simulation, RatingId::ChokeDcCurrent,
     StressKind::ChokePeakCurrent, kSeedChoke},
};

// The line a row shows: of its kind and part, or of the anode that took the most.
const RatingLine* rowLine(const std::vector<RatingLine>& lines, const SeedRow& row) {
    const RatingLine* chosen = nullptr;
    // Made a string_view so that the characters are compared; two `const char*` would be compared
    // by address.
    const bool either = std::string_view(row.where) == kEitherAnode;
    for (const RatingLine& line : lines) {
        if (line.rating.kind != row.kind || (!either && line.where != row.where)) {
            continue;
        }
        // The first match is taken even without a value, so its limit can still be shown; after
        // that only a larger value replaces it. For anodes with no value and 0.12 the second is
        // chosen, and on a tie the first stays.
        if (chosen == nullptr || (line.value && (!chosen->value || *line.value > *chosen->value))) {
            chosen = &line;
        }
    }
    return chosen;
}

void addRows(RatingReport& report, std::span<const SeedRow> rows,
             const std::vector<RatingLine>& lines) {
    for (const SeedRow& row : rows) {
        StressLine shown{row.stress,   row.source,   row.rating,         std::nullopt,
                         std::nullopt, std::nullopt, Verdict::NotChecked};
        // A row without a matching line is still added, empty and NotChecked, so the number of
        // rows does not depend on what the checker returns.
        if (const RatingLine* line = rowLine(lines, row)) {
            shown.value = line->value;
            shown.limit = line->limit;
            shown.margin = line->margin;
            shown.verdict = line->verdict;
        }
        report.lines.push_back(shown);
    }
}

}  // namespace

std::optional<StressKey> seedRatingKey(RatingId id) {
    for (const SeedRatingKey& key : kSeedRatingKeys) {
        if (key.id == id) {
            return StressKey{key.kind, key.element};
        }
    }
    return std::nullopt;
}

ElementRatings seedElementRatings(const PartRatings& ratings, const SupplyCircuit& seed,
                                  const PresetTable* presets) {
    const RectifierPreset* chosen = nullptr;
    if (presets != nullptr && ratings.preset) {
        for (const RectifierPreset& preset : presets->presets) {
            // Name and origin must both match, since a shipped part and the user's own may have
            // the same name.
            if (preset.part == ratings.preset->part && preset.origin == ratings.preset->origin) {
                chosen = &preset;
                break;
            }
        }
    }
    // Starts from what the circuit itself gives; the loop then sets a text for each key of the
    // table, also when that text is empty.
    ElementRatings out = ratingsOf(seed);
    for (const SeedRatingKey& key : kSeedRatingKeys) {
        const std::string text = ratings.text(key.id);
        std::optional<RatingSource> from;
        if (chosen != nullptr) {
            const std::optional<SourcedValue>& offered =
                chosen->ratings[static_cast<std::size_t>(key.id)];
            // The source is credited only while the value equals the preset's exactly. If the
            // preset gives 0.225 and the user types 0.25, the new value is kept without a source.
            if (offered && ratings[key.id] == offered->value) {
                from = RatingSource{chosen->part, chosen->origin, offered->source, std::nullopt};
            }
        }
        out.setText({key.kind, key.element}, text, from);
    }
    return out;
}

CircuitStresses formulaCircuitStresses(const DesignState& record) {
    const FormulaStresses f = formulaStresses(record);
    CircuitStresses s;
    // The output node and the capacitor get the same figure, the crest the output climbs to
    // without a load.
    s.nodeHighest[kSeedOutputNode] = f.capacitorVoltage;
    // Only the kind is set, as the formulas give no figure for the resistor.
    s.elements[kSeedSeriesResistor].kind = ElementKind::SeriesResistor;
    ElementStress& choke = s.elements[kSeedChoke];
    choke.kind = ElementKind::SeriesInductor;
    choke.dcCurrent = f.chokeDcCurrent;
    choke.peakCurrent = f.chokePeakCurrent;
    ElementStress& capacitor = s.elements[kSeedCapacitor];
    capacitor.kind = ElementKind::ShuntCapacitor;
    capacitor.highestVoltage = f.capacitorVoltage;
    capacitor.rippleCurrent = f.capacitorRippleCurrent;
    for (const char* anode : {"A", "B"}) {
        AnodeStress& a = s.anodes[anode];
        a.reverseVoltage = f.reverseVoltage;
        a.peakCurrent = f.peakAnodeCurrent;
    }
    s.rectifiedCurrent = f.dcOutputCurrent;
    s.transformer.rmsCurrent = f.secondaryRmsCurrent;
    return s;
}

RatingReport checkRatings(const DesignState& record, const PartRatings& ratings,
                          const CircuitStresses* simulated) {
    RatingReport report;
    // The rectifier's model changes only the series resistor's value, which no row shows.
    const SupplyCircuit seed = seedCircuit(record, RectifierModel{}, halfWinding(ratings));
    // No presets are passed, because a StressLine has no place for a rating's source.
    const ElementRatings rated = seedElementRatings(ratings, seed);
    addRows(
        report, kFormulaRows,
        checkElementRatings(seed, rated, formulaCircuitStresses(record), StressSource::Formula));
    // Without a run these rows are left out altogether rather than listed as unchecked: the report
    // has 10 lines from the formulas alone and 20 with a simulation.
    if (simulated != nullptr) {
        addRows(report, kSimulationRows,
                checkElementRatings(seed, rated, *simulated, StressSource::Simulation));
    }

    RatingSummary& summary = report.summary;
    for (const StressLine& line : report.lines) {
        switch (line.verdict) {
            case Verdict::NotChecked:
                ++summary.notChecked;
                break;
            case Verdict::Within:
                ++summary.within;
                break;
            case Verdict::Close:
                ++summary.close;
                break;
            case Verdict::Exceeded:
                ++summary.exceeded;
                break;
        }
        // Compares enumerator values, so Verdict must stay declared in rising severity with
        // NotChecked lowest. Within, Close, Within then gives Close, and an unchecked line never
        // hides a checked one.
        if (static_cast<int>(line.verdict) > static_cast<int>(summary.worst)) {
            summary.worst = line.verdict;
        }
    }
    return report;
}

}  // namespace kivet
