// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a .kivet file, of any version: it opens whole or changes nothing, and what opens
// saves in the current version and opens again as the same design.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "project/design_fields.h"
#include "project/design_sections_qt.h"
#include "project/kivet_file_qt.h"
#include "project/project_file.h"

namespace {

// Compares the fields listed in kDesignFields by their 32-bit patterns rather than with ==, so a
// NaN matches an identical NaN, while 0.0 and -0.0 count as different.
bool sameBits(const kivet::DesignState& a, const kivet::DesignState& b) {
    for (const kivet::NamedDesignField& field : kivet::kDesignFields) {
        // The visit resolves each field's member pointer type; bit_cast compiles only for members
        // exactly four bytes wide.
        const bool same = std::visit(
            [&](auto member) {
                return std::bit_cast<std::uint32_t>(a.*member) ==
                       std::bit_cast<std::uint32_t>(b.*member);
            },
            field.member);
        if (!same) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(kivet::kKivetFileSizeLimit)) {
        return 0;
    }
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kivet::DesignState state;
    state.voltage = 123.0f;
    const kivet::DesignState before = state;
    kivet::DesignSections sections;
    sections.curves.from = "untouched";
    QString problem;
    if (!kivet::decodeKivet(text, state, sections.all(), problem)) {
        // A refused file changes nothing and says why.
        if (problem.isEmpty() || !sameBits(state, before) || sections.curves.from != "untouched") {
            std::abort();
        }
        return 0;
    }
    // Whatever version it was, it is written in the current one.
    const QByteArray saved = kivet::encodeKivet(state, sections.all());
    if (QJsonDocument::fromJson(saved).object().value("version").toInt() !=
        kivet::kKivetFormatVersion) {
        std::abort();
    }
    kivet::DesignState again;
    kivet::DesignSections againSections;
    if (!kivet::decodeKivet(saved, again, againSections.all(), problem) ||
        !sameBits(state, again) || againSections.curves != sections.curves ||
        againSections.simulation != sections.simulation ||
        kivet::encodeKivet(again, againSections.all()) != saved) {
        std::abort();
    }
    return 0;
}
