#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs every test through CTest: once in the plain
# build, whose Debian package is then installed, tried and removed again, and once more
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any report
# fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

bash scripts/build.sh build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)")
# The Debian package built from that build, installed into this machine, tried and removed.
bash scripts/package-test.sh build

bash scripts/build.sh build-asan -DKDS_SANITIZE=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j "$(nproc)")
