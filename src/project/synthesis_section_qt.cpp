// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/synthesis_section_qt.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/section_values_qt.h"
#include "project/supply_section_qt.h"

namespace kivet {

namespace {

// Turns a search's typed entries and its kept result into a JSON section and reads them back.
// Writing descends from synthesisToJson through entries, found result and candidates to parts and
// checks, and reading mirrors it key for key, so a key changed on one side must change on the
// other. Nested SectionReaders carry their own path but share one problem string, and && chains
// stop at the first failure, leaving earlier fields already overwritten. Order matters where one
// value sizes another: the minimised measures and the node names are read before the lists
// measured against them.
constexpr qsizetype kTypedLimit = static_cast<qsizetype>(kSynthesisTextLimit);
// A verdict's `where` is a part's name or a node's behind its element's letters ("CB2").
constexpr qsizetype kWhereLimit = 2 * kSectionNameLimit;

// fromStdString takes the bytes as UTF-8, so typed text with signs beyond ASCII survives. The
// fixed enum names go through fromLatin1 instead.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The index counts from zero: the third entry of "nodes" gets a path ending in "/2". readList and
// readNames both build their paths here, so problems in object lists and in name lists point at
// entries the same way.
QString itemPath(const SectionReader& reader, const char* key, qsizetype index) {
    return reader.keyPath(key) + QLatin1Char('/') + QString::number(index);
}

// Each entry of the array under `key` as an object, read by `read` with its own path.
template <typename Item, typename Read>
bool readList(SectionReader& reader, const char* key, std::vector<Item>& out, Read read) {
    QJsonArray list;
    if (!reader.array(key, list)) {
        return false;
    }
    // Sized once before the loop, so each entry is read straight into its slot and the references
    // handed to `read` stay valid. If entry 2 of 5 fails, slots 0 and 1 hold read values and slots
    // 3 and 4 are still default items; an empty array gives an empty list and succeeds.
    out.assign(static_cast<std::size_t>(list.size()), Item{});
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry;
        if (!reader.entry(list, key, i, entry)) {
            return false;
        }
        // The item reader reports into the parent's problem string, so a fault deep in an entry
        // reaches the outermost caller without being copied up.
        SectionReader item(entry, itemPath(reader, key, i), reader.problem());
        if (!read(item, out[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

// A list of numbers that must hold one value per node (or per measure).
bool sizedNumbers(SectionReader& reader, const char* key, std::vector<double>& out,
                  std::size_t size) {
    // The length is looked at only once the numbers have been read, so on a wrong length `out`
    // already holds the file's list. With size 3, a list of two or four numbers is refused under
    // its own key.
    return reader.numbers(key, out) && (out.size() == size || reader.refuse(key));
}

// Keeps order and duplicates as they are. The order matters for "minimise", whose length and
// positions the candidates' "measures" lists are held against by count.
template <typename Enum>
QJsonArray namesValue(const std::vector<Enum>& values, const char* (*nameOf)(Enum)) {
    QJsonArray list;
    for (const Enum value : values) {
        list.append(QString::fromLatin1(nameOf(value)));
    }
    return list;
}

// Reads the whole list as text first and translates it afterwards, so `out` is untouched when the
// texts themselves fail. After that the first unknown name stops it: with the second of three
// names unknown, `out` holds one value and the path ends in "/1". An empty list is accepted here.
template <typename Enum>
bool readNames(SectionReader& reader, const char* key, std::vector<Enum>& out,
               std::optional<Enum> (*byName)(std::string_view)) {
    std::vector<std::string> names;
    if (!reader.texts(key, names)) {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::optional<Enum> value = byName(names[i]);
        if (!value) {
            // Goes to badValue with the entry's own path, because reader.refuse takes a key and
            // would point at the list as a whole.
            return badValue(reader.problem(), itemPath(reader, key, static_cast<qsizetype>(i)));
        }
        out.push_back(*value);
    }
    return true;
}

// The targets as typed.

QJsonObject nodeEntryToJson(const NodeTargetEntry& node) {
    // Quantities such as voltage and ripple stay the text that was typed, not numbers. Nothing is
    // parsed or rounded here, so an empty or half-typed field is written as it stands.
    return QJsonObject{
        {QStringLiteral("name"), text(node.name)},
        {QStringLiteral("voltage"), text(node.voltage)},
        {QStringLiteral("current"), text(node.current)},
        {QStringLiteral("tolerance"), text(node.tolerance)},
        {QStringLiteral("ripple"), text(node.ripple)},
        {QStringLiteral("hum"), text(node.hum)},
        {QStringLiteral("rejection"), text(node.rejection)},
        {QStringLiteral("clearFrom"), text(node.clearFrom)},
        {QStringLiteral("clearTo"), text(node.clearTo)},
        {QStringLiteral("series"), QString::fromLatin1(seriesChoiceName(node.series))},
        {QStringLiteral("optional"), node.optional},
    };
}

// The signature is the one readList calls its `read` with, which is why the function can be passed
// there by pointer. The typed fields share one length limit, and their contents are not checked as
// numbers.
bool nodeEntryFromJson(SectionReader& r, NodeTargetEntry& node) {
    return r.text("name", node.name, kTypedLimit) && r.text("voltage", node.voltage, kTypedLimit) &&
           r.text("current", node.current, kTypedLimit) &&
           r.text("tolerance", node.tolerance, kTypedLimit) &&
           r.text("ripple", node.ripple, kTypedLimit) && r.text("hum", node.hum, kTypedLimit) &&
           r.text("rejection", node.rejection, kTypedLimit) &&
           r.text("clearFrom", node.clearFrom, kTypedLimit) &&
           r.text("clearTo", node.clearTo, kTypedLimit) &&
           r.named("series", node.series, &seriesChoiceByName) &&
           r.boolean("optional", node.optional);
}

// Serves both the window's current entries and the copy a result keeps in "searched", so a field
// added here reaches both. Keys such as "series", "lowest" and "free" recur in several groups, and
// the nested objects keep them apart.
QJsonObject entriesToJson(const SynthesisEntries& e) {
    QJsonArray nodes;
    for (const NodeTargetEntry& node : e.nodes) {
        nodes.append(nodeEntryToJson(node));
    }
    const auto series = [](ESeries value) { return QString::fromLatin1(eSeriesName(value)); };
    return QJsonObject{
        {QStringLiteral("frequency"), text(e.frequency)},
        {QStringLiteral("band"), QString::fromLatin1(synthesisBandName(e.band))},
        {QStringLiteral("nodes"), nodes},
        {QStringLiteral("rectifiers"), textsValue(e.rectifiers)},
        {QStringLiteral("input"), QString::fromLatin1(inputChoiceName(e.input))},
        {QStringLiteral("capacitors"),
         QJsonObject{{QStringLiteral("series"), series(e.capacitorSeries)},
                     {QStringLiteral("lowest"), text(e.capacitorLowest)},
                     {QStringLiteral("highest"), text(e.capacitorHighest)},
                     {QStringLiteral("voltages"), text(e.capacitorVoltages)}}},
        {QStringLiteral("resistors"),
         QJsonObject{{QStringLiteral("series"), series(e.resistorSeries)},
                     {QStringLiteral("lowest"), text(e.resistorLowest)},
                     {QStringLiteral("highest"), text(e.resistorHighest)},
                     {QStringLiteral("powers"), text(e.resistorPowers)}}},
        {QStringLiteral("chokes"),
         QJsonObject{{QStringLiteral("parts"), textsValue(e.chokes)},
                     {QStringLiteral("free"), e.freeChokes},
                     {QStringLiteral("series"), series(e.freeChokeSeries)},
                     {QStringLiteral("lowest"), text(e.chokeLowest)},
                     {QStringLiteral("highest"), text(e.chokeHighest)},
                     {QStringLiteral("ohmPerHenry"), text(e.chokeOhmPerHenry)}}},
        {QStringLiteral("transformers"),
         QJsonObject{{QStringLiteral("parts"), textsValue(e.transformers)},
                     {QStringLiteral("free"), e.freeWinding},
                     {QStringLiteral("lowest"), text(e.windingLowest)},
                     {QStringLiteral("highest"), text(e.windingHighest)},
                     {QStringLiteral("step"), text(e.windingStep)},
                     {QStringLiteral("resistance"), text(e.windingResistance)}}},
        {QStringLiteral("margins"),
         QJsonObject{{QStringLiteral("rating"), text(e.ratingMargin)},
                     {QStringLiteral("criticalInductance"), text(e.criticalMargin)}}},
        {QStringLiteral("minimise"), namesValue(e.minimise, &synthesisMeasureName)},
    };
}

// The object under `key`, read by `read` with its own path.
template <typename Read>
bool readObject(SectionReader& reader, const char* key, Read read) {
    QJsonObject object;
    if (!reader.object(key, object)) {
        return false;
    }
    // The inner reader is given this key's path, so a bad "lowest" under "capacitors" is told from
    // one under "resistors". It lives only for this call, as does `object`, so `read` must not
    // keep either.
    SectionReader inner(object, reader.keyPath(key), reader.problem());
    return read(inner);
}

// Writes straight into `e`, so after a failure `e` mixes new fields with old ones and must not be
// used as a whole. The lambdas capture `e` by reference, which is sound because readObject runs
// them before it returns.
bool entriesFromJson(SectionReader& r, SynthesisEntries& e) {
    return r.text("frequency", e.frequency, kTypedLimit) &&
           r.named("band", e.band, &synthesisBandByName) &&
           readList(r, "nodes", e.nodes, &nodeEntryFromJson) &&
           r.texts("rectifiers", e.rectifiers) && r.named("input", e.input, &inputChoiceByName) &&
           readObject(r, "capacitors",
                      [&e](SectionReader& c) {
                          return c.named("series", e.capacitorSeries, &eSeriesByName) &&
                                 c.text("lowest", e.capacitorLowest, kTypedLimit) &&
                                 c.text("highest", e.capacitorHighest, kTypedLimit) &&
                                 c.text("voltages", e.capacitorVoltages, kTypedLimit);
                      }) &&
           readObject(r, "resistors",
                      [&e](SectionReader& c) {
                          return c.named("series", e.resistorSeries, &eSeriesByName) &&
                                 c.text("lowest", e.resistorLowest, kTypedLimit) &&
                                 c.text("highest", e.resistorHighest, kTypedLimit) &&
                                 c.text("powers", e.resistorPowers, kTypedLimit);
                      }) &&
           readObject(r, "chokes",
                      [&e](SectionReader& c) {
                          // "free" here fills freeChokes, while the same key under "transformers"
                          // fills freeWinding. The flag is kept apart from "parts", so a list of
                          // named chokes and free chokes can both be present.
                          return c.texts("parts", e.chokes) && c.boolean("free", e.freeChokes) &&
                                 c.named("series", e.freeChokeSeries, &eSeriesByName) &&
                                 c.text("lowest", e.chokeLowest, kTypedLimit) &&
                                 c.text("highest", e.chokeHighest, kTypedLimit) &&
                                 c.text("ohmPerHenry", e.chokeOhmPerHenry, kTypedLimit);
                      }) &&
           readObject(r, "transformers",
                      [&e](SectionReader& c) {
                          return c.texts("parts", e.transformers) &&
                                 c.boolean("free", e.freeWinding) &&
                                 c.text("lowest", e.windingLowest, kTypedLimit) &&
                                 c.text("highest", e.windingHighest, kTypedLimit) &&
                                 c.text("step", e.windingStep, kTypedLimit) &&
                                 c.text("resistance", e.windingResistance, kTypedLimit);
                      }) &&
           readObject(r, "margins",
                      [&e](SectionReader& c) {
                          return c.text("rating", e.ratingMargin, kTypedLimit) &&
                                 c.text("criticalInductance", e.criticalMargin, kTypedLimit);
                      }) &&
           readNames(r, "minimise", e.minimise, &synthesisMeasureByName);
}

// A candidate's parts and verdicts.

QJsonObject seriesPartToJson(const SeriesPart& part) {
    return QJsonObject{
        {QStringLiteral("choke"), part.choke},
        {QStringLiteral("value"), numberValue(part.value)},
        {QStringLiteral("resistance"), numberValue(part.resistance)},
        {QStringLiteral("ratedCurrent"), optionalValue(part.ratedCurrent)},
        {QStringLiteral("name"), text(part.name)},
    };
}

// Reads one part for two callers: the entries of "series" through readList, and the single
// "inputChoke" through readObject. A change to the fields therefore changes both places in the
// file.
bool seriesPartFromJson(SectionReader& r, SeriesPart& part) {
    return r.boolean("choke", part.choke) && r.number("value", part.value) &&
           r.number("resistance", part.resistance) &&
           r.optionalNumber("ratedCurrent", part.ratedCurrent) && r.text("name", part.name);
}

// The rectifier is kept by its name beside the parts (KeptCandidate::rectifier), not by its
// index into a list of this search's.
QJsonObject partsToJson(const CandidateParts& parts) {
    QJsonArray series;
    for (const SeriesPart& part : parts.series) {
        series.append(seriesPartToJson(part));
    }
    // "inputChoke" is written whatever chokeInput says, and partsFromJson reads it just as
    // unconditionally. Leaving it out for candidates without one would need a change on both
    // sides.
    return QJsonObject{
        {QStringLiteral("transformer"), text(parts.transformer)},
        {QStringLiteral("halfWindingVoltage"), numberValue(parts.halfWindingVoltage)},
        {QStringLiteral("windingResistance"), numberValue(parts.windingResistance)},
        {QStringLiteral("transformerCurrent"), optionalValue(parts.transformerCurrent)},
        {QStringLiteral("transformerVoltAmperes"), optionalValue(parts.transformerVoltAmperes)},
        {QStringLiteral("chokeInput"), parts.chokeInput},
        {QStringLiteral("inputChoke"), seriesPartToJson(parts.inputChoke)},
        {QStringLiteral("capacitance"), numbersValue(parts.capacitance)},
        {QStringLiteral("series"), series},
        {QStringLiteral("capacitorVoltage"), numbersValue(parts.capacitorVoltage)},
        {QStringLiteral("resistorPower"), numbersValue(parts.resistorPower)},
    };
}

// `nodes` is the candidate's node count, and four lists must match it: capacitance, series,
// capacitorVoltage and resistorPower. For a candidate of three nodes, two series parts are refused
// even if both are well formed.
bool partsFromJson(SectionReader& r, std::size_t nodes, CandidateParts& parts) {
    // The file holds no index, so this is only a fixed filler and says nothing about which
    // rectifier was used. After loading, go by the name in KeptCandidate::rectifier.
    parts.rectifier = 0;
    return r.text("transformer", parts.transformer) &&
           r.number("halfWindingVoltage", parts.halfWindingVoltage) &&
           r.number("windingResistance", parts.windingResistance) &&
           r.optionalNumber("transformerCurrent", parts.transformerCurrent) &&
           r.optionalNumber("transformerVoltAmperes", parts.transformerVoltAmperes) &&
           r.boolean("chokeInput", parts.chokeInput) &&
           readObject(
               r, "inputChoke",
               [&parts](SectionReader& c) { return seriesPartFromJson(c, parts.inputChoke); }) &&
           sizedNumbers(r, "capacitance", parts.capacitance, nodes) &&
           readList(r, "series", parts.series, &seriesPartFromJson) &&
           (parts.series.size() == nodes || r.refuse("series")) &&
           sizedNumbers(r, "capacitorVoltage", parts.capacitorVoltage, nodes) &&
           sizedNumbers(r, "resistorPower", parts.resistorPower, nodes);
}

QJsonObject checkToJson(const CandidateCheck& check) {
    return QJsonObject{
        {QStringLiteral("kind"), QString::fromLatin1(checkKindName(check.kind))},
        {QStringLiteral("where"), text(check.where)},
        {QStringLiteral("corner"), QString::fromLatin1(mainsCornerName(check.corner))},
        {QStringLiteral("value"), numberValue(check.value)},
        {QStringLiteral("bound"), numberValue(check.bound)},
        {QStringLiteral("headroom"), numberValue(check.headroom)},
        {QStringLiteral("required"), numberValue(check.required)},
        {QStringLiteral("met"), check.met},
    };
}

// `met` and `headroom` are taken as stored and are not worked out again from value, bound and
// required, so a loaded verdict is the one the search reached.
bool checkFromJson(SectionReader& r, CandidateCheck& check) {
    // checkKindByName serves shortfalls as well, so a kind's name has to stay readable for both
    // lists.
    return r.named("kind", check.kind, &checkKindByName) &&
           r.text("where", check.where, kWhereLimit) &&
           r.named("corner", check.corner, &mainsCornerByName) && r.number("value", check.value) &&
           r.number("bound", check.bound) && r.number("headroom", check.headroom) &&
           r.number("required", check.required) && r.boolean("met", check.met);
}

QJsonObject shortfallToJson(const Shortfall& shortfall) {
    return QJsonObject{
        {QStringLiteral("kind"), QString::fromLatin1(checkKindName(shortfall.kind))},
        {QStringLiteral("where"), text(shortfall.where)},
        {QStringLiteral("bound"), numberValue(shortfall.bound)},
        {QStringLiteral("best"), numberValue(shortfall.best)},
        {QStringLiteral("input"), QString::fromLatin1(synthesisInputName(shortfall.input))},
        {QStringLiteral("needed"), optionalValue(shortfall.needed)},
        {QStringLiteral("allowed"), optionalValue(shortfall.allowed)},
        {QStringLiteral("jointly"), shortfall.jointly},
    };
}

// `needed` and `allowed` are optional and independent of each other here: either, both or neither
// may be present. `where` has the same limit as in a check, since it names the same kind of place.
bool shortfallFromJson(SectionReader& r, Shortfall& shortfall) {
    return r.named("kind", shortfall.kind, &checkKindByName) &&
           r.text("where", shortfall.where, kWhereLimit) && r.number("bound", shortfall.bound) &&
           r.number("best", shortfall.best) &&
           r.named("input", shortfall.input, &synthesisInputByName) &&
           r.optionalNumber("needed", shortfall.needed) &&
           r.optionalNumber("allowed", shortfall.allowed) &&
           r.boolean("jointly", shortfall.jointly);
}

// Used for the calculated "checks" and for "simulatedChecks", which keeps the two lists in one
// format that checkFromJson can read. The order is kept.
QJsonArray checksValue(const std::vector<CandidateCheck>& list) {
    QJsonArray checks;
    for (const CandidateCheck& check : list) {
        checks.append(checkToJson(check));
    }
    return checks;
}

// The lists are written without a look at their lengths. candidateFromJson does hold them against
// the node and measure counts, so a candidate with an uneven list would be written but refused on
// reading.
QJsonObject candidateToJson(const KeptCandidate& candidate) {
    return QJsonObject{
        {QStringLiteral("nodes"), textsValue(candidate.nodes)},
        {QStringLiteral("rectifier"), text(candidate.rectifier)},
        {QStringLiteral("parts"), partsToJson(candidate.parts)},
        {QStringLiteral("circuit"), circuitToJson(candidate.circuit)},
        {QStringLiteral("measures"), numbersValue(candidate.measures)},
        {QStringLiteral("dc"), numbersValue(candidate.dc)},
        {QStringLiteral("peakToPeak"), numbersValue(candidate.peakToPeak)},
        {QStringLiteral("checks"), checksValue(candidate.checks)},
        {QStringLiteral("meets"), candidate.meets},
        {QStringLiteral("simulated"),
         QString::fromLatin1(simulatedOutcomeName(candidate.simulated))},
        {QStringLiteral("simulatedDc"), numbersValue(candidate.simulatedDc)},
        {QStringLiteral("simulatedPeakToPeak"), numbersValue(candidate.simulatedPeakToPeak)},
        {QStringLiteral("simulatedChecks"), checksValue(candidate.simulatedChecks)},
    };
}

// `measures` is the number of measures the search minimised.
bool candidateFromJson(SectionReader& r, std::size_t measures, KeptCandidate& candidate) {
    // The node names come first because their number is the yardstick for the per-node lists that
    // follow. They get the typed limit, the same one a node's name has among the entries.
    if (!r.texts("nodes", candidate.nodes, kTypedLimit) ||
        !r.text("rectifier", candidate.rectifier)) {
        return false;
    }
    const std::size_t nodes = candidate.nodes.size();
    // circuitFromJson takes a plain object and a path instead of a SectionReader, so the object is
    // fetched here and its path passed by hand rather than through readObject.
    QJsonObject circuit;
    if (!readObject(r, "parts",
                    [&](SectionReader& p) { return partsFromJson(p, nodes, candidate.parts); }) ||
        !r.object("circuit", circuit) ||
        !circuitFromJson(circuit, r.keyPath("circuit"), candidate.circuit, r.problem()) ||
        !sizedNumbers(r, "measures", candidate.measures, measures) ||
        !sizedNumbers(r, "dc", candidate.dc, nodes) ||
        !sizedNumbers(r, "peakToPeak", candidate.peakToPeak, nodes) ||
        !readList(r, "checks", candidate.checks, &checkFromJson) ||
        !r.boolean("meets", candidate.meets) ||
        !r.named("simulated", candidate.simulated, &simulatedOutcomeByName)) {
        return false;
    }
    // A candidate the simulation did not run has no simulated numbers at all.
    const std::size_t simulated = candidate.simulated == SimulatedOutcome::NotRun ? 0 : nodes;
    // With three nodes, a simulated candidate needs exactly three values in both lists, and one
    // marked NotRun needs none. `simulated` is also 0 when there are no nodes, so simulatedChecks
    // must be empty in that case too. The outcome has to be read before this point, as it decides
    // the length.
    return sizedNumbers(r, "simulatedDc", candidate.simulatedDc, simulated) &&
           sizedNumbers(r, "simulatedPeakToPeak", candidate.simulatedPeakToPeak, simulated) &&
           readList(r, "simulatedChecks", candidate.simulatedChecks, &checkFromJson) &&
           (simulated != 0 || candidate.simulatedChecks.empty() || r.refuse("simulatedChecks"));
}

// The order of the candidates must be kept, because "applied" is a position in this list. Sorting
// or filtering them while writing would make it point at another candidate.
QJsonObject foundToJson(const SynthesisFound& found) {
    QJsonArray candidates;
    for (const KeptCandidate& candidate : found.candidates) {
        candidates.append(candidateToJson(candidate));
    }
    QJsonArray shortfalls;
    for (const Shortfall& shortfall : found.shortfalls) {
        shortfalls.append(shortfallToJson(shortfall));
    }
    // "searched" is the result's own copy of the entries, separate from those the design holds, so
    // editing the design's entries leaves the record of what was searched unchanged.
    return QJsonObject{
        {QStringLiteral("searched"), entriesToJson(found.searched)},
        {QStringLiteral("cancelled"), found.cancelled},
        {QStringLiteral("screened"), countValue(found.screened)},
        {QStringLiteral("survivors"), countValue(found.survivors)},
        {QStringLiteral("candidates"), candidates},
        {QStringLiteral("shortfalls"), shortfalls},
        {QStringLiteral("applied"),
         found.applied ? countValue(*found.applied) : QJsonValue(QJsonValue::Null)},
    };
}

bool foundFromJson(SectionReader& r, SynthesisFound& found) {
    if (!readObject(r, "searched",
                    [&found](SectionReader& e) { return entriesFromJson(e, found.searched); }) ||
        !r.boolean("cancelled", found.cancelled) || !r.count("screened", found.screened) ||
        !r.count("survivors", found.survivors)) {
        return false;
    }
    // Taken from the entries that were searched, not from the design's current ones, which may
    // name a different number of measures. If two measures were minimised, each candidate must
    // bring exactly two values.
    const std::size_t measures = found.searched.minimise.size();
    if (!readList(r, "candidates", found.candidates,
                  [measures](SectionReader& c, KeptCandidate& candidate) {
                      return candidateFromJson(c, measures, candidate);
                  }) ||
        !readList(r, "shortfalls", found.shortfalls, &shortfallFromJson)) {
        return false;
    }
    // Fetched raw first so that null, meaning no candidate was applied, can be told from a number
    // before count reads the same key again.
    QJsonValue applied;
    if (!r.value("applied", applied)) {
        return false;
    }
    // Cleared before the null test, so an index already in `found` can't outlive a file that says
    // null.
    found.applied.reset();
    if (applied.isNull()) {
        return true;
    }
    std::uint64_t index = 0;
    if (!r.count("applied", index)) {
        return false;
    }
    // With five candidates, 0 to 4 pass and 5 is refused; with no candidates, any index is
    // refused. The test is made on the 64-bit value before the cast, so a huge number can't wrap
    // into range where size_t is narrower.
    if (index >= found.candidates.size()) {
        return r.refuse("applied");
    }
    found.applied = static_cast<std::size_t>(index);
    return true;
}

}  // namespace

// A design without a result still gets the "found" key, as null. synthesisFromJson relies on that
// null to tell "no search yet" from a result.
QJsonObject synthesisToJson(const SynthesisDesign& design) {
    return QJsonObject{
        {QStringLiteral("entries"), entriesToJson(design.entries)},
        {QStringLiteral("found"),
         design.found ? QJsonValue(foundToJson(*design.found)) : QJsonValue(QJsonValue::Null)},
    };
}

// On failure `problem` is the only thing to rely on: design.entries may be partly overwritten, so
// the caller should drop the design. If the entries or the fetch of "found" fail, an earlier
// design.found is still in place.
bool synthesisFromJson(const QJsonObject& object, SynthesisDesign& design, QString& problem) {
    SectionReader root(object, {}, problem);
    QJsonValue found;
    if (!readObject(root, "entries",
                    [&design](SectionReader& e) { return entriesFromJson(e, design.entries); }) ||
        !root.value("found", found)) {
        return false;
    }
    // Done before the null test, so a result the design held earlier doesn't stay beside entries
    // it has nothing to do with.
    design.found.reset();
    if (found.isNull()) {
        return true;
    }
    // Read into a local and moved in only when complete, so a fault in the fourth candidate, say,
    // leaves design.found empty instead of holding three good candidates and a broken one.
    SynthesisFound read;
    if (!readObject(root, "found", [&read](SectionReader& f) { return foundFromJson(f, read); })) {
        return false;
    }
    design.found = std::move(read);
    return true;
}

}  // namespace kivet
