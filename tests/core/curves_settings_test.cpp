// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/curves_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "filter/main_inputs.h"
#include "project/design_fields.h"
#include "state/input_field.h"
#include "sweep/design_sweep.h"

namespace kivet {
namespace {

// The record field an input edits, by the name the design file gives that field.
std::string fieldName(const InputField& input) {
    for (const NamedDesignField& field : kDesignFields) {
        const bool same = std::visit(
            [&](auto member, const auto& kind) {
                if constexpr (std::is_same_v<decltype(member), decltype(kind.field)>) {
                    return member == kind.field;
                } else {
                    return false;
                }
            },
            field.member, input.kind);
        if (same) {
            return field.name;
        }
    }
    return {};
}

// Each input the curves sweep has a name, the name of the record field it edits, which the
// design file gives that field too; each result has a name; no two share one, and every name
// leads back to what it names.
TEST(CurvesKeys, NameEveryInputAndResultOnce) {
    std::set<std::string_view> names;
    for (const SweepQuantity& input : kFilterSweepInputs) {
        SCOPED_TRACE(input.id);
        const char* name = curvesInputName(input.id);
        ASSERT_NE(name, nullptr);
        const InputField* field = findMainInput(input.id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(name, fieldName(*field));
        EXPECT_EQ(curvesInputByName(name), input.id);
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    names.clear();
    for (int result = 0; result < kFilterSweepResultCount; ++result) {
        SCOPED_TRACE(result);
        const char* name = curvesResultName(result);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(curvesResultByName(name), result);
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(curvesInputName(0), nullptr);
    EXPECT_EQ(curvesResultName(kFilterSweepResultCount), nullptr);
    EXPECT_EQ(curvesResultName(-1), nullptr);
    EXPECT_FALSE(curvesInputByName("").has_value());
    EXPECT_FALSE(curvesInputByName("dcVoltage").has_value());
    EXPECT_FALSE(curvesResultByName("turns").has_value());
}

}  // namespace
}  // namespace kivet
