#!/usr/bin/env python3
"""Lists the project's sources that reach one of the given headers through the project's
own #include "…" lines, one absolute path a line; CMake batches them apart from the other
sources of their module in a unity build.

    unity_groups.py --root DIR --header H [--header H …]

Only the source tree is read (the build folders under it are skipped), once for the whole
project, so a configure pays for it once."""

import argparse
import os

from include_graph import IncludeGraph


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--header', action='append', default=[])
    arguments = parser.parse_args()
    graph = IncludeGraph(arguments.root)
    root = graph.root
    headers = {os.path.normpath(os.path.join(root, h)) for h in arguments.header}

    reaches = {}

    def reach(path):
        # A file met again while its own includes are followed counts as not reaching: an
        # include cycle costs rebuild time at most.
        if path not in reaches:
            reaches[path] = path in headers
            reaches[path] = reaches[path] or any(reach(p) for p in graph.includes(path))
        return reaches[path]

    for folder, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not f.startswith('.') and not (folder == root and f == 'build'))
        for name in sorted(files):
            if name.endswith('.cpp') and reach(os.path.join(folder, name)):
                print(os.path.join(folder, name))


if __name__ == '__main__':
    main()
