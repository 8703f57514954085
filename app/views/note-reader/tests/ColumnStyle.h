#pragma once

// The reader's style the column tests compose and draw in: the default size and face, in the
// application's palette.

#include "app/views/note-reader/ReaderComposer.h"

#include <QPalette>

namespace pennwick::readertest {

inline ReaderStyle plainStyle()
{
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    return style;
}

}  // namespace pennwick::readertest
