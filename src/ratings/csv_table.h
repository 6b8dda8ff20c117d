// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivet {

enum class CsvError { None, UnterminatedQuote, TextAfterQuote };

struct CsvTable {
    std::vector<std::vector<std::string>> rows;  // the header, when there is one, first
    CsvError error = CsvError::None;
    int errorLine = 0;  // 1-based line of the error
};

// Reads comma-separated text: a field may be quoted, and a quoted field may hold commas, line
// breaks and doubled quotes ("" for "). Lines end in LF or CRLF; a last line without one counts;
// blank lines are skipped. A quote inside an unquoted field is kept as it is. An unterminated
// quote, or text after a closing quote, is an error, and the rows read before it are kept.
CsvTable readCsv(std::string_view text);

}  // namespace kivet
