// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_netlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "simulation_text_support.h"

namespace kivet {
namespace {

// Checks the text of the SPICE netlist built for a supply run and the messages that refuse
// unusable inputs. Table rows pair a design record and a run request, in some tests also a
// rectifier model and a half-winding, with the cards or the message expected. The builder returns
// one card per string, title first; the validator returns an empty string for inputs it accepts.
// Cards are mostly compared as exact text, so a changed digit, order or spelling fails, while
// other tests parse the numbers back to show that no precision is lost on the way into the text.
constexpr float kInf = std::numeric_limits<float>::infinity();
// A NaN fails every ordered comparison, so a check written as "refuse if value <= 0" would let it
// through, and infinity passes a plain test for a positive value. The input tables use both to
// show that finiteness is tested as well as sign.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Parses the whole text as one double, independent of the locale. If parsing fails the result
// stays NaN, which equals nothing, so the caller's EXPECT_EQ fails too instead of comparing with a
// plausible number.
double readBack(const std::string& text) {
    double value = std::numeric_limits<double>::quiet_NaN();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(error, std::errc{}) << text;
    // from_chars stops at the first character it cannot use and still reports success, so "7x"
    // would read as 7 without this check.
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return value;
}

// One run and its complete netlist. The cards are compared as a whole list, so an extra, missing
// or moved card fails the row.
struct NetlistCase {
    const char* name;
    DesignState record;
    SupplyRunRequest request;
    std::vector<std::string> expected;  // every card after the title
};

// Builds a record from seven neighbouring floats, so two swapped arguments still compile; the
// order is voltage, resistance, inductance, capacitance, quiescent current, harmonic amplitude,
// mains frequency. Fields not set here keep the record's defaults.
DesignState with(float voltage, float resistance, float inductance, float capacitance,
                 float quiescent, float harmonic, float mains) {
    DesignState record;
    record.voltage = voltage;
    record.resistance = resistance;
    record.inductance = inductance;
    record.capacitance = capacitance;
    record.quiescentCurrent = quiescent;
    record.harmonicAmplitude = harmonic;
    record.mainsFrequency = mains;
    return record;
}

TEST(SupplyNetlist, WritesTheCircuitOfEachRun) {
    // Worked numbers for the defaults: the winding's amplitude is 400 * sqrt(2) = 565.685 V, with
    // the opposite sign on the second winding, and the largest step is 1/50/400 = 5e-05 s. The
    // capacitance prints as 0.0015999999595806003 because 0.0016f is widened to double before it
    // is written. VBRK feeds only its own resistor, but its edges at each half period's start and
    // middle are breakpoints the solver must step on. The phase of 90 in the harmonic load makes
    // the sine a cosine, at its crest at t = 0.
    const NetlistCase cases[] = {
        {"defaults, quiescent",
         DesignState{},
         {SupplyRunKind::Quiescent, 10.0, 20.0},
         {"VWA wa 0 SIN(0 565.685424949238 50)",
          "VWB wb 0 SIN(0 -565.685424949238 50)",
          "VIA wa aa 0",
          "VIB wb ab 0",
          "DA aa k VALVE",
          "DB ab k VALVE",
          "RS k ch 150",
          "LCH ch out 7 IC=0",
          "COUT out 0 0.0015999999595806003 IC=0",
          "ILOAD 0 load_ld DC 0.20000000298023224",
          "RLOAD_LD load_ld 0 1",
          "ELOAD_ON load_on 0 out 0 1",
          "DLOAD_ON load_on load_pk ONSET",
          "CLOAD_ON load_pk 0 1e-06 IC=0",
          "BLOAD_ON out 0 I=v(load_ld)*min(1,max(v(load_pk),0)/164.99999977648258)",
          "VBRK brk 0 PULSE(0 1 0 1e-09 1e-09 0.005 0.01)",
          "RBRK brk 0 1",
          ".model ONSET D(IS=1e-09)",
          ".model VALVE D(IS=1e-09 N=0.01)",
          ".options reltol=1e-07",
          ".tran 0.02 20 0 5e-05 uic",
          ".save v(out) v(k) i(lch) i(via) i(vib)",
          ".end"}},
        // The harmonic's period over 1200 is shorter than the mains' over 400: it sets the step.
        {"harmonic above the mains",
         DesignState{},
         {SupplyRunKind::Harmonic, 200.0, 3.5},
         {"VWA wa 0 SIN(0 565.685424949238 50)",
          "VWB wb 0 SIN(0 -565.685424949238 50)",
          "VIA wa aa 0",
          "VIB wb ab 0",
          "DA aa k VALVE",
          "DB ab k VALVE",
          "RS k ch 150",
          "LCH ch out 7 IC=0",
          "COUT out 0 0.0015999999595806003 IC=0",
          "ILOAD 0 load_ld SIN(0.20000000298023224 0.10000000149011612 200 0 0 90)",
          "RLOAD_LD load_ld 0 1",
          "ELOAD_ON load_on 0 out 0 1",
          "DLOAD_ON load_on load_pk ONSET",
          "CLOAD_ON load_pk 0 1e-06 IC=0",
          "BLOAD_ON out 0 I=v(load_ld)*min(1,max(v(load_pk),0)/164.99999977648258)",
          "VBRK brk 0 PULSE(0 1 0 1e-09 1e-09 0.005 0.01)",
          "RBRK brk 0 1",
          ".model ONSET D(IS=1e-09)",
          ".model VALVE D(IS=1e-09 N=0.01)",
          ".options reltol=1e-07",
          ".tran 0.0035 3.5 0 4.166666666666667e-06 uic",
          ".save v(out) v(k) i(lch) i(via) i(vib)",
          ".end"}},
        // No load card at all; a zero resistance is a short.
        {"no load, no resistance, 60 Hz mains",
         with(230.7f, 0.0f, 12.5f, 47e-6f, 0.2f, 0.1f, 60.0f),
         {SupplyRunKind::NoLoad, 10.0, 1.0},
         {"VWA wa 0 SIN(0 326.25906452363574 60)", "VWB wb 0 SIN(0 -326.25906452363574 60)",
          "VIA wa aa 0", "VIB wb ab 0", "DA aa k VALVE", "DB ab k VALVE", "VRS k ch 0",
          "LCH ch out 12.5 IC=0", "COUT out 0 4.70000013592653e-05 IC=0",
          std::string("VBRK brk 0 PULSE(0 1 0 8.333333333333332e-10 8.333333333333332e-10 ") +
              "0.004166666666666667 0.008333333333333333)",
          "RBRK brk 0 1", ".model VALVE D(IS=1e-09 N=0.01)", ".options reltol=1e-07",
          ".tran 0.001 1 0 4.1666666666666665e-05 uic", ".save v(out) v(k) i(lch) i(via) i(vib)",
          ".end"}},
    };
    // The request goes straight to the builder without the input check, which is why the row with
    // R = 0 yields a netlist here although the check refuses such a run.
    for (const NetlistCase& c : cases) {
        // A fatal assertion must follow this call: front() and begin() + 1 below are undefined on
        // an empty vector.
        const std::vector<std::string> lines = buildSupplyNetlist(c.record, c.request);
        ASSERT_FALSE(lines.empty()) << c.name;
        // The engine takes the first line as the title, whatever it says.
        EXPECT_EQ(lines.front().rfind("* ", 0), 0u) << c.name;
        // The title is left out of the comparison, so its wording may change freely as long as it
        // starts with "* ".
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.expected) << c.name;
    }
}

// Each number written must parse back to exactly the double that the record's float widens to.
// Rounding to six digits, say, would pass with round defaults but not with these values.
TEST(SupplyNetlist, NumbersReadBackToTheRecordsValues) {
    // Values with every digit of their float32 significant.
    const DesignState record = with(401.37f, 151.33f, 7.0123f, 0.00161234f, 0.20017f, 0.11f, 49.9f);
    const SupplyRunRequest request{SupplyRunKind::Harmonic, 9.87654321, 2.0};
    const std::vector<std::string> lines = buildSupplyNetlist(record, request);

    // Returns word number index, counted from 0, of the first card that starts with prefix, taking
    // spaces and parentheses as separators. "VWA wa 0 SIN(0 565.7 50)" splits into VWA, wa, 0,
    // SIN, 0, 565.7, 50, so 5 is the amplitude and 6 the frequency. The space that ends each
    // prefix keeps a longer card name from matching. A missing card or word gives an empty string,
    // which readBack reports as a failure.
    const auto field = [&](const std::string& prefix, std::size_t index) {
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                std::vector<std::string> words;
                std::string word;
                for (const char ch : line) {
                    if (ch == ' ' || ch == '(' || ch == ')') {
                        // Two separators in a row, or one at the end as in "50)", must not add an
                        // empty word, or the indexes after it would shift.
                        if (!word.empty())
                            words.push_back(word);
                        word.clear();
                    } else {
                        word += ch;
                    }
                }
                // A card such as "RS k ch 150" ends without a separator, so its last word is still
                // pending when the loop ends.
                if (!word.empty())
                    words.push_back(word);
                return index < words.size() ? words[index] : std::string();
            }
        }
        return std::string();
    };
    // The voltage is widened before the multiplication. A product formed in float would differ in
    // its low digits, and the comparisons below allow no tolerance.
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    EXPECT_EQ(readBack(field("VWA ", 5)), crest);
    EXPECT_EQ(readBack(field("VWB ", 5)), -crest);
    EXPECT_EQ(readBack(field("VWA ", 6)), static_cast<double>(record.mainsFrequency));
    EXPECT_EQ(readBack(field("RS ", 3)), static_cast<double>(record.resistance));
    EXPECT_EQ(readBack(field("LCH ", 3)), static_cast<double>(record.inductance));
    EXPECT_EQ(readBack(field("COUT ", 3)), static_cast<double>(record.capacitance));
    // In a harmonic run the load card is "ILOAD 0 load_ld SIN(mean amplitude frequency ...", so
    // words 4, 5 and 6 are the quiescent current, the swing and its frequency.
    EXPECT_EQ(readBack(field("ILOAD ", 4)), static_cast<double>(record.quiescentCurrent));
    EXPECT_EQ(readBack(field("ILOAD ", 5)), static_cast<double>(record.harmonicAmplitude));
    EXPECT_EQ(readBack(field("ILOAD ", 6)), 9.87654321);
    EXPECT_EQ(readBack(field(".tran ", 2)), 2.0);
    EXPECT_EQ(readBack(field(".tran ", 4)), maximumStep(record, request));
    // The mains sets the step here: 1/49.9/400 = 5.01e-5 s is shorter than the harmonic's
    // 1/9.877/1200 = 8.44e-5 s.
    EXPECT_EQ(maximumStep(record, request), 1.0 / static_cast<double>(record.mainsFrequency) / 400);
}

