#pragma once

#include "app/views/note-view/EditorColours.h"
#include "app/views/note-view/EditorLetters.h"
#include "app/views/note-view/LineLook.h"
#include "core/markdown/BlockMap.h"
#include "core/markdown/UnitRange.h"

#include <QList>
#include <QStringView>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <vector>

namespace pennwick {

struct WikiTargets;

// One paragraph to style and what decides its look beyond its own text.
struct ParagraphInput {
    QStringView text;  // without its line end
    LineContext context;  // with the role of the paragraph above filled in
    bool isFirst = false;
    bool isLast = false;
    std::vector<UnitRange> selection;  // the selection ranges that touch the paragraph, relative to it
    const FolderPath* folder = nullptr;  // none: pictures are not shown
    const WikiTargets* targets = nullptr;
    // The shown size of a picture, asking for it to be decoded when it is new.
    std::function<std::optional<PictureShown>(const ImageFile&)> pictureShown;
};

// The look of one paragraph: character formats over its units (never stored in the text)
// and the geometry the layout draws.
struct StyledParagraph {
    QList<QTextLayout::FormatRange> formats;
    LineLook look;
    bool isStyled() const { return !formats.isEmpty() || !(look == LineLook{}); }
};

StyledParagraph styleParagraph(const ParagraphInput& input, EditorLetters& letters, const EditorColours& colours);

// The selection ranges (absolute) as they touch the paragraph [start, end) whose content
// ends at contentsEnd: a selection contributes its overlap, a caret its offset when it lies
// in the content or right after it.
std::vector<UnitRange> selectionInParagraph(const std::vector<text::TextRange>& selection, qsizetype start,
                                            qsizetype contentsEnd, qsizetype end);

}  // namespace pennwick
