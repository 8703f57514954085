#pragma once

class QTextDocument;
class QThread;

namespace pennwick {

// A document composed and laid out away from the window's thread, to be drawn there with
// its own layout. Each block's layout keeps the fonts it was shaped with, and those belong
// to the thread that shaped them: when that thread ends, its fonts' faces go with it, and
// the window's thread would draw with them still. Handed over, the layouts shape again at
// their first drawing in the fonts of the thread that draws them, with the same metrics.
namespace LaidOutAway {

// Lays the whole of `document` out at `width`, every block of it, on the calling thread.
void layOut(QTextDocument& document, double width);

// Gives `document`, laid out on the calling thread, which owns it, to `home`: the
// layouts let go of the calling thread's fonts first.
void handOver(QTextDocument& document, QThread* home);

}  // namespace LaidOutAway

}  // namespace pennwick
