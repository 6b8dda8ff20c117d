// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/design_sweep.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "state/input_field.h"
#include "state/translatable.h"

namespace kivet {

using Kind = SweepNumberKind;

// Steps one input of a design over a range, runs the filter or the choke calculation at every
// step, and writes the resulting table as CSV. The tables below describe the inputs and results;
// sweepFilter and sweepChoke take their points from sweepValues and turn each into a row
// calculated on a fresh copy, so the caller's record stays untouched. The design-row functions
// make the same kind of row from the unswept record. sweepCsv later pairs a row's numbers with the
// result tables by position, so the tables must keep the order of the result indices.
const std::array<SweepQuantity, 9> kFilterSweepInputs = {{
    {kTurnsEdit, "N", KIVET_TRANSLATE_NOOP("CoreText", "N - число витков в дросселе"), "",
     Kind::Integer},
    {kCoreAreaEdit, "S", KIVET_TRANSLATE_NOOP("CoreText", "S - Сечение сердечника"),
     KIVET_TRANSLATE_NOOP("CoreText", "кв.см"), Kind::Float32},
    {kVoltageEdit, "U", KIVET_TRANSLATE_NOOP("CoreText", "U - эфф. напряжение тр-ра"),
     KIVET_TRANSLATE_NOOP("CoreText", "В"), Kind::Float32},
    {kInductanceEdit, "L", KIVET_TRANSLATE_NOOP("CoreText", "L - Индуктивность дросселя"),
     KIVET_TRANSLATE_NOOP("CoreText", "Гн"), Kind::Float32},
    {kResistanceEdit, "R", KIVET_TRANSLATE_NOOP("CoreText", "R - сумма всех акт. сопрот."),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
    // The scaled fields read back as a float32 times a double scale, which is no float32.
    {kCapacitanceEdit, "C", KIVET_TRANSLATE_NOOP("CoreText", "C - емкость фильтра"),
     KIVET_TRANSLATE_NOOP("CoreText", "мкФ"), Kind::Float64},
    {kMainsFrequencyEdit, KIVET_TRANSLATE_NOOP("CoreText", "f сети"),
     KIVET_TRANSLATE_NOOP("CoreText", "Частота сети"), KIVET_TRANSLATE_NOOP("CoreText", "Гц"),
     Kind::Float32},
    {kQuiescentCurrentEdit, "Io", KIVET_TRANSLATE_NOOP("CoreText", "Io - Полный ток покоя"),
     KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
    {kHarmonicAmplitudeEdit, "I1", KIVET_TRANSLATE_NOOP("CoreText", "I1 - Амплитуда гармоники"),
     KIVET_TRANSLATE_NOOP("CoreText", "мА"), Kind::Float64},
}};

// sweepChoke looks each of these ids up with findChokeInput; an id unknown there would give a
// sweep without rows. The kind decides how the applied value is printed in the CSV.
const std::array<SweepQuantity, 15> kChokeSweepInputs = {{
    {kChokeCoreAreaEdit, "S", KIVET_TRANSLATE_NOOP("CoreText", "S - Сечение сердечника дросселя"),
     KIVET_TRANSLATE_NOOP("CoreText", "кв.см"), Kind::Float32},
    {kPermeabilityEdit, "μ",
     KIVET_TRANSLATE_NOOP("CoreText", "Магнитная проницаемость железа в рабочей точке"), "",
     Kind::Float32},
    {kPathLengthEdit, "Lc",
     KIVET_TRANSLATE_NOOP("CoreText", "Lc - Длина магнитной линии в сердечнике дросселя"),
     KIVET_TRANSLATE_NOOP("CoreText", "см"), Kind::Float32},
    {kAirGapEdit, KIVET_TRANSLATE_NOOP("CoreText", "Xв"),
     KIVET_TRANSLATE_NOOP("CoreText", "Xв - Воздушный зазор в дросселе"),
     KIVET_TRANSLATE_NOOP("CoreText", "мм"), Kind::Float32},
    {kWireDiameterEdit, "d",
     KIVET_TRANSLATE_NOOP("CoreText", "Диаметр провода в дросселе без изоляции"),
     KIVET_TRANSLATE_NOOP("CoreText", "мм"), Kind::Float32},
    {kWireDiameterInsulatedEdit, KIVET_TRANSLATE_NOOP("CoreText", "dиз"),
     KIVET_TRANSLATE_NOOP("CoreText", "Диаметр провода в дросселе с изоляцией"),
     KIVET_TRANSLATE_NOOP("CoreText", "мм"), Kind::Float32},
    {kInterlayerInsulationEdit, KIVET_TRANSLATE_NOOP("CoreText", "Изоляция"),
     KIVET_TRANSLATE_NOOP("CoreText", "Толщина межслойной изоляции"),
     KIVET_TRANSLATE_NOOP("CoreText", "мм"), Kind::Float32},
    {kLayerWidthEdit, KIVET_TRANSLATE_NOOP("CoreText", "Ширина слоя"),
     KIVET_TRANSLATE_NOOP("CoreText", "Ширина слоя намотки"),
     KIVET_TRANSLATE_NOOP("CoreText", "мм"), Kind::Float32},
    {kLayerCountEdit, "m",
     KIVET_TRANSLATE_NOOP("CoreText", "m - Число слоев провода в катушке дросселя"), "",
     Kind::Integer},
    {kMeanTurnLengthEdit, KIVET_TRANSLATE_NOOP("CoreText", "Lv"),
     KIVET_TRANSLATE_NOOP("CoreText", "Lv - Средняя длина витка в катушке дросселя"),
     KIVET_TRANSLATE_NOOP("CoreText", "см"), Kind::Float32},
    {kPrimaryResistanceEdit, KIVET_TRANSLATE_NOOP("CoreText", "Rперв"),
     KIVET_TRANSLATE_NOOP("CoreText", "Сопротивление первички трансформатора"),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
    {kSecondaryResistanceEdit, KIVET_TRANSLATE_NOOP("CoreText", "Rвтор"),
     KIVET_TRANSLATE_NOOP("CoreText", "Сопротивление вторички трансформатора"),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
    {kMainsVoltageEdit, KIVET_TRANSLATE_NOOP("CoreText", "Uсети"),
     KIVET_TRANSLATE_NOOP("CoreText", "Напряжение сети"), KIVET_TRANSLATE_NOOP("CoreText", "В"),
     Kind::Float32},
    {kChokeVoltageEdit, "Uef",
     KIVET_TRANSLATE_NOOP("CoreText", "Uef - Напряжение хол. хода вторички тр-ра"),
     KIVET_TRANSLATE_NOOP("CoreText", "В"), Kind::Float32},
    {kRectifierResistanceEdit, "R3",
     KIVET_TRANSLATE_NOOP("CoreText", "R3 - Сопротивл. выпрямительного элемента (кенотрона)"),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
}};

// An entry's position has to equal its result index: rows are filled by index, while the CSV and
// the plot read titles and kinds by position. Moving one entry alone would put a wrong heading
// over a column.
const std::array<SweepQuantity, kFilterSweepResultCount> kFilterSweepResults = {{
    {kSweepDcVoltage, "Uo", KIVET_TRANSLATE_NOOP("CoreText", "Uo - Пост. составл. напряжения"),
     KIVET_TRANSLATE_NOOP("CoreText", "В"), Kind::Float32},
    {kSweepRipplePeakToPeak, KIVET_TRANSLATE_NOOP("CoreText", "Пульсации"),
     KIVET_TRANSLATE_NOOP("CoreText",
                          "Амплитуда пульсаций выходного напряжения от пика до пика (при I1=0)"),
     KIVET_TRANSLATE_NOOP("CoreText", "мВ"), Kind::Float32},
    {kSweepRippleRms, KIVET_TRANSLATE_NOOP("CoreText", "Пульсации эфф."),
     KIVET_TRANSLATE_NOOP("CoreText", "Эффективное значение пульсаций (при I1=0)"),
     KIVET_TRANSLATE_NOOP("CoreText", "мВ"), Kind::Float64},
    {kSweepDangerousFrequency, KIVET_TRANSLATE_NOOP("CoreText", "f опасн."),
     KIVET_TRANSLATE_NOOP("CoreText", "Наиболее опасная частота"),
     KIVET_TRANSLATE_NOOP("CoreText", "Гц"), Kind::Float64},
    {kSweepResonantFrequency, "f0", KIVET_TRANSLATE_NOOP("CoreText", "Резонансная частота фильтра"),
     KIVET_TRANSLATE_NOOP("CoreText", "Гц"), Kind::Float32},
    {kSweepDcInduction, "Bo",
     KIVET_TRANSLATE_NOOP("CoreText", "Bo - Индукция постоянного подмагничивания"),
     KIVET_TRANSLATE_NOOP("CoreText", "Тл"), Kind::Float32},
    {kSweepMaxInduction, "Bmax",
     KIVET_TRANSLATE_NOOP("CoreText", "Bmax - Наибольшая индукция в дросселе"),
     KIVET_TRANSLATE_NOOP("CoreText", "Тл"), Kind::Float32},
    {kSweepMinInduction, "Bmin",
     KIVET_TRANSLATE_NOOP("CoreText", "Bmin - Наименьшая индукция в дросселе"),
     KIVET_TRANSLATE_NOOP("CoreText", "Тл"), Kind::Float32},
    {kSweepMinInductance, "Lmin",
     KIVET_TRANSLATE_NOOP("CoreText", "Критерий индуктивного характера нагрузки: L > Lmin"),
     KIVET_TRANSLATE_NOOP("CoreText", "Гн"), Kind::Float32},
}};

// The same rule of position and index holds here. Turn counts are marked as integers, though a row
// passes them on as doubles, so that the CSV prints them as whole numbers.
const std::array<SweepQuantity, kChokeSweepResultCount> kChokeSweepResults = {{
    {kSweepTurnsPerLayer, "n", KIVET_TRANSLATE_NOOP("CoreText", "n - Число витков в одном слое"),
     "", Kind::Integer},
    {kSweepChokeTurns, "N", KIVET_TRANSLATE_NOOP("CoreText", "N - Общее число витков в дросселе"),
     "", Kind::Integer},
    {kSweepWindingThickness, KIVET_TRANSLATE_NOOP("CoreText", "Толщина намотки"),
     KIVET_TRANSLATE_NOOP("CoreText", "Общая толщина слоев намотки"),
     KIVET_TRANSLATE_NOOP("CoreText", "мм"), Kind::Float32},
    {kSweepTransformerResistance, "R1",
     KIVET_TRANSLATE_NOOP("CoreText", "R1 - Сопротивление трансформатора"),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
    {kSweepChokeResistance, "R2", KIVET_TRANSLATE_NOOP("CoreText", "R2 - Сопротивление дросселя"),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
    {kSweepChokeInductance, "L", KIVET_TRANSLATE_NOOP("CoreText", "L - Индуктивность дросселя"),
     KIVET_TRANSLATE_NOOP("CoreText", "Гн"), Kind::Float32},
    {kSweepChokeTotalResistance, "R",
     KIVET_TRANSLATE_NOOP("CoreText", "R = R1 + R2 + R3 - Суммарное актив. сопр."),
     KIVET_TRANSLATE_NOOP("CoreText", "Ом"), Kind::Float32},
}};

// Reports the first fault it meets, so the order of the checks decides which message the user
// sees. Finite bounds come first because comparisons with NaN would mean nothing further down.
SweepRangeError validateSweepRange(const SweepRange& range) {
    if (!std::isfinite(range.from) || !std::isfinite(range.to)) {
        return SweepRangeError::NonFiniteBound;
    }
    if (range.points < kMinSweepPoints || range.points > kMaxSweepPoints) {
        return SweepRangeError::PointCount;
    }
    // Equal bounds are refused too: every step would land on the same value.
    if (!(range.from < range.to)) {
        return SweepRangeError::FromNotBelowTo;
    }
    // Testing the lower bound is enough, since the upper one is already known to be greater. Zero
    // has to be refused as well, because its logarithm is minus infinity.
    if (range.scale == SweepScale::Logarithmic && !(range.from > 0.0)) {
        return SweepRangeError::NonPositiveLogBound;
    }
    return SweepRangeError::None;
}

// Returns the Russian source text, which serves as the key for translation; the caller turns it
// into the current language.
const char* sweepRangeErrorText(SweepRangeError error) {
    switch (error) {
        case SweepRangeError::None:
            return "";
        case SweepRangeError::NonFiniteBound:
            return KIVET_TRANSLATE_NOOP("CoreText", "Границы диапазона должны быть числами");
        case SweepRangeError::PointCount:
            // The limits are spelled out in words, so this text has to change together with
            // kMinSweepPoints and kMaxSweepPoints.
            return KIVET_TRANSLATE_NOOP("CoreText", "Число точек должно быть от 2 до 10000");
        case SweepRangeError::FromNotBelowTo:
            return KIVET_TRANSLATE_NOOP("CoreText", "Начало диапазона должно быть меньше конца");
        case SweepRangeError::NonPositiveLogBound:
            return KIVET_TRANSLATE_NOOP("CoreText",
                                        "На логарифмической шкале границы должны быть больше нуля");
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new error has no text.
    return "";
}

// Gives the points in ascending order with both bounds included, or an empty list for an invalid
// range, which makes a sweep without rows.
std::vector<double> sweepValues(const SweepRange& range) {
    std::vector<double> values;
    if (validateSweepRange(range) != SweepRangeError::None) {
        return values;
    }
    const bool logarithmic = range.scale == SweepScale::Logarithmic;
    // Blending the bounds instead of adding steps keeps the spacing free of accumulated error and
    // cannot overflow where to - from would.
    const double from = logarithmic ? std::log(range.from) : range.from;
    const double to = logarithmic ? std::log(range.to) : range.to;
    const double last = static_cast<double>(range.points - 1);
    values.reserve(static_cast<std::size_t>(range.points));
    // The bounds are added as they were typed. Taking the logarithm and the exponential of them
    // could miss the typed number by a rounding error.
    values.push_back(range.from);
    // Covers the inner points only; with two points it does not run at all.
    for (int i = 1; i < range.points - 1; ++i) {
        const double t = static_cast<double>(i) / last;
        // From 1 to 100 with three points, the middle one has t = 0.5. On a linear scale that
        // gives 50.5; on a logarithmic one the blend of 0 and 4.605 is 2.303, whose exponential is
        // 10.
        const double value = from * (1.0 - t) + to * t;
        values.push_back(logarithmic ? std::exp(value) : value);
    }
    values.push_back(range.to);
    return values;
}

namespace {

std::string wordOf(const char* russian, const SweepTextLookup& text) {
    // Without a lookup function the Russian source text is used as it stands; calling an empty
    // std::function would throw.
    return text ? text(russian) : std::string(russian);
}

}  // namespace

// Gives "C, мкФ" for a quantity with a unit and just "N" for one without. The comma makes the CSV
// writer put such a title in quotes.
std::string sweepQuantityTitle(const SweepQuantity& quantity, const SweepTextLookup& text) {
    std::string title = wordOf(quantity.symbol, text);
    if (quantity.unit[0] != '\0') {
        title += ", ";
        title += wordOf(quantity.unit, text);
    }
    return title;
}

namespace {

// One step: a copy of the record holding the step's value, analysed in place. `requested` is what
// was asked of the input.
FilterSweepRow filterRow(DesignState& design, const InputField& field, double requested) {
    // The step's value must already be in the copy, since the analysis works from the record and
    // not from `requested`.
    const FilterAnalysis analysis = analyseFilterNumbers(design);
    const FilterQuantities& quantities = analysis.quantities;

    FilterSweepRow row{};
    row.requested = requested;
    // Read back from the record, so it shows what the calculation really used: `applied` may
    // differ from `requested` where storing the value rounds it.
    row.applied = inputShownValue(design, field);
    row.results[kSweepDcVoltage] = analysis.dcVoltage;
    row.results[kSweepRipplePeakToPeak] = quantities.ripplePeakToPeak;
    row.results[kSweepRippleRms] = quantities.rippleRms;
    row.results[kSweepDangerousFrequency] = quantities.dangerousFrequency;
    row.results[kSweepResonantFrequency] = analysis.resonantFrequency;
    row.results[kSweepDcInduction] = analysis.dcInduction;
    row.results[kSweepMaxInduction] = analysis.maxInduction;
    row.results[kSweepMinInduction] = analysis.minInduction;
    row.results[kSweepMinInductance] = analysis.minInductance;
    // The numbers stay in the row even for an input error. The plot turns them into gaps, while
    // the CSV prints them beside the verdict.
    row.verdict = analysis.verdict;
    return row;
}

// Unlike the filter analysis, which returns its numbers, the choke calculation writes them into
// the record it is given. It therefore has to run before the fields are read, and on a copy.
ChokeSweepRow chokeRow(DesignState& design, const InputField& field, double requested) {
    computeChokeDesign(design);

    ChokeSweepRow row{};
    row.requested = requested;
    row.applied = inputShownValue(design, field);
    row.results[kSweepTurnsPerLayer] = design.turnsPerLayer;
    row.results[kSweepChokeTurns] = design.chokeTurns;
    row.results[kSweepWindingThickness] = design.windingThickness;
    row.results[kSweepTransformerResistance] = design.transformerResistance;
    row.results[kSweepChokeResistance] = design.chokeResistance;
    row.results[kSweepChokeInductance] = design.chokeInductance;
    row.results[kSweepChokeTotalResistance] = design.chokeTotalResistance;
    return row;
}

}  // namespace

namespace {

// Every point on its own copy of the record, the swept value stored as typing it would store it.
template <class Sweep, class MakeRow>
Sweep sweepInput(const DesignState& record, int inputControlId, const InputField* field,
                 const SweepRange& range, MakeRow makeRow) {
    Sweep sweep;
    // Set before the field is checked, so even a sweep without rows says which input was asked
    // for, and the CSV header can look it up.
    sweep.inputControlId = inputControlId;
    if (field == nullptr) {
        return sweep;
    }
    const std::vector<double> values = sweepValues(range);
    sweep.rows.reserve(values.size());
    for (const double value : values) {
        // A fresh copy for every point keeps a step from seeing what an earlier one stored or
        // calculated, so the rows do not depend on their order.
        DesignState design = record;
        storeInputValue(design, *field, value);
        sweep.rows.push_back(makeRow(design, *field, value));
    }
    return sweep;
}

}  // namespace

FilterSweep sweepFilter(const DesignState& record, int inputControlId, const SweepRange& range) {
    return sweepInput<FilterSweep>(record, inputControlId, findMainInput(inputControlId), range,
                                   filterRow);
}

ChokeSweep sweepChoke(const DesignState& record, int inputControlId, const SweepRange& range) {
    return sweepInput<ChokeSweep>(record, inputControlId, findChokeInput(inputControlId), range,
                                  chokeRow);
}

// Calculates the row of the current design, used as the marker on the curves. The value is not
// stored anew, so `requested` and the record's own value agree. The copy is needed because the row
// function takes a record it may change.
std::optional<FilterSweepRow> filterDesignRow(const DesignState& record, int inputControlId) {
    const InputField* field = findMainInput(inputControlId);
    if (field == nullptr) {
        return std::nullopt;
    }
    DesignState design = record;
    return filterRow(design, *field, inputShownValue(record, *field));
}

// Calculates the choke again on a copy instead of reading the results the record holds, so the
// marker agrees with the inputs as they are now.
std::optional<ChokeSweepRow> chokeDesignRow(const DesignState& record, int inputControlId) {
    const InputField* field = findChokeInput(inputControlId);
    if (field == nullptr) {
        return std::nullopt;
    }
    DesignState design = record;
    return chokeRow(design, *field, inputShownValue(record, *field));
}

// The shortest text that reads back to the value in its own type; a value that is not of the
// kind it claims (a float32 column holding a double, a fractional count) falls back to the
// double's shortest text rather than lose digits.
void appendCsvNumber(std::string& out, double value, SweepNumberKind kind) {
    if (std::isnan(value)) {
        out += "nan";  // to_chars would spell a negative NaN "-nan"
        return;
    }
    char buffer[64];
    std::to_chars_result result{};
    // The limit lies just below 2^53, up to which a double holds every whole number exactly, so
    // the cast loses nothing. Infinity passes the trunc test but fails the limit, and is printed
    // by the last branch.
    if (kind == Kind::Integer && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        // Printed as an integer, 100000 stays "100000"; the shortest text for the double would be
        // "1e+05".
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    } else if (kind == Kind::Float32 && static_cast<double>(static_cast<float>(value)) == value) {
        // A float32 0.1 arrives here widened to 0.10000000149011612; narrowed again it prints as
        // "0.1".
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    // to_chars writes no terminating zero, so the text ends at result.ptr. The shortest form of a
    // double and an integer below the limit both fit the 64 bytes with room to spare, so the error
    // code is not looked at.
    out.append(buffer, result.ptr);
}

// Text without a comma, quote or line break goes out as it is. Other text is wrapped in quotes
// with inner quotes doubled: a "b", c becomes "a ""b"", c".
void appendCsvText(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

namespace {

// Returns a pointer into the table, or nullptr for an id it does not hold; the header and the row
// writer both accept the null.
const SweepQuantity* findQuantity(std::span<const SweepQuantity> quantities, int id) {
    for (const SweepQuantity& quantity : quantities) {
        if (quantity.id == id) {
            return &quantity;
        }
    }
    return nullptr;
}

// Writes the first two headings, the value asked for and the value applied, for example "C
// (задано), мкФ". For an unknown input the symbol and the unit are left out, but both columns
// remain, so the header still lines up with the rows.
void appendInputHeader(std::string& out, const SweepQuantity* input, const SweepTextLookup& text) {
    const std::string symbol = input != nullptr ? wordOf(input->symbol, text) : "";
    const std::string unit = input != nullptr && input->unit[0] != '\0'
                                 ? std::string(", ") + wordOf(input->unit, text)
                                 : "";
    appendCsvText(out, symbol + wordOf(KIVET_TRANSLATE_NOOP("CoreText", " (задано)"), text) + unit);
    out += kCsvSeparator;
    appendCsvText(out,
                  symbol + wordOf(KIVET_TRANSLATE_NOOP("CoreText", " (принято)"), text) + unit);
}

template <typename Row, std::size_t kCount>
void appendInputAndResults(std::string& out, const Row& row, const SweepQuantity* input,
                           const std::array<SweepQuantity, kCount>& results) {
    // The requested value is a blend of double bounds and belongs to no narrower type, so it is
    // printed as a double whatever the input's kind. The applied value follows the kind of its
    // input.
    appendCsvNumber(out, row.requested, Kind::Float64);
    out += kCsvSeparator;
    appendCsvNumber(out, row.applied, input != nullptr ? input->kind : Kind::Float64);
    // One index serves both the row and the table, which is where the agreement of position and
    // result index is needed.
    for (std::size_t i = 0; i < kCount; ++i) {
        out += kCsvSeparator;
        appendCsvNumber(out, row.results[i], results[i].kind);
    }
}

}  // namespace

// Each line has twelve fields: two for the input, nine results and the verdict in words. A sweep
// without rows still gives the header line.
std::string sweepCsv(const FilterSweep& sweep, const SweepTextLookup& text) {
    const SweepQuantity* input = findQuantity(kFilterSweepInputs, sweep.inputControlId);
    std::string out;
    appendInputHeader(out, input, text);
    for (const SweepQuantity& result : kFilterSweepResults) {
        out += kCsvSeparator;
        appendCsvText(out, sweepQuantityTitle(result, text));
    }
    out += kCsvSeparator;
    appendCsvText(out, wordOf(KIVET_TRANSLATE_NOOP("CoreText", "Проверка исходных данных"), text));
    out += kCsvLineEnd;
    for (const FilterSweepRow& row : sweep.rows) {
        appendInputAndResults(out, row, input, kFilterSweepResults);
        out += kCsvSeparator;
        appendCsvText(out, wordOf(filterVerdictText(row.verdict), text));
        out += kCsvLineEnd;
    }
    return out;
}

// Builds the choke table in the same way, but without a closing verdict column, since choke rows
// have none.
std::string sweepCsv(const ChokeSweep& sweep, const SweepTextLookup& text) {
    const SweepQuantity* input = findQuantity(kChokeSweepInputs, sweep.inputControlId);
    std::string out;
    appendInputHeader(out, input, text);
    for (const SweepQuantity& result : kChokeSweepResults) {
        out += kCsvSeparator;
        appendCsvText(out, sweepQuantityTitle(result, text));
    }
    out += kCsvLineEnd;
    for (const ChokeSweepRow& row : sweep.rows) {
        appendInputAndResults(out, row, input, kChokeSweepResults);
        out += kCsvLineEnd;
    }
    return out;
}

}  // namespace kivet
