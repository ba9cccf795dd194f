#!/usr/bin/env bash
# Runs scripts/install-deps.sh with dpkg-query, apt-get, sleep and id faked through PATH.
# dpkg-query answers from a table of package states (a package not in it is installed);
# apt-get writes its arguments to a log and, while a count lasts, fails as it does when
# another apt holds the lock; sleep only writes down how long it was asked to sleep.
# Usage: InstallDepsTest.sh <install-deps.sh> <work folder>
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# dpkg-query -W -f=... PACKAGE: every line of the table for PACKAGE, or none (exit 1).
package=${!#}
found=1
while IFS='|' read -r name status; do
  if [ "$name" = "$package" ]; then
    printf '%s\n' "$status"
    found=0
  fi
done <"$FAKE_DIR/states"
if [ "$found" -ne 0 ] && ! grep -q "^$package|" "$FAKE_DIR/unknown"; then
  echo "install ok installed"
  exit 0
fi
[ "$found" -eq 0 ] || echo "dpkg-query: no packages found matching $package" >&2
exit "$found"
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_DIR/apt.log"
locked=$(cat "$FAKE_DIR/locked")
if [ "$locked" -gt 0 ]; then
  echo $((locked - 1)) >"$FAKE_DIR/locked"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4321 (apt-get)" >&2
  echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
  exit 100
fi
if [ -s "$FAKE_DIR/broken" ]; then
  echo "E: $(cat "$FAKE_DIR/broken")" >&2
  exit 100
fi
exit 0
FAKE
cat >"$work/bin/sleep" <<'FAKE'
#!/usr/bin/env bash
echo "$1" >>"$FAKE_DIR/sleeps"
FAKE
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# run STATES UNKNOWN LOCKED BROKEN: install-deps.sh with that world; sets code, out, log, slept.
run() {
  printf '%b' "$1" >"$work/states"
  printf '%b' "$2" >"$work/unknown"
  echo "$3" >"$work/locked"
  printf '%s' "$4" >"$work/broken"
  : >"$work/apt.log"
  : >"$work/sleeps"
  code=0
  out=$(FAKE_DIR=$work PATH="$work/bin:$PATH" bash "$script" 2>&1) || code=$?
  log=$(cat "$work/apt.log")
  slept=0
  while read -r s; do slept=$((slept + s)); done <"$work/sleeps"
}

# One package's state, and whether the script then asks apt for it.
states=(
  "install ok installed|present"
  "hold ok installed|present"
  "install ok triggers-pending|present"
  "install ok triggers-awaited|present"
  "install ok unpacked|missing"
  "install reinstreq half-installed|missing"
  "install ok half-configured|missing"
  "deinstall ok config-files|missing"
  "unknown ok not-installed|missing"
)
for row in "${states[@]}"; do
  status=${row%|*}
  want=${row##*|}
  run "cmake|$status\n" "" 0 ""
  if [ "$code" -ne 0 ]; then
    fail "cmake '$status': exit code $code: $out"
  elif [ "$want" = present ] && [ -n "$log" ]; then
    fail "cmake '$status' counts as missing: $log"
  elif [ "$want" = missing ] && ! grep -q "^apt-get install .* cmake\( \|$\)" <<<"$log"; then
    fail "cmake '$status' counts as installed (apt log: '$log')"
  fi
done
# Installed for one architecture of two.
run "cmake|install ok not-installed\ncmake|install ok installed\n" "" 0 ""
[ -z "$log" ] || fail "cmake installed for one architecture of two counts as missing: $log"
# A package dpkg has never heard of.
run "" "cmake|\n" 0 ""
grep -q "^apt-get install .* cmake\( \|$\)" <<<"$log" || fail "an unknown cmake is not installed: '$log'"

# Another apt holds the lock for two tries: the script says so once, waits, then installs.
run "cmake|install ok unpacked\n" "" 2 ""
waits=$(grep -c "Waiting up to 5 minutes for another package manager to finish" <<<"$out")
if [ "$code" -ne 0 ] || [ "$waits" -ne 1 ] || ! grep -q "held by process 4321 (apt-get)" <<<"$out" ||
  ! grep -q "^apt-get install" <<<"$log" || [ "$slept" -le 0 ]; then
  fail "a lock held for a while: exit $code, waited ${slept}s, said: $out; apt log: $log"
fi

# A lock that is never released: the wait ends after five minutes, with apt's message.
run "cmake|install ok unpacked\n" "" 1000 ""
if [ "$code" -eq 0 ] || [ "$slept" -ne 300 ] || ! grep -q "still holds the lock after 5 minutes" <<<"$out" ||
  ! grep -q "Could not get lock" <<<"$out" || grep -q "^apt-get install" <<<"$log"; then
  fail "a lock never released: exit $code, waited ${slept}s, said: $out; apt log: $log"
fi

# Any other failure of apt ends the script at once, without waiting.
run "cmake|install ok unpacked\n" "" 0 "Unable to locate package cmake"
if [ "$code" -eq 0 ] || [ "$slept" -ne 0 ] || ! grep -q "Unable to locate package cmake" <<<"$out"; then
  fail "apt failing otherwise: exit $code, waited ${slept}s, said: $out"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of install-deps.sh failed (in $work)"
  exit 1
fi
