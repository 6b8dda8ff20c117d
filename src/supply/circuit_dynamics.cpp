// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_dynamics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace kivet {
namespace {

using Complex = std::complex<double>;

// A node that nothing but inductors meets would leave the algebraic part singular; the
// simulator's own minimum conductance to ground, on such a node alone, removes that without
// touching the slow modes.
constexpr double kMinimumConductance = 1e-12;

// A decay rate this small beside the mode's own frequency is rounding.
constexpr double kUndampedFraction = 1e-12;

std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The chain as a linear network, E x' = -F x, x the node voltages and the inductor currents.
struct Network {
    std::size_t nodes = 0;  // node 0 is ground and has no row
    std::vector<double> capacitance;
    struct Conductance {
        std::size_t a, b;
        double g;
    };
    struct Inductor {
        std::size_t a, b;
        double l, r;
    };
    std::vector<Conductance> conductances;
    std::vector<Inductor> inductors;

    std::size_t addNode() {
        capacitance.push_back(0.0);
        return ++nodes;
    }
};

Network chainNetwork(const SupplyCircuit& circuit) {
    Network net;
    net.capacitance.push_back(0.0);  // ground
    std::map<std::string, std::size_t> index;
    const double pathResistance = rectifierPathResistance(circuit);
    const double leakage = circuit.transformer.halfWinding.leakageInductance.value_or(0.0);
    std::size_t current = 0;
    // Both half-windings take turns in one path, so the source sees one of them at a time.
    if (pathResistance > 0.0 || leakage > 0.0) {
        current = net.addNode();
        if (leakage > 0.0) {
            net.inductors.push_back({0, current, leakage, pathResistance});
        } else {
            net.conductances.push_back({0, current, 1.0 / pathResistance});
        }
    }
    index[upper(circuit.rectifierNode)] = current;
    for (const ChainElement& element : circuit.chain) {
        switch (element.kind) {
            case ElementKind::SeriesInductor: {
                const std::size_t end = net.addNode();
                net.inductors.push_back({current, end, element.value, element.resistance});
                current = end;
                break;
            }
            case ElementKind::SeriesResistor:
                if (element.value > 0.0) {
                    const std::size_t end = net.addNode();
                    net.conductances.push_back({current, end, 1.0 / element.value});
                    current = end;
                }
                break;
            case ElementKind::ShuntCapacitor:
                if (current == 0) {
                    break;  // across the ideal source: it holds no state
                }
                if (element.resistance > 0.0) {
                    const std::size_t inner = net.addNode();
                    net.conductances.push_back({current, inner, 1.0 / element.resistance});
                    net.capacitance[inner] += element.value;
                } else {
                    net.capacitance[current] += element.value;
                }
                break;
        }
        if (isSeries(element.kind)) {
            index[upper(element.node)] = current;
        }
    }
    for (const NodeLoad& load : circuit.loads) {
        const auto at = index.find(upper(load.node));
        if (load.bleeder && at != index.end() && at->second != 0) {
            net.conductances.push_back({at->second, 0, 1.0 / *load.bleeder});
        }
    }
    return net;
}

// Solves a x = b for several right-hand sides by elimination with partial pivoting; a is n by n,
// b n by m, both row-major. False when a is singular.
bool solve(std::vector<double> a, std::vector<double>& b, std::size_t n, std::size_t m) {
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r) {
            if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col])) {
                pivot = r;
            }
        }
        if (!(std::abs(a[pivot * n + col]) > 0.0)) {
            return false;
        }
        if (pivot != col) {
            std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(col * n),
                             a.begin() + static_cast<std::ptrdiff_t>((col + 1) * n),
                             a.begin() + static_cast<std::ptrdiff_t>(pivot * n));
            std::swap_ranges(b.begin() + static_cast<std::ptrdiff_t>(col * m),
                             b.begin() + static_cast<std::ptrdiff_t>((col + 1) * m),
                             b.begin() + static_cast<std::ptrdiff_t>(pivot * m));
        }
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col) {
                continue;
            }
            const double factor = a[r * n + col] / a[col * n + col];
            if (factor == 0.0) {
                continue;
            }
            for (std::size_t c = col; c < n; ++c) {
                a[r * n + c] -= factor * a[col * n + c];
            }
            for (std::size_t c = 0; c < m; ++c) {
                b[r * m + c] -= factor * b[col * m + c];
            }
        }
    }
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < m; ++c) {
            b[r * m + c] /= a[r * n + r];
        }
    }
    return true;
}

}  // namespace

