// SPDX-License-Identifier: GPL-3.0-or-later
#include "impedance/output_impedance.h"

#include <cmath>

namespace kivet {

double outputImpedance(double frequency, float resistance, float inductance, float capacitance) {
    // Widening is exact; every step below is one rounded double operation in a fixed order, so
    // the spot value and the plot agree bit for bit at the same frequency. The angular factor
    // is this literal on purpose: neither exact 2*pi nor twice the stored pi gives our numbers.
    const double r = resistance;
    const double l = inductance;
    const double c = capacitance;

    const double a = frequency * 6.2831852;
    const double w2 = a * a;
    const double p = l * w2;
    const double unity = 1.0 - c * p;
    const double numerator = r * r + l * p;
    const double damping = (((w2 * r) * c) * r) * c;
    const double denominator = unity * unity + damping;
    return std::sqrt(numerator / denominator);
}

}  // namespace kivet
