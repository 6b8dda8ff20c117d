// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/element_ratings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "supply/circuit_netlist.h"

namespace kivet {
namespace {

// Builds the list of ratings a supply circuit needs, keeps the texts typed for them, and judges
// stresses against them. ratingsOf derives the keyed ratings from the circuit, and designRatings
// fills them with a saved design's texts and preset origins. checkElementRatings then turns each
// rating into one or more lines, taking the stress from the calculated or simulated results or
// from the circuit itself, while supplyLimitsOf turns the same ratings into plain numeric limits.
// This table supplies the part, unit and direction of bound for a stress kind, and the bound
// selects which of the two judging functions runs. A rating's text is parsed when its value is
// asked for, so an empty or unreadable text travels through as a missing limit.
constexpr std::array kKindInfo{
    StressKindInfo{StressKind::CapacitorVoltage, RatedPart::Capacitor, RatingUnit::Volt,
                   RatingBound::Highest},
    StressKindInfo{StressKind::CapacitorRippleCurrent, RatedPart::Capacitor, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::ChokeDcCurrent, RatedPart::Choke, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::ChokePeakCurrent, RatedPart::Choke, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::ResistorDissipation, RatedPart::Resistor, RatingUnit::Watt,
                   RatingBound::Highest},
    StressKindInfo{StressKind::AnodeReverseVoltage, RatedPart::Rectifier, RatingUnit::Volt,
                   RatingBound::Highest},
    StressKindInfo{StressKind::AnodePeakCurrent, RatedPart::Rectifier, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::AnodeAverageCurrent, RatedPart::Rectifier, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::AnodeRmsCurrent, RatedPart::Rectifier, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::TransformerRmsCurrent, RatedPart::Transformer, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::TransformerVoltAmperes, RatedPart::Transformer,
                   RatingUnit::VoltAmpere, RatingBound::Highest},
    StressKindInfo{StressKind::AnodeSurgeCurrent, RatedPart::Rectifier, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::RectifierDcCurrent, RatedPart::Rectifier, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::AnodeAcVoltage, RatedPart::Rectifier, RatingUnit::Volt,
                   RatingBound::Highest},
    // Of switching on: what a capacitor reaches at a cold start and after a hot re-start, and the
    // surge through each anode then; rated as the capacitor's voltage and the anode's surge are.
    StressKindInfo{StressKind::ColdStartCapacitorVoltage, RatedPart::Capacitor, RatingUnit::Volt,
                   RatingBound::Highest},
    StressKindInfo{StressKind::RestartCapacitorVoltage, RatedPart::Capacitor, RatingUnit::Volt,
                   RatingBound::Highest},
    StressKindInfo{StressKind::RestartAnodeSurge, RatedPart::Rectifier, RatingUnit::Ampere,
                   RatingBound::Highest},
    StressKindInfo{StressKind::InputCapacitance, RatedPart::Rectifier, RatingUnit::Microfarad,
                   RatingBound::Highest},
    StressKindInfo{StressKind::AnodeSupplyResistance, RatedPart::Rectifier, RatingUnit::Ohm,
                   RatingBound::Lowest},
};

// Tells whether one rating stands for a separate stress at each anode, which makes
// checkElementRatings write a line per anode name. RectifierDcCurrent and AnodeAcVoltage are not
// listed, as they are checked once for the whole rectifier.
bool perAnode(StressKind kind) {
    switch (kind) {
        case StressKind::AnodeReverseVoltage:
        case StressKind::AnodePeakCurrent:
        case StressKind::AnodeAverageCurrent:
        case StressKind::AnodeRmsCurrent:
        case StressKind::AnodeSurgeCurrent:
        case StressKind::AnodeSupplyResistance:
            return true;
        default:
            return false;
    }
}

// The margin and verdict of a stress that must be at least its rating.
Verdict judgeLowest(double stress, double rating, double& margin) {
    // The sign is turned round against judge, so that a positive margin is still the good side.
    // For a least value of 100 ohm, 120 gives 20 % and Within, 105 gives 5 % and Close, and 90
    // gives -10 % and Exceeded.
    margin = (stress - rating) / rating * 100.0;
    if (!std::isfinite(margin)) {
        return Verdict::NotChecked;
    }
    if (stress < rating) {
        return Verdict::Exceeded;
    }
    return margin < kCloseMargin ? Verdict::Close : Verdict::Within;
}

// Ohm in each anode's charging path: its half-winding, the rectifier's own resistance and every
// series resistor before the first capacitor, which each pulse passes.
double anodeSupplyResistance(const SupplyCircuit& circuit, std::size_t firstCapacitor) {
    // An unknown winding resistance counts as zero, so the sum then holds only the rectifier's and
    // the resistors' share.
    double ohm = circuit.transformer.halfWinding.resistance.value_or(0.0) +
                 circuit.rectifier.anodeResistance;
    // Adding the values as ohms is right only because firstCapacitor comes from inputCapacitor,
    // which gives no index once it meets an inductor: whatever stands before the index is a series
    // resistor. With 60 ohm of winding, 50 ohm in the rectifier and one 47 ohm resistor the result
    // is 157 ohm. An index of 0 adds nothing.
    for (std::size_t i = 0; i < firstCapacitor; ++i) {
        ohm += circuit.chain[i].value;
    }
    return ohm;
}

// Picks the field of an element's stresses that belongs to the kind. An element the results do not
// hold, or a kind that is not an element's, gives no value instead of a zero, so the line ends as
// NotChecked and not as a false Within.
std::optional<double> elementValue(const CircuitStresses& stresses, const std::string& name,
                                   StressKind kind) {
    const auto found = stresses.elements.find(name);
    if (found == stresses.elements.end()) {
        return std::nullopt;
    }
    const ElementStress& s = found->second;
    switch (kind) {
        case StressKind::CapacitorVoltage:
            return s.highestVoltage;
        case StressKind::CapacitorRippleCurrent:
            return s.rippleCurrent;
        case StressKind::ChokeDcCurrent:
            return s.dcCurrent;
        case StressKind::ChokePeakCurrent:
            return s.peakCurrent;
        case StressKind::ResistorDissipation:
            return s.dissipation;
        default:
            return std::nullopt;
    }
}

// The per-anode counterpart of elementValue, looked up by anode name. AnodeSupplyResistance has no
// case here because it is worked out from the circuit, not read from the stresses.
std::optional<double> anodeValue(const CircuitStresses& stresses, const std::string& anode,
                                 StressKind kind) {
    const auto found = stresses.anodes.find(anode);
    if (found == stresses.anodes.end()) {
        return std::nullopt;
    }
    const AnodeStress& s = found->second;
    switch (kind) {
        case StressKind::AnodeReverseVoltage:
            return s.reverseVoltage;
        case StressKind::AnodePeakCurrent:
            return s.peakCurrent;
        case StressKind::AnodeAverageCurrent:
            return s.averageCurrent;
        case StressKind::AnodeRmsCurrent:
            return s.rmsCurrent;
        case StressKind::AnodeSurgeCurrent:
            return s.surgeCurrent;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Against a rating of 450, a stress of 400 leaves 11.1 % and is Within, 410 leaves 8.9 % and is
// Close, and 460 gives -2.2 % and is Exceeded. A stress equal to the rating has a margin of 0 and
// is Close, and a margin of exactly kCloseMargin is Within.
Verdict judge(double stress, double rating, double& margin) {
    margin = (rating - stress) / rating * 100.0;
    // A zero rating divides by zero and a stress that is not finite spoils the quotient; both end
    // here. The margin variable then holds an infinity or a NaN, so callers must look at the
    // verdict before they use it.
    if (!std::isfinite(margin)) {
        return Verdict::NotChecked;
    }
    if (stress > rating) {
        return Verdict::Exceeded;
    }
    return margin < kCloseMargin ? Verdict::Close : Verdict::Within;
}

const StressKindInfo& stressKindInfo(StressKind kind) {
    for (const StressKindInfo& info : kKindInfo) {
        if (info.kind == kind) {
            return info;
        }
    }
    // A kind without a row in kKindInfo is answered with the first row, a capacitor's voltage in
    // volts with an upper bound. A new StressKind therefore needs its own row to get the right
    // unit and bound.
    return kKindInfo.front();
}

// Linear search for the first rating with an equal key, both kind and element name. The pointer
// leads into the ratings vector, so it holds only until that vector is changed in size or
// replaced.
ElementRating* ElementRatings::find(const StressKey& key) {
    const auto it = std::find_if(ratings.begin(), ratings.end(),
                                 [&key](const ElementRating& r) { return r.key == key; });
    return it == ratings.end() ? nullptr : &*it;
}

const ElementRating* ElementRatings::find(const StressKey& key) const {
    const auto it = std::find_if(ratings.begin(), ratings.end(),
                                 [&key](const ElementRating& r) { return r.key == key; });
    return it == ratings.end() ? nullptr : &*it;
}

bool ElementRatings::setText(const StressKey& key, std::string_view text,
                             std::optional<RatingSource> from) {
    ElementRating* rating = find(key);
    if (rating == nullptr) {
        return false;
    }
    // The text is stored without being parsed, so a wrong one is kept as typed and reported later
    // through error(). The source is overwritten even when none is passed, so a typed value no
    // longer claims to come from a preset.
    rating->text = std::string(text);
    rating->from = std::move(from);
    return true;
}

// Walks the chain from the rectifier until something decides the question. A resistor followed by
// a capacitor gives index 1; an inductor met first means the filter has no capacitor input,
// whatever capacitors follow; an empty chain or one of resistors alone gives nothing.
std::optional<std::size_t> inputCapacitor(const SupplyCircuit& circuit) {
    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        switch (circuit.chain[i].kind) {
            case ElementKind::ShuntCapacitor:
                return i;
            case ElementKind::SeriesInductor:
                return std::nullopt;
            case ElementKind::SeriesResistor:
                break;
        }
    }
    return std::nullopt;
}

// The list is built afresh from the circuit and `kept` is only looked up, so ratings of removed or
// renamed elements fall away. A chain C1, L1, C2 without heaters gives 15 ratings: two for each
// element, six for the rectifier, two for its capacitor input and one for the transformer.
ElementRatings ratingsOf(const SupplyCircuit& circuit, const ElementRatings& kept) {
    ElementRatings out;
    const auto add = [&](StressKind kind, const std::string& where) {
        const StressKey key{kind, where};
        if (const ElementRating* old = kept.find(key)) {
            out.ratings.push_back(*old);
        } else {
            out.ratings.push_back({key, {}, std::nullopt});
        }
    };
    for (const ChainElement& element : circuit.chain) {
        switch (element.kind) {
            case ElementKind::ShuntCapacitor:
                add(StressKind::CapacitorVoltage, element.name);
                add(StressKind::CapacitorRippleCurrent, element.name);
                break;
            case ElementKind::SeriesInductor:
                add(StressKind::ChokeDcCurrent, element.name);
                add(StressKind::ChokePeakCurrent, element.name);
                break;
            case ElementKind::SeriesResistor:
                add(StressKind::ResistorDissipation, element.name);
                break;
        }
    }
    for (const StressKind kind : {StressKind::AnodeReverseVoltage, StressKind::AnodePeakCurrent,
                                  StressKind::AnodeAverageCurrent, StressKind::AnodeSurgeCurrent,
                                  StressKind::RectifierDcCurrent, StressKind::AnodeAcVoltage}) {
        add(kind, {});
    }
    // These two ratings have a meaning only where the rectifier charges a capacitor. Changing the
    // chain to start with an inductor drops them together with their texts.
    if (inputCapacitor(circuit)) {
        add(StressKind::InputCapacitance, {});
        add(StressKind::AnodeSupplyResistance, {});
    }
    add(StressKind::TransformerRmsCurrent, {});
    if (!circuit.transformer.heaters.empty()) {
        add(StressKind::TransformerVoltAmperes, {});
    }
    return out;
}

// A rating always gives at least its own line unless it is per anode, where the number of lines
// follows anodeNames. With two anodes, the 15 ratings of a C1, L1, C2 chain become 20 lines, as
// five of them are per anode.
std::vector<RatingLine> checkElementRatings(const SupplyCircuit& circuit,
                                            const ElementRatings& ratings,
                                            const CircuitStresses& stresses, StressSource source) {
    std::vector<RatingLine> lines;
    const std::vector<std::string> anodes = anodeNames(circuit);
    const std::optional<std::size_t> firstCapacitor = inputCapacitor(circuit);
    for (const ElementRating& rating : ratings.ratings) {
        const StressKind kind = rating.key.kind;
        const auto add = [&](const std::string& where, std::optional<double> value) {
            RatingLine line{rating.key,         where, source, value, rating.value(), std::nullopt,
                            Verdict::NotChecked};
            // Both the stress and a readable limit are needed. Otherwise the line is still added,
            // as NotChecked and without a margin, so that the table can show the rating and let it
            // be typed.
            if (line.value && line.limit) {
                double margin = 0.0;
                line.verdict = stressKindInfo(kind).bound == RatingBound::Lowest
                                   ? judgeLowest(*line.value, *line.limit, margin)
                                   : judge(*line.value, *line.limit, margin);
                // Keeps the non-finite margin of an uncheckable pair out of the line.
                if (line.verdict != Verdict::NotChecked) {
                    line.margin = margin;
                }
            }
            lines.push_back(std::move(line));
        };
        // Has to come before the perAnode branch: perAnode is true for this kind as well, but
        // anodeValue has no value for it, so the lines would stay empty. Each anode gets the same
        // sum.
        if (kind == StressKind::AnodeSupplyResistance) {
            const std::optional<double> ohm =
                firstCapacitor ? std::optional(anodeSupplyResistance(circuit, *firstCapacitor))
                               : std::nullopt;
            for (const std::string& anode : anodes) {
                add(anode, ohm);
            }
        } else if (perAnode(kind)) {
            for (const std::string& anode : anodes) {
                add(anode, anodeValue(stresses, anode, kind));
            }
        } else if (kind == StressKind::RectifierDcCurrent) {
            add({}, stresses.rectifiedCurrent);
        } else if (kind == StressKind::AnodeAcVoltage) {
            add({}, circuit.mains.halfWindingVoltage);
        } else if (kind == StressKind::InputCapacitance) {
            // The chain holds farads and this rating is in microfarads, so 0.00001 F is compared
            // as 10.
            add({}, firstCapacitor ? std::optional(circuit.chain[*firstCapacitor].value * 1e6)
                                   : std::nullopt);
        } else if (kind == StressKind::TransformerRmsCurrent) {
            add({}, stresses.transformer.rmsCurrent);
        } else if (kind == StressKind::TransformerVoltAmperes) {
            add({}, stresses.transformer.voltAmperes);
        } else {
            add(rating.key.where, elementValue(stresses, rating.key.where, kind));
        }
    }
    return lines;
}

SupplyLimits supplyLimitsOf(const SupplyCircuit& circuit, const ElementRatings& ratings) {
    SupplyLimits limits;
    const std::vector<std::string> anodes = anodeNames(circuit);
    for (const ElementRating& rating : ratings.ratings) {
        const std::optional<double> value = rating.value();
        const StressKind kind = rating.key.kind;
        // A rating without a readable value sets no limit at all. Lower bounds are left out
        // because SupplyLimits is given the bare number, with nothing to say that the stress must
        // stay above it.
        if (!value || stressKindInfo(kind).bound != RatingBound::Highest) {
            continue;
        }
        switch (kind) {
            case StressKind::AnodeReverseVoltage:
            case StressKind::AnodePeakCurrent:
            case StressKind::AnodeAverageCurrent:
            case StressKind::AnodeRmsCurrent:
                for (const std::string& anode : anodes) {
                    // The rating's own key has an empty name, so the value is written again under
                    // each anode's name. A reverse voltage of 1400 with two anodes becomes two
                    // entries of 1400.
                    limits.ratings[{kind, anode}] = *value;
                }
                break;
            case StressKind::AnodeSurgeCurrent:
            case StressKind::RectifierDcCurrent:
            case StressKind::AnodeAcVoltage:
            case StressKind::InputCapacitance:
            case StressKind::AnodeSupplyResistance:
                // The circuit's own values, or a switch-on the corners do not simulate.
                break;
            default:
                // Element ratings already carry the element's name and the transformer's an empty
                // one, so their keys are used unchanged.
                limits.ratings[rating.key] = *value;
                break;
        }
    }
    return limits;
}

ElementRatings designRatings(const SupplyDesign& design) {
    // Starts from blank ratings for the design's circuit and lays the saved texts over them. Saved
    // entries whose key the circuit does not have are never looked up and so have no effect.
    ElementRatings ratings = ratingsOf(design.circuit);
    for (ElementRating& rating : ratings.ratings) {
        if (const auto it = design.ratings.find(rating.key); it != design.ratings.end()) {
            rating.text = it->second;
        }
        // The origin is looked up apart from the text, since the design keeps them in two maps
        // under the same key.
        if (const auto it = design.ratingOrigins.find(rating.key);
            it != design.ratingOrigins.end()) {
            const RatingOrigin& origin = it->second;
            rating.from = RatingSource{origin.part,
                                       origin.userPart ? PresetOrigin::User : PresetOrigin::Shipped,
                                       origin.source, origin.atAnodeVoltage};
        }
    }
    return ratings;
}

}  // namespace kivet
