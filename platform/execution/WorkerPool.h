#pragma once

class QThreadPool;

namespace pennwick {

// The threads the program's own background work runs on. Not Qt's global pool: Qt's
// raster painting splits a large fill (a gradient, a big rectangle) among the global
// pool's threads and waits for every part, so a paint on the window's thread would sit
// behind whatever long job of ours held those threads, a search or a long note's reading.
// Waited for when the application ends, as Qt waits for its global pool.
QThreadPool& workerPool();

}  // namespace pennwick