// One set of inputs and the exact text expected from the check, shown through name when it fails.
struct InputCase {
    const char* name;
    DesignState record;
    SupplyRunRequest request;
    std::string message;  // empty: accepted
};

// Starts from the default record and lets change spoil it, so a row differs from an accepted
// design only in what it names. The parameter is a plain function pointer: a lambda that captures
// something does not convert to it.
DesignState changed(void (*change)(DesignState&)) {
    DesignState record;
    change(record);
    return record;
}

// Each check is tried both where the run depends on the value and where it does not: the quiescent
// current is ignored without a load, and the harmonic's amplitude and frequency are ignored in a
// quiescent run.
TEST(SupplyNetlist, ChecksTheInputsEachRunDependsOn) {
    const SupplyRunRequest quiescent{SupplyRunKind::Quiescent, 10.0, 20.0};
    const SupplyRunRequest harmonic{SupplyRunKind::Harmonic, 10.0, 20.0};
    const SupplyRunRequest noLoad{SupplyRunKind::NoLoad, 10.0, 20.0};
    const std::string u = "Напряжение U должно быть конечным и положительным";
    const std::string r = "Сопротивление R должно быть конечным и неотрицательным";
    const std::string l = "Индуктивность L должна быть конечной и положительной";
    const std::string c = "Ёмкость C должна быть конечной и положительной";
    const std::string f = "Частота сети должна быть конечной и положительной";
    const std::string io = "Ток покоя Io должен быть конечным и неотрицательным";
    const std::string i1 = "Амплитуда гармоники тока I1 должна быть конечной и неотрицательной";
    const std::string fh = "Частота гармоники тока должна быть конечной и положительной";
    const std::string t = "Время моделирования должно быть конечным и положительным";
    // The bound itself is accepted: 0.001f widens to slightly more than 0.001, while 0.0009f falls
    // below. Zero gets this message, and a negative R gets the one about sign and finiteness.
    const std::string tinyR =
        "Сопротивление R слишком мало: с R меньше 0.001 Ом решатель не может сделать шаг. "
        "Задайте сопротивление обмотки, вентиля и дросселя";
    // The shortest time follows the mains: 5/50 = 0.1 s, but 5/60 = 0.0833 s, so 0.08 s at 60 Hz
    // is refused with that figure in its message. Equality passes, as the row with exactly 0.1 s
    // shows.
    const InputCase cases[] = {
        {"defaults", DesignState{}, quiescent, ""},
        {"U = 0", changed([](DesignState& s) { s.voltage = 0.0f; }), quiescent, u},
        {"U < 0", changed([](DesignState& s) { s.voltage = -400.0f; }), noLoad, u},
        {"U NaN", changed([](DesignState& s) { s.voltage = kNaN; }), harmonic, u},
        {"U inf", changed([](DesignState& s) { s.voltage = kInf; }), quiescent, u},
        // ngspice cannot take a first step with no resistance in the current's path.
        {"R = 0", changed([](DesignState& s) { s.resistance = 0.0f; }), quiescent, tinyR},
        {"R below a milliohm", changed([](DesignState& s) { s.resistance = 0.0009f; }), noLoad,
         tinyR},
        {"R of a milliohm", changed([](DesignState& s) { s.resistance = 0.001f; }), quiescent, ""},
        {"R < 0", changed([](DesignState& s) { s.resistance = -10.0f; }), quiescent, r},
        {"R inf", changed([](DesignState& s) { s.resistance = kInf; }), noLoad, r},
        {"L = 0", changed([](DesignState& s) { s.inductance = 0.0f; }), quiescent, l},
        {"L NaN", changed([](DesignState& s) { s.inductance = kNaN; }), quiescent, l},
        {"C = 0", changed([](DesignState& s) { s.capacitance = 0.0f; }), quiescent, c},
        {"C < 0", changed([](DesignState& s) { s.capacitance = -1e-3f; }), harmonic, c},
        {"f = 0", changed([](DesignState& s) { s.mainsFrequency = 0.0f; }), quiescent, f},
        {"f inf", changed([](DesignState& s) { s.mainsFrequency = kInf; }), quiescent, f},
        {"Io = 0 runs", changed([](DesignState& s) { s.quiescentCurrent = 0.0f; }), quiescent, ""},
        {"Io < 0", changed([](DesignState& s) { s.quiescentCurrent = -0.1f; }), quiescent, io},
        {"Io NaN", changed([](DesignState& s) { s.quiescentCurrent = kNaN; }), harmonic, io},
        {"Io unused without load", changed([](DesignState& s) { s.quiescentCurrent = kNaN; }),
         noLoad, ""},
        {"I1 < 0", changed([](DesignState& s) { s.harmonicAmplitude = -0.1f; }), harmonic, i1},
        {"I1 inf", changed([](DesignState& s) { s.harmonicAmplitude = kInf; }), harmonic, i1},
        {"I1 unused at rest", changed([](DesignState& s) { s.harmonicAmplitude = kNaN; }),
         quiescent, ""},
        {"harmonic at 0 Hz", DesignState{}, {SupplyRunKind::Harmonic, 0.0, 20.0}, fh},
        {"harmonic at NaN", DesignState{}, {SupplyRunKind::Harmonic, std::nan(""), 20.0}, fh},
        {"harmonic frequency unused at rest",
         DesignState{},
         {SupplyRunKind::Quiescent, -1, 20},
         ""},
        {"no time", DesignState{}, {SupplyRunKind::Quiescent, 10.0, 0.0}, t},
        // Five mains periods at least, whatever the run.
        {"a nanosecond",
         DesignState{},
         {SupplyRunKind::Quiescent, 10.0, 1e-9},
         "Предел времени слишком мал: не менее 0.1 с, пяти периодов сети"},
        {"just under five periods",
         DesignState{},
         {SupplyRunKind::NoLoad, 10.0, 0.0999},
         "Предел времени слишком мал: не менее 0.1 с, пяти периодов сети"},
        {"five periods", DesignState{}, {SupplyRunKind::Harmonic, 10.0, 0.1}, ""},
        {"five periods of 60 Hz mains",
         changed([](DesignState& s) { s.mainsFrequency = 60.0f; }),
         {SupplyRunKind::Quiescent, 10.0, 0.08},
         "Предел времени слишком мал: не менее 0.0833 с, пяти периодов сети"},
        {"infinite time", DesignState{}, {SupplyRunKind::NoLoad, 10.0, HUGE_VAL}, t},
        // A limit the steps cannot reach is no reason to refuse: the run ends there.
        {"longer than the steps reach", DesignState{}, {SupplyRunKind::NoLoad, 10.0, 1e6}, ""},
        // 250 mains periods: five periods of the limit at 800 steps a period take a million.
        {"the highest harmonic", DesignState{}, {SupplyRunKind::Harmonic, 12500.0, 20.0}, ""},
        {"above the highest harmonic",
         DesignState{},
         {SupplyRunKind::Harmonic, 12501.0, 20.0},
         "Частота гармоники тока слишком высока для моделирования: не более 12500 Гц"},
        // The first failing check speaks.
        {"U and C both bad", changed([](DesignState& s) {
             s.voltage = 0.0f;
             s.capacitance = 0.0f;
         }),
         quiescent, u},
    };
    for (const InputCase& ic : cases) {
        // The comparison is not fatal, so one wrong message does not hide the rows after it.
        EXPECT_EQ(validateSimulationInputs(ic.record, ic.request), ic.message) << ic.name;
    }
}

