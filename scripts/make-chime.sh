#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the new-order chime, assets/chime.wav: two soft bell-like notes, high then
# lower ("ding-dong"), about a second long, peaking at -3 dBFS. Written as 16-bit
# signed PCM WAV, mono, 44.1 kHz, the form the program's sound player loads. Without
# dither, so that running it again makes the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

format=(-r 44100 -c 1 -b 16 -e signed-integer)
# One note: the tone and a quieter overtone a twelfth above it (three times the
# frequency, which makes it ring like a bell rather than beep), a 4 ms rise and a
# fall over the rest of the note, then delayed by the given pause.
note() { # file, tone Hz, overtone Hz, length s, fall s, delay s
  sox -D -n -r 44100 -c 2 "$tmp/$1.two.wav" synth "$4" sine "$2" sine "$3"
  sox -D "$tmp/$1.two.wav" "${format[@]}" "$tmp/$1" remix 1v0.8,2v0.2 fade q 0.004 "$4" "$5" pad "$6"
}
note high.wav 1318.51 3955.53 0.55 0.546 0
note low.wav 1046.50 3139.50 0.75 0.746 0.28

sox -D -m "$tmp/high.wav" "$tmp/low.wav" "${format[@]}" assets/chime.wav gain -n -3
