#pragma once

#include <QtGlobal>

#include <vector>

namespace pennwick {

// The stretches of a text document whose blocks may hold a look, kept in step with the
// document's edits: whoever takes every look off again visits these rather than each block
// of a long note, most of which were never styled. An edit that touches a stretch widens it
// to all the edit's text, since Qt decides which of the blocks it splits or joins keeps
// the look; a stretch is therefore never smaller than what it holds.
class StyledSpans {
public:
    struct Span {
        qsizetype from = 0;
        qsizetype to = 0;  // past the last unit
        friend bool operator==(const Span&, const Span&) = default;
    };

    // Stretches that overlap or touch are kept as one.
    void add(qsizetype from, qsizetype to);
    void remove(qsizetype from, qsizetype to);
    // `removed` units at `position` gave way to `added` ones.
    void edited(qsizetype position, qsizetype removed, qsizetype added);
    void clear() { spans_.clear(); }
    bool empty() const { return spans_.empty(); }
    // In order, apart from each other.
    const std::vector<Span>& spans() const { return spans_; }

private:
    std::vector<Span> spans_;
};

}  // namespace pennwick