// A run's limit and largest step at each harmonic frequency the check accepts: the default limit
// is never refused, a run never takes more than a million of its largest steps, and never fewer
// than 800 of them a harmonic period, which keeps the solver's phase error on the swing within
// 5.2e-6. A frequency no run can take is refused as a frequency.
TEST(SupplyNetlist, EveryAcceptedFrequencyRunsWithinTheStepCount) {
    const std::string tooHigh =
        "Частота гармоники тока слишком высока для моделирования: не более 12500 Гц";
    // The step count decides each row. At 50 Hz, 20 s hold 1000 periods, which leaves a million /
    // 1000 = 1000 steps a period, or 2e-5 s. At 95 Hz the same 20 s would leave only 526, so 800
    // are kept and the run ends at 1e6 / 800 / 95 = 13.16 s; with a limit of 8 s, 1200 steps a
    // period need just 912000 and fit. At 10 Hz the mains step of 5e-5 s ends a long run at 50 s.
    const struct {
        double frequency;  // Hz
        double limit;      // s, as the user sets it
        std::string message;
        double runLimit;  // s, as the run goes on
        double step;      // s
    } cases[] = {
        // The mains period over 400 sets the step below 125 Hz / 3.
        {0.01, 20.0, "", 20.0, 5e-5},
        {10.0, 20.0, "", 20.0, 5e-5},
        // 1200 steps a harmonic period fit in 20 s up to 41.7 Hz; above, fewer steps a period.
        {41.0, 20.0, "", 20.0, 1.0 / 41.0 / 1200},
        {50.0, 20.0, "", 20.0, 2e-5},
        {62.5, 20.0, "", 20.0, 2e-5},
        // From 62.5 Hz on 800 steps a period end the run before the default limit.
        {95.0, 20.0, "", 1e6 / 800 / 95.0, 1.0 / 95.0 / 800},
        {95.0, 8.0, "", 8.0, 1.0 / 95.0 / 1200},
        {1000.0, 20.0, "", 1.25, 1.25e-6},
        {12500.0, 20.0, "", 0.1, 1e-7},
        {12500.0, 0.1, "", 0.1, 1e-7},
        {12501.0, 20.0, tooHigh, 0.0, 0.0},
        {1e300, 20.0, tooHigh, 0.0, 0.0},
        // A long limit at a low harmonic: a million mains steps.
        {10.0, 1e4, "", 50.0, 5e-5},
    };
    const DesignState record;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        SCOPED_TRACE(c.limit);
        SupplyRunRequest request{SupplyRunKind::Harmonic, c.frequency, c.limit};
        // Fatal, because the limit and step below have a meaning only for a request that was
        // accepted or refused as the row says.
        ASSERT_EQ(validateSimulationInputs(record, request), c.message);
        if (!c.message.empty()) {
            continue;
        }
        // The tolerance is relative, as the expected values run from 1e-7 s steps to 50 s limits.
        EXPECT_NEAR(runStopTime(record, request), c.runLimit, 1e-12 * c.runLimit);
        // The limit must be shortened before the step is asked for, since the step depends on it:
        // 95 Hz takes 1/95/800 s in a run of 13.16 s but 1/95/1200 s in one of 8 s.
        request.stopTime = runStopTime(record, request);
        const double step = maximumStep(record, request);
        EXPECT_NEAR(step, c.step, 1e-12 * c.step);
        // Several rows lie exactly on a bound, such as 12500 Hz with 0.1 s / 1e-7 s = a million
        // steps and 800 steps a period, so both bounds need room for rounding.
        EXPECT_LE(request.stopTime / step, 1e6 * (1 + 1e-12));
        EXPECT_GE(1.0 / c.frequency / step, 800.0 * (1 - 1e-12));
    }
}

