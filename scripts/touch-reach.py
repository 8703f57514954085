#!/usr/bin/env python3
"""How much of a build a touch of one header redoes, without building: the compile commands
of a configured build tree (unity batches as CMake wrote them), each followed through the
project's own #include "…" lines to see whether it reaches the header. Moc's generated files,
which exist only after a build, are left out.

    scripts/touch-reach.py HEADER [BUILD_DIR] [--list]    (default build/dev)

For example `scripts/touch-reach.py core/project-model/Paths.h` prints the objects that
include it, directly or not, out of all the tree compiles, the sources those objects compile,
and which headers carry it to most of them: the places where a forward declaration would cut
the most."""
import collections
import json
import os
import sys

arguments = [a for a in sys.argv[1:] if not a.startswith('--')]
if not arguments:
    sys.exit(__doc__)
source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
header = os.path.normpath(os.path.join(source, arguments[0]))
build = arguments[1] if len(arguments) > 1 else os.path.join(source, 'build', 'dev')
sys.path.insert(0, os.path.join(source, 'cmake'))
from include_graph import IncludeGraph  # noqa: E402

includes = IncludeGraph(source).includes


def path_to(path):
    """The chain of includes from `path` to the header, or None."""
    came = {path: None}
    todo = collections.deque([path])
    while todo:
        at = todo.popleft()
        if at == header:
            chain = []
            while at:
                chain.append(at)
                at = came[at]
            return chain[::-1]
        for next_ in includes(at):
            if next_ not in came:
                came[next_] = at
                todo.append(next_)
    return None


with open(os.path.join(build, 'compile_commands.json')) as file:
    commands = json.load(file)
objects = [c['file'] for c in commands if '/cmake/pch/' not in c['file']]
chains = {o: path_to(o) for o in objects}
reached = [o for o, chain in chains.items() if chain]


def sources(o):
    """How many sources the object compiles: a unity batch's, or its own."""
    return sum(1 for p in includes(o) if p.endswith('.cpp')) if '/Unity/' in o else 1


# Batches differ in size, so the sources they hold tell the work better than their number.
print(f'{os.path.relpath(header, source)}: {len(reached)} of {len(objects)} objects '
      f'({100 * len(reached) / max(len(objects), 1):.0f} %), compiling '
      f'{sum(map(sources, reached))} of {sum(map(sources, objects))} sources in {build}')
carriers = collections.Counter()
for chain in chains.values():
    if chain and len(chain) > 2:
        # The first project header on the way: the include a source could do without.
        first = next((p for p in chain[1:] if '/Unity/' not in p and not p.endswith('.cpp')), None)
        if first and first != header:
            carriers[os.path.relpath(first, source)] += 1
print('carried most by:', ', '.join(f'{h} ({n})' for h, n in carriers.most_common(8)))
if '--list' in sys.argv:
    for o in reached:
        print(' ', os.path.relpath(o, build))
