#!/bin/sh
# Every play kept, as a player sees it: three short plays of the real game in
# a window under Xvfb, each left with Esc after a few seconds; `tyvok --scores`
# lists them in score order with the score each run's --stats gave, and each
# kept demo is verified by tyvok-headless --verify (the same score, every
# checkpoint matched).
set -u
game="$1"
harness="$2"
data="$3"
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/scores_inner.sh" "$game" "$harness" "$data"
