#!/usr/bin/env bash
# Fetches the editor's three typefaces (SIL Open Font License 1.1) from their npm packages and places them, with
# each family's licence text, under resources/fonts/. The files are committed; run this only to reproduce or
# update them. Versions and checksums are pinned so a run yields the same bytes.
# Usage: scripts/fetch-fonts.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dest="$root/resources/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# package@version | file inside the package | committed name | sha256 of the font
fonts=(
  "@expo-google-fonts/michroma@0.4.2|400Regular/Michroma_400Regular.ttf|michroma_regular|aeb90da44b9f39fd7df446507f4109a39e0b8ffcad76ad428a0f737e9860e3ec"
  "@expo-google-fonts/saira@0.4.2|500Medium/Saira_500Medium.ttf|saira_medium|fd4bd0f15d17fd84b5e76d2dfc35cb727881e62e40c513d29ba54fd62f0a8f9b"
  "@expo-google-fonts/rajdhani@0.4.1|600SemiBold/Rajdhani_600SemiBold.ttf|rajdhani_semibold|5fd51c1334cafd3654059b0ee61aa470088a70e4637a9cfc0274557c751eb0cd"
)

mkdir -p "$dest"
for entry in "${fonts[@]}"; do
  IFS='|' read -r pkg file name sum <<<"$entry"
  unpack="$work/$name"
  mkdir -p "$unpack"
  tarball="$(cd "$work" && npm pack --silent "$pkg")"
  tar -xzf "$work/$tarball" -C "$unpack"
  got="$(sha256sum "$unpack/package/$file" | cut -d' ' -f1)"
  if [[ "$got" != "$sum" ]]; then
    echo "fetch-fonts: $pkg $file has sha256 $got, expected $sum" >&2
    exit 1
  fi
  install -m 0644 "$unpack/package/$file" "$dest/$name.ttf"
  install -m 0644 "$unpack/package/LICENSE_FONT" "$dest/${name%%_*}_ofl.txt"
  echo "fetch-fonts: $dest/$name.ttf ($(stat -c %s "$dest/$name.ttf") bytes) from $pkg"
done
