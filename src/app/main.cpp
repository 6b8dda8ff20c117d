// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kivet_app_qt.h"

// The value runApplication returns becomes the exit status of the process.
int main(int argc, char** argv) {
    return kivet::runApplication(kivet::theApp, argc, argv);
}
