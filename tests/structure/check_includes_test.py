#!/usr/bin/env python3
"""The include check on small trees: each case breaks one rule and must be reported; a sound tree passes."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-includes.py")

SOUND = {
    "platform/core/Component.h": "#pragma once\n",
    "platform/core/CMakeLists.txt": "add_library(engine_core STATIC a.cpp)\n",
    "platform/physics/Rigidbody2D.h": '#include "platform/core/Component.h"\nclass b2Body;\n',
    "platform/physics/Box2DConvert.h": "#include <box2d/box2d.h>\n",
    "platform/physics/World.cpp": '#include <box2d/box2d.h>\n#include "platform/physics/Box2DConvert.h"\n',
    "platform/physics/CMakeLists.txt": "add_library(engine_physics STATIC a.cpp)\n"
                                       "target_link_libraries(engine_physics PUBLIC engine_core PRIVATE box2d::box2d)\n",
    "foundation/Save.h": '#include "platform/core/Component.h"\n',
    "fighters/Health.h": '#include "foundation/Save.h"\n#include "platform/core/Component.h"\n'
                         '#include "platform/physics/Rigidbody2D.h"\n',
    "fighters/CMakeLists.txt": "add_library(game_fighters STATIC a.cpp)\n"
                               "target_link_libraries(game_fighters PUBLIC engine_core engine_physics\n"
                               "                      game_foundation)  # a comment game_match\n",
    "match/Ledger.h": '#include "fighters/Health.h"\n',
}

CASES = [
    ("a climbing include", {"foundation/Bad.h": '#include "fighters/Health.h"\n'}, "climbs from foundation to fighters"),
    ("a circle", {"fighters/Back.h": '#include "match/Ledger.h"\n'}, "in a circle"),
    ("Box2D above physics", {"fighters/Body.cpp": "#include <box2d/box2d.h>\n"}, "Box2D stays inside"),
    ("a physics header with Box2D", {"match/Hit.cpp": '#include "platform/physics/Box2DConvert.h"\n'},
     "which includes Box2D"),
    ("a link nothing includes", {"fighters/CMakeLists.txt": "add_library(game_fighters STATIC a.cpp)\n"
                                 "target_link_libraries(game_fighters PUBLIC engine_core engine_physics engine_ui)\n"},
     "game_fighters links engine_ui, but no file of fighters includes platform/ui"),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


def main():
    failures = []
    sound = run(SOUND)
    if sound.returncode != 0:
        failures.append("the sound tree fails:\n" + sound.stdout)
    for name, change, expected in CASES:
        result = run({**SOUND, **change})
        if result.returncode == 0 or expected not in result.stdout:
            failures.append(f"{name}: expected a failure naming '{expected}', got:\n{result.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
