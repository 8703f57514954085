#!/bin/sh
# Start to a 5 MB note shown: the program started on the note's file beside kwrite started on
# the same file, in turns, on one Xvfb display (the xcb platform, no window manager). Both
# are timed alike from outside: from the start of the process until a grab of the whole
# screen first shows what it will still show once everything settled (every pixel row but
# those of a blinking caret the same as a grab taken 20 seconds after the start), which
# is the moment the window shows the note's text. The grabs are taken every few
# milliseconds with XGetImage. Quote the medians.
#
#   scripts/big-note-bench.sh [BUILD_DIR] [RUNS] [MEGABYTES]   (default build/ci, 7 runs, 5)
set -eu
build=${1:-build/ci}
runs=${2:-7}
megabytes=${3:-5}
command -v kwrite >/dev/null || { echo "kwrite is not installed"; exit 1; }
scratch=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/notes" "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
display=:$((200 + $$ % 500))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
uptime
python3 - "$runs" "$megabytes" "$build/app/shell/pennwick" "$scratch/notes" <<'PY'
import ctypes, os, statistics, subprocess, sys, time

runs, megabytes, program, notes = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]

# Mixed Markdown, as the editor benchmark's notes are.
chapter = ("# Chapter {0}\n\nA paragraph long enough to wrap on an ordinary window, with **strong words**, "
           "*emphasis*, `inline code`, a [link to a note](Notes/Other%20note.md) and a [[wiki link]] in the "
           "middle of it, then some ~~struck~~ words to finish the line number {0}.\n\n"
           "- first item\n- second item with *emphasis*\n  - nested item\n- [ ] an open task\n- [x] a done task\n\n"
           "> A quote that goes on\n> > and a nested quote inside it\n\n"
           "```swift\nlet value = {0}\nprint(value)\n```\n\n"
           "| name | value |\n| --- | --- |\n| a | 1 |\n| b | 2 |\n\n")
parts, size, i = ["---\ntitle: Field notes\n---\n\n"], 0, 0
while size < megabytes << 20:
    parts.append(chapter.format(i))
    size += len(parts[-1])
    i += 1
note = os.path.join(notes, "Big note.md")
with open(note, "w") as f:
    f.write("".join(parts))


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)


def screen():
    image = x.XGetImage(display, root, 0, 0, 1280, 800, 0xFFFFFFFF, 2)
    line = image.contents.bytes_per_line
    data = ctypes.string_at(image.contents.data, line * 800)
    image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))
    return data, line


def grab():
    data, line = screen()
    return [hash(data[row * line:(row + 1) * line]) for row in range(800)]


# BIG_NOTE_BENCH_SHOTS=DIR keeps each program's settled screen there, to see what was timed.
def keep(name):
    folder = os.environ.get("BIG_NOTE_BENCH_SHOTS")
    if not folder:
        return
    data, line = screen()
    pixels = bytearray()
    for row in range(800):
        for x_ in range(1280):
            at = row * line + x_ * 4
            pixels += bytes((data[at + 2], data[at + 1], data[at]))
    with open(os.path.join(folder, name + ".ppm"), "wb") as f:
        f.write(b"P6 1280 800 255\n" + bytes(pixels))


# A caret blinking in the text changes no more rows than a line is high.
CARET_ROWS = 40
# How long after its start a program is taken to have settled (BIG_NOTE_BENCH_SETTLE).
SETTLE_SECONDS = float(os.environ.get("BIG_NOTE_BENCH_SETTLE", "20"))


def timed(command):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    frames = []
    while time.perf_counter() - start < SETTLE_SECONDS:
        frames.append((time.perf_counter() - start, grab()))
    settled = frames[-1][1]
    keep(os.path.basename(command[0]))
    child.kill()
    child.wait()
    shown = None
    for at, rows in frames:
        if sum(a != b for a, b in zip(rows, settled)) <= CARET_ROWS:
            shown = at
            break
    # The screen is empty again before the next start.
    time.sleep(0.5)
    return shown * 1000


commands = {"pennwick": [program, note], "kwrite": ["kwrite", note]}
for command in commands.values():
    timed(command)
figures = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        figures[name].append(timed(command))
for name, shown in figures.items():
    print(f"{name:9} {megabytes} MB note shown ms  min {min(shown):7.1f}  median {statistics.median(shown):7.1f}"
          f"  max {max(shown):7.1f}")
ratio = statistics.median(figures["pennwick"]) / statistics.median(figures["kwrite"])
print(f"ratio of medians: {ratio:.2f}x")
PY
