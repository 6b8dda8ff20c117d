// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/chain_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "state/translatable.h"

namespace kivet {
namespace {

using Kind = SweepNumberKind;
// Stands for a result that an analysis does not give. It passes unchanged through the division by
// the unit's scale in chainResultValue, so a missing result stays recognisable in a row.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// These four words are written by chainInputKey and matched by chainInputByKey, so both directions
// stay in step as long as both use the constants. Changing the text of one makes keys already
// stored under the old word unreadable.
constexpr std::string_view kHalfWindingKey = "halfWindingVoltage";
constexpr std::string_view kValueKey = "value";
constexpr std::string_view kResistanceKey = "resistance";
constexpr std::string_view kLoadCurrentKey = "quiescentCurrent";

// An empty lookup is allowed and gives the Russian source text itself, which is why the title
// functions can be called without a translator.
std::string wordOf(const char* russian, const SweepTextLookup& text) {
    return text ? text(russian) : std::string(russian);
}

// The element or the load of that name in `parts` (a circuit's chain or loads), const or not.
template <class Parts>
auto* findNamed(Parts& parts, std::string_view name) {
    // The first match wins, so if two parts shared a name only the earlier one could be reached by
    // sweeps and results.
    const auto found =
        std::find_if(parts.begin(), parts.end(), [name](const auto& p) { return p.name == name; });
    // The pointer goes into the caller's container and holds only while that container lives and
    // is not resized. Callers that need a writable slot therefore keep their own copy of the
    // circuit alive beside it.
    return found == parts.end() ? nullptr : &*found;
}

// Where the input's SI value lives in a copy of the circuit; nullptr for one it does not have.
double* inputSlot(SupplyCircuit& circuit, const ChainInput& input) {
    // This switch decides which inputs exist at all: chainInputQuantity and sweepProblems both
    // treat a null slot as an unknown input. A new ChainInputKind needs a case here as well as in
    // the quantity, key and listing functions.
    switch (input.kind) {
        case ChainInputKind::HalfWindingVoltage:
            // The half-winding belongs to the whole circuit, so an input of this kind that carries
            // a name is refused rather than having the name ignored.
            return input.name.empty() ? &circuit.mains.halfWindingVoltage : nullptr;
        case ChainInputKind::ElementValue:
        case ChainInputKind::ElementResistance: {
            ChainElement* element = findNamed(circuit.chain, input.name);
            if (element == nullptr) {
                return nullptr;
            }
            if (input.kind == ChainInputKind::ElementValue) {
                return &element->value;
            }
            // A resistor is its value; it has no resistance besides.
            return element->kind == ElementKind::SeriesResistor ? nullptr : &element->resistance;
        }
        case ChainInputKind::LoadCurrent: {
            NodeLoad* load = findNamed(circuit.loads, input.name);
            return load == nullptr ? nullptr : &load->quiescentCurrent;
        }
    }
    return nullptr;
}

}  // namespace

// The list must agree with inputSlot: a resistor gets no resistance entry here because inputSlot
// returns null for it. A chain of one inductor L1 and one resistor R1 with one load OUT gives five
// inputs: the half-winding, L1's value, L1's resistance, R1's value and OUT's current.
std::vector<ChainInput> chainInputs(const SupplyCircuit& circuit) {
    std::vector<ChainInput> inputs;
    inputs.push_back({ChainInputKind::HalfWindingVoltage, {}});
    for (const ChainElement& element : circuit.chain) {
        inputs.push_back({ChainInputKind::ElementValue, element.name});
        if (element.kind != ElementKind::SeriesResistor) {
            inputs.push_back({ChainInputKind::ElementResistance, element.name});
        }
    }
    for (const NodeLoad& load : circuit.loads) {
        inputs.push_back({ChainInputKind::LoadCurrent, load.name});
    }
    return inputs;
}

std::optional<ChainInputQuantity> chainInputQuantity(const SupplyCircuit& circuit,
                                                     const ChainInput& input) {
    // inputSlot hands out a writable pointer and so needs a non-const circuit. The copy serves
    // only to test that the input exists.
    SupplyCircuit probe = circuit;
    if (inputSlot(probe, input) == nullptr) {
        return std::nullopt;
    }
    switch (input.kind) {
        case ChainInputKind::HalfWindingVoltage:
            // The parameter text carries its own leading space or colon, because chainInputTitle
            // joins it to the symbol with nothing between. KIVET_TRANSLATE_NOOP sits around the
            // literals, and the lookup itself happens later in wordOf.
            return ChainInputQuantity{"U", KIVET_TRANSLATE_NOOP("CoreText", " (половина обмотки)"),
                                      KIVET_TRANSLATE_NOOP("CoreText", "В"), 1.0, Kind::Float64};
        case ChainInputKind::LoadCurrent:
            // The scale is what one shown unit is in SI: a shown 50 mA is 50 * 1e-3 = 0.05 A in
            // the circuit. sweepChain multiplies by it and chainDesignRow divides by it.
            return ChainInputQuantity{input.name, KIVET_TRANSLATE_NOOP("CoreText", ": Io"),
                                      KIVET_TRANSLATE_NOOP("CoreText", "мА"), 1e-3, Kind::Float64};
        case ChainInputKind::ElementValue:
        case ChainInputKind::ElementResistance:
            break;
    }
    // The pointer needs no check: for both element kinds inputSlot has already found this name in
    // the same chain.
    const ElementKind kind = findNamed(circuit.chain, input.name)->kind;
    // A resistor cannot get here, since inputSlot refuses its resistance. Whatever is not an
    // inductor is therefore a capacitor and gets the ESR wording.
    if (input.kind == ChainInputKind::ElementResistance) {
        return ChainInputQuantity{input.name,
                                  kind == ElementKind::SeriesInductor
                                      ? KIVET_TRANSLATE_NOOP("CoreText", " (сопротивление обмотки)")
                                      : KIVET_TRANSLATE_NOOP("CoreText", " (ЭПС)"),
                                  KIVET_TRANSLATE_NOOP("CoreText", "Ом"), 1.0, Kind::Float64};
    }
    // From here the input is the element's main value, so the element's kind alone picks the unit.
    // The parameter stays empty, and the title becomes just the name and the unit.
    switch (kind) {
        case ElementKind::SeriesInductor:
            return ChainInputQuantity{input.name, "", KIVET_TRANSLATE_NOOP("CoreText", "Гн"), 1.0,
                                      Kind::Float64};
        case ElementKind::SeriesResistor:
            return ChainInputQuantity{input.name, "", KIVET_TRANSLATE_NOOP("CoreText", "Ом"), 1.0,
                                      Kind::Float64};
        case ElementKind::ShuntCapacitor:
            // A shown 100 is stored as 100 * 1e-6 = 1e-4 F.
            return ChainInputQuantity{input.name, "", KIVET_TRANSLATE_NOOP("CoreText", "мкФ"), 1e-6,
                                      Kind::Float64};
    }
    return std::nullopt;
}

std::string chainInputTitle(const ChainInputQuantity& quantity, const SweepTextLookup& text) {
    std::string title = quantity.symbol;
    // The empty texts are skipped before the lookup, so the translator is never asked for an empty
    // string and a quantity without a unit gets no trailing comma.
    if (quantity.parameter[0] != '\0') {
        title += wordOf(quantity.parameter, text);
    }
    if (quantity.unit[0] != '\0') {
        title += ", ";
        title += wordOf(quantity.unit, text);
    }
    return title;
}

// The inverse of chainInputByKey. It works on the input alone and does not look at a circuit, so
// it can also name an input the circuit lacks, which sweepProblems relies on for its messages.
std::string chainInputKey(const ChainInput& input) {
    switch (input.kind) {
        case ChainInputKind::HalfWindingVoltage:
            return std::string(kHalfWindingKey);
        case ChainInputKind::ElementValue:
            return input.name + "." + std::string(kValueKey);
        case ChainInputKind::ElementResistance:
            return input.name + "." + std::string(kResistanceKey);
        case ChainInputKind::LoadCurrent:
            return input.name + "." + std::string(kLoadCurrentKey);
    }
    return {};
}

// Checks only the form of the key. Whether the circuit has such an element or load is found out
// later through inputSlot.
std::optional<ChainInput> chainInputByKey(std::string_view key) {
    // Compared before any splitting, because this is the one key with no dot and would otherwise
    // be turned down below.
    if (key == kHalfWindingKey) {
        return ChainInput{ChainInputKind::HalfWindingVoltage, {}};
    }
    // Splitting at the last dot keeps names that contain dots whole: "C.1.value" gives the name
    // "C.1" and the parameter "value".
    const std::size_t dot = key.rfind('.');
    // A key with no dot, or with nothing before it as in ".value", names no part and is refused.
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    const std::string name(key.substr(0, dot));
    const std::string_view parameter = key.substr(dot + 1);
    if (parameter == kValueKey) {
        return ChainInput{ChainInputKind::ElementValue, name};
    }
    if (parameter == kResistanceKey) {
        return ChainInput{ChainInputKind::ElementResistance, name};
    }
    if (parameter == kLoadCurrentKey) {
        return ChainInput{ChainInputKind::LoadCurrent, name};
    }
    return std::nullopt;
}

// The entries must stand in the order of the ChainResult enumerators, because chainResultQuantity
// uses the enumerator as an index. The first number inside each shown quantity repeats that
// position, from 0 to 15. With fewer entries than kChainResultCount the rest would be
// value-initialised with a null key, which chainResultByKey would then compare. Keys must also
// stay distinct, since the search stops at the first that matches.
const std::array<ChainResultQuantity, kChainResultCount> kChainResults = {{
    {ChainResult::DcVoltage,
     "dcVoltage",
     ChainResultPlace::Node,
     {0, "Uo", KIVET_TRANSLATE_NOOP("CoreText", "Постоянное напряжение узла"),
      KIVET_TRANSLATE_NOOP("CoreText", "В"), Kind::Float64},
     1.0},
    {ChainResult::RipplePeakToPeak,
     "ripplePeakToPeak",
     ChainResultPlace::Node,
     {1, KIVET_TRANSLATE_NOOP("CoreText", "Пульсации"),
      KIVET_TRANSLATE_NOOP("CoreText", "Пульсации узла от пика до пика"),
      KIVET_TRANSLATE_NOOP("CoreText", "мВ"), Kind::Float64},
     1e-3},
    {ChainResult::RippleRms,
     "rippleRms",
     ChainResultPlace::Node,
     {2, KIVET_TRANSLATE_NOOP("CoreText", "Пульсации эфф."),
      KIVET_TRANSLATE_NOOP("CoreText", "Эффективное значение пульсаций"),
      KIVET_TRANSLATE_NOOP("CoreText", "мВ"), Kind::Float64},
     1e-3},
    {ChainResult::ImpedancePeak,
     "impedancePeak",
     ChainResultPlace::Node,
     {3, KIVET_TRANSLATE_NOOP("CoreText", "|Z| наиб."),
      KIVET_TRANSLATE_NOOP("CoreText", "Наибольшее выходное сопротивление узла"),
      KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float64},
     1.0},
    {ChainResult::ImpedancePeakFrequency,
     "impedancePeakFrequency",
     ChainResultPlace::Node,
     {4, KIVET_TRANSLATE_NOOP("CoreText", "f |Z| наиб."),
      KIVET_TRANSLATE_NOOP("CoreText", "Частота наибольшего выходного сопротивления"),
      KIVET_TRANSLATE_NOOP("CoreText", "Гц"), Kind::Float64},
     1.0},
    {ChainResult::LoadSwing,
     "loadSwing",
     ChainResultPlace::Node,
     {5, "I1·|Z|", KIVET_TRANSLATE_NOOP("CoreText", "Размах от гармоники тока нагрузки"),
      KIVET_TRANSLATE_NOOP("CoreText", "В"), Kind::Float64},
     1.0},
    {ChainResult::HighestVoltage,
     "highestVoltage",
     ChainResultPlace::Node,
     {6, KIVET_TRANSLATE_NOOP("CoreText", "U наиб."),
      KIVET_TRANSLATE_NOOP("CoreText", "Наибольшее напряжение узла"),
      KIVET_TRANSLATE_NOOP("CoreText", "В"), Kind::Float64},
     1.0},
    {ChainResult::ElementDcCurrent,
     "dcCurrent",
     ChainResultPlace::Element,
     {7, "I=", KIVET_TRANSLATE_NOOP("CoreText", "Постоянный ток элемента"),
      KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
     1e-3},
    {ChainResult::ElementRippleCurrent,
     "rippleCurrent",
     ChainResultPlace::Element,
     {8, "I~", KIVET_TRANSLATE_NOOP("CoreText", "Эффективный ток пульсаций элемента"),
      KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
     1e-3},
    {ChainResult::ElementPeakCurrent,
     "peakCurrent",
     ChainResultPlace::Element,
     {9, KIVET_TRANSLATE_NOOP("CoreText", "I наиб."),
      KIVET_TRANSLATE_NOOP("CoreText", "Наибольший ток элемента"),
      KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
     1e-3},
    {ChainResult::ElementDissipation,
     "dissipation",
     ChainResultPlace::Element,
     {10, "P", KIVET_TRANSLATE_NOOP("CoreText", "Мощность, рассеиваемая в элементе"),
      KIVET_TRANSLATE_NOOP("CoreText", "Вт"), Kind::Float64},
     1.0},
    {ChainResult::InductanceMargin,
     "inductanceMargin",
     ChainResultPlace::Supply,
     {11, KIVET_TRANSLATE_NOOP("CoreText", "L/Lкр"),
      KIVET_TRANSLATE_NOOP("CoreText", "Запас по критической индуктивности первого дросселя"), "",
      Kind::Float64},
     1.0},
    {ChainResult::CriticalInductance,
     "criticalInductance",
     ChainResultPlace::Supply,
     {12, KIVET_TRANSLATE_NOOP("CoreText", "Lкр"),
      KIVET_TRANSLATE_NOOP("CoreText", "Критическая индуктивность первого дросселя"),
      KIVET_TRANSLATE_NOOP("CoreText", "Гн"), Kind::Float64},
     1.0},
    {ChainResult::PeakAnodeCurrent,
     "peakAnodeCurrent",
     ChainResultPlace::Supply,
     {13, KIVET_TRANSLATE_NOOP("CoreText", "Ia наиб."),
      KIVET_TRANSLATE_NOOP("CoreText", "Наибольший ток анода"),
      KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
     1e-3},
    {ChainResult::RmsAnodeCurrent,
     "rmsAnodeCurrent",
     ChainResultPlace::Supply,
     {14, KIVET_TRANSLATE_NOOP("CoreText", "Ia эфф."),
      KIVET_TRANSLATE_NOOP("CoreText", "Эффективный ток анода"),
      KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
     1e-3},
    {ChainResult::TransformerVoltAmperes,
     "transformerVoltAmperes",
     ChainResultPlace::Supply,
     {15, KIVET_TRANSLATE_NOOP("CoreText", "S тр-ра"),
      KIVET_TRANSLATE_NOOP("CoreText", "Полная мощность трансформатора"),
      KIVET_TRANSLATE_NOOP("CoreText", "ВА"), Kind::Float64},
     1.0},
}};

// There is no bounds check, so the argument must be one of the declared enumerators. The result
// refers to the static table and can be kept.
const ChainResultQuantity& chainResultQuantity(ChainResult result) {
    return kChainResults[static_cast<std::size_t>(result)];
}

std::string chainResultKey(const ChainResultRef& result) {
    const ChainResultQuantity& quantity = chainResultQuantity(result.result);
    // A supply result has one place only, so its key is the bare quantity name and `where` does
    // not enter into it.
    if (quantity.place == ChainResultPlace::Supply) {
        return quantity.key;
    }
    return result.where + "." + quantity.key;
}

// Reads back what chainResultKey writes, splitting at the last dot so that a node or element name
// may hold dots itself. Like chainInputByKey it does not ask whether a circuit has that place;
// chainHasResult does.
std::optional<ChainResultRef> chainResultByKey(std::string_view key) {
    const std::size_t dot = key.rfind('.');
    const std::string_view where = dot == std::string_view::npos ? "" : key.substr(0, dot);
    const std::string_view name = dot == std::string_view::npos ? key : key.substr(dot + 1);
    for (const ChainResultQuantity& quantity : kChainResults) {
        // The table's key is a C string, but `name` is a string_view, so this compares the text
        // and not the pointers.
        if (quantity.key != name) {
            continue;
        }
        const bool placed = quantity.place != ChainResultPlace::Supply;
        // A node or element quantity needs a place and a supply quantity must not have one.
        // "dcVoltage" alone and "B2.inductanceMargin" are both refused, while "B2.dcVoltage" and
        // "inductanceMargin" pass. No later entry could match, as the keys differ, so the search
        // ends here.
        if (placed != !where.empty()) {
            return std::nullopt;
        }
        return ChainResultRef{quantity.result, std::string(where)};
    }
    return std::nullopt;
}

std::string chainResultTitle(const ChainResultRef& result, const SweepTextLookup& text) {
    const ChainResultQuantity& quantity = chainResultQuantity(result.result);
    // The place comes first, so columns for the same quantity at different nodes can be told
    // apart.
    std::string title = result.where.empty() ? std::string() : result.where + ": ";
    return title + sweepQuantityTitle(quantity.shown, text);
}

// The table's place decides where the name is looked up, so a name that exists only as an element
// does not satisfy a node quantity.
bool chainHasResult(const SupplyCircuit& circuit, const ChainResultRef& result) {
    switch (chainResultQuantity(result.result).place) {
        case ChainResultPlace::Node: {
            const std::vector<std::string> nodes = chainNodes(circuit);
            return std::find(nodes.begin(), nodes.end(), result.where) != nodes.end();
        }
        case ChainResultPlace::Element:
            return findNamed(circuit.chain, result.where) != nullptr;
        case ChainResultPlace::Supply:
            // A supply result exists for any circuit, but a reference that also names a place is
            // refused, in line with chainResultByKey.
            return result.where.empty();
    }
    return false;
}

double chainResultValue(const SupplyAnalysis& analysis, const ChainResultRef& result) {
    // An analysis with problems, or without nodes, gives NaN for every quantity. The check comes
    // first because the rectifier's currents below are plain numbers with nothing of their own to
    // mark them as absent.
    if (!analysis.problems.empty() || analysis.nodes.empty()) {
        return kNaN;
    }
    const ChainResultQuantity& quantity = chainResultQuantity(result.result);
    // Both lookups are made for any quantity, though the same name is usually found by one of them
    // at most. Each case tests the pointer it uses, so a place the analysis does not know gives
    // NaN.
    const NodeAnalysis* node = analysis.node(result.where);
    const ElementAnalysis* element = analysis.element(result.where);
    // Quantities that not every supply has, such as the critical inductance, are held as
    // optionals; an empty one becomes NaN, not zero, which would read as a real result.
    const auto optional = [](const std::optional<double>& value) { return value.value_or(kNaN); };
    double value = kNaN;
    switch (result.result) {
        case ChainResult::DcVoltage:
            value = node != nullptr ? node->dcVoltage : kNaN;
            break;
        case ChainResult::RipplePeakToPeak:
            value = node != nullptr ? node->ripplePeakToPeak : kNaN;
            break;
        case ChainResult::RippleRms:
            value = node != nullptr ? node->rippleRms : kNaN;
            break;
        case ChainResult::ImpedancePeak:
            value = node != nullptr ? node->impedancePeak : kNaN;
            break;
        case ChainResult::ImpedancePeakFrequency:
            value = node != nullptr ? node->impedancePeakFrequency : kNaN;
            break;
        case ChainResult::LoadSwing:
            value = node != nullptr ? node->loadSwing : kNaN;
            break;
        case ChainResult::HighestVoltage: {
            // The highest voltages are kept by node name apart from the node analyses, so this
            // case searches its own map and does not use `node`.
            const auto found = analysis.stresses.nodeHighest.find(result.where);
            value = found != analysis.stresses.nodeHighest.end() ? found->second : kNaN;
            break;
        }
        case ChainResult::ElementDcCurrent:
            value = element != nullptr ? element->dcCurrent : kNaN;
            break;
        case ChainResult::ElementRippleCurrent:
            value = element != nullptr ? element->rippleCurrent : kNaN;
            break;
        case ChainResult::ElementPeakCurrent:
            value = element != nullptr ? element->peakCurrent : kNaN;
            break;
        case ChainResult::ElementDissipation:
            value = element != nullptr ? element->dissipation : kNaN;
            break;
        case ChainResult::InductanceMargin:
            value = optional(analysis.inductanceMargin);
            break;
        case ChainResult::CriticalInductance:
            value = optional(analysis.criticalInductance);
            break;
        case ChainResult::PeakAnodeCurrent:
            value = analysis.rectifier.peakAnodeCurrent;
            break;
        case ChainResult::RmsAnodeCurrent:
            value = analysis.rectifier.rmsAnodeCurrent;
            break;
        case ChainResult::TransformerVoltAmperes:
            value = optional(analysis.stresses.transformer.voltAmperes);
            break;
    }
    // The analysis is in SI and the row in shown units: a ripple of 0.25 V with the scale 1e-3
    // becomes 250 mV.
    return value / quantity.scale;
}

namespace {

// The circuit as it stands, its input at `value` (in the shown unit).
ChainSweepRow analyseRow(const SupplyCircuit& circuit, double value,
                         const std::vector<ChainResultRef>& results,
                         const AnalysisOptions& options) {
    // The circuit must already hold the input's value. `value` is only recorded in the row, so the
    // caller has to keep the two in agreement.
    const SupplyAnalysis analysis = analyseSupply(circuit, options);
    ChainSweepRow row;
    row.value = value;
    // A circuit the analysis finds fault with still makes a row: its problems are kept and its
    // results come out as NaN, so one bad step does not end the sweep.
    row.problems = analysis.problems;
    row.status = analysis.status;
    row.results.reserve(results.size());
    // One number is added per requested result, in the order of the request and whether or not it
    // exists. chainSweepCsv indexes the row by the position in that list.
    for (const ChainResultRef& result : results) {
        row.results.push_back(chainResultValue(analysis, result));
    }
    return row;
}

// Gathers all the faults instead of stopping at the first, so a caller can show them together. An
// empty list is what lets sweepChain and chainDesignRow dereference the input's slot and quantity
// without testing them.
std::vector<ChainSweepProblem> sweepProblems(const SupplyCircuit& circuit, const ChainInput& input,
                                             const SweepRange* range,
                                             const std::vector<ChainResultRef>& results) {
    std::vector<ChainSweepProblem> problems;
    SupplyCircuit probe = circuit;
    if (inputSlot(probe, input) == nullptr) {
        problems.push_back({ChainSweepProblemKind::UnknownInput, {}, chainInputKey(input)});
    }
    // chainDesignRow passes null, as it steps over nothing and has no range to check.
    if (range != nullptr) {
        const SweepRangeError error = validateSweepRange(*range);
        if (error != SweepRangeError::None) {
            problems.push_back({ChainSweepProblemKind::Range, error, {}});
        }
    }
    // Without a requested result each step would run a full analysis and yield nothing to show.
    if (results.empty()) {
        problems.push_back({ChainSweepProblemKind::NoResults, {}, {}});
    }
    for (const ChainResultRef& result : results) {
        if (!chainHasResult(circuit, result)) {
            problems.push_back({ChainSweepProblemKind::UnknownResult, {}, chainResultKey(result)});
        }
    }
    return problems;
}

}  // namespace

ChainSweep sweepChain(const SupplyCircuit& circuit, const ChainInput& input,
                      const SweepRange& range, const std::vector<ChainResultRef>& results,
                      const AnalysisOptions& options, unsigned workers) {
    ChainSweep sweep;
    sweep.input = input;
    sweep.results = results;
    // Set before the checks, so it is filled in even when the sweep is stopped by its range or its
    // results. It stays empty for an input the circuit does not have.
    sweep.quantity = chainInputQuantity(circuit, input);
    sweep.problems = sweepProblems(circuit, input, &range, results);
    if (!sweep.problems.empty()) {
        return sweep;
    }
    // The values are in the input's shown unit. They go into the rows as they are and are
    // converted only when written into the circuit.
    const std::vector<double> values = sweepValues(range);
    const double scale = sweep.quantity->scale;
    // All rows exist before a worker starts. Each worker then assigns only to its own indices and
    // the vector is never resized meanwhile, so no lock is needed.
    sweep.rows.resize(values.size());
    if (workers == 0) {
        // The standard lets hardware_concurrency return 0 when the count is unknown; the maximum
        // turns that into one worker.
        workers = std::max(1U, std::thread::hardware_concurrency());
    }
    // More workers than steps would only get empty stretches. With 3 steps and 8 workers, 3
    // remain.
    workers = std::min<unsigned>(workers, static_cast<unsigned>(values.size()));
    // Each worker takes a stretch of the steps on a copy of its own; a step depends on nothing
    // but its value, so the rows are the same however they are shared out.
    const auto run = [&](std::size_t first, std::size_t last) {
        // The copy is made once per stretch, not per step, and only the swept value in it is
        // overwritten each time. Sharing one circuit between workers would let them change the
        // value under each other's analysis.
        SupplyCircuit copy = circuit;
        for (std::size_t i = first; i < last; ++i) {
            *inputSlot(copy, input) = values[i] * scale;
            sweep.rows[i] = analyseRow(copy, values[i], results, options);
        }
    };
    // A single worker runs on the calling thread and starts none. This also covers an empty list
    // of values, where the count above has become 0 and the loop does nothing.
    if (workers <= 1) {
        run(0, values.size());
        return sweep;
    }
    {
        // Joined at the end of this block, before the rows are handed out: a return moves them
        // before the function's own locals are destroyed.
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (unsigned w = 0; w < workers; ++w) {
            // Multiplying before dividing spreads the remainder, and each stretch ends where the
            // next begins. Ten steps on 4 workers give the bounds 0, 2, 5, 7 and 10, so stretches
            // of 2, 3, 2 and 3 steps with no gap or overlap.
            const std::size_t first = values.size() * w / workers;
            const std::size_t last = values.size() * (w + 1) / workers;
            // The lambda holds references to this function's locals and parameters, so the threads
            // must finish before the function returns; the enclosing block sees to that.
            threads.emplace_back(run, first, last);
        }
    }
    return sweep;
}

// Runs the same checks as sweepChain apart from the range, and builds its row with the same
// analyseRow, so the design point is comparable with the curve's rows.
std::optional<ChainSweepRow> chainDesignRow(const SupplyCircuit& circuit, const ChainInput& input,
                                            const std::vector<ChainResultRef>& results,
                                            const AnalysisOptions& options) {
    if (!sweepProblems(circuit, input, nullptr, results).empty()) {
        return std::nullopt;
    }
    // The copy is only read, to get the input's present value through inputSlot; the analysis
    // below runs on the caller's circuit unchanged.
    SupplyCircuit probe = circuit;
    const double scale = chainInputQuantity(circuit, input)->scale;
    // Dividing by the scale undoes what sweepChain multiplies by: a capacitor of 4.7e-5 F is
    // recorded as 47, the same unit as the curve's axis.
    return analyseRow(circuit, *inputSlot(probe, input) / scale, results, options);
}

std::string chainSweepCsv(const ChainSweep& sweep, const SweepTextLookup& text) {
    // The quantity is tested too, because a default-made ChainSweep has no problems and yet no
    // quantity for the header to use.
    if (!sweep.problems.empty() || !sweep.quantity) {
        return {};
    }
    std::string out;
    appendCsvText(out, chainInputTitle(*sweep.quantity, text));
    // The header follows the order of sweep.results, the same order analyseRow used, so titles and
    // numbers line up column by column.
    for (const ChainResultRef& result : sweep.results) {
        out += kCsvSeparator;
        appendCsvText(out, chainResultTitle(result, text));
    }
    out += kCsvLineEnd;
    for (const ChainSweepRow& row : sweep.rows) {
        appendCsvNumber(out, row.value, sweep.quantity->kind);
        // The count comes from the requested results, so each row must hold at least that many
        // numbers, as the rows from analyseRow do, including those of steps with problems.
        for (std::size_t i = 0; i < sweep.results.size(); ++i) {
            out += kCsvSeparator;
            appendCsvNumber(out, row.results[i],
                            chainResultQuantity(sweep.results[i].result).shown.kind);
        }
        out += kCsvLineEnd;
    }
    return out;
}

}  // namespace kivet
