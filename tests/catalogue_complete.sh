#!/usr/bin/env bash
# Every message of the sources has its Polish translation: the texts marked with tr() and
# to_translate() are extracted as gettext does, and po/pl.po must cover all of them.
# Usage: catalogue_complete.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$source" && xgettext --language=C++ --from-code=UTF-8 --keyword=tr --keyword=to_translate \
  --no-location -o "$scratch/hea-params.pot" src/core/*.cpp src/io/*.cpp src/app/*.cpp)
msgfmt --check -o /dev/null "$source/po/pl.po"
if ! msgcmp "$source/po/pl.po" "$scratch/hea-params.pot" 2>"$scratch/missing.txt"; then
  echo "po/pl.po lacks translations:"; cat "$scratch/missing.txt"; exit 1
fi
untranslated=$(msgattrib --untranslated --no-obsolete "$source/po/pl.po" | grep -c '^msgid' || true)
if [ "$untranslated" -gt 0 ]; then
  echo "po/pl.po has $untranslated messages without a translation"; exit 1
fi
echo "po/pl.po translates every message"
