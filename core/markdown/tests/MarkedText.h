#pragma once

#include "core/markdown/TextChange.h"

#include <QString>
#include <QStringView>

namespace pennwick {

// A text whose selection is marked with ‸: one for a caret, two around a selected range.
constexpr QChar selectionMark(0x2038);

struct MarkedText {
    QString text;
    text::TextRange selection;

    static MarkedText parse(QStringView marked)
    {
        MarkedText m{marked.toString(), {}};
        const qsizetype first = m.text.indexOf(selectionMark);
        m.text.remove(first, 1);
        const qsizetype second = m.text.indexOf(selectionMark);
        if (second >= 0)
            m.text.remove(second, 1);
        m.selection = {first, second >= 0 ? second - first : 0};
        return m;
    }

    // The text after the change, with the change's selection marked.
    QString applying(const TextChange& change) const
    {
        QString out = text;
        out.replace(change.range.location, change.range.length, change.replacement);
        if (change.selection.length > 0)
            out.insert(change.selection.end(), selectionMark);
        out.insert(change.selection.location, selectionMark);
        return out;
    }
};

}  // namespace pennwick
