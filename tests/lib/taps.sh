# Input scripts of taps for the test scripts: source it, then
#   taps FILE T X Y [T X Y ...]              a finger taps (x, y) at each time t and lifts 0.1 s later
#   taps_after BASE FILE T X Y [T X Y ...]   the events of the script BASE, then those taps
# Screen points have their origin at the bottom left.
taps_after() {  # taps_after BASE FILE T X Y...
  local base="$1" file="$2"; shift 2
  python3 - "$base" "$file" "$@" <<'PY'
import json, sys
base, out, numbers = sys.argv[1], sys.argv[2], [float(a) for a in sys.argv[3:]]
if len(numbers) % 3:
    sys.exit("taps: give the taps as T X Y triples")
events = json.load(open(base)) if base else []
for t, x, y in zip(numbers[0::3], numbers[1::3], numbers[2::3]):
    events += [{"t": t, "type": "down", "finger": 1, "x": x, "y": y},
               {"t": round(t + 0.1, 3), "type": "up", "finger": 1, "x": x, "y": y}]
json.dump(events, open(out, "w"))
PY
}
taps() {  # taps FILE T X Y...
  local file="$1"; shift
  taps_after "" "$file" "$@"
}
