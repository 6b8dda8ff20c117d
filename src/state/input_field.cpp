// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/input_field.h"

#include "state/field_text.h"

namespace kivet {

namespace {

// Moves values between edit fields and the design record as table entries direct: the member
// pointer picks the record field, the variant alternative picks the conversion. Text is parsed and
// passed to storeInputValue, while float refresh texts are formatted from inputShownValue, so each
// direction has its scaling in one place. The helper below merges one lambda per alternative into
// a single visitor for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// The first match wins if an id occurs twice. The result points into the caller's table and is
// valid only while that table exists.
const InputField* findInputField(std::span<const InputField> fields, int controlId) {
    for (const InputField& field : fields) {
        if (field.controlId == controlId) {
            return &field;
        }
    }
    return nullptr;
}

void storeInputValue(DesignState& state, const InputField& field, double shownValue) {
    std::visit(Overloaded{[&](const FloatInput& input) {
                              double value = shownValue;
                              if (input.storeScale != 1.0) {
                                  // The product is formed in double and rounded once, on storing:
                                  // 200 typed with a storeScale of 0.001 becomes the float32
                                  // nearest to 0.2.
                                  value = value * input.storeScale;
                              }
                              state.*input.field = toFloat32(value);
                          },
                          [&](const IntInput& input) { state.*input.field = toInt32(shownValue); }},
               field.kind);
}

double inputShownValue(const DesignState& state, const InputField& field) {
    return std::visit(
        Overloaded{[&](const FloatInput& input) {
                       double value = static_cast<double>(state.*input.field);
                       if (input.displayScale != 1.0) {
                           value = value * input.displayScale;
                       }
                       return value;
                   },
                   [&](const IntInput& input) { return static_cast<double>(state.*input.field); }},
        field.kind);
}

void storeInputText(DesignState& state, const InputField& field, std::string_view text) {
    storeInputValue(state, field, parseFieldNumber(text));
}

std::string inputRefreshText(const DesignState& state, const InputField& field) {
    return std::visit(Overloaded{[&](const FloatInput& input) {
                                     return formatNumber(input.refreshFormat,
                                                         inputShownValue(state, field));
                                 },
                                 [&](const IntInput& input) {
                                     // Passing the int32 itself selects the integer overload of
                                     // formatNumber; the double from inputShownValue would be
                                     // written with decimals.
                                     return formatNumber(input.refreshFormat, state.*input.field);
                                 }},
                      field.kind);
}

}  // namespace kivet
