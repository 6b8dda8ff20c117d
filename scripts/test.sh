#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the dependencies, then runs every gate; any failure fails the run:
#   1. clang-format over the sources;
#   2. the GCC build of everything (warnings as errors) and all its tests, the Qt ones headless;
#   3. clang-tidy over that build's compile database;
#   4. the Clang build of everything under AddressSanitizer and UndefinedBehaviorSanitizer, and
#      all its tests again, the Qt ones included;
#   5. the Clang build of the simulation tests under ThreadSanitizer, and the tests that drive the
#      engine's threads;
#   6. the libFuzzer targets, a minute each, under the same sanitizers as step 4;
#   7. the nested-window stress run on a busy virtual X server;
#   8. the installed files' validators, the .deb and lintian, and the installed program started;
#   9. the documented commands: ./scripts/run.sh starts the main window (right after the build),
#      every path README.md and CONTRIBUTING.md name exists, and the .deb installs as they say.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
started=$SECONDS
step() { echo; echo "=== $* ($((SECONDS - started)) s)"; }

step "format"
scripts/check-format.sh

step "GCC build and tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

step "the README's run command"
scripts/check-documented-commands.sh run

step "the README's measuring commands: benchmarks and the start-up script"
scripts/check-documented-commands.sh measure

step "clang-tidy"
scripts/tidy.sh build/release

step "Clang build under the sanitizers, and tests"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

step "Clang build of the simulation tests under ThreadSanitizer, and their threaded tests"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan

step "fuzzing"
scripts/fuzz.sh build/asan "${KIVET_FUZZ_SECONDS:-60}"

step "nested-window stress run"
scripts/stress-nested-windows.sh build/release 300

step "install, validators, package"
scripts/check-install.sh build/release

step "documented paths and the .deb as the README installs it"
scripts/check-documented-commands.sh paths deb

step "all gates passed"
