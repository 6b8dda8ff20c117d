// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/translatable.h"

namespace kivet {

// One drawing operation of the output impedance plot, in client-area pixels: origin at the
// top-left corner, x to the right, y downward. A line starts where the previous move or line
// ended, covers its start pixel and not its end pixel, and uses the default one-pixel black pen.
// Text is placed by the top-left corner of its box and is UTF-8.
// The words of the plot's texts, which the window shows translated: the caption of the frequency
// axis, and the unit that ends the label at the top of the vertical axis.
enum class PlotWord : std::uint8_t { None, FrequencyCaption, ImpedanceUnit };

// Their Russian source texts, marked for translation; "" for None.
inline constexpr const char* kPlotFrequencyCaption = KIVET_TRANSLATE_NOOP("CoreText", "f, Гц");
inline constexpr const char* kPlotImpedanceUnit = KIVET_TRANSLATE_NOOP("CoreText", "Ом");
const char* plotWordText(PlotWord word);

struct PlotOp {
    enum class Kind : std::uint8_t { MoveTo, LineTo, Text };

    Kind kind = Kind::MoveTo;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;                // Text only: the numbers and signs, written alike in every
                                     // language
    PlotWord word = PlotWord::None;  // Text only: the word that follows `text`

    friend bool operator==(const PlotOp&, const PlotOp&) = default;
};

// A text op as the Russian window shows it: its text followed by its word.
std::string plotOpText(const PlotOp& op);

// The whole plot, recomputed from the three record values on every paint.
struct ImpedancePlot {
    double maximum = 0.0;        // largest |Z| over the 991 samples; never NaN, may be +inf
    std::int32_t step = 1;       // ohms per scale mark: 1, 5, 10 or 50
    double top = 1.0;            // ohms at the top of the vertical axis; +inf when it has no value
    std::vector<PlotOp> ops;     // everything, in drawing order
    std::size_t marksBegin = 0;  // ops[marksBegin, curveBegin) are the scale marks
    std::size_t curveBegin = 0;  // ops[curveBegin, end) are the curve
};

// Frame, frequency ticks with their labels, axis caption, scale label, scale marks and the
// curve of |Z| over 1..100 Hz on a logarithmic axis.
//
// Values the 32-bit integer scale cannot hold are drawn as follows, so that the window always
// opens at once and never crashes, whatever the record holds:
//  - The product 200 x i that places scale mark i is formed exactly (in 64 bits). A 32-bit
//    product would wrap from a maximum of 536870950 on; the exact one keeps the marks where
//    the scale puts them.
//  - Scale marks are emitted once per distinct row. With more marks than rows they merge into a
//    solid bar; emitting each covered row once gives the same pixels as drawing every mark, at
//    a cost bounded by the 200 rows instead of the (up to tens of millions of) marks.
//  - A finite maximum whose whole part exceeds 2147483599 has a top beyond the 32-bit range.
//    The same rule (top = step x (whole part / step + 1)) is then evaluated in double and the
//    label shows that whole number, e.g. " 2147483650 Ом". From about 1e15 ohm on the top
//    is only as exact as a double allows (the maximum itself, once the step is lost in it).
//  - An infinite maximum (no resistance and a sample exactly on the resonance) has an infinite
//    top: the label reads " inf Ом", no scale marks are drawn, and every finite sample lies on
//    the frequency axis (y = 230), being zero against an infinite scale.
//  - A curve sample whose height cannot be formed (|Z| NaN, or its ratio to the top not finite)
//    is skipped and breaks the curve: the next sample that can be drawn starts with a move. An
//    infinite or NaN resistance, inductance or capacitance makes every sample NaN, so such a
//    record shows the empty scale " 1 Ом" and no curve.
ImpedancePlot buildImpedancePlot(float resistance, float inductance, float capacitance);

// Rows covered by the scale marks i = 0, 1, ... while i < markCount, mark i at row
// trunc((200 x i) / markCount + 30), each row listed once, top to bottom. Empty when
// markCount <= 1, NaN or infinite. Beyond 2^40 marks every row from 30 to 229 is covered.
std::vector<std::int32_t> scaleMarkRows(double markCount);

}  // namespace kivet
