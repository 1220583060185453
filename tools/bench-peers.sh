#!/usr/bin/env bash
# Real-time factors of Veln and of the synths musicians compare it with, side by side in one run:
# Debian's amsynth and ZynAddSubFX as VST 2 plug-ins, each at its own default sound, rendering the
# same held-notes workloads through our host, pinned to one core. Each render is a process of its
# own; the synths take turns within every round, so a neighbour loading the machine hits all of
# them alike. Medians over the rounds.
#
#   bench-peers.sh VELN.so PEER_BENCH [CPU] [ROUNDS]
#
# Needs an X display for amsynth (the Makefile runs this under tools/with-xvfb.sh).
set -euo pipefail

veln=$1
bench=$2
cpu=${3:-2}
rounds=${4:-7}
seconds=10
rate=44100
block=512
workloads=(32 4)

# Debian's VST 2 modules, found through the packages that own them.
module_of() {
    dpkg -L "$1" 2> /dev/null | grep -E "/$2\$" | head -n 1
}
amsynth=$(module_of amsynth amsynth_vst.so)
zyn=$(module_of zynaddsubfx-vst ZynAddSubFX.so)
for m in "$veln" "$amsynth" "$zyn"; do
    if [ -z "$m" ] || [ ! -f "$m" ]; then
        echo "bench-peers: a plug-in module is missing (Veln: '$veln', amsynth: '$amsynth', ZynAddSubFX: '$zyn')" >&2
        exit 1
    fi
done
names=(Veln amsynth ZynAddSubFX)
modules=("$veln" "$amsynth" "$zyn")

# The peers read and write settings under HOME: a fresh one keeps the user's own out of the figures.
home=$(mktemp -d)
results=$(mktemp)
trap 'rm -rf "$home" "$results"' EXIT

echo "Rendering ${seconds} s of held notes at ${rate} Hz, block ${block}, on CPU ${cpu}, ${rounds} rounds" \
    "(modules: ${modules[*]})"
for notes in "${workloads[@]}"; do
    for ((round = 0; round < rounds; ++round)); do
        for ((k = 0; k < ${#names[@]}; ++k)); do
            s=$(((k + round) % ${#names[@]}))
            # The factor is the last line of our own output; the peers print their own chatter.
            line=$(HOME=$home taskset -c "$cpu" "$bench" "${modules[$s]}" --notes "$notes" --seconds "$seconds" \
                --sr "$rate" --block "$block" 2> /dev/null | grep -E '^[0-9.]+ [0-9.]+ [0-9]+$' | tail -n 1) || true
            read -r factor peak _ <<< "$line"
            if [ -z "${factor:-}" ] || awk -v p="$peak" 'BEGIN { exit !(p <= 0) }'; then
                echo "bench-peers: ${names[$s]} rendered nothing with ${notes} notes" >&2
                exit 1
            fi
            echo "${names[$s]} $notes $factor $round" >> "$results"
        done
    done
done

median() {
    awk -v n="$1" -v w="$2" '$1 == n && $2 == w { print $3 }' "$results" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
range() {
    awk -v n="$1" -v w="$2" '$1 == n && $2 == w { print $3 }' "$results" | sort -g |
        awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.1f-%.1f", lo, hi }'
}
# Veln's factor over a peer's in each round (the two rendered seconds apart, under the same load),
# then the median of those ratios and their range.
ratio() {
    awk -v peer="$1" -v w="$2" '$2 == w && ($1 == "Veln" || $1 == peer) { f[$1, $4] = $3; r[$4] = 1 }
        END { for (k in r) print f["Veln", k] / f[peer, k] }' "$results" | sort -g |
        awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
               printf "%.2f x (%.2f-%.2f)", m, v[1], v[NR] }'
}

declare -A med
for name in "${names[@]}"; do
    for notes in "${workloads[@]}"; do
        med[$name,$notes]=$(median "$name" "$notes")
    done
done

echo
echo "Real-time factor (seconds of audio per second of processing), median of ${rounds} (range):"
echo
printf '| %-22s | %-20s | %-20s |\n' "synth" "32 notes" "4 notes"
printf '|%s|%s|%s|\n' "------------------------" "----------------------" "----------------------"
for name in "${names[@]}"; do
    printf '| %-22s | %-20s | %-20s |\n' "$name" \
        "$(printf '%.1f (%s)' "${med[$name,32]}" "$(range "$name" 32)")" \
        "$(printf '%.1f (%s)' "${med[$name,4]}" "$(range "$name" 4)")"
done
for name in amsynth ZynAddSubFX; do
    printf '| %-22s | %-20s | %-20s |\n' "Veln / $name" "$(ratio "$name" 32)" "$(ratio "$name" 4)"
done
echo
echo "(Veln / peer: the median over the rounds of the two factors' ratio within a round.)"
