#!/usr/bin/env bash
# One command: installs what is missing, builds, and starts the game.
# Extra arguments go to the game (see: build/app/brawler --help).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh" "$ROOT/build"
exec "$ROOT/build/app/brawler" "$@"
