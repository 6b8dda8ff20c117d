// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ratings/csv_table.h"
#include "ratings/part_presets.h"

// What the readers of the parts files share: columns found by their header names, cells
// trimmed, numbers read in the C form, every problem reported with its row.
namespace kivet::parts_file {

inline std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

inline std::optional<double> plainNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Column positions by header name; -1 when absent.
struct Columns {
    std::vector<std::string> names;
    int operator()(std::string_view name) const {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
};

inline std::string_view cell(const std::vector<std::string>& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) {
        return {};
    }
    return trimmed(row[static_cast<std::size_t>(column)]);
}

// The file's line of each row is not kept by the reader; rows are counted instead, which is the
// line for every row without a line break inside a quoted field.
template <typename Table>
struct Reader {
    const CsvTable& csv;
    Columns columns;
    Table& table;

    std::optional<double> number(const std::vector<std::string>& row, std::size_t index,
                                 std::string_view name) const {
        const std::string_view text = cell(row, columns(name));
        if (text.empty()) {
            return std::nullopt;
        }
        const std::optional<double> value = plainNumber(text);
        if (!value) {
            table.problems.push_back(
                {PresetProblemKind::BadNumber, static_cast<int>(index) + 1, std::string(name)});
        }
        return value;
    }
};

// Reads a parts file and hands over each row that names a part, with the row's index for the
// problems it reports; a file it cannot read, or one without a part column, is a problem.
template <typename Table, typename PerPart>
void forEachPart(std::string_view text, Table& table, PerPart perPart) {
    const CsvTable csv = readCsv(text);
    if (csv.error != CsvError::None) {
        table.problems.push_back({PresetProblemKind::Unreadable, csv.errorLine, {}});
    }
    if (csv.rows.empty()) {
        return;
    }
    const Reader<Table> reader{csv, Columns{csv.rows.front()}, table};
    const int partColumn = reader.columns("part");
    if (partColumn < 0) {
        table.problems.push_back({PresetProblemKind::NoPartColumn, 1, "part"});
        return;
    }
    for (std::size_t index = 1; index < csv.rows.size(); ++index) {
        const std::vector<std::string>& row = csv.rows[index];
        const std::string_view part = cell(row, partColumn);
        if (!part.empty()) {
            perPart(reader, row, index, part);
        }
    }
}

}  // namespace kivet::parts_file
