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

namespace kivet {

using Kind = SweepNumberKind;

const std::array<SweepQuantity, 9> kFilterSweepInputs = {{
    {kTurnsEdit, "N", "N - число витков в дросселе", "", Kind::Integer},
    {kCoreAreaEdit, "S", "S - Сечение сердечника", "кв.см", Kind::Float32},
    {kVoltageEdit, "U", "U - эфф. напряжение тр-ра", "В", Kind::Float32},
    {kInductanceEdit, "L", "L - Индуктивность дросселя", "Гн", Kind::Float32},
    {kResistanceEdit, "R", "R - сумма всех акт. сопрот.", "Ом", Kind::Float32},
    // The scaled fields read back as a float32 times a double scale, which is no float32.
    {kCapacitanceEdit, "C", "C - емкость фильтра", "мкФ", Kind::Float64},
    {kMainsFrequencyEdit, "f сети", "Частота сети", "Гц", Kind::Float32},
    {kQuiescentCurrentEdit, "Io", "Io - Полный ток покоя", "мА", Kind::Float64},
    {kHarmonicAmplitudeEdit, "I1", "I1 - Амплитуда гармоники", "мА", Kind::Float64},
}};

const std::array<SweepQuantity, 15> kChokeSweepInputs = {{
    {kChokeCoreAreaEdit, "S", "S - Сечение сердечника дросселя", "кв.см", Kind::Float32},
    {kPermeabilityEdit, "μ", "Магнитная проницаемость железа в рабочей точке", "", Kind::Float32},
    {kPathLengthEdit, "Lc", "Lc - Длина магнитной линии в сердечнике дросселя", "см",
     Kind::Float32},
    {kAirGapEdit, "Xв", "Xв - Воздушный зазор в дросселе", "мм", Kind::Float32},
    {kWireDiameterEdit, "d", "Диаметр провода в дросселе без изоляции", "мм", Kind::Float32},
    {kWireDiameterInsulatedEdit, "dиз", "Диаметр провода в дросселе с изоляцией", "мм",
     Kind::Float32},
    {kInterlayerInsulationEdit, "Изоляция", "Толщина межслойной изоляции", "мм", Kind::Float32},
    {kLayerWidthEdit, "Ширина слоя", "Ширина слоя намотки", "мм", Kind::Float32},
    {kLayerCountEdit, "m", "m - Число слоев провода в катушке дросселя", "", Kind::Integer},
    {kMeanTurnLengthEdit, "Lv", "Lv - Средняя длина витка в катушке дросселя", "см", Kind::Float32},
    {kPrimaryResistanceEdit, "Rперв", "Сопротивление первички трансформатора", "Ом", Kind::Float32},
    {kSecondaryResistanceEdit, "Rвтор", "Сопротивление вторички трансформатора", "Ом",
     Kind::Float32},
    {kMainsVoltageEdit, "Uсети", "Напряжение сети", "В", Kind::Float32},
    {kChokeVoltageEdit, "Uef", "Uef - Напряжение хол. хода вторички тр-ра", "В", Kind::Float32},
    {kRectifierResistanceEdit, "R3", "R3 - Сопротивл. выпрямительного элемента (кенотрона)", "Ом",
     Kind::Float32},
}};

const std::array<SweepQuantity, kFilterSweepResultCount> kFilterSweepResults = {{
    {kSweepDcVoltage, "Uo", "Uo - Пост. составл. напряжения", "В", Kind::Float32},
    {kSweepRipplePeakToPeak, "Пульсации",
     "Амплитуда пульсаций выходного напряжения от пика до пика (при I1=0)", "мВ", Kind::Float32},
    {kSweepRippleRms, "Пульсации эфф.", "Эффективное значение пульсаций (при I1=0)", "мВ",
     Kind::Float64},
    {kSweepDangerousFrequency, "f опасн.", "Наиболее опасная частота", "Гц", Kind::Float64},
    {kSweepResonantFrequency, "f0", "Резонансная частота фильтра", "Гц", Kind::Float32},
    {kSweepDcInduction, "Bo", "Bo - Индукция постоянного подмагничивания", "Тл", Kind::Float32},
    {kSweepMaxInduction, "Bmax", "Bmax - Наибольшая индукция в дросселе", "Тл", Kind::Float32},
    {kSweepMinInduction, "Bmin", "Bmin - Наименьшая индукция в дросселе", "Тл", Kind::Float32},
    {kSweepMinInductance, "Lmin", "Критерий индуктивного характера нагрузки: L > Lmin", "Гн",
     Kind::Float32},
}};

const std::array<SweepQuantity, kChokeSweepResultCount> kChokeSweepResults = {{
    {kSweepTurnsPerLayer, "n", "n - Число витков в одном слое", "", Kind::Integer},
    {kSweepChokeTurns, "N", "N - Общее число витков в дросселе", "", Kind::Integer},
    {kSweepWindingThickness, "Толщина намотки", "Общая толщина слоев намотки", "мм", Kind::Float32},
    {kSweepTransformerResistance, "R1", "R1 - Сопротивление трансформатора", "Ом", Kind::Float32},
    {kSweepChokeResistance, "R2", "R2 - Сопротивление дросселя", "Ом", Kind::Float32},
    {kSweepChokeInductance, "L", "L - Индуктивность дросселя", "Гн", Kind::Float32},
    {kSweepChokeTotalResistance, "R", "R = R1 + R2 + R3 - Суммарное актив. сопр.", "Ом",
     Kind::Float32},
}};

SweepRangeError validateSweepRange(const SweepRange& range) {
    if (!std::isfinite(range.from) || !std::isfinite(range.to)) {
        return SweepRangeError::NonFiniteBound;
    }
    if (range.points < kMinSweepPoints || range.points > kMaxSweepPoints) {
        return SweepRangeError::PointCount;
    }
    if (!(range.from < range.to)) {
        return SweepRangeError::FromNotBelowTo;
    }
    if (range.scale == SweepScale::Logarithmic && !(range.from > 0.0)) {
        return SweepRangeError::NonPositiveLogBound;
    }
    return SweepRangeError::None;
}

const char* sweepRangeErrorText(SweepRangeError error) {
    switch (error) {
        case SweepRangeError::None:
            return "";
        case SweepRangeError::NonFiniteBound:
            return "Границы диапазона должны быть числами";
        case SweepRangeError::PointCount:
            return "Число точек должно быть от 2 до 10000";
        case SweepRangeError::FromNotBelowTo:
            return "Начало диапазона должно быть меньше конца";
        case SweepRangeError::NonPositiveLogBound:
            return "На логарифмической шкале границы должны быть больше нуля";
    }
    return "";
}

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
    values.push_back(range.from);
    for (int i = 1; i < range.points - 1; ++i) {
        const double t = static_cast<double>(i) / last;
        const double value = from * (1.0 - t) + to * t;
        values.push_back(logarithmic ? std::exp(value) : value);
    }
    values.push_back(range.to);
    return values;
}

