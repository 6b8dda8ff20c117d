// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/csv_table.h"

#include <cstddef>

namespace kivet {

// Splits the text in one pass, with quoted and wasQuoted as the state that decides what a comma, a
// quote or a line break means. Characters gather in field, endField moves it into row, and endRow
// moves the row into the table unless the line was blank. An error returns at once, so the table
// holds the finished rows and the row being read is dropped.
CsvTable readCsv(std::string_view text) {
    CsvTable table;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote, now closed
    bool rowHasText = false;
    int line = 1;
    int rowLine = 1;

    const auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A comma or an opening quote counts as text, so the line "," gives a row of two empty
        // fields.
        if (rowHasText) {
            table.rows.push_back(std::move(row));
        }
        row.clear();
        rowHasText = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        if (c == ',') {
            endField();
            rowHasText = true;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') {
                ++i;
            }
            endRow();
            ++line;
            rowLine = line;
        } else if (wasQuoted) {
            table.error = CsvError::TextAfterQuote;
            table.errorLine = line;
            return table;
        } else if (c == '"' && field.empty()) {
            quoted = true;
            rowHasText = true;
        } else {
            field += c;
            rowHasText = true;
        }
    }
    if (quoted) {
        table.error = CsvError::UnterminatedQuote;
        // The line where the row began, since an unclosed quote swallows everything up to the end
        // of the text.
        table.errorLine = rowLine;
        return table;
    }
    if (rowHasText || !field.empty()) {
        endRow();
    }
    return table;
}

}  // namespace kivet
