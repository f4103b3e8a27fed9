#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the expo's all-ready sound, assets/all_ready.wav: three short rising notes
# ("ti-ti-ting"), about half a second, so that it is never taken for the two falling
# notes of the new-order chime; peaking at -3 dBFS like the chime. 16-bit signed PCM
# WAV, mono, 44.1 kHz, without dither, so that running it again makes the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

format=(-r 44100 -c 1 -b 16 -e signed-integer)
# One note: the tone with a soft octave above it, a 3 ms rise, a quick fall, delayed.
note() { # file, tone Hz, octave Hz, length s, fall s, delay s
  sox -D -n -r 44100 -c 2 "$tmp/$1.two.wav" synth "$4" sine "$2" sine "$3"
  sox -D "$tmp/$1.two.wav" "${format[@]}" "$tmp/$1" remix 1v0.85,2v0.15 fade q 0.003 "$4" "$5" pad "$6"
}
note one.wav 1567.98 3135.96 0.12 0.116 0
note two.wav 1975.53 3951.07 0.12 0.116 0.11
note three.wav 2349.32 4698.64 0.30 0.296 0.22

sox -D -m "$tmp/one.wav" "$tmp/two.wav" "$tmp/three.wav" "${format[@]}" assets/all_ready.wav gain -n -3
