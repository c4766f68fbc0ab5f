#!/usr/bin/env python3
"""Prints every level of every level list, once, as "SESSION|NAME|TEST": the session type that plays
it against bots (a bot level or online arena: a bot match; a deathmatch arena: a deathmatch; a
ladder level: the story), its scene name and a test name. Reads the lists from the assets."""
import json
import os
import sys

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
tuning = json.load(open(os.path.join(assets, "Settings", "LevelSettings.json")))
settings = json.load(open(os.path.join(assets, "Settings", "Settings.json")))
rows = []
for name in tuning["botLevels"]["levelNames"] + tuning["botLevels"]["easeLevelNames"] + tuning["pvpLevels"]["sceneNames"]:
    rows.append(("PVEOneVSOne", name))
rows += [("PVEDeathmatch", name) for name in tuning["deathmatchLevels"]["sceneNames"]]
rows += [("StoryMode1", level["LevelName"]) for level in settings["storyModeSettings"]["story"]]
seen = set()
for session, name in rows:
    if name in seen:
        continue
    seen.add(name)
    print("%s|%s|%s" % (session, name, name.replace(" ", "")))
