#!/usr/bin/env bash
# tools/check-column-literals on a small made-up tree: a schema of one table, one line of code a
# case.
# Usage: check_column_literals_test.sh PATH/TO/check-column-literals
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# file | line of code | 1 when refused
cases=(
  'via/a.cpp|q.value("TR_NO");|1'
  'via/a.cpp|SqlQuery(db, "SELECT TR_NO FROM pap_tran");|0'
  'via/a.cpp|const QString t = QStringLiteral("pap_tran");|1'
  'via/a.h|// the row'"'"'s "FIRST_NAME"|1'
  'via/a.cpp|row.set("first_name", 1);|0'
  'via/a.cpp|q.value(db::pap_tran::TR_NO);|0'
  'records/a.cpp|q.value("TR_NO");|0'
  'via/a.txt|"TR_NO"|0'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line refused <<<"$entry"
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/data" "$tree/src/via" "$tree/src/records"
  printf 'CREATE TABLE pap_tran (\n  TR_NO VARCHAR(20) NOT NULL, FIRST_NAME VARCHAR(40),\n  PRIMARY KEY (TR_NO)\n);\n' \
    >"$tree/data/schema.sql"
  printf '%s\n' "$line" >"$tree/src/$file"
  out=$("$check" "$tree" 2>&1)
  rc=$?
  if ((refused)); then
    ((rc == 1)) && [[ $out == *"src/$file:1:"* ]] || fail "$file: $line: not refused (exit $rc): $out"
  else
    ((rc == 0)) || fail "$file: $line: refused: $out"
  fi
done
((failures == 0))
