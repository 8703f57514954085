#pragma once

#include "app/models/application/NotePrinter.h"

#include <functional>

class QWidget;

namespace pennwick {

// Printing and PDF export as the window offers them: their questions asked over the
// window `window()` names when a note is printed.
class DialogPrinter final : public NotePrinter {
public:
    explicit DialogPrinter(std::function<QWidget*()> window) : window_(std::move(window)) {}
    void print(NoteDocument& document, const PrintedNote& note, Way way) override;

private:
    std::function<QWidget*()> window_;
};

}  // namespace pennwick