std::string sweepQuantityTitle(const SweepQuantity& quantity) {
    std::string title = quantity.symbol;
    if (quantity.unit[0] != '\0') {
        title += ", ";
        title += quantity.unit;
    }
    return title;
}

const char* filterVerdictText(FilterVerdict verdict) {
    switch (verdict) {
        case FilterVerdict::Ok:
            return kVerdictOk;
        case FilterVerdict::InputError:
            return kVerdictInputError;
        case FilterVerdict::CutOff:
            return kVerdictCutOff;
    }
    return kVerdictOk;
}

namespace {

FilterVerdict verdictOf(const FilterTexts& texts) {
    for (const ControlText& text : texts) {
        if (text.controlId != kVerdictText) {
            continue;
        }
        if (text.text == kVerdictInputError) {
            return FilterVerdict::InputError;
        }
        if (text.text == kVerdictCutOff) {
            return FilterVerdict::CutOff;
        }
    }
    return FilterVerdict::Ok;
}

// One step: a copy of the record holding the step's value, analysed in place. `requested` is what
// was asked of the input.
FilterSweepRow filterRow(DesignState& design, const InputField& field, double requested) {
    FilterQuantities quantities;
    const FilterTexts texts = analyseFilter(design, quantities);

    FilterSweepRow row{};
    row.requested = requested;
    row.applied = inputShownValue(design, field);
    row.results[kSweepDcVoltage] = design.dcVoltage;
    row.results[kSweepRipplePeakToPeak] = quantities.ripplePeakToPeak;
    row.results[kSweepRippleRms] = quantities.rippleRms;
    row.results[kSweepDangerousFrequency] = quantities.dangerousFrequency;
    row.results[kSweepResonantFrequency] = design.resonantFrequency;
    row.results[kSweepDcInduction] = design.dcInduction;
    row.results[kSweepMaxInduction] = design.maxInduction;
    row.results[kSweepMinInduction] = design.minInduction;
    row.results[kSweepMinInductance] = design.minInductance;
    row.verdict = verdictOf(texts);
    return row;
}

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

FilterSweep sweepFilter(const DesignState& record, int inputControlId, const SweepRange& range) {
    FilterSweep sweep;
    sweep.inputControlId = inputControlId;
    const InputField* field = findMainInput(inputControlId);
    if (field == nullptr) {
        return sweep;
    }
    const std::vector<double> values = sweepValues(range);
    sweep.rows.reserve(values.size());
    for (const double value : values) {
        DesignState design = record;
        storeInputValue(design, *field, value);
        sweep.rows.push_back(filterRow(design, *field, value));
    }
    return sweep;
}

ChokeSweep sweepChoke(const DesignState& record, int inputControlId, const SweepRange& range) {
    ChokeSweep sweep;
    sweep.inputControlId = inputControlId;
    const InputField* field = findChokeInput(inputControlId);
    if (field == nullptr) {
        return sweep;
    }
    const std::vector<double> values = sweepValues(range);
    sweep.rows.reserve(values.size());
    for (const double value : values) {
        DesignState design = record;
        storeInputValue(design, *field, value);
        sweep.rows.push_back(chokeRow(design, *field, value));
    }
    return sweep;
}

std::optional<FilterSweepRow> filterDesignRow(const DesignState& record, int inputControlId) {
    const InputField* field = findMainInput(inputControlId);
    if (field == nullptr) {
        return std::nullopt;
    }
    DesignState design = record;
    return filterRow(design, *field, inputShownValue(record, *field));
}

std::optional<ChokeSweepRow> chokeDesignRow(const DesignState& record, int inputControlId) {
    const InputField* field = findChokeInput(inputControlId);
    if (field == nullptr) {
        return std::nullopt;
    }
    DesignState design = record;
    return chokeRow(design, *field, inputShownValue(record, *field));
}

namespace {

// The shortest text that reads back to the value in its own type; a value that is not of the
// kind it claims (a float32 column holding a double, a fractional count) falls back to the
// double's shortest text rather than lose digits.
void appendNumber(std::string& out, double value, SweepNumberKind kind) {
    if (std::isnan(value)) {
        out += "nan";  // to_chars would spell a negative NaN "-nan"
        return;
    }
    char buffer[64];
    std::to_chars_result result{};
    if (kind == Kind::Integer && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    } else if (kind == Kind::Float32 && static_cast<double>(static_cast<float>(value)) == value) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    out.append(buffer, result.ptr);
}

void appendText(std::string& out, std::string_view text) {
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

const SweepQuantity* findQuantity(std::span<const SweepQuantity> quantities, int id) {
    for (const SweepQuantity& quantity : quantities) {
        if (quantity.id == id) {
            return &quantity;
        }
    }
    return nullptr;
}

constexpr std::string_view kSeparator = ",";
constexpr std::string_view kLineEnd = "\r\n";

void appendInputHeader(std::string& out, const SweepQuantity* input) {
    const std::string symbol = input != nullptr ? input->symbol : "";
    const std::string unit =
        input != nullptr && input->unit[0] != '\0' ? std::string(", ") + input->unit : "";
    appendText(out, symbol + " (задано)" + unit);
    out += kSeparator;
    appendText(out, symbol + " (принято)" + unit);
}

template <typename Row, std::size_t kCount>
void appendInputAndResults(std::string& out, const Row& row, const SweepQuantity* input,
                           const std::array<SweepQuantity, kCount>& results) {
    appendNumber(out, row.requested, Kind::Float64);
    out += kSeparator;
    appendNumber(out, row.applied, input != nullptr ? input->kind : Kind::Float64);
    for (std::size_t i = 0; i < kCount; ++i) {
        out += kSeparator;
        appendNumber(out, row.results[i], results[i].kind);
    }
}

}  // namespace

std::string sweepCsv(const FilterSweep& sweep) {
    const SweepQuantity* input = findQuantity(kFilterSweepInputs, sweep.inputControlId);
    std::string out;
    appendInputHeader(out, input);
    for (const SweepQuantity& result : kFilterSweepResults) {
        out += kSeparator;
        appendText(out, sweepQuantityTitle(result));
    }
    out += kSeparator;
    appendText(out, "Проверка исходных данных");
    out += kLineEnd;
    for (const FilterSweepRow& row : sweep.rows) {
        appendInputAndResults(out, row, input, kFilterSweepResults);
        out += kSeparator;
        appendText(out, filterVerdictText(row.verdict));
        out += kLineEnd;
    }
    return out;
}

std::string sweepCsv(const ChokeSweep& sweep) {
    const SweepQuantity* input = findQuantity(kChokeSweepInputs, sweep.inputControlId);
    std::string out;
    appendInputHeader(out, input);
    for (const SweepQuantity& result : kChokeSweepResults) {
        out += kSeparator;
        appendText(out, sweepQuantityTitle(result));
    }
    out += kLineEnd;
    for (const ChokeSweepRow& row : sweep.rows) {
        appendInputAndResults(out, row, input, kChokeSweepResults);
        out += kLineEnd;
    }
    return out;
}

}  // namespace kivet
