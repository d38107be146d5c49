#!/bin/sh
# usage: expect_exit.sh CODE TEXT command...  — passes when the command exits with CODE and its output contains TEXT.
want=$1; text=$2; shift 2
out=$("$@" 2>&1); got=$?
if [ "$got" -ne "$want" ]; then echo "exit $got, wanted $want"; echo "$out"; exit 1; fi
case "$out" in *"$text"*) exit 0 ;; esac
echo "output lacks '$text':"; echo "$out"; exit 1
