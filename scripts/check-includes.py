#!/usr/bin/env python3
"""Fails when an include climbs the game's layers or two folders include each other in a circle.

The layers, bottom to top:
  platform/*  the engine (knows nothing of the game); server/ builds on it alone
  foundation  records, savers, scene flow, localization, audio, pool
  the subsystems (fighters, bots, weapons, match, progression, rewards, ui, services, and any new
              top-level game folder): they may use each other, but never in a circle
  startup     start-up and the global controller
  app         the executable
A file may include its own folder and anything in a lower layer. tests/ and bench/ may include
anything. Run: check-includes.py [REPOSITORY_ROOT]
"""
import os
import re
import sys

PLATFORM, FOUNDATION, SUBSYSTEM, STARTUP, APP = range(5)
NOT_GAME = {"tests", "bench", "scripts", "docs", "assets", "build", "build-asan", ".ci", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The folder a repository path belongs to: platform/<name> or the top-level folder."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def layer_of(folder):
    if folder.startswith("platform/") or folder == "server":
        return PLATFORM
    return {"foundation": FOUNDATION, "startup": STARTUP, "app": APP}.get(folder, SUBSYSTEM)


def find_cycle(edges):
    """A list of folders that include each other in a circle, or None."""
    state, stack = {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems, edges, example = [], {}, {}
    for top in sorted(os.listdir(root)):
        if top in NOT_GAME or top.startswith(".") or not os.path.isdir(os.path.join(root, top)):
            continue
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                source = folder_of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    target = folder_of(included)
                    if not target or target == source or not os.path.exists(os.path.join(root, included)):
                        continue  # same folder, or a header beside the file or from a library
                    if target.split("/")[0] in NOT_GAME:
                        problems.append(f"{path}: includes {included} (tests and benchmarks are not part of the game)")
                        continue
                    if source == "server" and not target.startswith("platform/"):
                        problems.append(f"{path}: includes {included} (the server builds on the platform alone)")
                    elif layer_of(target) > layer_of(source):
                        problems.append(f"{path}: includes {included}, which climbs from {source} to {target}")
                    edges.setdefault(source, set()).add(target)
                    example.setdefault((source, target), f"{path} includes {included}")
    cycle = find_cycle(edges)
    if cycle:
        steps = [example[(a, b)] for a, b in zip(cycle, cycle[1:])]
        problems.append("folders include each other in a circle: " + " -> ".join(cycle) + "\n  " + "\n  ".join(steps))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layers (see docs/architecture.md)")
        return 1
    print("includes go downward only: " + ", ".join(sorted(edges)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
