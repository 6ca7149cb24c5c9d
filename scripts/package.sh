#!/usr/bin/env bash
# Builds the Debian package of the editor (Release build, with the distribution's hardening flags)
# into build-package/: veskvol_<version>_<arch>.deb, and its debug symbols in
# veskvol-dbgsym_<version>_<arch>.ddeb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vesk_setup
# The flags a Debian package build uses: fortify, stack protector, relro and bindnow, -g for the
# debug symbols. CMake reads no CPPFLAGS, so they go with the compiler's flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$cxxflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build build-package -j"$(vesk_jobs)"
rm -f build-package/*.deb build-package/*.ddeb
(cd build-package && cpack >/dev/null)
ls build-package/*.deb build-package/*.ddeb
