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
#      every path README.md and CONTRIBUTING.md name exists, and the .deb installs as they say;
#  10. the user's own kivet settings, parts and cache are byte for byte what they were before.
# Every program a gate starts gets settings, data, cache and runtime folders of the run's own, so
# that the user's are never read or written, and two runs at once do not meet. A failing gate
# names the command that failed and repeats its last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/scratch-env.sh
. scripts/lib/scratch-env.sh
jobs=$(nproc)
started=$SECONDS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the user keeps of kivet, as it was before the run: every file's path and checksum. The
# folders are the user's, taken before the run's own replace them.
user_folders=("${XDG_CONFIG_HOME:-$HOME/.config}/kivet" "${XDG_DATA_HOME:-$HOME/.local/share}/kivet"
    "${XDG_CACHE_HOME:-$HOME/.cache}/kivet")
user_files() {
    local folder
    for folder in "${user_folders[@]}"; do
        if [ -e "$folder" ]; then
            find "$folder" -type f -print0 | sort -z | xargs -0 -r sha256sum
        else
            echo "absent: $folder"
        fi
    done
}
user_files >"$work/user-before"
kivet_scratch_env "$work/user"

step() { echo; echo "=== $* ($((SECONDS - started)) s)"; }
# gate NAME COMMAND...: runs one command of the gate NAME; on failure names both and repeats the
# command's last lines, which may be far above by then.
gate() {
    local name=$1
    shift
    if ! "$@" 2>&1 | tee "$work/gate.log"; then
        {
            echo
            echo "=== FAILED: the gate \"$name\", at $((SECONDS - started)) s"
            echo "command: $*"
            echo "its last lines:"
            tail -n 40 "$work/gate.log" | sed 's/^/    /'
        } >&2
        exit 1
    fi
}

step "dependencies"
gate dependencies scripts/install-deps.sh

step "format"
gate format scripts/check-format.sh

step "GCC build and tests"
gate "GCC build and tests" cmake --preset release
gate "GCC build and tests" cmake --build --preset release -j "$jobs"
gate "GCC build and tests" ctest --preset release -j "$jobs"

step "the README's run command"
gate "the README's run command" scripts/check-documented-commands.sh run

step "the README's measuring commands: benchmarks and the start-up script"
gate "the README's measuring commands" scripts/check-documented-commands.sh measure

step "clang-tidy"
gate clang-tidy scripts/tidy.sh build/release

step "Clang build under the sanitizers, and tests"
gate "sanitizers" cmake --preset asan
gate "sanitizers" cmake --build --preset asan -j "$jobs"
gate "sanitizers" ctest --preset asan -j "$jobs"

step "Clang build of the simulation tests under ThreadSanitizer, and their threaded tests"
gate "ThreadSanitizer" cmake --preset tsan
gate "ThreadSanitizer" cmake --build --preset tsan -j "$jobs"
gate "ThreadSanitizer" ctest --preset tsan

step "fuzzing"
gate fuzzing scripts/fuzz.sh build/asan "${KIVET_FUZZ_SECONDS:-60}"

step "nested-window stress run"
gate "nested-window stress run" scripts/stress-nested-windows.sh build/release 300

step "install, validators, package"
gate "install, validators, package" scripts/check-install.sh build/release

step "documented paths and the .deb as the README installs it"
gate "documented paths and the .deb" scripts/check-documented-commands.sh paths deb

step "the user's settings are as they were"
user_files >"$work/user-after"
if ! diff "$work/user-before" "$work/user-after" >"$work/user-diff"; then
    {
        echo "=== FAILED: the run changed the user's own kivet files:"
        sed 's/^/    /' "$work/user-diff"
    } >&2
    exit 1
fi

step "all gates passed"
