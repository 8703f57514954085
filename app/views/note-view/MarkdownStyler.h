#pragma once

#include "app/views/note-view/EditorColours.h"
#include "app/views/note-view/EditorLetters.h"
#include "app/views/note-view/LineLook.h"
#include "app/views/note-view/ParagraphStyling.h"
#include "app/views/note-view/StyledSpans.h"
#include "core/markdown/BlockMap.h"
#include "core/markdown/WikiTargets.h"
#include "core/text/ParagraphRange.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

class NoteDocument;

// The look of one block as last styled, kept with the block so that it goes when the
// block does. Neither the text nor the undo stack sees it.
class StyledBlock : public QTextBlockUserData {
public:
    LineLook look;
    bool asked = false;  // this styling has sent its one request to the picture loader
};

// Gives a note document its Markdown look without changing its text: each paragraph is
// styled when the layout first needs it, from the block map, the inline styles and the
// selection, as character formats of the block's layout and a look the layout draws. An
// edit restyles only the paragraphs whose look it can change. It reads the note's own text
// and follows the note's edits as the note tells them; it keeps no copy.
//
// The document is not owned; it may be given to another styler after detach().
class MarkdownStyler {
public:
    MarkdownStyler();
    ~MarkdownStyler();
    MarkdownStyler(const MarkdownStyler&) = delete;
    MarkdownStyler& operator=(const MarkdownStyler&) = delete;

    // Styles the note's text document as it is now (a revert brings a new one, which a
    // new attach() styles).
    void attach(NoteDocument* note, const QFont& body);
    void detach();
    QTextDocument* document() const { return document_; }

    // A new body font or new colours restyle every paragraph.
    void setLetters(const QFont& body);
    void setColours(const EditorColours& colours);
    const EditorColours& colours() const { return colours_; }

    // Without a folder no picture is shown. Returns whether the targets changed.
    bool setPictureSource(std::optional<FolderPath> folder, const WikiTargets& targets);
    const std::optional<FolderPath>& pictureFolder() const { return folder_; }
    const WikiTargets& targets() const { return targets_; }
    // The paragraphs that embed a picture by wiki link; they change with the targets.
    std::vector<qsizetype> embedParagraphs() const;

    // The shown size of a picture at a container width; a picture not seen before is
    // asked for and has no size yet.
    std::optional<PictureShown> pictureShown(const ImageFile& file, double containerWidth);
    std::optional<PictureState> pictureState(const ImageFile& file) const;
    // None forgets the picture, so that the next styling asks for it again.
    void setPictureState(const ImageFile& file, std::optional<PictureState> state);
    void setRequester(std::function<void(const PictureRequest&)> requester) { requester_ = std::move(requester); }
    void request(const PictureRequest& r) const
    {
        if (requester_)
            requester_(r);
    }
    void setContainerWidth(double width) { containerWidth_ = width; }
    double containerWidth() const { return containerWidth_; }

    // Stores the new selection and returns the starts of the paragraphs whose hidden
    // markup or drawn boxes differ between the old selection and the new one.
    std::vector<qsizetype> selectionChanged(std::vector<text::TextRange> ranges);
    // Marks the paragraphs at these locations for styling again.
    void restyle(const std::vector<qsizetype>& locations);
    void restyleAll();
    // Whether an edit of the document is being processed.
    bool isEditing() const { return editing_; }
    // Called once the edit being processed has ended.
    void setEditEnded(std::function<void()> f) { editEnded_ = std::move(f); }

    // The block's look, styling it first when it is not current.
    const LineLook& look(const QTextBlock& block);
    // Lets go of the block's look and formats, as for a line far from the screen; the next
    // look() styles it again as it would have been. Returns whether it held formats.
    bool forget(const QTextBlock& block);
    StyledBlock* styledBlock(const QTextBlock& block) const;
    bool isCurrent(const QTextBlock& block) const;

    const BlockMap& blocks() const { return blocks_; }
    // The note's text, every break as U+2029; empty once the note has another text document.
    QStringView text() const;
    // The paragraphs the last edit marked for styling, beyond what the document re-lays out.
    const std::optional<text::TextRange>& lastRestyle() const { return lastRestyle_; }

private:
    // Whether the note still has the text document this styler styles.
    bool follows() const;
    void edited(qsizetype position, qsizetype removed, qsizetype added);
    void rebuild();
    void markStale(qsizetype from, qsizetype to);
    // Calls `f` with every block that may hold a look.
    template <typename F>
    void forEachStyled(F f);
    LineContext contextAt(qsizetype start) const;
    LineShape shapeAt(text::TextRange paragraph, bool isFirst, bool isLast) const;
    std::vector<text::TextRange> edgeParagraphs(text::TextRange p, qsizetype delta) const;

    QPointer<NoteDocument> note_;
    QPointer<QTextDocument> document_;
    QMetaObject::Connection changeConnection_;
    QMetaObject::Connection changedConnection_;
    BlockMap blocks_;
    // Where the blocks given a look and not let go of since are.
    StyledSpans styled_;
    EditorLetters letters_;
    EditorColours colours_;
    std::vector<text::TextRange> selection_;
    std::optional<FolderPath> folder_;
    WikiTargets targets_;
    std::unordered_map<ImageFile, PictureState> known_;
    std::function<void(const PictureRequest&)> requester_;
    std::function<void()> editEnded_;
    double containerWidth_ = 0;
    bool editing_ = false;
    std::optional<text::TextRange> lastRestyle_;
};

}  // namespace pennwick
