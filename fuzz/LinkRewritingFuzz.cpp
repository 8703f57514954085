// A move or rename's link rewriting run over an arbitrary note, decoded as a note file is.
// The first byte picks the relocation (bits 0-2), the note whose text it is (bits 3-5) and
// whether a picture travels along (bit 6); the rest is the note's bytes.

#include "core/note-session/NoteText.h"
#include "core/organizing/LinkRewriting.h"
#include "core/organizing/LinkScan.h"
#include "core/text/Utf8.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzProject.h"

#include <array>
#include <cstdint>
#include <vector>

using namespace pennwick;

namespace {

Relocation renaming(std::initializer_list<std::pair<QString, QString>> moves)
{
    Relocation::NoteMap map;
    for (const auto& [from, to] : moves)
        map.emplace(fuzz::note(from), fuzz::note(to));
    return Relocation::notes(std::move(map));
}

const std::array<Relocation, 8>& relocations()
{
    static const std::array<Relocation, 8> all{
        renaming({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}}),
        renaming({{u"A/Plan.md"_qs, u"B/Plan.md"_qs}}),
        renaming({{u"Plan.md"_qs, u"Plan [draft] #2.md"_qs}}),
        renaming({{u"Café.md"_qs, u"Cafe\u0301 notes.md"_qs}}),
        Relocation::folder(fuzz::folder(u"A"_qs), fuzz::folder(u"B/A"_qs)),
        Relocation::folder(fuzz::folder(u"A/B"_qs), fuzz::folder(u"C d"_qs)),
        renaming({{u"Notes [1].md"_qs, u"Notes (1).md"_qs}}),
        renaming({{u"A/Index.md"_qs, u"Index.md"_qs}, {u"A/Plan.md"_qs, u"A/B/Plan.md"_qs}}),
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::array linking{u"A/Index.md"_qs, u"A/Plan.md"_qs, u"Plan.md"_qs, u"B/Other.md"_qs,
                                    u"A/B/Deep Note.md"_qs};
    const std::uint8_t choice = data[0];
    const Relocation& relocation = relocations()[choice % 8];
    const NotePath from = fuzz::note(linking[(choice >> 3) % linking.size()]);
    const NoteMove move{from, relocation.movedPath(from).value_or(from)};
    std::vector<ImageTransfer> pictures;
    if (choice & 0x40)
        pictures.push_back({ImageFile(fuzz::folder(u"A/Attachments"_qs), u"x.png"_qs),
                            ImageFile(fuzz::folder(u"B/Attachments"_qs), u"x.png"_qs)});

    // The scan looks at the bytes before they are decoded and before the pictures travel,
    // the rewriting after both.
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const LinkRewriting before(relocation, fuzz::project(), {}, {}, {});
    const bool mayChange = LinkScan(before, pictures).mayChange(bytes);
    const auto text = NoteText::decode(bytes);
    if (!text)
        return 0;  // never rewritten
    const LinkRewriting rewriting = before.carrying(pictures);
    const std::optional<QString> rewritten = rewriting.rewriter().rewrite(*text, move);
    if (!rewritten)
        return 0;
    fuzz::check(*rewritten != *text, "a rewrite changes the text");
    fuzz::check(utf8::isWellFormed(*rewritten), "a rewrite leaves no lone surrogate");
    fuzz::check(rewritten->count(u'\n') == text->count(u'\n') && rewritten->count(u'\r') == text->count(u'\r'),
                "a rewrite keeps every line break");
    // A note that stays and holds no name of what moves is passed over unread.
    if (move.from == move.to)
        fuzz::check(mayChange, "the quick look passes over no changed note");
    return 0;
}