// The model chooses the cards between anode and cathode and also how much of R stays in the common
// series resistor, because a model that brings its own drop replaces the rectifier's share R3.
TEST(SupplyNetlist, DrawsTheRectifierByTheChosenModel) {
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 20.0};
    RectifierModel valve;
    // The valve law is i = K u^1.5, with K chosen so that the curve passes through the drop point,
    // here 50 V at 0.275 A.
    valve.kind = RectifierModelKind::ValveLaw;
    valve.dropVoltage = 50.0;
    valve.dropCurrent = 0.275;
    RectifierModel silicon;
    silicon.kind = RectifierModelKind::Silicon;
    // A copy of the valve law with its drop point, so only the share differs: 150 - 150 = 0 leaves
    // a zero-volt source in place of RS.
    RectifierModel corrected = valve;
    corrected.rectifierShare = 150.0;  // all of R: the series resistor becomes a short

    // Looks for the exact card anywhere in the list, so this test does not fix the order of the
    // cards.
    const auto has = [](const std::vector<std::string>& lines, const std::string& card) {
        for (const std::string& line : lines) {
            if (line == card) {
                return true;
            }
        }
        return false;
    };
    // K = 0.275 / 50^1.5, written so that it reads back to the same double.
    const double k = 0.275 / std::pow(50.0, 1.5);
    const std::vector<std::string> law = buildSupplyNetlist(DesignState{}, request, valve);
    const std::string kText = spiceNumber(k);
    EXPECT_EQ(readBack(kText), k);
    // max(..., 0) stops the 3/2 power law for reverse voltage; the term 1e-9*v remains, so a
    // blocked valve at -400 V still carries -4e-7 A rather than exactly zero.
    EXPECT_TRUE(has(law, "BA aa k I=" + kText + "*pwr(max(v(aa,k),0),1.5)+1e-9*v(aa,k)"));
    EXPECT_TRUE(has(law, "BB ab k I=" + kText + "*pwr(max(v(ab,k),0),1.5)+1e-9*v(ab,k)"));
    // R = 150 less the choke window's R3 = 125.
    EXPECT_TRUE(has(law, "RS k ch 25"));
    // The diodes and their model card must both disappear; a diode left beside the law's source
    // would be a second path for the same current.
    EXPECT_FALSE(has(law, "DA aa k VALVE"));
    EXPECT_FALSE(has(law, ".model VALVE D(IS=1e-09 N=0.01)"));

    const std::vector<std::string> si = buildSupplyNetlist(DesignState{}, request, silicon);
    EXPECT_TRUE(has(si, "DA aa k SILICON"));
    EXPECT_TRUE(has(si, "DB ab k SILICON"));
    EXPECT_TRUE(has(si, ".model SILICON D(IS=7.02767e-09 N=1.80803 RS=0.0341512)"));
    // Silicon replaces R3 just as the valve law does, so the common resistor is again 150 - 125 =
    // 25.
    EXPECT_TRUE(has(si, "RS k ch 25"));

    EXPECT_TRUE(has(buildSupplyNetlist(DesignState{}, request, corrected), "VRS k ch 0"));
    // The ideal diode keeps the whole R, as the analysis does.
    EXPECT_TRUE(has(buildSupplyNetlist(DesignState{}, request, RectifierModel{}), "RS k ch 150"));
}

