#!/bin/sh
# tests/smoke/settings_kill.sh WRITER [KILLS]: the settings file is killed
# (SIGKILL) in the middle of its writes KILLS times (default 200): every time,
# the next start reads it whole, and no temporary file of the writes is left
# after that start. Prints how many kills found a write under way.
set -u
writer=$1
kills=${2:-200}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/tyvok/tyvok.cfg"
"$writer" "$file" start || { echo "the first start failed"; exit 1; }
fail=0
midwrite=0
i=0
while [ "$i" -lt "$kills" ]; do
    "$writer" "$file" write &
    pid=$!
    # From 2 to 40 ms: the writer has read the file and is writing it, again and again.
    sleep "0.0$(( 2 + i % 39 ))" 2>/dev/null || sleep 1
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    left=$(find "$dir/tyvok" -name '.tyvok.cfg.*' | wc -l)
    [ "$left" -gt 0 ] && midwrite=$((midwrite + 1))
    if ! "$writer" "$file" start 2>"$dir/err"; then
        echo "kill $i: the file does not read whole:"
        cat "$dir/err"
        fail=1
        break
    fi
    if [ -n "$(find "$dir/tyvok" -name '.tyvok.cfg.*')" ]; then
        echo "kill $i: a temporary file is left after the next start:"
        ls -a "$dir/tyvok"
        fail=1
        break
    fi
    i=$((i + 1))
done
if [ "$fail" -eq 0 ]; then
    echo "settings_kill: $i kills, $midwrite of them during a write (a temporary file left), the file whole every time"
else
    echo "settings_kill: failed after $i kills"
fi
exit $fail
