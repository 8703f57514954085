"""The project's own #include "…" lines as a graph: shared by the configure step that
batches sources and by scripts/touch-reach.py."""

import os
import re

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


class IncludeGraph:
    def __init__(self, root):
        self.root = os.path.normpath(root)
        self.found = {}

    def includes(self, path):
        """The project files `path` includes, each found from the root or beside it."""
        if path not in self.found:
            try:
                with open(path, errors='ignore') as file:
                    text = file.read()
            except OSError:
                text = ''
            self.found[path] = []
            for name in INCLUDE.findall(text):
                for base in (self.root, os.path.dirname(path)):
                    candidate = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(candidate):
                        self.found[path].append(candidate)
                        break
        return self.found[path]
