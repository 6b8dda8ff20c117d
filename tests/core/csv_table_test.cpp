// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/csv_table.h"

#include <gtest/gtest.h>

namespace kivet {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTable, ReadsFieldsQuotesAndLineEnds) {
    struct Case {
        const char* name;
        const char* text;
        Rows rows;
    };
    // A quote opens quoted text only at the start of a field, so 5" disk keeps its quote. A CR
    // belongs to the line end only before an LF. An empty line gives no row, while a line of two
    // commas gives three empty fields.
    const Case cases[] = {
        {"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"empty fields", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},
        {"blank lines skipped", "a\n\n\nb\n", {{"a"}, {"b"}}},
        {"quoted comma", "\"x, y\",z\n", {{"x, y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",2\n", {{"say \"hi\"", "2"}}},
        {"line break inside quotes", "\"two\nlines\",2\nnext\n", {{"two\nlines", "2"}, {"next"}}},
        {"empty quoted field", "\"\",x\n", {{"", "x"}}},
        {"quote inside an unquoted field", "5\" disk,1\n", {{"5\" disk", "1"}}},
        {"a bare CR is text", "a\rb,c\n", {{"a\rb", "c"}}},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsv(c.text);
        EXPECT_EQ(table.error, CsvError::None) << c.name;
        EXPECT_EQ(table.rows, c.rows) << c.name;
    }
}

TEST(CsvTable, BrokenQuotesAreErrorsThatKeepTheRowsBefore) {
    const CsvTable open = readCsv("a,b\n1,2\n\"never closed,3\n4,5\n");
    EXPECT_EQ(open.error, CsvError::UnterminatedQuote);
    EXPECT_EQ(open.errorLine, 3);
    EXPECT_EQ(open.rows, (Rows{{"a", "b"}, {"1", "2"}}));

    const CsvTable after = readCsv("a\n\"x\"y,2\n");
    EXPECT_EQ(after.error, CsvError::TextAfterQuote);
    EXPECT_EQ(after.errorLine, 2);
    // Once a quote has closed, further text in the same field is an error; the row being read is
    // dropped and the finished row before it stays.
    EXPECT_EQ(after.rows, (Rows{{"a"}}));
}

}  // namespace
}  // namespace kivet
