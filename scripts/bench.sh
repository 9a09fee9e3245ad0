#!/usr/bin/env bash
# Benchmarks: copy throughput and peak memory beside cp (native) and CopyFileW (Wine),
# start-up of setup.exe beside a minimal window, scripted start-up, uninstall time against the
# number of files, size of setup.exe, and the archive: media size beside zip -9 and 7z,
# extraction beside unzip (bench/archive_bench.sh).
# Prints one table and writes it as CSV to build/bench/results.csv.
# BENCH_SKIP_BUILD=1 uses the trees as they are; BENCH_RUNS sets the runs per copy case and
# BENCH_STARTUP_RUNS the starts per program (medians).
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
  build/native/bench/product_tree build/native/tools/zipextract build/native/tools/mkmedia \
  build/win/bench/copy_bench.exe build/win/bench/startup_win32.exe \
  build/win/bench/minimal_window.exe; do
  [ -f "$f" ] || { echo "bench: missing $f (run scripts/build.sh)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
rows=$out/rows.csv
: >"$rows"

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
  printf 'Vellmar Development System, Version 2.0\r\nC:\\Vellmar2\\\r\nvelrt20.dll\r\n' \
    >"$media/setup.inf"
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

bench/archive_bench.sh "$rows" "$out/archive"
rm -rf "$out/archive"

{
  echo "case,ours,peer,ratio,durable_peer,durable_ratio,peak_kib"
  cat "$rows"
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
Goals: copy ratio >= 0.9 (native: cp; Wine: CopyFileW), start-up ratio >= 0.67 (within 1.5x),
peak memory no higher for 256 MB files than for 64 MB files.
Uninstall: seconds for the whole run and per file, at 10,000 and 200,000 files; the time per
file should be the same at both sizes.
Archive: media size ratio = peer bytes / zip.exe bytes, goal >= 0.990 against zip -9 (no larger
than zip -9 + 1%); extraction ratio = unzip seconds / ours, goal >= 0.9; peak KiB of the
extractor the same for the 1 GB product as for the 150 MB one.
EOF
echo "bench: wrote $out/results.csv" >&2
