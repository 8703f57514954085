#include "core/markdown/WikiNames.h"

#include "core/markdown/WikiLink.h"

#include <algorithm>

namespace pennwick {

namespace {

// A link's target longer than this, or cut in more places, makes a text depend on every
// target rather than on a list of names that long.
constexpr qsizetype longestTarget = 1024;
constexpr int mostEnds = 64;

void sortOnce(std::vector<QString>& names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace

WikiNames WikiNames::in(QStringView text)
{
    WikiNames names;
    // A link's target begins right after its "[[" and ends at a heading's "#", a separator
    // ("|" or "\|") or the "]]" that closes it, which is the first "]" after the "[[" with
    // no "[" before it. Every such end is taken, escaped or not: a name too many looks up
    // nothing the reading shows.
    for (qsizetype open = text.indexOf(u"[["); open >= 0; open = text.indexOf(u"[[", open + 1)) {
        const qsizetype start = open + 2;
        qsizetype close = start;
        while (close < text.size() && text[close] != u'[' && text[close] != u']')
            ++close;
        if (close >= text.size() || text[close] != u']')
            continue;
        if (close - start > longestTarget)
            return WikiNames{{}, {}, true};
        int ends = 0;
        for (qsizetype end = start; end <= close; ++end) {
            const char16_t unit = text[end].unicode();
            if (end < close && unit != u'#' && unit != u'|' && unit != u'\\')
                continue;
            if (++ends > mostEnds)
                return WikiNames{{}, {}, true};
            WikiLink link;
            link.target = UnitRange{start, end};
            const std::optional<QString> written = link.targetText(text);
            if (!written || written->isEmpty())
                continue;
            const std::optional<WikiTargets::Target> target = WikiTargets::parseTarget(*written);
            if (!target)
                continue;
            names.notes.push_back(WikiTargets::fold(WikiTargets::noteName(target->name)));
            names.images.push_back(WikiTargets::fold(target->name));
        }
    }
    sortOnce(names.notes);
    sortOnce(names.images);
    return names;
}

WikiTargets WikiNames::among(const WikiTargets& all) const
{
    if (everyTarget)
        return all;
    WikiTargets some;
    for (const QString& name : notes)
        if (const auto paths = all.notesNamed(name))
            for (const NotePath& path : *paths)
                some.addNote(path);
    for (const QString& name : images)
        if (const auto paths = all.imagesNamed(name))
            for (const ImageFile& image : *paths)
                some.addImage(image);
    return some;
}

}  // namespace pennwick
