// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/translatable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace kivet {
namespace {

TEST(FillTextForm, PutsEachArgumentIntoItsPlaceInOnePass) {
    const struct {
        std::string_view form;
        std::initializer_list<std::string_view> arguments;
        std::string_view expected;
    } cases[] = {
        {"Моделирование остановилось на t = %1 с",
         {"0.25"},
         "Моделирование остановилось на t = 0.25 с"},
        {"%2 after %1", {"first", "second"}, "second after first"},
        {"%1 and %1", {"x"}, "x and x"},
        // An argument is not searched for places again.
        {"%1 %2", {"%2", "b"}, "%2 b"},
        // A place without an argument, and a % that starts no place, stay.
        {"%1 of %3", {"a", "b"}, "a of %3"},
        {"100% of %0 and %a", {"x"}, "100% of %0 and %a"},
        {"ends with %", {}, "ends with %"},
        {"", {"x"}, ""},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fillTextForm(c.form, c.arguments), c.expected) << c.form;
    }
}

}  // namespace
}  // namespace kivet
