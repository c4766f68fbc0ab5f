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
anything. Box2D stays inside platform/physics: no file elsewhere includes a Box2D header, nor a
physics header that includes one. Each folder's CMake target links only targets of this project
whose folders its files include (engine_<name> is platform/<name>, game_<name> is <name>).
Run: check-includes.py [REPOSITORY_ROOT]
"""
import os
import re
import sys

PLATFORM, FOUNDATION, SUBSYSTEM, STARTUP, APP = range(5)
NOT_GAME = {"tests", "bench", "scripts", "docs", "assets", "build", "build-asan", ".ci", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.MULTILINE)
LINK = re.compile(r'target_link_libraries\(\s*(\S+)([^)]*)\)', re.DOTALL)
PHYSICS = "platform/physics"


def target_folder(name):
    """The folder of one of this project's library targets, or None for an outside library."""
    if name.startswith("engine_"):
        rest = name[len("engine_"):]
        return "platform/net" if rest == "netproto" else "platform/" + rest
    if name.startswith("game_"):
        return name[len("game_"):]
    return None


def box2d_headers(root):
    """The headers of the physics layer that include a Box2D header (they stay inside it)."""
    private = set()
    directory = os.path.join(root, PHYSICS)
    for name in sorted(os.listdir(directory)):
        if name.endswith((".h", ".hpp")):
            with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as f:
                if any(i.startswith("box2d/") for i in SYSTEM_INCLUDE.findall(f.read())):
                    private.add(PHYSICS + "/" + name)
    return private


def link_problems(root, edges):
    """Links of a folder's target to a project target whose folder none of its files include."""
    problems = []
    for top in sorted(os.listdir(root)):
        if top in NOT_GAME or top.startswith(".") or not os.path.isdir(os.path.join(root, top)):
            continue
        for directory, _, files in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" not in files:
                continue
            folder = folder_of(os.path.relpath(os.path.join(directory, "CMakeLists.txt"), root).replace(os.sep, "/"))
            with open(os.path.join(directory, "CMakeLists.txt"), encoding="utf-8") as f:
                text = re.sub(r"#.*", "", f.read())
            for target, linked in LINK.findall(text):
                if target_folder(target) != folder:
                    continue  # an executable or a helper target beside the folder's library
                for name in linked.split():
                    used = target_folder(name)
                    if used and used != folder and used not in edges.get(folder, ()):
                        problems.append(f"{folder}/CMakeLists.txt: {target} links {name}, but no file of {folder} "
                                        f"includes {used}")
    return problems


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
    private_physics = box2d_headers(root)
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
                if source != PHYSICS:
                    for included in SYSTEM_INCLUDE.findall(text):
                        if included.startswith("box2d/"):
                            problems.append(f"{path}: includes <{included}> (Box2D stays inside {PHYSICS})")
                for included in INCLUDE.findall(text):
                    if included in private_physics and source != PHYSICS:
                        problems.append(f"{path}: includes {included}, which includes Box2D (it stays inside {PHYSICS})")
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
    problems += link_problems(root, edges)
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
