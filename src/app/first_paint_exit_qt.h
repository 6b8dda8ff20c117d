// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

namespace kivet {

// For measuring start-up only (scripts/startup-time.sh, the first_paint_libraries test): when the
// environment variable KIVET_EXIT_AT_FIRST_PAINT is set, the process ends right after the first
// top-level window has painted, printing "first paint WIDTHxHEIGHT" (that window's size) on
// stdout. If the variable's value is a file path other than "1", the process's memory map
// (/proc/self/maps) is copied there first, so that a test can see which libraries start-up
// loaded. Without the variable this does nothing. Call with the application object.
void exitAtFirstPaintIfAsked(QObject* application);

}  // namespace kivet
