#pragma once

namespace pennwick {

struct PrintedNote;

class NoteDocument;

// Lays a prepared note out on paper or into a PDF file, asking the user where as usual.
class NotePrinter {
public:
    enum class Way { printer, pdf };
    virtual ~NotePrinter() = default;
    virtual void print(NoteDocument& document, const PrintedNote& note, Way way) = 0;
};

}  // namespace pennwick
