#!/usr/bin/env bash
# tools/check-layers on a small made-up tree: one include per case, put on line 2 of a logic file.
# Usage: check_layers_test.sh PATH/TO/check-layers
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() { # dir
  mkdir -p "$1"/src/{platform,low,mid,top/ui,side,app,codec}
  cat >"$1"/src/CMakeLists.txt <<'CMAKE'
velmora_subsystem(low)
velmora_subsystem(mid DEPENDS low)
velmora_subsystem(top DEPENDS
                  mid)
velmora_subsystem(side)
velmora_subsystem(later DEPENDS top)
# velmora_subsystem(low DEPENDS side) would be a subsystem if this were no comment
CMAKE
  echo 'velmora_logic_layer(codec)' >"$1"/src/codec/CMakeLists.txt
  # What each folder declares it stands on, it uses.
  echo '#include "low/y.h"' >"$1"/src/mid/uses.cpp
  echo '#include "mid/y.h"' >"$1"/src/top/ui/uses.cpp
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# file | include line | "" when allowed, else a part of the reason the check must give
cases=(
  'top/a.cpp|#include "platform/x.h"|'
  'top/a.cpp|#include "low/x.h"|'
  'top/a.cpp|#include "mid/x.h"|'
  'top/a.cpp|#include "sibling.h"|'
  'mid/a.h|#include <QSqlQuery>|'
  'mid/a.h|#include <QtConcurrent/QtConcurrentRun>|'
  'platform/a.cpp|#include <sqlite3.h>|'
  'top/ui/w.cpp|#include <QWidget>|'
  'top/ui/w.cpp|#include "side/x.h"|'
  'mid/a.cpp|#include <QtWidgets/QMessageBox>|<QtWidgets/QMessageBox> is from QtWidgets'
  'mid/a.cpp|#  include <QWidget>|<QWidget> is from QtWidgets'
  'mid/a.h|#include <QColor>|<QColor> is from QtGui'
  'mid/a.h|#include <QtGui>|<QtGui> is from QtGui'
  'low/a.cpp|#include <QPrinter>|<QPrinter> is from QtPrintSupport'
  'platform/a.h|#include <qpainter.h>|<qpainter.h> is from QtGui'
  'top/a.cpp|#include "top/ui/w.h"|"top/ui/w.h" is a widget header'
  'top/a.cpp|#include "ui/w.h"|"ui/w.h" is a widget header'
  'top/a.cpp|#include "side/ui/w.h"|"side/ui/w.h" is a widget header'
  'mid/a.cpp|#include "top/x.h"|mid may not include top'
  'low/a.h|#include "side/x.h"|low may not include side'
  'platform/a.cpp|#include "low/x.h"|platform may not include low'
  'codec/a.cpp|#include "low/x.h"|codec may not include low'
  'low/a.cpp|#include "app/Screens.h"|low may not include app'
  'low/a.cpp|#include "../top/x.h"|climbs out of the folder'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file line reason <<<"$entry"
  tree=$work/tree
  rm -rf "$tree"
  make_tree "$tree"
  printf '// made by the test\n%s\n' "$line" >"$tree/src/$file"
  out=$("$check" "$tree" 2>&1)
  rc=$?
  if [[ -z $reason ]]; then
    ((rc == 0)) || fail "$file: $line: refused: $out"
  elif ((rc != 1)); then
    fail "$file: $line: passed (exit $rc): $out"
  elif [[ $out != *"src/$file:2: "*"$reason"* ]]; then
    fail "$file: $line: wrong report: $out"
  fi
done

# A folder that declares a DEPENDS it includes nothing from is refused.
tree=$work/tree
rm -rf "$tree"
make_tree "$tree"
rm "$tree/src/mid/uses.cpp"
out=$("$check" "$tree" 2>&1)
if (($? != 1)) || [[ $out != *"mid declares DEPENDS low but includes nothing of it"* ]]; then
  fail "an unused DEPENDS passed: $out"
fi

# Every breach in a tree is reported, not only the first.
tree=$work/tree
rm -rf "$tree"
make_tree "$tree"
printf '#include "top/x.h"\n#include <QDialog>\n' >"$tree/src/low/a.cpp"
printf '#include "side/x.h"\n' >"$tree/src/mid/b.h"
out=$("$check" "$tree" 2>&1)
for expected in 'src/low/a.cpp:1: ' 'src/low/a.cpp:2: ' 'src/mid/b.h:1: '; do
  [[ $out == *"$expected"* ]] || fail "all breaches: $expected missing from: $out"
done

((failures == 0))
