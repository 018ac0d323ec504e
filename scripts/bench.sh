#!/usr/bin/env bash
# Builds every benchmark and runs each once, then prints one line per measured ratio: the
# benchmark, the storage mode, what was measured, the ratio, the goal and "ok" or "za wolno".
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

# The number a line gives just before its goal ("ratio 1.23 (goal ...", "7.78 (goal ...", "3.4x (goal"),
# and the goal's own number; nothing when there is none.
ratio_of() {
    sed -nE 's/^(.*[^0-9.])?([0-9]+(\.[0-9]+)?)x? *\(goal.*/\2/p' <<<"$1"
}
goal_of() {
    sed -nE 's/.*\(goal[^0-9]*([0-9]+(\.[0-9]+)?).*/\1/p' <<<"$1"
}

printf '%-28s %-8s %-62s %8s %8s  %s\n' "benchmark" "mode" "measured" "ratio" "goal" "result"
slow=0
for name in "${names[@]}"; do
    exe="build/bench/$name"
    if [ ! -x "$exe" ]; then
        printf '%-28s %-8s %-62s %8s %8s  %s\n' "$name" "-" "(not built)" "-" "-" "błąd"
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
                figure="$(sed -nE 's/^(.*[^0-9.])?([0-9]+(\.[0-9]+)?) *\(no goal.*/\2/p' <<<"$line")"
                what="$(sed -E 's/[,;]? *[0-9.]+ *\(no goal.*//; s/^(SQLite|Firebird|sqlite|firebird)[: ]*//; s/^ +//' <<<"$line")"
                [ -n "$figure" ] && printf '%-28s %-8s %-62.62s %8s %8s  %s\n' "$name" "$mode" "$what" "$figure" "-" "-"
                continue
                ;;
            *) continue ;;
        esac
        ratio="$(ratio_of "$line")"
        goal="$(goal_of "$line")"
        [ -n "$ratio" ] && [ -n "$goal" ] || continue
        what="$(sed -E 's/[,;]? *(ratio[: ]*)?[0-9.]+x? *\(goal.*//; s/^(SQLite|Firebird|sqlite|firebird)[: ]*//; s/^ +//' <<<"$line")"
        if awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }'; then
            verdict="ok"
        else
            verdict="za wolno"
            slow=1
        fi
        printf '%-28s %-8s %-62.62s %8s %8s  %s\n' "$name" "$mode" "$what" "$ratio" "$goal" "$verdict"
        lines=$((lines + 1))
    done <"$logs/$name.txt"
    if [ "$rc" -ne 0 ]; then
        printf '%-28s %-8s %-62s %8s %8s  %s\n' "$name" "-" "(ended with code $rc, see $logs/$name.txt)" "-" "-" "błąd"
        slow=1
    elif [ "$lines" -eq 0 ]; then
        printf '%-28s %-8s %-62s %8s %8s  %s\n' "$name" "-" "(no ratio printed, see $logs/$name.txt)" "-" "-" "-"
    fi
done
exit "$slow"
