#pragma once

#include "core/text/ParagraphRange.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <ostream>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace pennwick::text {
inline void PrintTo(const TextRange& r, std::ostream* os) { *os << "(" << r.location << ", " << r.length << ")"; }
}  // namespace pennwick::text

// Small random notes and single edits for comparing incremental updates with fresh
// builds. Every choice comes from one seeded generator, so a run is repeatable.
namespace pennwick::notes {

struct Edit {
    text::TextRange replaced;  // in the text before the edit
    QString replacement;

    text::TextRange edited() const { return {replaced.location, replacement.size()}; }
    qsizetype delta() const { return replacement.size() - replaced.length; }
    QString applied(const QString& before) const
    {
        QString after = before;
        after.replace(replaced.location, replaced.length, replacement);
        return after;
    }
};

class RandomNotes {
public:
    explicit RandomNotes(std::uint32_t seed) : random_(seed) {}

    std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) { return items[below(N)]; }

    QString note()
    {
        static const char16_t* const lines[] = {
            u"# Title", u"## Sub", u"  ### three", u"#nospace", u"Plain words", u"more text here", u"===", u"---",
            u"-", u"= =", u"- item", u"* star", u"+ plus", u"1. first", u"2) second", u"-", u"1.", u"> quote",
            u"| a | b |", u"|---|---|", u"a | b", u":-: | ---", u"| x |", u"|-|", u"c \\| d", u"```", u"```js",
            u"~~~", u"~~~ info `x`", u"````", u"  ```", u"    ```", u"\t~~~", u"", u"   ", u"\t", u"    code",
            u"***", u"_ _ _", u"title: x", u"tags: [a, b]", u"---  ",
        };
        static const char16_t* const ends[] = {u"\n", u"\n", u"\n", u"\r\n", u"\r", u"\u2029"};
        QString s;
        if (below(4) == 0) {
            const QString end = QString::fromUtf16(pick(ends));
            s += u"---"_qs + end + u"title: t"_qs + end + (below(3) ? u"---"_qs + end : QString());
        }
        const std::size_t count = below(24);
        for (std::size_t i = 0; i < count; ++i) {
            s += QString::fromUtf16(pick(lines));
            if (i + 1 < count || below(2))
                s += QString::fromUtf16(pick(ends));
        }
        return s;
    }

    Edit edit(const QString& text)
    {
        static const char16_t* const insertions[] = {
            u"",  u"\n", u"\r", u"\r\n", u"\u2029", u"=", u"-", u"|", u"`", u"```", u"~~~", u"---", u"#", u" ",
            u"x", u"| a |", u"\n---\n", u"---\n", u"\n\n", u"\t", u"1. ", u"> ", u"|-|-|", u"```\n", u"\u2028",
        };
        const auto n = qsizetype(text.size());
        const auto location = qsizetype(below(std::size_t(n) + 1));
        const auto removed = std::min<qsizetype>(n - location, qsizetype(below(4) == 0 ? below(below(4) ? 8 : 40) : 0));
        QString replacement = QString::fromUtf16(pick(insertions));
        if (below(8) == 0 && n > 0) {
            // Some of the note's own text, as a paste would bring.
            const auto from = qsizetype(below(std::size_t(n)));
            replacement = text.sliced(from, std::min<qsizetype>(n - from, qsizetype(below(30))));
        }
        if (removed == 0 && replacement.isEmpty())
            replacement = u"x"_qs;
        return {{location, removed}, replacement};
    }

private:
    std::mt19937 random_;
};

// A text with its line ends made visible, for failure messages.
inline std::string shown(const QString& text)
{
    QString s = text;
    s.replace(u"\r"_qs, u"\\r"_qs).replace(u"\n"_qs, u"\\n"_qs).replace(u"\u2029"_qs, u"\\P"_qs);
    s.replace(u"\u2028"_qs, u"\\L"_qs).replace(u"\t"_qs, u"\\t"_qs);
    return s.toStdString();
}

// The starts of the editor's lines (paragraphs) of a text.
inline std::vector<qsizetype> paragraphStarts(QStringView text)
{
    std::vector<qsizetype> starts{0};
    for (qsizetype s = 0; (s = text::paragraphEnd(text, s)) < text.size();)
        starts.push_back(s);
    if (!text.isEmpty() && text::isParagraphSeparator(text.back().unicode()))
        starts.push_back(text.size());
    return starts;
}

// One edit and the further range its update should report.
struct UpdateCase {
    const char* name;
    QString before;
    Edit edit;
    std::optional<text::TextRange> changed;
};

// Applies each case's edit to a map built from its text and checks the reported range
// and that the map then equals one built from the new text.
template <typename Build>
void expectUpdates(std::span<const UpdateCase> cases, Build build)
{
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = build(c.before);
        const QString after = c.edit.applied(c.before);
        EXPECT_EQ(map.update(after, c.edit.edited(), c.edit.delta()), c.changed);
        EXPECT_EQ(map, build(after));
    }
}

// Random notes, each edited several times: after every update the map must equal a
// fresh build, and the reported range, together with the edited lines the editor
// restyles anyway, must hold every line whose `state` changed.
template <typename Build, typename State>
void checkRandomEdits(std::uint32_t seed, int notes, int editsPerNote, Build build, State state)
{
    RandomNotes random(seed);
    for (int round = 0; round < notes; ++round) {
        QString text = random.note();
        auto map = build(text);
        for (int step = 0; step < editsPerNote; ++step) {
            const Edit edit = random.edit(text);
            const QString after = edit.applied(text);
            const auto old = map;
            const std::optional<text::TextRange> changed = map.update(after, edit.edited(), edit.delta());
            ASSERT_EQ(map, build(after)) << shown(text) << " -> " << shown(after);
            const text::TextRange edited = text::paragraphRange(after, edit.edited());
            for (qsizetype start : paragraphStarts(after)) {
                // An empty last line has no characters to restyle.
                if ((start >= edited.location && start < edited.end()) || start == after.size())
                    continue;
                const qsizetype was = start < edited.location ? start : start - edit.delta();
                if (state(old, was) == state(map, start))
                    continue;
                ASSERT_TRUE(changed && start >= changed->location && start < changed->end())
                    << shown(text) << " -> " << shown(after) << " line " << start;
            }
            text = after;
        }
    }
}

}  // namespace pennwick::notes
