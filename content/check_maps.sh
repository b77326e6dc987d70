#!/usr/bin/env bash
# Renders every level map with Tiled's tmxrasterizer; fails when one does not render.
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
done
[ $fail -eq 0 ] && echo "check_maps: ${#maps[@]} maps rendered"
exit $fail
