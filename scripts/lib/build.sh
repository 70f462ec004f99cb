# Sourced by scripts/test and scripts/demo: configure and build the trees.
#   lumo_build_native | lumo_build_win64 [tests ON|OFF] | lumo_build_win32 | lumo_build_fuzz
LUMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
LUMO_JOBS=${LUMO_JOBS:-$(nproc)}

# Compiles go through ccache when it is there: its cache lives outside the
# checkout (~/.cache/ccache unless CCACHE_DIR says otherwise), and paths are
# taken relative to the checkout, so a fresh clone in another folder reuses
# what an earlier build on this machine compiled.
LUMO_LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  # Always this checkout: a value left from another checkout would make
  # every path absolute and miss the cache.
  export CCACHE_BASEDIR=$LUMO_ROOT
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  LUMO_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# A tree configured in another folder (the checkout was moved or copied, or a
# build folder was copied in) is refused by CMake ("CMakeCache.txt directory
# is different"): such a cache is dropped and the tree configured afresh,
# with the generator it was made with. A new tree gets Ninja.
#   lumo_configure BUILD_DIR CMAKE_ARGS...
lumo_configure() {
  local dir=$1 cache="$1/CMakeCache.txt" generator=()
  shift
  if [ -f "$cache" ]; then
    local was here
    was=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
    here=$(cd "$dir" && pwd -P)
    if [ -n "$was" ] && [ -d "$was" ]; then was=$(cd "$was" && pwd -P); fi
    if [ "$was" != "$here" ]; then
      echo "build: $dir was configured in ${was:-an unknown folder}; configuring it afresh" >&2
      generator=(-G "$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")")
      [ "${generator[1]}" ] || generator=(-G Ninja)
      rm -rf "$cache" "$dir/CMakeFiles"
    fi
  else
    generator=(-G Ninja)
  fi
  cmake -S "$LUMO_ROOT" -B "$dir" "${generator[@]}" "${LUMO_LAUNCHER[@]}" "$@" >/dev/null
}

lumo_build_native() {
  lumo_configure "$LUMO_ROOT/build/native" -DCMAKE_BUILD_TYPE=Debug &&
    cmake --build "$LUMO_ROOT/build/native" -j "$LUMO_JOBS"
}

lumo_build_win64() {
  local tests=${1:-ON}
  lumo_configure "$LUMO_ROOT/build/win64" -DCMAKE_TOOLCHAIN_FILE="$LUMO_ROOT/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WIN_TESTS="$tests" &&
    cmake --build "$LUMO_ROOT/build/win64" -j "$LUMO_JOBS"
}

lumo_build_win32() {
  lumo_configure "$LUMO_ROOT/build/win32" -DCMAKE_TOOLCHAIN_FILE="$LUMO_ROOT/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLUMO_WIN_TESTS=OFF &&
    cmake --build "$LUMO_ROOT/build/win32" -j "$LUMO_JOBS"
}

# The libFuzzer targets (fuzz/), built with clang into build/fuzz.
lumo_build_fuzz() {
  CC=clang CXX=clang++ lumo_configure "$LUMO_ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON &&
    cmake --build "$LUMO_ROOT/build/fuzz" -j "$LUMO_JOBS"
}
