#!/bin/sh
# usage: second_instance.sh OZLA ASSETS DATA GAME_ASSETS — a second game on one data folder is refused while the first runs;
# once the first has ended (even killed outright) the folder is usable again.
ozla=$1; assets=$2; data=$3; game_assets=$4
rm -rf "$data" "$data.fresh"; mkdir -p "$data" "$data.fresh"
# A whole progress document to seed with, from a fresh game of its own folder.
"$ozla" --headless --assets "$game_assets" --data-dir "$data.fresh" --frames 2 2>/dev/null
"$ozla" --headless --assets "$game_assets" --data-dir "$data.fresh" --print-save >"$data.fresh/seed.json" 2>/dev/null ||
  { echo "no save to seed with"; exit 1; }
"$ozla" --headless --assets "$assets" --data-dir "$data" --scene Hello 2>/dev/null &
first=$!
i=0
while [ ! -e "$data/ozla.lock" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 0.2
out=$("$ozla" --headless --assets "$assets" --data-dir "$data" --scene Hello --frames 1 2>&1); got=$?
# Seeding the save writes it too, so a good document waits its turn like a game.
seed=$("$ozla" --assets "$game_assets" --data-dir "$data" --seed-save "$data.fresh/seed.json" 2>&1); seeded=$?
kill -KILL "$first"; wait "$first" 2>/dev/null
if [ "$seeded" -ne 1 ]; then echo "--seed-save beside a running game: exit $seeded, wanted 1"; echo "$seed"; exit 1; fi
case "$seed" in *"already running"*) ;; *) echo "--seed-save: no clear message:"; echo "$seed"; exit 1 ;; esac
if [ "$got" -ne 1 ]; then echo "second instance: exit $got, wanted 1"; echo "$out"; exit 1; fi
case "$out" in *"already running"*) ;; *) echo "second instance: no clear message:"; echo "$out"; exit 1 ;; esac
# The lock file stays behind the killed game; it must not keep the next one out.
out=$("$ozla" --headless --assets "$assets" --data-dir "$data" --scene Hello --frames 1 2>&1) || { echo "after the first ended: $out"; exit 1; }
exit 0
