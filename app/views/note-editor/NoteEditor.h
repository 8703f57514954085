#pragma once

#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-view/PictureDecoder.h"
#include "core/markdown/WikiTargets.h"
#include "core/preferences/NoteTextLooks.h"
#include "core/preferences/PreferenceValues.h"
#include "core/project-model/TextSize.h"

#include <QTextDocument>
#include <QWidget>

class QVBoxLayout;

#include <memory>

namespace pennwick {

class FindBar;
class LiveEditor;
class NoteDocument;
class NoteImages;

// The pictures of the open project as the editor reaches them: the shared cache and the
// folder's decoder. An editor without them shows no pictures.
struct EditorProject {
    std::shared_ptr<NoteImages> images;
    PictureDecoder decoder;
};

// What the detail pane hands the editor, again whenever any of it changes.
struct EditorInputs {
    // The editor takes the note's size and its editing font.
    NoteTextLooks looks;
    NoteTextView::AddImages addImages;
    std::optional<NotePath> note;
    WikiTargets targets = WikiTargets::empty();
    NoteTextView::Follow follow;
};

// The open note's text in the live editor, with its find bar: puts the document into a
// note text view with the Markdown look, keeps it in step with the pane's inputs, decides
// what a followed link does, and takes it all off the document again when it goes. The
// document owns the text and saves it; the editor never touches the file.
class NoteEditor : public QWidget {
    Q_OBJECT
public:
    NoteEditor(NoteDocument* document, EditorInputs inputs, std::optional<EditorProject> project,
               QWidget* parent = nullptr);
    ~NoteEditor() override;

    void update(EditorInputs inputs);

    NoteTextView* textView() const { return view_; }
    FindBar* findBar();
    LiveEditor* live() const { return live_.get(); }
    NoteDocument* document() const { return document_; }

    // Runs a find command in the find bar.
    void find(FindAction action);
    // The cursor after the last character, shown.
    void cursorAtEnd();
    // What a followed link does; true when it was dealt with here.
    bool linkClicked(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<LiveEditor> makeLive(const QFont& body);
    void applyAccess();
    void applyLetters();

    NoteDocument* document_;
    NoteTextView* view_;
    FindBar* findBar_ = nullptr;
    QVBoxLayout* column_;
    std::unique_ptr<LiveEditor> live_;
    EditorInputs inputs_;
    std::optional<EditorProject> project_;
};

}  // namespace pennwick
