// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kivet {

// |Z| in ohms of the supply's output at `frequency` hertz: the series branch R + jwL shunted by
// C, evaluated in a fixed order of double operations so that every caller gets the same bits.
double outputImpedance(double frequency, float resistance, float inductance, float capacitance);

}  // namespace kivet
