#pragma once

// Leaks that are not ours: fontconfig keeps its caches for the life of the process, and
// the leak checker reports them once a test has drawn text. Include this in exactly one
// source file of a test program that draws text; lsan.supp says the same for programs
// run outside GoogleTest.

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
