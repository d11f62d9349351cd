#!/bin/sh
set -u
game="$1"
harness="$2"
data="$3"
. "$(dirname "$0")/window_lib.sh"
smoke_env
cd "$data" || exit 1
demos="$XDG_DATA_HOME/tyvok/demos"

# play N SECONDS: one play, fire held and steering for SECONDS, then Esc out
# of the stage and Esc on the title; its --stats in $tmp/N.json.
play() {
    start_window --window --stats "$tmp/$1.json"
    focus_window "$wid" || { kill "$pid"; exit 1; }
    tap Return
    sleep 0.5
    xdotool keydown ctrl keydown Left
    sleep "$2"
    xdotool keyup Left keyup ctrl
    tap Escape
    sleep 1
    tap Escape
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then fail "play $1 did not end"; kill "$pid"; fi
    wait "$pid" || fail "play $1 ended with status $?"
    game_reports "$tmp/err" && fail "play $1 reported the above"
}
play 1 2
play 2 4
play 3 3

"$game" --scores > "$tmp/scores.txt" || fail "--scores failed"
cat "$tmp/scores.txt"
# The listed scores, best first, are the runs' scores sorted.
listed=$(sed -n 's/^ *[0-9][0-9]*  *\([0-9][0-9]*\)  .*/\1/p' "$tmp/scores.txt" | tr '\n' ' ')
runs=$(for n in 1 2 3; do field "$tmp/$n.json" score; done | sort -rn | tr '\n' ' ')
echo "listed: $listed; the runs' scores: $runs"
[ -n "$runs" ] && [ "$listed" = "$runs" ] || fail "--scores does not list the three plays in score order"

count=0
for demo in "$demos"/*.demo; do
    [ -f "$demo" ] || continue
    count=$((count + 1))
    "$harness" --data "$data" --verify "$demo" > "$tmp/verdict.json"
    status=$?
    echo "$(basename "$demo"): status $status, $(sed 's/"data": \[[^]]*\], //' "$tmp/verdict.json")"
    [ "$status" -eq 0 ] || fail "$demo was not verified"
    score=$(field "$tmp/verdict.json" score)
    grep -q "^ *[0-9]*  *$score  .*$demo\$" "$tmp/scores.txt" || fail "$demo: the verified score $score is not the listed one"
    [ "$(field "$tmp/verdict.json" checkpoints)" = "$(field "$tmp/verdict.json" checkpoints_total)" ] &&
        [ "$(field "$tmp/verdict.json" checkpoints_total)" -gt 0 ] || fail "$demo: not every checkpoint matched"
done
[ "$count" -eq 3 ] || fail "$count plays were kept, not 3"
exit "$failures"
