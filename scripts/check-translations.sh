#!/usr/bin/env bash
# Checks that every text the window shows has its English: takes the texts of
# the sources into a copy of translations/sorvane-config_en.ts, as the
# update_translations target would, and asks lrelease about it. Fails when the
# sources hold a text the translation does not have yet, or when any text is
# unfinished or untranslated. Changes nothing in the tree.
#   scripts/check-translations.sh
set -uo pipefail
cd "$(dirname "$0")/.."

tool() {
    command -v "$1" 2>/dev/null || { [ -x "/usr/lib/qt6/bin/$1" ] && echo "/usr/lib/qt6/bin/$1"; }
}
lupdate=$(tool lupdate)
lrelease=$(tool lrelease)
if [ -z "$lupdate" ] || [ -z "$lrelease" ]; then
    echo "check-translations: lupdate and lrelease are needed (qt6-l10n-tools)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ts=$work/sorvane-config_en.ts
cp translations/sorvane-config_en.ts "$ts"

# The same sources as ui/CMakeLists.txt gives qt_add_translations.
found=$("$lupdate" -no-obsolete -locations none -source-language ja_JP -I . \
    ui/*.cpp ui/*.h resources/Unit1.ui resources/Unit2.ui resources/Unit3.ui \
    platform/vcl/MessageBox.cpp platform/vcl/TApplication.cpp -ts "$ts" 2>&1)
echo "$found"
released=$("$lrelease" "$ts" -qm "$work/en.qm" 2>&1)
echo "$released"

status=0
if ! grep -qE '\(0 new and [0-9]+ already existing\)' <<<"$found"; then
    echo "check-translations: the sources have texts the translation lacks;" \
        "build the update_translations target and translate them" >&2
    status=1
fi
if grep -q 'obsolete' <<<"$found"; then
    echo "check-translations: the translation holds texts the sources no longer have" >&2
    status=1
fi
if ! grep -qE '\([0-9]+ finished and 0 unfinished\)' <<<"$released" ||
    grep -qi 'untranslated' <<<"$released"; then
    echo "check-translations: some texts have no finished English" >&2
    status=1
fi
exit $status
