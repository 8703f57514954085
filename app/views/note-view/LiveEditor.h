#pragma once

#include "app/views/note-view/MarkdownStyler.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/note-view/PictureDecoder.h"

#include <QMetaObject>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <vector>

namespace pennwick {

class EditorPictures;
class NoteDocument;
class NoteImages;

// Puts a note's text document into a text edit with its live Markdown look: installs the
// layout and the styler on the document, keeps the hidden markup in step with the
// selection, loads pictures when a cache and a decoder are given, and takes it all off
// again when it goes. Neither the view nor the note is owned.
class LiveEditor {
public:
    LiveEditor(QTextEdit* view, NoteDocument* note, const QFont& body, std::shared_ptr<NoteImages> images = {},
               PictureDecoder decoder = {});
    ~LiveEditor();
    LiveEditor(const LiveEditor&) = delete;
    LiveEditor& operator=(const LiveEditor&) = delete;

    MarkdownStyler& styler() { return styler_; }
    NoteLayout& layout() { return *layout_; }
    EditorPictures* pictures() { return pictures_.get(); }

    void setLetters(const QFont& body);
    // Without a folder no picture is shown; new targets restyle the lines that embed pictures.
    void setPictureSource(std::optional<FolderPath> folder, const WikiTargets& targets);
    void setEditable(bool editable);

    // Styles again the paragraphs at these locations, unless an input method is composing.
    void restyle(const std::vector<qsizetype>& locations);

private:
    void updateSelection();
    void flushPending();
    void viewportMoved();
    bool isComposing() const;
    std::vector<qsizetype> showing(const ImageFile& file);

    QPointer<QTextEdit> view_;
    QPointer<QTextDocument> document_;
    MarkdownStyler styler_;
    QPointer<NoteLayout> layout_;
    std::unique_ptr<EditorPictures> pictures_;
    std::vector<qsizetype> pending_;
    std::vector<QMetaObject::Connection> connections_;
    QPointer<QObject> paletteWatch_;
};

}  // namespace pennwick
