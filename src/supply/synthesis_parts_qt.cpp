// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_parts_qt.h"

#include "ratings/part_ratings.h"
#include "ratings/preset_library_qt.h"

namespace kivet {

namespace {

// Gathers the parts the search may choose from. loadOfferedParts reads the rectifier presets, then
// the catalogue of transformers and chokes, and copies the usable entries into the search's own
// shapes. A rectifier needs a drop law from rectifierLaw to get in, a transformer its half-winding
// voltage and winding resistance, a choke its inductance and resistance. The other ratings pass
// through value(), so a missing one stays nullopt instead of turning into a zero limit.
std::optional<double> value(const std::optional<SourcedValue>& v, double scale = 1.0) {
    if (!v) {
        return std::nullopt;
    }
    return v->value * scale;
}

// The part's law as the supply window takes it: the datasheet's drop, else the valve constant's
// drop at a typical anode current. A part with neither is not offered.
std::optional<RectifierModel> rectifierLaw(const RectifierPreset& preset) {
    RectifierModel model;
    model.kind = RectifierModelKind::ValveLaw;
    if (preset.dropVoltage && preset.dropCurrent) {
        model.dropVoltage = preset.dropVoltage->value;
        model.dropCurrent = preset.dropCurrent->value;
        return model;
    }
    // The first model with a valve constant decides, in the preset's order. The drop is worked out
    // at the same current that is stored beside it, so the pair is one point of the law; change
    // both together.
    for (const ModelPreset& m : preset.models) {
        if (m.valveConstant) {
            model.dropCurrent = 0.25;
            model.dropVoltage = valveLawDrop(*m.valveConstant, model.dropCurrent);
            return model;
        }
    }
    return std::nullopt;
}

}  // namespace

OfferedParts loadOfferedParts() {
    OfferedParts offered;
    const PresetLibrary presets = loadPresetLibrary();
    offered.problems = presets.problems;
    for (const RectifierPreset& preset : presets.table.presets) {
        const std::optional<RectifierModel> law = rectifierLaw(preset);
        if (!law) {
            continue;
        }
        RectifierPart part;
        part.name = preset.part;
        part.source = preset.source;
        part.model = *law;
        const auto rating = [&preset](RatingId id) {
            return value(preset.ratings[static_cast<std::size_t>(id)]);
        };
        part.reverseVoltage = rating(RatingId::PeakInverseVoltage);
        part.peakCurrent = rating(RatingId::PeakAnodeCurrent);
        part.chokeInputCurrent = rating(RatingId::DcOutputCurrent);
        part.capacitorInputCurrent = value(preset.capacitorInputDcCurrent);
        // Scaled to farads, the unit the search's capacitances are in: a preset value of 50
        // becomes 5e-5.
        part.largestInputCapacitor = value(preset.maxInputCapacitance, 1e-6);
        part.smallestSupplyResistance = value(preset.minSupplyResistance);
        offered.parts.rectifiers.push_back(std::move(part));
    }
    const CatalogueLibrary catalogue = loadCatalogueLibrary();
    // Appended, since the list already holds the presets' problems.
    offered.problems += catalogue.problems;
    for (const TransformerPart& t : catalogue.catalogue.transformers) {
        if (!t.halfWindingVoltage || !t.windingResistance) {
            continue;
        }
        // The catalogue's current is the winding's DC rating, not the RMS per half the search
        // judges, so it is left to the builder.
        offered.parts.transformers.push_back({t.part, t.source, t.halfWindingVoltage->value,
                                              t.windingResistance->value, std::nullopt,
                                              value(t.voltAmperes)});
    }
    for (const ChokePart& c : catalogue.catalogue.chokes) {
        if (!c.inductance || !c.resistance) {
            continue;
        }
        offered.parts.chokes.push_back(
            {c.part, c.source, c.inductance->value, c.resistance->value, value(c.dcCurrent)});
    }
    return offered;
}

}  // namespace kivet
