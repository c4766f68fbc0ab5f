# Checks for the test scripts: source it, then `check DESCRIPTION CONDITION...` for each check and
# `checks_done` as the script's last command (it prints the counts and fails when a check failed).
failures=0
passes=0
check() {  # check DESCRIPTION CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
checks_done() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
