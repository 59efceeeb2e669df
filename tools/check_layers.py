#!/usr/bin/env python3
"""Fails on an #include that points up the layer order in src/LAYERS (or sideways to a peer).

Usage: check_layers.py ROOT [DIR ...]   (DIRs default to src app, relative to ROOT)
A quoted include "folder/File.h" is judged by its first folder; app/ files are the top layer.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_layers(path):
    module_of, rank_of = {}, {}
    with open(path, encoding="utf-8") as f:
        rows = [ln.split("#", 1)[0].split() for ln in f]
    for rank, row in enumerate(r for r in rows if r):
        for module in row:
            for folder in module.split("+"):
                module_of[folder] = module
                rank_of[folder] = rank
    return module_of, rank_of


def folder_of(root, path):
    rel = os.path.relpath(path, root).split(os.sep)
    if rel[0] == "app":
        return "app"
    return rel[1] if rel[0] == "src" and len(rel) > 2 else None


def check(root, dirs):
    module_of, rank_of = read_layers(os.path.join(root, "src", "LAYERS"))
    problems = []
    for d in dirs:
        for base, _, names in os.walk(os.path.join(root, d)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                here = folder_of(root, path)
                if here not in rank_of:
                    problems.append(f"{os.path.relpath(path, root)}: folder '{here}' is not in src/LAYERS")
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for lineno, target in ((text.count("\n", 0, m.start()) + 1, m.group(1))
                                       for m in INCLUDE.finditer(text)):
                    there = target.split("/", 1)[0] if "/" in target else None
                    if there not in rank_of or module_of[there] == module_of[here]:
                        continue
                    if rank_of[there] >= rank_of[here]:
                        way = "a peer" if rank_of[there] == rank_of[here] else "a layer above"
                        problems.append(f"{os.path.relpath(path, root)}:{lineno}: includes \"{target}\", "
                                        f"{way} ({module_of[there]} over {module_of[here]})")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    dirs = argv[2:] or ["src", "app"]
    problems = check(root, dirs)
    for p in problems:
        print(p)
    if problems:
        print(f"layers: {len(problems)} include(s) against src/LAYERS")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
