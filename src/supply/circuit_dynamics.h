// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <vector>

#include "supply/supply_circuit.h"

namespace kivet {

// The natural modes of a supply's chain while the rectifier conducts, as the settling rule needs
// them. The rectifier is drawn as the seed's analysis draws it: the windings an ideal source
// behind each half-winding's resistance and leakage inductance and the rectifier's own anode
// resistance, the anodes' law left out (it only adds damping); every load's current source is
// open, a bleeder a resistor to ground. A capacitor-input filter is judged the same way, as if
// its rectifier conducted all the time: its modes are then faster than those between the
// charging pulses, which a run settles with anyway.

// The eigenvalues (1/s) of the linear chain's state matrix, states being the capacitors'
// voltages and the inductors' currents; empty when the chain holds no energy storage.
std::vector<std::complex<double>> chainModes(const SupplyCircuit& circuit);

// The time constant of the slowest mode, 1 / the smallest decay rate (s): for the seed's single
// R-L-C section what filterTimeConstant gives, 2L/R while it rings. Infinite when a mode does not
// decay (no resistance anywhere in its loop), 0 when there is no mode.
double slowestTimeConstant(const SupplyCircuit& circuit);

// Eigenvalues of a real square matrix (row-major, n by n) by the shifted QR algorithm; empty
// when it does not converge.
std::vector<std::complex<double>> eigenvalues(const std::vector<double>& matrix, std::size_t n);

}  // namespace kivet
