#!/bin/sh
# A demo recorded with other data files is refused before the window opens:
# one line naming the file that differs, exit status 1. So is a demo that
# cannot be read as a key script.
set -u
game="$1"
data="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The game's settings in the test's own folder, never the user's.
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data-home"
fail=0

# check NAME EXPECTED-LINE DEMO-TEXT
check() {
    printf '%s' "$3" > "$dir/$1.demo"
    "$game" --data-dir "$data" --playdemo "$dir/$1.demo" > "$dir/out" 2> "$dir/err"
    status=$?
    want=$(printf "$2" "$dir/$1.demo")
    got=$(cat "$dir/err")
    if [ "$status" -ne 1 ] || [ "$got" != "$want" ]; then
        echo "$1: status $status, stderr:"
        cat "$dir/err"
        echo "wanted status 1 and: $want"
        fail=1
    else
        echo "$1: refused: $got"
    fi
}

# The palette's own CRC-32 (gzip's trailer holds it, little-endian), so that a matching line is seen to pass.
crc=$(gzip -c < "$data/Tyvok.Pal" | tail -c 8 | od -An -tx4 -N4 | tr -d ' ')
good="# data Tyvok.Pal crc32 $crc
"
check other-script "tyvok: %s was recorded with other data: STAGE1.SCR differs (--force plays it anyway)" \
    "# tyvok demo
${good}# data STAGE1.SCR crc32 00000000
+3 RETURN down
"
check missing-file "tyvok: %s was recorded with other data: TYVOK02.MAP differs (--force plays it anyway)" \
    "${good}# data TYVOK02.MAP crc32 12345678
"
check bad-line "tyvok: %s: line 2: expected KEY down|up, activate 0|1, lose, close or late [K]" \
    "${good}+3 RETURN sideways
"
exit $fail
