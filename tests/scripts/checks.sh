# Sourced by the script tests: named checks that count their failures.

failures=0

# check DESCRIPTION COMMAND...: runs the command and reports it by name.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "PASS: $what"
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

equal() { [ "$1" = "$2" ] || { echo "  expected [$2], got [$1]"; return 1; }; }
has() { grep -q -- "$2" <<<"$1" || { echo "  no [$2] in: $1"; return 1; }; }

# Ends the test: fails when any check did.
checks_done() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
}
