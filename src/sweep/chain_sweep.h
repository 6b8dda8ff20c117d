// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/supply_circuit.h"
#include "sweep/design_sweep.h"

namespace kivet {

// Design curves of a chain: one value of the supply (an element's value or resistance, the
// half-winding's voltage, a load's current) stepped over a range, and at every step the whole
// supply analysed again (analyseSupply) on a copy, any node's or element's result read from it.

enum class ChainInputKind {
    ElementValue,       // an element's H, ohm or F
    ElementResistance,  // an inductor's DC resistance or a capacitor's ESR
    HalfWindingVoltage,
    LoadCurrent,  // a load's quiescent current
};

// `name` is the element's or the load's; empty for the half-winding.
struct ChainInput {
    ChainInputKind kind = ChainInputKind::ElementValue;
    std::string name;
    bool operator==(const ChainInput&) const = default;
};

// Every input the circuit offers, in the order a window lists them: the half-winding, each
// element's value (and its resistance, where it has one) down the chain, each load's current.
std::vector<ChainInput> chainInputs(const SupplyCircuit& circuit);

// How an input is shown: the element's or the load's name (the half-winding's symbol), the
// parameter's word ("" for an element's value), the unit, and what one shown unit is in SI.
// Nothing for an input the circuit does not have.
struct ChainInputQuantity {
    std::string symbol;
    const char* parameter;
    const char* unit;
    double scale;
    SweepNumberKind kind;
};
std::optional<ChainInputQuantity> chainInputQuantity(const SupplyCircuit& circuit,
                                                     const ChainInput& input);
// "C1, мкФ", "L1 (сопротивление обмотки), Ом", "OUT: Io, мА", through `text` for the words.
std::string chainInputTitle(const ChainInputQuantity& quantity, const SweepTextLookup& text = {});

// The name a file gives an input: the element's or the load's name and the parameter's,
// "C1.value", "L1.resistance", "OUT.quiescentCurrent", or "halfWindingVoltage". A name once
// written to a file never changes.
std::string chainInputKey(const ChainInput& input);
std::optional<ChainInput> chainInputByKey(std::string_view key);

// What a step's analysis gives, of a node, of an element or of the supply as a whole.
enum class ChainResult : int {
    DcVoltage,
    RipplePeakToPeak,
    RippleRms,
    ImpedancePeak,
    ImpedancePeakFrequency,
    LoadSwing,       // I1 |Z(f)| at the loads' harmonic frequency
    HighestVoltage,  // the node's, which its capacitors take
    ElementDcCurrent,
    ElementRippleCurrent,
    ElementPeakCurrent,
    ElementDissipation,
    InductanceMargin,  // a choke input's L / L_crit
    CriticalInductance,
    PeakAnodeCurrent,
    RmsAnodeCurrent,
    TransformerVoltAmperes,
};
inline constexpr std::size_t kChainResultCount = 16;

enum class ChainResultPlace { Node, Element, Supply };

// A result quantity: the name a file gives it (written once, here), where it is read, and how
// it is shown (its id is the ChainResult's value; `scale` is one shown unit in SI).
struct ChainResultQuantity {
    ChainResult result;
    const char* key;
    ChainResultPlace place;
    SweepQuantity shown;
    double scale;
};
extern const std::array<ChainResultQuantity, kChainResultCount> kChainResults;
const ChainResultQuantity& chainResultQuantity(ChainResult result);

// A result of one node or element (its name in `where`; empty for the supply's own).
struct ChainResultRef {
    ChainResult result = ChainResult::DcVoltage;
    std::string where;
    bool operator==(const ChainResultRef&) const = default;
};
// "B2.dcVoltage", "L1.peakCurrent", "inductanceMargin"; a name once written never changes.
std::string chainResultKey(const ChainResultRef& result);
std::optional<ChainResultRef> chainResultByKey(std::string_view key);
// "B2: Uo, В", through `text` for the words.
std::string chainResultTitle(const ChainResultRef& result, const SweepTextLookup& text = {});
// Whether the circuit has the node or the element the result is read at.
bool chainHasResult(const SupplyCircuit& circuit, const ChainResultRef& result);

// Why a sweep cannot run; `name` is the input's or the result's key.
enum class ChainSweepProblemKind {
    Range,          // `range` says what is wrong with it
    UnknownInput,   // the circuit has no such element, load or parameter
    UnknownResult,  // the circuit has no such node or element
    NoResults,
};
struct ChainSweepProblem {
    ChainSweepProblemKind kind;
    SweepRangeError range = SweepRangeError::None;
    std::string name;
    bool operator==(const ChainSweepProblem&) const = default;
};

struct ChainSweepRow {
    double value = 0.0;           // the step's value in the input's shown unit
    std::vector<double> results;  // shown units, per result asked; NaN where there is none
    // The step's circuit's own faults (a value the element cannot take); none of its results
    // then.
    std::vector<SupplyProblem> problems;
    EstimateStatus status = EstimateStatus::Applies;
};

struct ChainSweep {
    ChainInput input;
    std::optional<ChainInputQuantity> quantity;
    std::vector<ChainResultRef> results;
    std::vector<ChainSweepProblem> problems;  // when not empty there are no rows
    std::vector<ChainSweepRow> rows;
};

// Steps the input over the range (in its shown unit, sweepValues) and analyses a copy of the
// circuit at every step, on `workers` threads (0: one per hardware thread); the rows are the
// same whatever their number.
ChainSweep sweepChain(const SupplyCircuit& circuit, const ChainInput& input,
                      const SweepRange& range, const std::vector<ChainResultRef>& results,
                      const AnalysisOptions& options = {}, unsigned workers = 1);

// The circuit as it is: the current design, which a window marks on its curves. Nothing when
// the sweep of that input and those results could not run.
std::optional<ChainSweepRow> chainDesignRow(const SupplyCircuit& circuit, const ChainInput& input,
                                            const std::vector<ChainResultRef>& results,
                                            const AnalysisOptions& options = {});

// One result read from an analysis, in its shown unit; NaN where the analysis has none.
double chainResultValue(const SupplyAnalysis& analysis, const ChainResultRef& result);

// CSV as the seed's sweeps write it (sweepCsv): a header of titles with units, then one row per
// step, the input's value and every result. Empty while the sweep has problems.
std::string chainSweepCsv(const ChainSweep& sweep, const SweepTextLookup& text = {});

}  // namespace kivet
