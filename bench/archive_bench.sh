#!/usr/bin/env bash
# Archive benchmark, run by scripts/bench.sh (Wine already set up): a made-up product of
# about 2,000 files and 150 MB (fixed seed) packed by mkmedia into zip.exe.
#   size:    zip.exe beside zip -9 and 7z -tzip -mx=9 of the same tree
#   extract: our native extractor beside unzip -qo on the same zip.exe, from a dropped cache
#            when the kernel lets us; unzip followed by sync as the durable peer
#   floor:   both as a ratio to the floor, every entry inflated in memory on all cores with
#            nothing written (bench/inflate_floor), run in turn with them
#   memory:  peak resident memory of both, for the 150 MB product and a 1 GB one
#   Wine:    zip.exe under Wine beside the native extractor
# Appends CSV rows "case,ours,peer,ratio,durable_peer,durable_ratio,peak_kib" to $1.
# BENCH_ARCHIVE_RUNS sets the runs per case (median); BENCH_BIG=0 skips the 1 GB product.
set -euo pipefail
rows=$1
work=$2
runs=${BENCH_ARCHIVE_RUNS:-5}
native=build/native
win=build/win
mkdir -p "$work"
work=$(realpath "$work")

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
drop_cache() {
  sync
  if [ -w /proc/sys/vm/drop_caches ]; then echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true; fi
}
cache_note="dropped cache"
[ -w /proc/sys/vm/drop_caches ] && (echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null || cache_note="warm cache"
# Seconds and peak KiB of one command, as "seconds kib".
measure() { /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null && cat "$work/time.txt"; }

# The media's zip.exe for a product folder, made as every media is made.
pack() {
  rm -rf "$work/media"
  "$native/tools/mkmedia" --out "$work/media" --product "$1" --title "Bench" \
    --install-dir 'C:\Bench\' --eula media/eula.txt --setup "$win/setup.exe" \
    --stub "$win/tools/zip.exe" --link1 'C:\Bench\a.exe' --link2 'C:\Bench\b.exe' >/dev/null
  mv "$work/media/zip.exe" "$2"
  rm -rf "$work/media"
}

# Median seconds and peak KiB of ours and unzip (and unzip + sync) over $runs alternating runs,
# and both against the floor measured in the same turns.
extract_case() {
  local size=$1 archive=$2 name="extract $1 native vs unzip -qo ($cache_note)" ours=() peer=() durable=() floor=() ours_kib=0 peer_kib=0 r
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"; drop_cache
    read -r s k < <(measure "$native/tools/zipextract" "$archive" "$work/out" -directories -overwrite)
    ours+=("$s"); ((k > ours_kib)) && ours_kib=$k
    rm -rf "$work/out"; drop_cache
    read -r s k < <(measure unzip -qo "$archive" -d "$work/out")
    peer+=("$s"); ((k > peer_kib)) && peer_kib=$k
    rm -rf "$work/out"; drop_cache
    read -r s k < <(measure sh -c 'unzip -qo "$1" -d "$2" && sync -f "$2"' - "$archive" "$work/out")
    durable+=("$s")
    rm -rf "$work/out"; drop_cache
    read -r s k < <(measure "$native/bench/inflate_floor" "$archive")
    floor+=("$s")
  done
  rm -rf "$work/out"
  local o p d f
  o=$(printf '%s\n' "${ours[@]}" | median)
  p=$(printf '%s\n' "${peer[@]}" | median)
  d=$(printf '%s\n' "${durable[@]}" | median)
  f=$(printf '%s\n' "${floor[@]}" | median)
  awk -v n="$name" -v o="$o" -v p="$p" -v d="$d" -v k="$ours_kib" 'BEGIN {
    printf "%s,%s,%s,%.3f,%s,%.3f,%s\n", n, o, p, p / o, d, d / o, k }' >>"$rows"
  awk -v n="extracting $size: ours vs unzip" -v o="$ours_kib" -v p="$peer_kib" 'BEGIN {
    printf "peak KiB %s,%s,%s,%.3f,,,\n", n, o, p, p / o }' >>"$rows"
  # Here the ours column holds the extractor named and the peer column the floor.
  local cores
  cores=$(nproc)
  for who in "ours:$o" "unzip -qo:$p"; do
    awk -v n="floor $size: ${who%%:*} vs in-memory inflate on $cores cores ($cache_note)" \
      -v o="${who##*:}" -v f="$f" 'BEGIN { printf "%s,%s,%s,%.3f,,,\n", n, o, f, f / o }' >>"$rows"
  done
  echo "$o" >"$work/last_native.txt"
}

echo "bench: archive product (150 MB, 2,000 files)..." >&2
rm -rf "$work/product"
"$native/bench/product_tree" "$work/product" 150 2000 20261213
pack "$work/product" "$work/zip.exe"
(cd "$work/product" && zip -q -r -9 "$work/peer.zip" . && 7z a -tzip -mx=9 "$work/peer7.zip" . >/dev/null)
ours=$(stat -c %s "$work/zip.exe")
for peer in peer.zip peer7.zip; do
  label=$([ "$peer" = peer.zip ] && echo "zip -9" || echo "7z -tzip -mx=9")
  p=$(stat -c %s "$work/$peer")
  awk -v n="media size zip.exe vs $label" -v o="$ours" -v p="$p" 'BEGIN {
    printf "%s,%s,%s,%.4f,,,\n", n, o, p, p / o }' >>"$rows"
done
rm -f "$work/peer.zip" "$work/peer7.zip"

echo "bench: archive extraction ($runs runs, $cache_note)..." >&2
extract_case "150 MB" "$work/zip.exe"
native_s=$(cat "$work/last_native.txt")

echo "bench: zip.exe under Wine..." >&2
# The window stays a second after the last file and Wine needs time to start: an archive
# of one small file measures both, shown beside the product's figure.
mkdir -p "$work/tiny" && echo tiny >"$work/tiny/a.txt"
pack "$work/tiny" "$work/tiny.exe"
winout="Z:$(echo "$work/wout" | tr / '\\')"
wine_runs=() tiny_runs=()
for _ in $(seq 3); do
  rm -rf "$work/wout"; drop_cache
  read -r s _ < <(measure wine "$work/zip.exe" "$winout" -directories -overwrite)
  wine_runs+=("$s")
  rm -rf "$work/wout"
  read -r s _ < <(measure wine "$work/tiny.exe" "$winout" -directories -overwrite)
  tiny_runs+=("$s")
done
rm -rf "$work/wout" "$work/tiny" "$work/tiny.exe"
w=$(printf '%s\n' "${wine_runs[@]}" | median)
t=$(printf '%s\n' "${tiny_runs[@]}" | median)
awk -v w="$w" -v n="$native_s" -v t="$t" 'BEGIN {
  printf "extract 150 MB zip.exe under Wine vs native (one-file archive under Wine: %ss),%s,%s,%.3f,,,\n", t, w, n, n / w }' >>"$rows"
rm -rf "$work/product"

if [ "${BENCH_BIG:-1}" = 1 ]; then
  echo "bench: 1 GB product (packed with zip -1 to save time; memory does not depend on it)..." >&2
  "$native/bench/product_tree" "$work/big" 1024 400 7
  (cd "$work/big" && zip -q -r -1 "$work/big.zip" .)
  rm -rf "$work/big"
  runs=1 extract_case "1 GB" "$work/big.zip"
  rm -f "$work/big.zip"
fi
rm -f "$work/zip.exe"

echo "size zip.exe stub,$(stat -c %s "$win/tools/zip.exe"),,,,," >>"$rows"
