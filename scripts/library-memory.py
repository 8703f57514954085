#!/usr/bin/env python3
"""Sums what an open project holds by the structure that holds it, from heaptrack's report
of the memory a run never freed (heaptrack_print --print-leaks). Run through
library-memory.sh, whose run ends right after the open has settled, so that "never freed"
is all the open project holds. Bytes are those asked of the allocator; each block costs
about 8 to 16 more, which the block counts let one judge."""
import re
import sys

# The first rule whose words all stand in an allocation's call stack names its structure.
RULES = [
    ("excerpts (packed per folder)", ["NotePreview::pack", "QByteArray::QByteArray"]),
    ("note file names (packed per folder)", ["NotePreview::pack"]),
    ("note entries (shared)", ["SharedEntry::SharedEntry"]),
    ("wiki targets", ["TargetsByName"]),
    ("wiki targets", ["WikiTargets"]),
    ("link index", ["LinkIndex::"]),
    ("link index", ["FolderReader.cpp", "shareWork", "__new_allocator"]),
    ("names made by the readers (held by the link index)", ["utf8::decode"]),
    ("note table (sets by folder)", ["NoteTable::"]),
    ("note table (sets by folder)", ["LibraryState::putNote"]),
    ("folder tree model (sidebar)", ["FolderTreeModel"]),
    ("list rows", ["ShownRows"]),
    ("list rows", ["ListedNotes"]),
    ("list rows", ["ShownNotes"]),
    ("board", ["NoteBoardModel"]),
    ("folder overview", ["FolderOverview"]),
    ("library state: folders, tree, images", ["LibraryState::"]),
    ("folder watching", ["Watch"]),
    ("pictures of rows and cards", ["QImageData"]),
]

ALLOCATION = re.compile(r"^([\d.]+)([KMG]?)B? leaked over (\d+) calls from(:?)")
UNITS = {"": 1, "K": 1e3, "M": 1e6, "G": 1e9}


def allocations(lines):
    """(bytes, blocks, call stack text) of each caller of each allocating function, or
    of the function itself when the report names no callers."""
    tops = []
    for line in lines:
        if line.startswith("total memory leaked"):
            break
        m = ALLOCATION.match(line)
        if m:
            entry = {"bytes": float(m.group(1)) * UNITS[m.group(2)], "blocks": int(m.group(3)), "stack": []}
            if m.group(4) == "":
                tops.append(dict(entry, callers=[]))
            elif tops:
                tops[-1]["callers"].append(entry)
            continue
        if tops:
            holder = tops[-1]["callers"][-1] if tops[-1]["callers"] else tops[-1]
            holder["stack"].append(line.strip())
    for top in tops:
        for caller in top["callers"] or [top]:
            stack = top["stack"] + (caller["stack"] if caller is not top else [])
            yield caller["bytes"], caller["blocks"], "\n".join(stack)


def main():
    lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n")
    start = next((i for i, l in enumerate(lines) if l.startswith("MEMORY LEAKS")), 0)
    sums = {}
    for size, blocks, stack in allocations(lines[start + 1:]):
        name = next((n for n, words in RULES if all(w in stack for w in words)), "other")
        total = sums.setdefault(name, [0.0, 0])
        total[0] += size
        total[1] += blocks
    whole = sum(v[0] for v in sums.values())
    print(f"{'structure':<55} {'MB':>8} {'blocks':>9}")
    for name, (size, blocks) in sorted(sums.items(), key=lambda kv: -kv[1][0]):
        print(f"{name:<55} {size / 1e6:8.2f} {blocks:9d}")
    print(f"{'all':<55} {whole / 1e6:8.2f}")


if __name__ == "__main__":
    main()
