// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "state/translatable.h"

namespace kivet {

// A window's layout as data, in dialog units, one row per control, so that a layout change is a
// change of numbers in a table. The Qt builder (ui/dialog_builder_qt.h) turns it into widgets.

enum class ControlKind {
    Label,          // left-aligned static text, wraps at word boundaries like the platform's
    Edit,           // single-line edit
    GroupBox,       // frame with an optional title; never takes input
    Button,         // push button
    DefaultButton,  // the dialog's default push button
    Picture,        // a bitmap resource shown at its natural size
    Icon,           // an icon resource shown at 32 x 32
};

enum ControlStyle : unsigned {
    kNoStyle = 0,
    kTabStop = 1u << 0,
    kBorder = 1u << 1,
    kReadOnly = 1u << 2,
    kDigitsOnly = 1u << 3,   // keyboard admits digits only; no visible effect when read-only
    kTransparent = 1u << 4,  // extended style: painted after its siblings
    kAutoHScroll = 1u << 5,  // scrolls long text; Qt edits always do
    kGroup = 1u << 6,        // starts a group for arrow-key navigation
    // A label drawn to end at the field it names: a translation, longer or shorter, ends where
    // the source text ends rather than starting where it starts. The source text is unaffected.
    kEndAligned = 1u << 7,
};

// Static controls the code never addresses.
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text;  // UTF-8, in Russian; empty for edits and pictures
    int x;
    int y;
    int width;
    int height;
    unsigned styles = kNoStyle;
    int resourceId = 0;  // bitmap or icon number for pictures and icons
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontFamily;
    int fontPointSize;
    int width;
    int height;
    std::span<const ControlTemplate> controls;  // template order = creation order = tab order
    // The translation context of the caption and the control texts, which are marked for lupdate
    // with it where the template is written (state/translatable.h).
    const char* translationContext;
};

// Resource numbers of the pictures and the icon.
inline constexpr int kApplicationIcon = 128;
inline constexpr int kSchematicBitmap = 135;
inline constexpr int kChokeFigure1Bitmap = 138;
inline constexpr int kChokeFigure2Bitmap = 139;

// The templates of the four windows, each defined in its own file beside this one.
const DialogTemplate& aboutDialogTemplate();  // 100
const DialogTemplate& mainDialogTemplate();   // 102
const DialogTemplate& chokeDialogTemplate();  // 136
const DialogTemplate& graphDialogTemplate();  // 140

}  // namespace kivet
