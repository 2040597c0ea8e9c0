#!/usr/bin/env bash
# check_exports.sh LIBRARY EXPECTED-LIST
# Fails when the library's dynamic symbol table lacks a name of the list or
# exports a name that is not on it.
set -euo pipefail
lib=$1 list=$2
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBWVRi]$/ {print $3}' \
  | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort -u)
expected=$(grep -v -E '^\s*(#|$)' "$list" | sort -u)
missing=$(comm -13 <(echo "$actual") <(echo "$expected"))
extra=$(comm -23 <(echo "$actual") <(echo "$expected"))
status=0
if [ -n "$missing" ]; then echo "missing exports in $(basename "$lib"):"; echo "$missing"; status=1; fi
if [ -n "$extra" ]; then echo "unexpected exports in $(basename "$lib"):"; echo "$extra"; status=1; fi
exit $status
