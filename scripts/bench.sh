#!/usr/bin/env bash
# Builds every benchmark and runs each once, then prints one line per goal a benchmark prints: the
# benchmark, the storage mode, what was measured, the figure (a ratio or a time), the goal and "ok",
# "za wolno" or "baseline slower" (the baseline took longer than the program: the goal cannot fail).
# By hand only (CI never runs it). Firebird is measured too when TERAVO_TEST_FIREBIRD names the
# test server's folder (with TERAVO_TEST_FIREBIRD_USER and _PASSWORD), as for the tests.
#
#   scripts/bench.sh                      every benchmark
#   scripts/bench.sh bench_loading ...    only these
#   BENCH_JOBS=2 BENCH_NO_BUILD=1 ...     build jobs (default 2); skip the build
#
# The whole output of each benchmark is kept in build/bench-logs/<name>.txt.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs="${BENCH_JOBS:-2}"
if [ "$#" -gt 0 ]; then
    names=("$@")
else
    names=()
    for f in bench/bench_*.cpp; do
        names+=("$(basename "$f" .cpp)")
    done
fi

if [ -z "${BENCH_NO_BUILD:-}" ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTERAVO_BENCHMARKS=ON >/dev/null || exit 1
    cmake --build build -j"$jobs" --target "${names[@]}" >/dev/null || {
        echo "the benchmarks did not build" >&2
        exit 1
    }
fi

logs=build/bench-logs
mkdir -p "$logs"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
[ -n "${TERAVO_TEST_FIREBIRD:-}" ] || echo "(TERAVO_TEST_FIREBIRD not set: SQLite only)"

# The arguments this script runs a benchmark with, where its goal is set for other figures than
# the benchmark's own defaults.
args_of() {
    case "$1" in
        bench_period_opening) echo "--okresy 40" ;;
    esac
}

# A goal as a line gives it: the figure just before "(goal" with its unit, if any ("ratio 1.23 (goal
# ...", "7.78x (goal", "475 ms (goal", "seconds: 2.47 (goal"), and the goal's own number and unit
# ("at most 1.5", "<= 2", "under 0.5 s", "well under 1000 ms"); "under", "less than" and a bare "<"
# make the goal strict. Nothing when the line has none.
figure_of() {
    sed -nE 's/^(.*[^0-9.])?([0-9]+(\.[0-9]+)?) *(x|ms|s|MB)? *\(goal.*/\2 \4/p' <<<"$1"
}
goal_of() {
    sed -nE 's/.*\(goal([^0-9)]*)([0-9]+(\.[0-9]+)?) *(ms|s|MB)?.*/\2 \4|\1/p' <<<"$1"
}
# 0 when the figure meets the goal: at most the goal's number, below it for a strict goal; a goal
# in seconds read against a figure in milliseconds and the other way round.
meets_goal() { # figure figure-unit goal goal-unit strict
    awk -v f="$1" -v fu="$2" -v g="$3" -v gu="$4" -v strict="$5" 'BEGIN {
        if (fu == "ms" && gu == "s") g *= 1000
        if (fu == "s" && gu == "ms") g /= 1000
        exit !(strict ? f < g : f <= g)
    }'
}

printf '%-28s %-8s %-62s %10s %10s  %s\n' "benchmark" "mode" "measured" "figure" "goal" "result"
slow=0
for name in "${names[@]}"; do
    exe="build/bench/$name"
    if [ ! -x "$exe" ]; then
        printf '%-28s %-8s %-62s %10s %10s  %s\n' "$name" "-" "(not built)" "-" "-" "błąd"
        slow=1
        continue
    fi
    # shellcheck disable=SC2046 # the arguments are words
    "$exe" $(args_of "$name") >"$logs/$name.txt" 2>&1
    rc=$?
    mode="SQLite"
    lines=0
    while IFS= read -r line; do
        case "$line" in
            *Firebird* | firebird*) mode="Firebird" ;;
            *SQLite* | sqlite*) mode="SQLite" ;;
        esac
        case "$line" in
            *"(goal"*) ;;
            *"(no goal"*)
                # A figure shown beside the others with no goal of its own: no verdict.
                figure="$(sed -nE 's/^(.*[^0-9.])?([0-9]+(\.[0-9]+)?) *((x|ms|s|MB) *)?\(no goal.*/\2 \5/p; ' <<<"$line")"
                figure="${figure% }"
                what="$(sed -E 's/[,;]? *(ratio[: ]*)?[0-9.]+ *(x|ms|s|MB)? *\(no goal.*//; s/^(SQLite|Firebird|sqlite|firebird)[: ]*//; s/^ +//; s/[:,;]? *$//' <<<"$line")"
                [ -n "$figure" ] && printf '%-28s %-8s %-62.62s %10s %10s  %s\n' "$name" "$mode" "$what" "$figure" "-" "-"
                continue
                ;;
            *) continue ;;
        esac
        read -r figure figure_unit <<<"$(figure_of "$line")"
        goal_text="$(goal_of "$line")"
        read -r goal goal_unit <<<"${goal_text%%|*}"
        [ -n "$figure" ] && [ -n "$goal" ] || continue
        strict=0
        case "${goal_text#*|}" in
            *under* | *"less than"* | *"<"[!=]* | *"<") strict=1 ;;
        esac
        what="$(sed -E 's/[,;]? *(ratio[: ]*)?[0-9.]+ *(x|ms|s|MB)? *\(goal.*//; s/^(SQLite|Firebird|sqlite|firebird)[: ]*//; s/^ +//; s/[:,;]? *$//' <<<"$line")"
        if ! meets_goal "$figure" "$figure_unit" "$goal" "$goal_unit" "$strict"; then
            verdict="za wolno"
            slow=1
        elif [[ "$line" == *"baseline slower"* ]]; then
            # The benchmark's baseline took longer than the program: the goal cannot fail.
            verdict="baseline slower"
        else
            verdict="ok"
        fi
        shown_goal="$([ "$strict" = 1 ] && echo "<" || echo "<=")$goal${goal_unit:+ $goal_unit}"
        printf '%-28s %-8s %-62.62s %10s %10s  %s\n' "$name" "$mode" "$what" "$figure${figure_unit:+ $figure_unit}" "$shown_goal" "$verdict"
        lines=$((lines + 1))
    done <"$logs/$name.txt"
    if [ "$rc" -ne 0 ]; then
        printf '%-28s %-8s %-62s %10s %10s  %s\n' "$name" "-" "(ended with code $rc, see $logs/$name.txt)" "-" "-" "błąd"
        slow=1
    elif [ "$lines" -eq 0 ]; then
        printf '%-28s %-8s %-62s %10s %10s  %s\n' "$name" "-" "(no goal printed, see $logs/$name.txt)" "-" "-" "-"
    fi
done
exit "$slow"