TEST(SupplyNetlist, ChecksTheRectifierModel) {
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 20.0};
    const std::string drop = "Падение напряжения на вентиле и его ток должны быть положительными";
    const std::string diode = "Параметры модели диода недопустимы";
    const std::string share = "Сопротивление выпрямителя R3 должно лежать между 0 и R";
    // A change applied to a valve-law model, and the message expected for it with the default
    // record, whose R is 150.
    struct ModelCase {
        const char* name;
        void (*change)(RectifierModel&);
        std::string message;
    };
    // The share may take all of R but no more: 150 passes and 150.5 does not. The rows that switch
    // to silicon spoil one diode parameter each.
    const ModelCase cases[] = {
        {"valve law", [](RectifierModel&) {}, ""},
        {"zero drop", [](RectifierModel& m) { m.dropVoltage = 0.0; }, drop},
        {"negative current", [](RectifierModel& m) { m.dropCurrent = -0.2; }, drop},
        {"infinite drop", [](RectifierModel& m) { m.dropVoltage = HUGE_VAL; }, drop},
        {"R3 = R", [](RectifierModel& m) { m.rectifierShare = 150.0; }, ""},
        {"R3 above R", [](RectifierModel& m) { m.rectifierShare = 150.5; }, share},
        {"R3 negative", [](RectifierModel& m) { m.rectifierShare = -1.0; }, share},
        {"R3 NaN", [](RectifierModel& m) { m.rectifierShare = std::nan(""); }, share},
        {"silicon", [](RectifierModel& m) { m.kind = RectifierModelKind::Silicon; }, ""},
        {"silicon IS = 0",
         [](RectifierModel& m) {
             m.kind = RectifierModelKind::Silicon;
             m.saturationCurrent = 0.0;
         },
         diode},
        {"silicon RS < 0",
         [](RectifierModel& m) {
             m.kind = RectifierModelKind::Silicon;
             m.ohmicResistance = -0.1;
         },
         diode},
        // The ideal diode never reads the drop point or the share.
        {"ideal ignores the rest",
         [](RectifierModel& m) {
             m.kind = RectifierModelKind::Ideal;
             m.dropVoltage = 0.0;
             m.rectifierShare = -5.0;
         },
         ""},
    };
    for (const ModelCase& c : cases) {
        RectifierModel model;
        // Set before the row's change, so that a row can still choose silicon or the ideal diode.
        model.kind = RectifierModelKind::ValveLaw;
        c.change(model);
        EXPECT_EQ(validateSimulationInputs(DesignState{}, request, model), c.message) << c.name;
    }
}

