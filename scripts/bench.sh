#!/usr/bin/env bash
# Benchmarks: copy throughput and peak memory beside cp (native) and CopyFileW (Wine),
# start-up of setup.exe beside a minimal window, scripted start-up, uninstall time against the
# number of files, size of setup.exe, setup's own share of a silent install under Wine, and the
# archive: media size beside zip -9 and 7z, extraction beside unzip and against the floor
# (bench/archive_bench.sh).
# Prints one table (goals in its last column), writes it as CSV to build/bench/results.csv and
# draws build/bench/results.svg from it with gnuplot.
# BENCH_SKIP_BUILD=1 uses the trees as they are; BENCH_RUNS sets the runs per copy case,
# BENCH_STARTUP_RUNS the starts per program and BENCH_SHARE_RUNS the silent installs (medians).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${BENCH_RUNS:-5}
startup_runs=${BENCH_STARTUP_RUNS:-15}  # a start is short and Wine's timing noisy
out=build/bench
if [ "${BENCH_SKIP_BUILD:-0}" != 1 ]; then
  scripts/deps.sh
  scripts/build.sh
fi
for f in build/native/bench/copy_bench build/native/bench/startup_native \
  build/native/bench/uninstall_bench \
  build/native/bench/product_tree build/native/bench/inflate_floor \
  build/native/tools/zipextract build/native/tools/mkmedia \
  build/win/bench/copy_bench.exe build/win/bench/startup_win32.exe \
  build/win/bench/minimal_window.exe build/win/bench/run_hidden.exe; do
  [ -f "$f" ] || { echo "bench: missing $f (run scripts/build.sh)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
rows=$out/rows.csv
: >"$rows"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "bench: native copy ($runs runs)..." >&2
build/native/bench/copy_bench "$out/native" "$runs" | sed 's/^/native /' >>"$rows"
rm -rf "$out/native"
build/native/bench/startup_native "$out/scripted" 201 | sed 's/$/,,,,,/' >>"$rows"
rm -rf "$out/scripted"
echo "bench: native uninstall..." >&2
build/native/bench/uninstall_bench "$out/uninstall" 10000 200000 >>"$rows"
rm -rf "$out/uninstall"

export WINEPREFIX=$root/build/bench-prefix
source scripts/lib/wine.sh
wine_env

echo "bench: Wine copy ($runs runs)..." >&2
mkdir -p "$out/wine"
wine build/win/bench/copy_bench.exe "$(winpath "$out/wine")" "$runs" | tr -d '\r' |
  sed 's/^/wine /' >>"$rows"
rm -rf "$out/wine"

# Start-up: setup.exe needs a media folder with setup.inf as its current directory.
setup=build/win/setup.exe
for _ in $(seq "${BENCH_SETUP_WAIT:-0}"); do [ -f "$setup" ] && break; sleep 1; done
if [ -f "$setup" ]; then
  media=$out/media
  mkdir -p "$media"
  cp "$setup" "$media/setup.exe"  # a snapshot beside its media, where it looks for it
  build/native/tools/mkmedia --write-inf "$media/setup.inf" \
    --title 'Vellmar Development System, Version 2.0' --install-dir 'C:\Vellmar2\' \
    --system-file velrt20.dll
  echo "bench: start-up ($startup_runs runs)..." >&2
  (cd "$media" && wine "$root/build/win/bench/startup_win32.exe" "$startup_runs" \
    "Vellmar Development System, 2.0 Setup" "$(winpath "$root/$media/setup.exe")" \
    "Minimal Window" "$(winpath "$root/build/win/bench/minimal_window.exe")") |
    tr -d '\r' >"$out/startup.txt"
  ours=$(sed -n 's/^startup .*setup\.exe,//p' "$out/startup.txt")
  peer=$(sed -n 's/^startup .*minimal_window\.exe,//p' "$out/startup.txt")
  awk -v o="$ours" -v p="$peer" 'BEGIN { printf "startup setup.exe vs minimal window,%s,%s,%.3f,,,\n", o, p, p / o }' >>"$rows"
  echo "size setup.exe,$(stat -c %s "$setup"),,,,," >>"$rows"
else
  echo "startup setup.exe vs minimal window,not measured (no $setup),,,,," >>"$rows"
fi

# Setup's own share of a silent install: setup.exe /VERYSILENT of the sample media beside
# zip.exe alone with the command line setup gives it, each started hidden from inside Wine as
# setup starts the archive (bench/run_hidden), in turn, from the same clean state.
media=build/media
share_runs=${BENCH_SHARE_RUNS:-9}
if [ -f "$media/setup.exe" ] && [ -f "$media/zip.exe" ]; then
  echo "bench: silent install under Wine ($share_runs runs)..." >&2
  wineserver -w  # the server of the runs above ends first, then one stays for all runs:
  wineserver -p  # Windows has no server to start
  c=$WINEPREFIX/drive_c
  key='HKLM\Software\Microsoft\Windows\CurrentVersion'
  # Back to before the install: product folder, system files, shortcuts, entry and counts.
  uninstalled() {
    rm -rf "$c/Vellmar2" "$c"/windows/system/vel*20.dll "$c"/windows/desktop/*2.lnk
    wine reg delete "$key\Uninstall\Vellmar Development System, Version 2.0" /f >/dev/null 2>&1 || true
    wine reg delete "$key\SharedDLLs" /f >/dev/null 2>&1 || true
  }
  hidden() {  # seconds of one hidden run in the media folder, which must succeed
    (cd "$media" && wine "$root/build/win/bench/run_hidden.exe" "$@") | tr -d '\r' | tail -n 1
  }
  setup_win=$(winpath "$media/setup.exe")
  uninstalled
  hidden "$setup_win" "\"$setup_win\" /VERYSILENT /LOG=$(winpath "$out/share.log")" >/dev/null
  zip_line=$(tr -d '\r' <"$out/share.log" | sed -n 's/.* archive: //p')
  setup_s=() zip_s=() start_s=()
  for _ in $(seq "$share_runs"); do
    uninstalled
    setup_s+=("$(hidden "$setup_win" "\"$setup_win\" /VERYSILENT")")
    uninstalled
    zip_s+=("$(hidden "$(winpath "$media/zip.exe")" "$zip_line")")
    start_s+=("$(hidden "$setup_win" "\"$setup_win\" /VERYSILENT /?")")
  done
  uninstalled
  wineserver -k || true
  s=$(printf '%s\n' "${setup_s[@]}" | median)
  z=$(printf '%s\n' "${zip_s[@]}" | median)
  t=$(printf '%s\n' "${start_s[@]}" | median)
  # The steps setup takes itself, from its log's first line to its last, less the archive's.
  steps=$(tr -d '\r' <"$out/share.log" | awk '
    { split($2, h, ":"); t = h[1] * 3600 + h[2] * 60 + h[3] }
    NR == 1 { first = t } / archive: / { a = t } a && !b && /exit code/ { b = t } { last = t }
    END { printf "%.3f", last - first - (b - a) }')
  awk -v s="$s" -v z="$z" -v t="$t" -v st="$steps" -v l="$zip_line" 'BEGIN {
    printf "silent install setup.exe /VERYSILENT vs %s,%s,%s,%.3f,,,\n", l, s, z, z / s
    printf "silent install: setup'"'"'s own share (setup minus zip.exe),%.3f,,,,,\n", s - z
    printf "silent install share: start and exit of setup.exe (/VERYSILENT /?),%s,,,,,\n", t
    printf "silent install share: setup'"'"'s steps in its log (archive left out),%s,,,,,\n", st }' >>"$rows"
else
  echo "silent install setup.exe /VERYSILENT vs zip.exe,not measured (no $media),,,,," >>"$rows"
fi

bench/archive_bench.sh "$rows" "$out/archive"
rm -rf "$out/archive"

# Each row with a goal names it in the last column.
{
  echo "case,ours,peer,ratio,durable_peer,durable_ratio,peak_kib,goal"
  awk -F, '{ g = "" }
    /^(native|wine) [0-9]+x[0-9]+MB (fresh|replace),/ { g = "durable_ratio >= 0.9" }
    /^startup setup.exe vs/ { g = "ratio >= 0.67" }
    /^size setup.exe,/ { g = "ours <= 307200" }
    /^media size zip.exe vs zip -9,/ { g = "ratio >= 0.990" }
    /^extract .* native vs unzip/ { g = "ratio >= 0.9" }
    /^floor .*: ours vs/ { g = "ratio >= 0.667 (within 1.5x)" }
    /^silent install: setup.s own share/ { g = "ours < 0.5" }
    { print $0 "," g }' "$rows"
} >"$out/results.csv"
rm -f "$rows"

# The CSV as an aligned table.
awk -F, '{ for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) }
           if (NF > n) n = NF }
         END { for (r = 1; r <= NR; r++) { line = ""
                 for (i = 1; i <= n; i++) line = line sprintf(i < n ? "%-*s | " : "%-*s", w[i], cell[r, i])
                 print line } }' "$out/results.csv"
cat <<'EOF'

Seconds (median), size in bytes; ratio = peer time / our time (1.0 is parity).
peak_kib: the copy process's peak memory so far, in KiB (it can only grow down the table).
Goals: durable copy ratio >= 0.9 (native: cp, then sync -d of each file; Wine: CopyFileW, then
FlushFileBuffers of each file), start-up ratio >= 0.67 (within 1.5x),
peak memory no higher for 256 MB files than for 64 MB files.
Uninstall: seconds for the whole run and per file, at 10,000 and 200,000 files; the time per
file should be the same at both sizes.
Archive: media size ratio = peer bytes / zip.exe bytes, goal >= 0.990 against zip -9 (no larger
than zip -9 + 1%); extraction ratio = unzip seconds / ours, goal >= 0.9; peak KiB of the
extractor the same for the 1 GB product as for the 150 MB one.
Floor rows: "ours" holds the extractor named (ours or unzip), "peer" the floor (every entry
inflated in memory on all cores, CRC-32 checked, nothing written); ratio = floor / extractor,
goal >= 0.667 for ours (within 1.5x of the floor).
Silent install: setup.exe /VERYSILENT and zip.exe alone with setup's command line, both started
hidden inside Wine; setup's own share = the difference, goal < 0.5 s. Below it: setup.exe
starting and ending alone (/?) and the steps its log times itself.
EOF

# The chart: extraction seconds of ours, unzip and the floor; copy ratios against their goal.
if command -v gnuplot >/dev/null; then
  awk -F, '/^floor [^:]*: ours vs/ { split($1, w, /[ :]/); size = w[2] " " w[3]; ours[size] = $2; fl[size] = $3 }
           /^floor [^:]*: unzip -qo vs/ { split($1, w, /[ :]/); unz[w[2] " " w[3]] = $2 }
           END { for (s in ours) printf "\"%s\" %s %s %s\n", s, ours[s], unz[s], fl[s] }' \
    "$out/results.csv" | sort -t'"' -k2,2r >"$out/extract.dat"
  awk -F, '/^(native|wine) [0-9]+x[0-9]+MB (fresh|replace),/ { print $1, $6 }' \
    "$out/results.csv" >"$out/copy.dat"
  gnuplot <<EOF
set terminal svg size 1200,480 font "Liberation Sans,11" background "white"
set output "$out/results.svg"
set multiplot layout 1,2
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set grid ytics
set bmargin 6
set key below
set yrange [0:*]
set title "Extraction (seconds, lower is better)"
set ylabel "seconds"
plot "$out/extract.dat" using 2:xtic(1) title "ours", "" using 3 title "unzip -qo", \\
  "" using 4 title "floor: in-memory inflate, $(nproc) cores"
set title "Copies: ours against a durable peer (higher is better)"
set ylabel "durable peer time / our time"
stats "$out/copy.dat" using 4 nooutput
set yrange [0:(STATS_max > 1.1 ? STATS_max * 1.1 : 1.2)]
set xtics font ",8"
set arrow 1 from graph 0, first 0.9 to graph 1, first 0.9 nohead dt 2 lw 2 lc rgb "red"
set label 1 "goal 0.9" at graph 0.02, first 0.93 textcolor rgb "red"
plot "$out/copy.dat" using 4:xtic(strcol(1)."\\n".strcol(2)."\\n".strcol(3)) notitle lc rgb "#4477aa"
unset multiplot
EOF
  rm -f "$out/extract.dat" "$out/copy.dat"
  echo "bench: wrote $out/results.svg" >&2
else
  echo "bench: no gnuplot, no chart (scripts/deps.sh installs it)" >&2
fi
echo "bench: wrote $out/results.csv" >&2
