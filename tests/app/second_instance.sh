#!/bin/sh
# usage: second_instance.sh OZLA ASSETS DATA — a second game on one data folder is refused while the first runs;
# once the first has ended (even killed outright) the folder is usable again.
ozla=$1; assets=$2; data=$3
rm -rf "$data"; mkdir -p "$data"
"$ozla" --headless --assets "$assets" --data-dir "$data" --scene Hello 2>/dev/null &
first=$!
i=0
while [ ! -e "$data/ozla.lock" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 0.2
out=$("$ozla" --headless --assets "$assets" --data-dir "$data" --scene Hello --frames 1 2>&1); got=$?
# Seeding the save writes it too, so it waits its turn like a game (without the lock it would report the missing file).
seed=$("$ozla" --data-dir "$data" --seed-save "$data/none.json" 2>&1); seeded=$?
kill -KILL "$first"; wait "$first" 2>/dev/null
if [ "$seeded" -ne 1 ]; then echo "--seed-save beside a running game: exit $seeded, wanted 1"; echo "$seed"; exit 1; fi
if [ "$got" -ne 1 ]; then echo "second instance: exit $got, wanted 1"; echo "$out"; exit 1; fi
case "$out" in *"already running"*) ;; *) echo "second instance: no clear message:"; echo "$out"; exit 1 ;; esac
# The lock file stays behind the killed game; it must not keep the next one out.
out=$("$ozla" --headless --assets "$assets" --data-dir "$data" --scene Hello --frames 1 2>&1) || { echo "after the first ended: $out"; exit 1; }
exit 0