// The cards from the second winding's source to the valves' model, and the options and the
// saved vectors, for the transformer's half-winding as the ratings give it. R1 = 20 of R = 150.
TEST(SupplyNetlist, PutsTheHalfWindingInEachAnodesPath) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    // The law's tail for the first anode only. The second anode's cards are spelled out in the
    // rows because the node name occurs twice in the expression.
    const std::string law = "*pwr(max(v(aa,k),0),1.5)+1e-9*v(aa,k)";
    // This is 0.275 / 50^1.5, the constant of a 50 V, 0.275 A drop point, although the model above
    // sets neither value.
    const std::string k = "I=0.0007778174593052024";
    // A resistor and capacitor in series, placed across each winding inductance. With L = 0.01 H
    // and tau = 2e-5 s they are 2 * 0.01 / 2e-5 = 1000 ohm and 4e-10 / 0.01 = 4e-8 F. The odd last
    // digits come from double arithmetic and are compared as text, so reordering the operations in
    // the builder can fail the row.
    const std::vector<std::string> damping = {
        "RDA ra da 999.9999999999999", "CDA da la 4.000000000000001e-08 IC=0",
        "RDB rb db 999.9999999999999", "CDB db lb 4.000000000000001e-08 IC=0"};
    struct Case {
        const char* name;
        float r1;  // the choke window's transformer share of R = 150
        RectifierModel rectifier;
        HalfWinding winding;
        std::vector<std::string> path;  // after VWB, up to the load
        std::string options;
        std::string saved;
    };
    const std::string plainSave = ".save v(out) v(k) i(lch) i(via) i(vib)";
    // Without a winding the zero-volt source VIA ties aa to the transformer's source, so the anode
    // voltage is the known sine. With a resistance or inductance between them it is not, and has
    // to be saved.
    const std::string anodeSave = plainSave + " v(aa) v(ab)";
    // The common resistor is what remains of R once the modelled parts are taken out: 150 - 20 =
    // 130 with a winding resistance, 150 - 20 - 125 = 5 with the valve law as well, and 150 - 25 -
    // 125 = 0, a short, in the last row. The 50 ohm in each half is the winding's own value, not
    // the R1 that was removed.
    const Case cases[] = {
        // Nothing given: the circuit as it always was, whatever R1.
        {"empty, ideal",
         20.0f,
         {},
         {},
         {"VIA wa aa 0", "VIB wb ab 0", "DA aa k VALVE", "DB ab k VALVE", "RS k ch 150"},
         ".options reltol=1e-07",
         plainSave},
        {"empty, valve law",
         20.0f,
         valve,
         {},
         {"VIA wa aa 0", "VIB wb ab 0", "BA aa k " + k + law,
          "BB ab k " + k + "*pwr(max(v(ab,k),0),1.5)+1e-9*v(ab,k)", "RS k ch 25"},
         ".options reltol=1e-07",
         plainSave},
        // The resistance leaves R1 out of the common path and goes into each half's.
        {"resistance, ideal",
         20.0f,
         {},
         {50.0, std::nullopt},
         {"RWA wa ra 50", "RWB wb rb 50", "VIA ra aa 0", "VIB rb ab 0", "DA aa k VALVE",
          "DB ab k VALVE", "RS k ch 130"},
         ".options reltol=1e-07",
         anodeSave},
        // The inductance changes no resistance; tau = 20 us at 50 Hz, 2 L / tau, tau^2 / L.
        {"inductance, ideal",
         20.0f,
         {},
         {std::nullopt, 0.01},
         {"LWA wa la 0.01 IC=0", "LWB wb lb 0.01 IC=0", "RDA wa da 999.9999999999999",
          "CDA da la 4.000000000000001e-08 IC=0", "RDB wb db 999.9999999999999",
          "CDB db lb 4.000000000000001e-08 IC=0", "VIA la aa 0", "VIB lb ab 0", "DA aa k VALVE",
          "DB ab k VALVE", "RS k ch 150"},
         ".options reltol=1e-07 abstol=1e-06",
         anodeSave},
        // R - R1 - R3 = 150 - 20 - 125 in common.
        {"both, valve law",
         20.0f,
         valve,
         {50.0, 0.01},
         {"RWA wa ra 50", "RWB wb rb 50", "LWA ra la 0.01 IC=0", "LWB rb lb 0.01 IC=0", damping[0],
          damping[1], damping[2], damping[3], "VIA la aa 0", "VIB lb ab 0", "BA aa k " + k + law,
          "BB ab k " + k + "*pwr(max(v(ab,k),0),1.5)+1e-9*v(ab,k)", "RS k ch 5"},
         ".options reltol=1e-07 abstol=1e-06",
         anodeSave},
        // R1 = R - R3 leaves a short in common, as a rectifier share of all R does.
        {"resistance taking the rest of R",
         25.0f,
         valve,
         {5.0, std::nullopt},
         {"RWA wa ra 5", "RWB wb rb 5", "VIA ra aa 0", "VIB rb ab 0", "BA aa k " + k + law,
          "BB ab k " + k + "*pwr(max(v(ab,k),0),1.5)+1e-9*v(ab,k)", "VRS k ch 0"},
         ".options reltol=1e-07",
         anodeSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        record.transformerResistance = c.r1;
        const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 20.0};
        const std::vector<std::string> lines =
            buildSupplyNetlist(record, request, c.rectifier, c.winding);
        // Title, two sources, the path and the choke: the indexes used below reach 3 +
        // path.size(), so a shorter list must end the test first.
        ASSERT_GE(lines.size(), 4u + c.path.size());
        EXPECT_EQ(lines[1], "VWA wa 0 SIN(0 565.685424949238 50)");
        EXPECT_EQ(lines[2], "VWB wb 0 SIN(0 -565.685424949238 50)");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3,
                                           lines.begin() + 3 + static_cast<long>(c.path.size())),
                  c.path);
        // With the choke directly after the path, no unexpected card can stand between the two.
        EXPECT_EQ(lines[3 + c.path.size()], "LCH ch out 7 IC=0");
        const auto has = [&](const std::string& card) {
            return std::find(lines.begin(), lines.end(), card) != lines.end();
        };
        EXPECT_TRUE(has(c.options));
        EXPECT_TRUE(has(c.saved));
        // The predicate has to agree with the vectors the netlist saves, or a reader of the
        // results would look for anode voltages that are not there, or miss those that are.
        EXPECT_EQ(windingInAnodePath(c.winding), c.saved == anodeSave);
        if (c.winding.empty()) {
            // An empty winding must give the same netlist, card for card, as leaving the argument
            // out.
            EXPECT_EQ(lines, buildSupplyNetlist(record, request, c.rectifier));
        }
    }
}

