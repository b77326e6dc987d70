#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly over its seed
# corpus. JW_FUZZ_SECONDS sets the time per target (default 10; JW_LONG=1
# raises it to 300).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipping"
  exit 0
fi
ls fuzz/*.cpp >/dev/null 2>&1 || { echo "fuzz: no targets"; exit 0; }
seconds=${JW_FUZZ_SECONDS:-10}
if [ -n "${JW_LONG:-}" ]; then seconds=${JW_FUZZ_SECONDS:-300}; fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJW_FUZZ=ON \
  -DJW_TESTS=OFF -DJW_BENCH=OFF -DJW_JNI=OFF >/dev/null
targets=()
for src in fuzz/*.cpp; do
  targets+=("fuzz_$(basename "$src" .cpp)")
done
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy JW_SILENT_AUDIO=1
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp"
failed=0
passed=0
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  work="build/fuzz/corpus/$name"
  mkdir -p "$work"
  seeds=()
  # Seeds live in fuzz/corpus/<target> or fuzz/corpus/<first word of target>.
  for dir in "fuzz/corpus/$name" "fuzz/corpus/${name%%_*}"; do
    if [ -d "$dir" ]; then seeds+=("$dir"); break; fi
  done
  if build/fuzz/fuzz_"$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="build/fuzz/$name-" \
      "$work" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1; then
    passed=$((passed + 1))
  else
    echo "fuzz: $name found a failure:"; tail -40 "build/fuzz/$name.log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