std::vector<Complex> eigenvalues(const std::vector<double>& matrix, std::size_t n) {
    std::vector<Complex> h(matrix.begin(), matrix.end());
    const auto at = [&h, n](std::size_t r, std::size_t c) -> Complex& { return h[r * n + c]; };
    // Upper Hessenberg form by stabilised elimination: each step a similarity transform.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t r = k + 1; r < n; ++r) {
            if (std::abs(at(r, k - 1)) > std::abs(at(pivot, k - 1))) {
                pivot = r;
            }
        }
        if (pivot != k) {
            for (std::size_t c = 0; c < n; ++c) {
                std::swap(at(pivot, c), at(k, c));
            }
            for (std::size_t r = 0; r < n; ++r) {
                std::swap(at(r, pivot), at(r, k));
            }
        }
        if (std::abs(at(k, k - 1)) == 0.0) {
            continue;
        }
        for (std::size_t r = k + 1; r < n; ++r) {
            const Complex factor = at(r, k - 1) / at(k, k - 1);
            if (factor == 0.0) {
                continue;
            }
            for (std::size_t c = 0; c < n; ++c) {
                at(r, c) -= factor * at(k, c);
            }
            for (std::size_t row = 0; row < n; ++row) {
                at(row, k) += factor * at(row, r);
            }
        }
    }
    std::vector<Complex> values;
    std::size_t hi = n;
    int sinceDeflation = 0;
    int iterations = 0;
    const int limit = 100 * static_cast<int>(n) + 100;
    while (hi > 0) {
        if (hi == 1) {
            values.push_back(at(0, 0));
            break;
        }
        // The lowest row whose subdiagonal is negligible starts the active block.
        std::size_t lo = hi - 1;
        while (lo > 0) {
            const double scale = std::abs(at(lo, lo)) + std::abs(at(lo - 1, lo - 1));
            if (std::abs(at(lo, lo - 1)) <= std::numeric_limits<double>::epsilon() * scale) {
                at(lo, lo - 1) = 0.0;
                break;
            }
            --lo;
        }
        if (lo == hi - 1) {
            values.push_back(at(hi - 1, hi - 1));
            --hi;
            sinceDeflation = 0;
            continue;
        }
        if (++iterations > limit) {
            return {};
        }
        // Wilkinson's shift: the eigenvalue of the trailing 2 by 2 block nearer its corner; an
        // exceptional one now and then breaks a cycle.
        const Complex a = at(hi - 2, hi - 2);
        const Complex b = at(hi - 2, hi - 1);
        const Complex c = at(hi - 1, hi - 2);
        const Complex d = at(hi - 1, hi - 1);
        Complex shift;
        if (++sinceDeflation % 11 == 0) {
            shift = d + std::abs(c) * Complex(0.75, 0.5);
        } else {
            const Complex mean = 0.5 * (a + d);
            const Complex root = std::sqrt(0.25 * (a - d) * (a - d) + b * c);
            shift =
                std::abs(mean + root - d) < std::abs(mean - root - d) ? mean + root : mean - root;
        }
        // One QR step on the block: H - shift = QR, H = RQ + shift, by Givens rotations.
        for (std::size_t k = lo; k < hi; ++k) {
            at(k, k) -= shift;
        }
        std::vector<std::pair<Complex, Complex>> rotations;
        for (std::size_t k = lo; k + 1 < hi; ++k) {
            const Complex x = at(k, k);
            const Complex y = at(k + 1, k);
            const double r = std::hypot(std::abs(x), std::abs(y));
            const Complex cs = r > 0.0 ? x / r : Complex(1.0);
            const Complex sn = r > 0.0 ? y / r : Complex(0.0);
            for (std::size_t col = k; col < n; ++col) {
                const Complex p = at(k, col);
                const Complex q = at(k + 1, col);
                at(k, col) = std::conj(cs) * p + std::conj(sn) * q;
                at(k + 1, col) = -sn * p + cs * q;
            }
            rotations.emplace_back(cs, sn);
        }
        for (std::size_t k = lo; k + 1 < hi; ++k) {
            const auto [cs, sn] = rotations[k - lo];
            for (std::size_t row = 0; row <= std::min(k + 2, hi - 1); ++row) {
                const Complex p = at(row, k);
                const Complex q = at(row, k + 1);
                at(row, k) = p * cs + q * sn;
                at(row, k + 1) = -p * std::conj(sn) + q * std::conj(cs);
            }
        }
        for (std::size_t k = lo; k < hi; ++k) {
            at(k, k) += shift;
        }
    }
    return values;
}

