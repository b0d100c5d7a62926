#!/usr/bin/env bash
# Installs a built tree into a temporary prefix with `cmake --install` and checks the result as a
# desktop would use it: exactly the expected files, a program that starts, a valid desktop entry
# and AppStream metadata that name that program and icon, and every icon at its stated size.
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh test installs it)"
done

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
cd "$prefix"

# Nothing missing and nothing stray, such as a test program, pellix-draw or a static library.
sizes=(16 32 48 64 128 256)
shopt -s nullglob
found=(share/metainfo/*.metainfo.xml)
[ ${#found[@]} = 1 ] || fail "${#found[@]} AppStream files in share/metainfo, not one"
metainfo=${found[0]}
entry=share/applications/pellix.desktop
expected=(bin/pellix "$entry" "$metainfo" share/man/man1/pellix.1.gz share/mime/packages/pellix.xml
    share/doc/pellix/changelog.gz share/doc/pellix/copyright)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/pellix.png")
done
wanted=$(printf '%s\n' "${expected[@]}" | sort)
installed=$(find . -type f -printf '%P\n' | sort)
if [ "$installed" != "$wanted" ]; then
    diff <(echo "$wanted") <(echo "$installed") >&2 || true
    fail "the installed files (>) differ from the expected ones (<)"
fi

# The installed program itself starts, and runs until it is stopped.
[ -x bin/pellix ] || fail "bin/pellix is not executable"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 bin/pellix >"$work/pellix.log" 2>&1 || status=$?
if [ "$status" != 124 ]; then
    cat "$work/pellix.log" >&2
    fail "the installed pellix ended with status $status"
fi

# The desktop entry: valid without a hint, starting an installed program by its bare name, with
# an icon present at every size.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
value_of() { sed -n "s/^$1=//p" "$entry"; }
command=$(value_of Exec)
command=${command%% *}
if [[ $command == */* ]] || [ ! -x "bin/$command" ]; then
    fail "the desktop entry runs '$command', which is not an installed program"
fi
icon=$(value_of Icon)
for size in "${sizes[@]}"; do
    [ -f "share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
        fail "the desktop entry's icon '$icon' has no ${size}x${size} picture"
done

# The design files' type: the one the desktop entry opens, defined with its glob, and a definition
# the MIME database takes.
mimetype=$(value_of MimeType)
mimetype=${mimetype%;}
definition=share/mime/packages/pellix.xml
grep -q "<mime-type type=\"$mimetype\">" "$definition" ||
    fail "the desktop entry opens '$mimetype', which $definition does not define"
grep -q '<glob pattern="\*.pellix"/>' "$definition" || fail "$definition has no *.pellix glob"
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$definition" "$work/mime/packages/"
    update-mime-database "$work/mime" || fail "update-mime-database refuses $definition"
    grep -q "^application/x-pellix:\*\.pellix$" "$work/mime/globs" ||
        fail "the MIME database does not map *.pellix to $mimetype"
fi

# The AppStream metadata: valid alone, valid against the tree (its launchable desktop entry is
# there), named after its id, and naming the installed program.
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate failed"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree failed"
element_of() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$metainfo"; }
[ "share/metainfo/$(element_of id).metainfo.xml" = "$metainfo" ] ||
    fail "$metainfo is not named after its id '$(element_of id)'"
[ "$(element_of binary)" = "$command" ] ||
    fail "the metadata provides '$(element_of binary)', the desktop entry runs '$command'"

# Each icon is a PNG file whose header gives the size of the folder it sits in.
for size in "${sizes[@]}"; do
    file=share/icons/hicolor/${size}x${size}/apps/pellix.png
    read -r -a header <<<"$(od -An -v -tu1 -N24 "$file" | tr '\n' ' ')"
    [ ${#header[@]} = 24 ] || fail "$file is too short for a PNG file"
    [ "${header[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$file is not a PNG file"
    [ "${header[*]:12:4}" = "73 72 68 82" ] || fail "$file does not start with its IHDR chunk"
    width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
    height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
    [ "${width}x$height" = "${size}x$size" ] || fail "$file is ${width}x$height, not ${size}x$size"
done
echo "installed tree checked"
