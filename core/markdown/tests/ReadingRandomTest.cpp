/*
 * Feeds 3000 random notes through the reading checks and stops at the first fault, printing that
 * note.
 */
#include "core/markdown/tests/ReadingInvariants.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace pennwick;

// Generated notes of every shape; the same ones on every run.
TEST(ReadingRandom, AnyTextGivesSoundBlocks)
{
    std::mt19937 engine(20240611);
    // Captured by reference, so that each note continues the sequence instead of repeating it.
    const auto next = [&engine] { return unsigned(engine()); };
    for (int i = 0; i < 3000; ++i) {
        const QString note = reading::randomNote(next);
        const std::string fault = reading::readingFaults(note);
        ASSERT_TRUE(fault.empty()) << "note " << i << ": " << note.toStdString() << "\n" << fault;
    }
}
