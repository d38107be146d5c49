#!/bin/sh
# usage: broken_stage.sh OZLA ASSETS WORK — --stage with the heroine template broken cannot be played: exit 1, named.
ozla=$1; assets=$2; work=$3
rm -rf "$work"; mkdir -p "$work"
# A copy of the asset folder made of links, with one file replaced.
cp -rs "$(cd "$assets" && pwd)" "$work/assets" || exit 1
rm "$work/assets/templates/heroine.json"
echo '{"entities": "none"}' > "$work/assets/templates/heroine.json"
out=$("$ozla" --headless --assets "$work/assets" --data-dir "$work/data" --stage 1 0 --frames 30 2>&1); got=$?
if [ "$got" -ne 1 ]; then echo "exit $got, wanted 1"; echo "$out" | tail -n 20; exit 1; fi
case "$out" in *"heroine"*) exit 0 ;; esac
echo "output does not name the heroine:"; echo "$out" | tail -n 20; exit 1
