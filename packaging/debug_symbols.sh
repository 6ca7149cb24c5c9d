#!/usr/bin/env bash
# Run by CPack (packaging/debug_symbols.cmake) on the package's staged tree before the package is
# made: takes the debug symbols of every ELF file out into the separate package
# veskvol-dbgsym_<version>_<arch>.ddeb in OUTPUT (laid out by build id, as Debian's dbgsym packages
# are, so that gdb finds them once it is installed), then strips the files as dh_strip does.
# Usage: debug_symbols.sh STAGED OUTPUT VERSION MAINTAINER
set -euo pipefail
staged=$1 output=$2 version=$3 maintainer=$4
arch=$(dpkg --print-architecture)
debug=$(mktemp -d)
chmod 755 "$debug"
trap 'rm -rf "$debug"' EXIT
ids=()
while IFS= read -r -d '' file; do
  [ "$(od -An -tx1 -N4 "$file" | tr -d ' ')" = 7f454c46 ] || continue
  id=$(readelf -n "$file" | sed -n 's/^ *Build ID: //p')
  [ -n "$id" ] || { echo "debug_symbols: $file has no build id" >&2; exit 1; }
  symbols="$debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  mkdir -p "$(dirname "$symbols")"
  objcopy --only-keep-debug --compress-debug-sections "$file" "$symbols"
  chmod 644 "$symbols"
  case $file in
    *.so) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file" ;;
    *) strip --remove-section=.comment --remove-section=.note "$file" ;;
  esac
  ids+=("$id")
done < <(find "$staged" -type f -print0 | sort -z)
[ "${#ids[@]}" -gt 0 ] || { echo "debug_symbols: no ELF file in $staged" >&2; exit 1; }

mkdir -p "$debug/DEBIAN" "$debug/usr/share/doc"
ln -s veskvol "$debug/usr/share/doc/veskvol-dbgsym"
(cd "$debug" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
cat >"$debug/DEBIAN/control" <<CONTROL
Package: veskvol-dbgsym
Source: veskvol
Version: $version
Auto-Built-Package: debug-symbols
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$debug" | cut -f1)
Depends: veskvol (= $version)
Section: debug
Priority: optional
Description: debug symbols for veskvol
Build-Ids: ${ids[*]}
CONTROL
rm -f "$output"/veskvol-dbgsym_*.ddeb
dpkg-deb --root-owner-group -Zxz -b "$debug" "$output/veskvol-dbgsym_${version}_${arch}.ddeb" >/dev/null