std::vector<Complex> chainModes(const SupplyCircuit& circuit) {
    const Network net = chainNetwork(circuit);
    // Unknowns: nodes 1..nodes, then the inductor currents.
    const std::size_t size = net.nodes + net.inductors.size();
    std::vector<double> f(size * size, 0.0);
    std::vector<double> e(size, 0.0);
    const auto cell = [&f, size](std::size_t r, std::size_t c) -> double& {
        return f[r * size + c];
    };
    for (const Network::Conductance& g : net.conductances) {
        for (const auto& [p, q] : {std::pair{g.a, g.b}, std::pair{g.b, g.a}}) {
            if (p != 0) {
                cell(p - 1, p - 1) += g.g;
                if (q != 0) {
                    cell(p - 1, q - 1) -= g.g;
                }
            }
        }
    }
    for (std::size_t k = 0; k < net.inductors.size(); ++k) {
        const Network::Inductor& l = net.inductors[k];
        const std::size_t row = net.nodes + k;
        e[row] = l.l;
        cell(row, row) += l.r;
        if (l.a != 0) {
            cell(l.a - 1, row) += 1.0;
            cell(row, l.a - 1) -= 1.0;
        }
        if (l.b != 0) {
            cell(l.b - 1, row) -= 1.0;
            cell(row, l.b - 1) += 1.0;
        }
    }
    std::vector<std::size_t> dynamic;
    std::vector<std::size_t> algebraic;
    for (std::size_t k = 0; k < size; ++k) {
        if (k < net.nodes) {
            e[k] = net.capacitance[k + 1];
        }
        (e[k] > 0.0 ? dynamic : algebraic).push_back(k);
    }
    const std::size_t nd = dynamic.size();
    const std::size_t na = algebraic.size();
    if (nd == 0) {
        return {};
    }
    // K = Fdd - Fda Faa^-1 Fad: the algebraic nodes eliminated.
    std::vector<double> k(nd * nd);
    for (std::size_t r = 0; r < nd; ++r) {
        for (std::size_t c = 0; c < nd; ++c) {
            k[r * nd + c] = cell(dynamic[r], dynamic[c]);
        }
    }
    if (na > 0) {
        std::vector<double> faa(na * na);
        std::vector<double> fad(na * nd);
        for (std::size_t r = 0; r < na; ++r) {
            for (std::size_t c = 0; c < na; ++c) {
                faa[r * na + c] = cell(algebraic[r], algebraic[c]);
            }
            if (faa[r * na + r] == 0.0) {
                faa[r * na + r] = kMinimumConductance;
            }
            for (std::size_t c = 0; c < nd; ++c) {
                fad[r * nd + c] = cell(algebraic[r], dynamic[c]);
            }
        }
        if (!solve(faa, fad, na, nd)) {
            return {};
        }
        for (std::size_t r = 0; r < nd; ++r) {
            for (std::size_t j = 0; j < na; ++j) {
                const double fda = cell(dynamic[r], algebraic[j]);
                if (fda == 0.0) {
                    continue;
                }
                for (std::size_t c = 0; c < nd; ++c) {
                    k[r * nd + c] -= fda * fad[j * nd + c];
                }
            }
        }
    }
    // x' = -E^-1 K x, taken in the states' energy scale sqrt(E) x so that henries and
    // microfarads meet as numbers of one size.
    std::vector<double> a(nd * nd);
    for (std::size_t r = 0; r < nd; ++r) {
        for (std::size_t c = 0; c < nd; ++c) {
            a[r * nd + c] = -k[r * nd + c] / std::sqrt(e[dynamic[r]] * e[dynamic[c]]);
        }
    }
    return eigenvalues(a, nd);
}

double slowestTimeConstant(const SupplyCircuit& circuit) {
    const std::vector<Complex> modes = chainModes(circuit);
    if (modes.empty()) {
        return 0.0;
    }
    double slowest = std::numeric_limits<double>::infinity();
    for (const Complex& mode : modes) {
        // A loop with no resistance in it comes out of the iteration with a real part of the
        // order of rounding, either side of zero: that mode does not decay.
        if (-mode.real() <= kUndampedFraction * std::abs(mode)) {
            return std::numeric_limits<double>::infinity();
        }
        slowest = std::min(slowest, -mode.real());
    }
    return 1.0 / slowest;
}

}  // namespace kivet
