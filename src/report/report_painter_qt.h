// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

#include "report/report_input.h"

class QPagedPaintDevice;

namespace kivet {

// Paints the design report of `input` on `device` (in the current language), on the page size
// and margins the device has. The first page is the one a builder hands over: the design's
// name, the date and the version, the verdicts with their margins, the schematic with its
// values, the inputs and results, the rectifier and its model, and what the results assume.
// Then the choke design, the output impedance, the design curves and the simulation when given,
// and the part ratings when any are entered. Returns false when the device cannot be painted on.
bool paintReport(QPagedPaintDevice& device, const ReportInput& input);

// The report's title, for the document properties of any device it is painted on.
QString reportTitle(const std::string& designName);

}  // namespace kivet
