# Sourced by scripts/test and scripts/demo: configure and build the trees.
#   lumo_build_native | lumo_build_win64 [tests ON|OFF] | lumo_build_win32 | lumo_build_fuzz
LUMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
LUMO_JOBS=${LUMO_JOBS:-$(nproc)}

# Ninja for a new tree; an existing tree keeps the generator it was made with.
lumo_generator() {
  [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"
}

lumo_build_native() {
  cmake -S "$LUMO_ROOT" -B "$LUMO_ROOT/build/native" $(lumo_generator "$LUMO_ROOT/build/native") -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
    cmake --build "$LUMO_ROOT/build/native" -j "$LUMO_JOBS"
}

lumo_build_win64() {
  local tests=${1:-ON}
  cmake -S "$LUMO_ROOT" -B "$LUMO_ROOT/build/win64" $(lumo_generator "$LUMO_ROOT/build/win64") \
    -DCMAKE_TOOLCHAIN_FILE="$LUMO_ROOT/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WIN_TESTS="$tests" >/dev/null &&
    cmake --build "$LUMO_ROOT/build/win64" -j "$LUMO_JOBS"
}

lumo_build_win32() {
  cmake -S "$LUMO_ROOT" -B "$LUMO_ROOT/build/win32" $(lumo_generator "$LUMO_ROOT/build/win32") \
    -DCMAKE_TOOLCHAIN_FILE="$LUMO_ROOT/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLUMO_WIN_TESTS=OFF >/dev/null &&
    cmake --build "$LUMO_ROOT/build/win32" -j "$LUMO_JOBS"
}

# The libFuzzer targets (fuzz/), built with clang into build/fuzz.
lumo_build_fuzz() {
  CC=clang CXX=clang++ cmake -S "$LUMO_ROOT" -B "$LUMO_ROOT/build/fuzz" $(lumo_generator "$LUMO_ROOT/build/fuzz") \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON >/dev/null &&
    cmake --build "$LUMO_ROOT/build/fuzz" -j "$LUMO_JOBS"
}
