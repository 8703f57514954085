#!/usr/bin/env python3
"""Holds every module's #include lines to what the module declares.

Reads the module list CMake writes (one line per module: target|folder|kind|depends|
test_depends) and checks each header and source of each module, its tests included:

- a quoted include of another module's header needs that module among the declared
  ones, directly or through what those declare in turn; tests may also use what the
  module's TEST_DEPENDS declare, and testing/;
- only tests include testing/ or the tests/ helpers of a module they declare;
- by folder: core/ never includes platform/, app/ or kit/; platform/ never app/ or kit/;
  kit/ never app/; the application's models (app/models/) never include its views
  (app/views/) or what is built on them (app/shell/, app/journeys/), and its views never
  the program that assembles them (app/shell/, app/journeys/);
- only a view (VIEW, or declaring Qt6::Widgets or a view) includes Qt Widgets headers,
  and no module under core/, platform/ or app/models/ is a view;
- a module's header that declares a QObject or a gadget has its moc file included by
  its source of the same name, so the moc code compiles in that source's batch.

Prints one line per broken rule and exits 1 when there is any.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
META_OBJECT = re.compile(r"^\s*Q_(OBJECT|GADGET|NAMESPACE)\b", re.MULTILINE)
WIDGET_LIBS = {"Qt6::Widgets", "Qt::Widgets"}
FORBIDDEN = {
    "core": ("platform/", "app/", "kit/"),
    "platform": ("app/", "kit/"),
    "kit": ("app/",),
    "app/models": ("app/views/", "app/shell/", "app/journeys/"),
    "app/views": ("app/shell/", "app/journeys/"),
}
NO_VIEWS = ("core", "platform", "app/models")


def layer_of(folder):
    """The layer a module's folder sits in: its first folder, or the first two under app/."""
    parts = folder.split("/")
    return "/".join(parts[:2]) if parts[0] == "app" and len(parts) > 2 else parts[0]


class Module:
    def __init__(self, line):
        target, folder, kind, depends, test_depends = line.split("|")
        self.target = target
        self.folder = folder.strip("/")
        self.kind = kind
        self.depends = [d for d in depends.split(",") if d]
        self.test_depends = [d for d in test_depends.split(",") if d]


def read_modules(path):
    with open(path, encoding="utf-8") as f:
        return [Module(line.rstrip("\n")) for line in f if line.strip()]


def closure(names, by_target):
    """The names given and everything they declare, transitively."""
    seen, todo = set(), list(names)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        if name in by_target:
            todo.extend(by_target[name].depends)
    return seen


def owner(path, modules):
    """The module whose folder holds this path (the deepest one), or None."""
    best = None
    for m in modules:
        if path.startswith(m.folder + "/") and (best is None or len(m.folder) > len(best.folder)):
            best = m
    return best


def widget_headers(qt_include):
    folder = os.path.join(qt_include, "QtWidgets") if qt_include else ""
    return set(os.listdir(folder)) if folder and os.path.isdir(folder) else set()


def files_of(root, module):
    folder = os.path.join(root, module.folder)
    for sub, in_tests in (("", False), ("tests", True)):
        d = os.path.join(folder, sub)
        if not os.path.isdir(d):
            continue
        for name in sorted(os.listdir(d)):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(d, name), root), in_tests


def moc_problems(root, header, text):
    source = header[: -len(".h")] + ".cpp"
    if not META_OBJECT.search(text) or not os.path.exists(os.path.join(root, source)):
        return []
    moc = f'#include "moc_{os.path.basename(header)[: -len(".h")]}.cpp"'
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
        if any(line.strip() == moc for line in f):
            return []
    return [f"{source}: declares no {moc} for the meta-objects of {header}"]


def check(root, modules, widgets):
    by_target = {m.target: m for m in modules}
    views = set()
    changed = True
    while changed:
        changed = False
        for m in modules:
            if m.target not in views and (m.kind == "view" or any(d in WIDGET_LIBS or d in views for d in m.depends)):
                views.add(m.target)
                changed = True

    problems = []
    for m in modules:
        layer = layer_of(m.folder)
        is_view = m.target in views
        if is_view and layer in NO_VIEWS:
            problems.append(f"{m.folder}: module {m.target} is a view, but {layer}/ holds no views")
        for d in m.depends + m.test_depends:
            if d in by_target:
                for banned in FORBIDDEN.get(layer, ()):
                    if (by_target[d].folder + "/").startswith(banned):
                        problems.append(f"{m.folder}: {m.target} declares {d}, but {layer}/ may not use {banned}")
        allowed = closure(m.depends, by_target) | {m.target}
        test_allowed = allowed | closure(m.test_depends, by_target)
        for path, in_tests in files_of(root, m):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            if not in_tests and path.endswith(".h"):
                problems += moc_problems(root, path, "".join(lines))
            for number, text in enumerate(lines, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                quote, included = match.groups()
                where = f"{path}:{number}: #include {quote}{included}{'>' if quote == '<' else chr(34)}"
                if quote == "<":
                    first = included.split("/")[0]
                    if not is_view and (first == "QtWidgets" or (included in widgets and "/" not in included)):
                        problems.append(f"{where}: {m.target} is not a view and may not include Qt Widgets")
                    continue
                if not os.path.exists(os.path.join(root, included)):
                    continue  # a neighbour in the same folder, or a generated file
                for banned in FORBIDDEN.get(layer, ()):
                    if included.startswith(banned):
                        problems.append(f"{where}: {layer}/ may not include {banned}")
                if included.startswith("testing/"):
                    if not in_tests:
                        problems.append(f"{where}: only tests include testing/")
                    continue
                target = owner(included, modules)
                if target is None:
                    problems.append(f"{where}: the header belongs to no module")
                    continue
                if "/tests/" in included[len(target.folder):] + "/" and target is not m:
                    # A module may offer its tests' helpers (a contract every implementation
                    # runs) to the tests of modules that declare it; nothing else reaches them.
                    if not in_tests:
                        problems.append(f"{where}: only tests include another module's tests/")
                        continue
                if target.target not in (test_allowed if in_tests else allowed):
                    problems.append(f"{where}: {m.target} does not declare {target.target}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--modules", required=True)
    parser.add_argument("--qt-include", default="")
    args = parser.parse_args()
    modules = read_modules(args.modules)
    problems = check(args.root, modules, widget_headers(args.qt_include))
    for p in problems:
        print(p)
    print(f"{len(modules)} modules checked, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
