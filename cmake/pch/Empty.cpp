// Hosts a precompiled header; compiles to nothing.
