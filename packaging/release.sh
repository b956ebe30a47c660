#!/usr/bin/env bash
# packaging/release.sh [OUTDIR]: builds the release packages into OUTDIR
# (default build-release/packages), each from a Release build (profile-guided
# where the compiler can) of its own under build-release/:
#   korvan_VERSION_ARCH.deb              Debian package (CPack DEB), under /usr
#   korvan-VERSION-linux-ARCH.tar.gz     fully static programs, man pages, docs
#   korvan-VERSION-windows-x86_64.zip    korvan.exe, README.txt, examples: made
#                                        only where the MinGW-w64 toolchain is
# VERSION is KORVAN_VERSION of CMakeLists.txt. KORVAN_JOBS (default 8) sets
# the parallel build jobs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$repo/build-release
out=$(realpath -m "${1:-$work/packages}")
jobs=${KORVAN_JOBS:-8}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
cross_compiler=x86_64-w64-mingw32-g++-posix

package() {  # package NAME GENERATOR [CMAKE OPTION...]: builds build-release/NAME, packs into OUTDIR
  local name=$1 generator=$2
  shift 2
  local build=$work/$name
  echo "== $name: $generator package"
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF "$@"
  cmake --build "$build" -j"$jobs"
  rm -rf "$build/cpack"
  cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$build/cpack"
  find "$build/cpack" -maxdepth 1 -type f -name 'korvan*' -exec cp {} "$out/" \; -exec basename {} \;
}

if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "release.sh: the Debian package takes its dependencies from dpkg-shlibdeps (Debian: apt-get install dpkg-dev)" >&2
  exit 1
fi
mkdir -p "$out"
package deb DEB -DKORVAN_MAN_GZIP=ON
package static TGZ -DKORVAN_STATIC=ON -DKORVAN_MAN_GZIP=ON
if [ ! -f "$toolchain" ]; then
  echo "== windows: skipped, no toolchain file ${toolchain#"$repo"/}"
elif ! command -v "$cross_compiler" >/dev/null; then
  echo "== windows: skipped, no cross compiler $cross_compiler (Debian: apt-get install g++-mingw-w64-x86-64-posix)"
else
  # The training run of the profile cannot run a Windows program here.
  package windows ZIP -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKORVAN_PGO=OFF
fi
echo "== packages in $out:"
ls -l "$out"
