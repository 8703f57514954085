#pragma once

namespace pennwick {

// A write into a connection whose other end went away (the X server's socket when the
// server dies, a pipe to a program that ended) fails with EPIPE, which the writer sees and
// handles, rather than ending the program with SIGPIPE at once, before anything is saved.
// Programs started from here keep the usual effect.
void surviveBrokenPipes();

}  // namespace pennwick
