# Sourced by run.sh and test.sh: makes sure the Debian packages the build needs are present.
# As root it installs what is missing; otherwise it prints the one apt-get line that is needed.

# qt6-l10n-tools holds lrelease and lupdate, which build the interface's translations; qt6-tools-dev
# holds the CMake functions that call them (qt_add_translations).
VESK_PACKAGES=(cmake make g++ python3 qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev)
# What the package check (scripts/check_package.sh) needs besides: Debian's package checker, the
# AppStream validator and man to read the man pages.
VESK_PACKAGE_CHECK_PACKAGES=(lintian appstream man-db)

# The packages missing of VESK_PACKAGES and of the ones given.
vesk_missing_packages() {
  local missing=()
  for package in "${VESK_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  echo "${missing[@]}"
}

# Installs what is missing of VESK_PACKAGES and of the packages given.
vesk_setup() {
  local missing
  missing=$(vesk_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "These packages are missing. Install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

vesk_jobs() {
  local cores
  cores=$(nproc 2>/dev/null || echo 2)
  [ "$cores" -gt 2 ] && cores=2
  echo "$cores"
}
