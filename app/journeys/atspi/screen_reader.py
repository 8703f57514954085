"""The program as a screen reader reads it: started on a project folder of its own, found on
the accessibility bus and walked through AT-SPI from this process. Keys go in through the X
server, as a user's do. Every wait is on the tree the bus gives, with a generous deadline for
a loaded machine."""

import os
import shutil
import subprocess
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

# pyatspi still calls the names libatspi renamed; the old ones work.
warnings.filterwarnings("ignore", message=r"Atspi\..* is deprecated")

DEADLINE = 60.0
DESKTOP_COORDS = pyatspi.DESKTOP_COORDS


class GaveUp(AssertionError):
    pass


def wait_for(what, check, deadline=DEADLINE):
    """Returns check()'s first true answer; the tree may be mid-change, so errors retry."""
    end = time.monotonic() + deadline
    last = None
    while True:
        try:
            found = check()
            if found:
                return found
        except Exception as error:  # a node can go away while it is read
            last = error
        if time.monotonic() > end:
            raise GaveUp(f"gave up waiting for {what}" + (f" (last error: {last})" if last else ""))
        time.sleep(0.25)


def role(node):
    return node.getRoleName()


def states(node):
    held = node.getState()
    return {pyatspi.stateToString(s) for s in held.getStates()}


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node, depth=0, limit=40):
    """Every node under node, node first; a limit guards against a tree that loops."""
    if node is None or depth > limit:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1, limit)


def find_all(root, role_name=None, name=None, where=None):
    return [n for n in walk(root)
            if (role_name is None or role(n) == role_name)
            and (name is None or n.name == name)
            and (where is None or where(n))]


def find(root, role_name=None, name=None, where=None):
    found = find_all(root, role_name, name, where)
    return found[0] if found else None


def showing(node):
    return "showing" in states(node)


def focused_node(root):
    found = [n for n in walk(root) if "focused" in states(n)]
    return found[-1] if found else None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def attributes(node):
    return dict(a.split(":", 1) for a in node.getAttributes() if ":" in a)


def dump(node, depth=0, out=None):
    """The tree as lines of role, name and states, for a failure's message."""
    out = [] if out is None else out
    if node is None or depth > 30:
        return out
    try:
        out.append("  " * depth + f"{role(node)} {node.name!r} [{' '.join(sorted(states(node)))}]")
        for child in children(node):
            dump(child, depth + 1, out)
    except Exception as error:
        out.append("  " * depth + f"<gone: {error}>")
    return out


class Event:
    """What a listener heard, read when it came: its source may be gone by the time it is looked at."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        try:
            self.role = role(event.source)
            self.name = event.source.name
        except Exception:  # the source went before it could be read
            self.role = self.name = None

    def __repr__(self):
        return f"{self.type} {self.role} {self.name!r} {self.detail1}"


class Events:
    """The events of the given kinds the program sends, as a screen reader registers for them.
    The bus hands them to GLib's main context, which wait() turns while it polls."""

    def __init__(self, *kinds):
        self.kinds = kinds
        self.heard = []
        self._listener = self.heard_one
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self._listener, kind)

    def heard_one(self, event):
        self.heard.append(Event(event))

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def clear(self):
        self.pump()
        self.heard.clear()

    def wait(self, what, match, deadline=DEADLINE):
        """The first event heard that match() accepts, waiting for it if none yet."""
        def found():
            self.pump()
            return next((e for e in self.heard if match(e)), None)
        try:
            return wait_for(what, found, deadline)
        except GaveUp as error:
            raise GaveUp(f"{error}\nheard: {self.heard}") from None

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self._listener, kind)


class Program:
    """The program on a project folder of its own; notes maps file names to their text."""

    def __init__(self, notes, extra_files=None):
        self.folder = tempfile.mkdtemp(prefix="project-", dir=os.environ.get("PENNWICK_WORK"))
        for name, text in notes.items():
            with open(os.path.join(self.folder, name), "w", encoding="utf-8") as file:
                file.write(text)
        for name, data in (extra_files or {}).items():
            path = os.path.join(self.folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(data)
        self.log_path = self.folder + ".log"
        # Settings of its own: a journey that changes a preference leaves the next one alone.
        self.home = self.folder + ".home"
        os.makedirs(self.home)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8", HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([os.environ["PENNWICK_PROGRAM"], self.folder],
                                        stdout=self.log, stderr=subprocess.STDOUT, env=env)
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        self.window = wait_for("the program's window", lambda: find(self.app, "frame"))
        wait_for("the folder to be read", lambda: "folder read:" in self.output())
        self.window_id = wait_for("the window on the X display", self._x_window)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id], check=True)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        if self.process.poll() is not None:
            raise GaveUp("the program ended:\n" + self.output())
        return None

    def _x_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def output(self):
        self.log.flush()
        with open(self.log_path, encoding="utf-8", errors="replace") as file:
            return file.read()

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)

    def tree(self):
        return "\n".join(dump(self.app))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)
