#!/usr/bin/env bash
# What 256 more bundles of 1 MiB add to the sample's first launch on a phone platform, beside the
# time that curl and md5sum take for the same files. Five rounds; compare within a round.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build.sh

build release quarn-player quarn-content quarn-sample >/dev/null
bin=$PWD/build/release/bin
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export no_proxy=127.0.0.1

milliseconds() { date +%s%3N; }

# publish NAME SOURCE
publish() {
  "$bin/quarn-content" publish "$2" --module build/release/sample/hot-update.image \
    --url "$url/$1/site" --out "$work/$1" >/dev/null
}

# launch NAME: prints the milliseconds until it plays, and by then its peak memory and what it has
# read, in MiB.
launch() {
  local start log line player
  start=$(milliseconds)
  exec {log}< <(exec "$bin/quarn-player" --app "$work/$1/app" --data "$work/data/$1" \
    --platform ios --headless --seconds 60 2>&1)
  player=$!
  while read -r line <&"$log" || return; do [[ $line == *"entering Playing"* ]] && break; done
  echo $(($(milliseconds) - start)) \
    "$(awk '/^VmHWM/ { print int($2 / 1024) }' "/proc/$player/status")" \
    "$(awk '/^rchar/ { print int($2 / 1048576) }' "/proc/$player/io")"
  kill "$player"
  cat <&"$log" >/dev/null
}

# Prints the milliseconds that it took.
fetch_with_curl() {
  local start addresses
  addresses=$(find "$work" -path '*/iOS/*' -size +1M -printf "$url/%P\n")
  start=$(milliseconds)
  curl --silent --fail --parallel --parallel-max 32 --no-progress-meter --create-dirs \
    --output-dir "$work/data/curl" --remote-name-all $addresses
  md5sum "$work"/data/curl/* >/dev/null
  echo $(($(milliseconds) - start))
}

coproc server { exec "$bin/quarn-content" serve "$work" --port 0; }
read -r _ url <&"${server[0]}"
cp -r sample/content "$work/source"
for i in {1..256}; do
  mkdir -p "$work/source/package/Noise/$i"
  head -c 1M /dev/urandom >"$work/source/package/Noise/$i/noise.bytes"
done
publish plain sample/content
publish large "$work/source"

for _ in {1..5}; do
  rm -rf "$work/data"
  read -r plain_ms plain_peak _ < <(launch plain)
  read -r large_ms large_peak _ < <(launch large)
  read -r _ _ later_read < <(launch large)
  echo "adds $((large_ms - plain_ms)) ms to $plain_ms ms and $((large_peak - plain_peak)) MiB;" \
    "curl and md5sum take $(fetch_with_curl) ms; a later launch reads $later_read MiB"
done