// R1 is checked only when a winding resistance is given, since only then is it taken out of the
// common path. Its upper bound is R, or R less R3 when the rectifier model replaces that share.
TEST(SupplyNetlist, ChecksTheHalfWinding) {
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 20.0};
    const std::string values =
        "Сопротивление и индуктивность рассеяния полуобмотки должны быть конечными и "
        "неотрицательными";
    const std::string share =
        "Сопротивление трансформатора R1 по окну дросселя должно лежать между 0 и R (вместе с "
        "R3, если его заменяет модель выпрямителя)";
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    struct Case {
        const char* name;
        float r1;  // the choke window's transformer share of R = 150, R3 = 125
        RectifierModel rectifier;
        HalfWinding winding;
        std::string message;
    };
    // The rounding row adds up to about 150.00001, over R by less than the 1.5e-5 between
    // neighbouring floats near 150, and must pass; 26 + 125 = 151 is a real excess. Zero is a
    // valid resistance or inductance, distinct from a value not given.
    const Case cases[] = {
        {"empty ignores R1", -5.0f, {}, {}, ""},
        {"R1 = R", 150.0f, {}, {40.0, std::nullopt}, ""},
        {"R1 above R", 151.0f, {}, {40.0, std::nullopt}, share},
        {"R1 negative", -1.0f, {}, {40.0, std::nullopt}, share},
        {"R1 NaN", std::nanf(""), {}, {40.0, std::nullopt}, share},
        // An inductance alone leaves R1 where it was.
        {"inductance ignores R1", 151.0f, {}, {std::nullopt, 0.01}, ""},
        {"R1 + R3 = R", 25.0f, valve, {40.0, std::nullopt}, ""},
        {"R1 + R3 above R", 26.0f, valve, {40.0, std::nullopt}, share},
        // R = R1 + R3 stored as a float sum may round below the double sum of its parts.
        {"R1 + R3 = R within a float's rounding", 25.00001f, valve, {40.0, std::nullopt}, ""},
        {"zero resistance", 20.0f, {}, {0.0, std::nullopt}, ""},
        {"zero inductance", 20.0f, {}, {std::nullopt, 0.0}, ""},
        {"negative resistance", 20.0f, {}, {-1.0, std::nullopt}, values},
        {"infinite inductance", 20.0f, {}, {std::nullopt, HUGE_VAL}, values},
        {"NaN inductance", 20.0f, {}, {std::nullopt, std::nan("")}, values},
    };
    for (const Case& c : cases) {
        DesignState record;
        record.transformerResistance = c.r1;
        EXPECT_EQ(validateSimulationInputs(record, request, c.rectifier, c.winding), c.message)
            << c.name;
    }
}

}  // namespace
}  // namespace kivet
