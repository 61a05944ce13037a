#!/usr/bin/env bash
# Builds zlib for the browser's core: fetches the source of the zlib that Debian ships (its
# orig tarball, checked against the checksum Debian's source index gives), compiles the library
# with emcc and leaves include/zlib.h, include/zconf.h and lib/libz.a in the given folder. A
# folder that already holds this version's library is left as it is.
# Usage: tools/zlib-wasm.sh folder
set -euo pipefail

version=1.2.13
tarball=zlib_$version.dfsg.orig.tar.bz2
url=http://deb.debian.org/debian/pool/main/z/zlib/$tarball
sha256=71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1

folder=${1:?usage: tools/zlib-wasm.sh folder}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
stamp=$folder/lib/built-from
if [ -f "$folder/lib/libz.a" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$sha256" ]; then
    exit 0
fi

download=$folder/$tarball
if ! echo "$sha256  $download" | sha256sum --check --status 2>/dev/null; then
    curl --fail --silent --show-error --location --retry 3 -o "$download.part" "$url"
    mv "$download.part" "$download"
fi
if ! echo "$sha256  $download" | sha256sum --check --status; then
    echo "zlib's source $tarball does not match its checksum: refusing to build it" >&2
    rm -f "$download"
    exit 1
fi

source=$folder/source
rm -rf "$source" "$folder/lib" "$folder/include"
mkdir -p "$source" "$folder/lib" "$folder/include"
tar -xjf "$download" -C "$source" --strip-components=1
# The library's compression and checksums only: the gz* file functions are never called.
objects=()
for name in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$source/$name.c" -o "$source/$name.o"
    objects+=("$source/$name.o")
done
emar rcs "$folder/lib/libz.a" "${objects[@]}"
cp "$source/zlib.h" "$source/zconf.h" "$folder/include/"
echo "$sha256" >"$stamp"
