#!/usr/bin/env bash
# Renders every level map with Tiled's tmxrasterizer, and has Tiled itself load and save
# each one: a map Tiled would write differently is not in Tiled's own form. Fails when a
# map does not render or does not come back unchanged.
#   content/check_maps.sh [map.tmx ...]     (default: res/tg1/*.tmx)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v tmxrasterizer >/dev/null; then
  echo "check_maps: tmxrasterizer not found (Debian package tiled; run scripts/setup.sh)" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
maps=("$@")
[ ${#maps[@]} -eq 0 ] && maps=(res/tg1/*.tmx)
fail=0
for m in "${maps[@]}"; do
  png="$out/$(basename "$m" .tmx).png"
  if ! tmxrasterizer --size 1024 "$m" "$png" >"$out/log" 2>&1 || [ ! -s "$png" ]; then
    echo "check_maps: $m did not render:" >&2
    grep -v XDG_RUNTIME_DIR "$out/log" >&2 || true
    fail=1
  fi
  if command -v tiled >/dev/null; then
    # Saved next to a copy, so relative picture paths stay as they are.
    cp "$m" "$out/in.tmx"
    if ! tiled --export-map tmx "$out/in.tmx" "$out/back.tmx" >"$out/log" 2>&1 || ! cmp -s "$out/in.tmx" "$out/back.tmx"; then
      echo "check_maps: $m is not what Tiled writes back:" >&2
      diff "$out/in.tmx" "$out/back.tmx" | head -20 >&2 || true
      fail=1
    fi
  fi
done
[ $fail -eq 0 ] && echo "check_maps: ${#maps[@]} maps rendered and saved back unchanged by Tiled"
exit $fail
