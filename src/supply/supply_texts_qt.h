// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <map>
#include <string>

class QTableWidget;
class QTableWidgetItem;

#include "supply/mains_corners.h"
#include "supply/supply_limits.h"

namespace kivet {

// The words of the supply's typed results, put together at display time in the program's
// language. The core names what it means (a kind, a corner, a verdict); these say it.

// "Номинал", "−15 %", "−10 %", "+10 %".
QString cornerText(MainsCorner corner);
// "в норме", "превышено", "" (nothing to judge).
QString verdictText(LimitVerdict verdict);

// A number as the supply's tables show it: fixed decimals, a full stop whatever the locale,
// "—" for a value that is not finite.
QString supplyNumber(double value, int decimals);

// A node as the builder named it in the window (by id in `labels`), else by its id.
QString nodeText(const std::map<std::string, std::string>& labels, const std::string& node);

// Writes a cell of a supply table (right-aligned, plain, no tooltip) and returns its item for
// any marking; the item is reused where the cell has one, so that the builder's edit of it can
// be committed while the table is rewritten.
QTableWidgetItem* tableCell(QTableWidget* table, int row, int column, const QString& text,
                            bool editable = false);

}  // namespace kivet
