#include "app/views/note-editor/NoteEditor.h"

#include "app/models/commands/CommandRegistry.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/FindBar.h"
#include "app/views/note-view/LiveEditor.h"
#include "app/views/note-view/NoteImages.h"
#include "platform/app-log/AppLog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// Only these leave the application for the desktop; a note can hold any URL, and one
// that names a local program or file must not run or open from a click.
bool opensOnDesktop(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

}  // namespace

NoteEditor::NoteEditor(NoteDocument* document, EditorInputs inputs, std::optional<EditorProject> project,
                       QWidget* parent)
    : QWidget(parent), document_(document), inputs_(std::move(inputs)), project_(std::move(project))
{
    view_ = new NoteTextView(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(view_, 1);
    view_->viewport()->installEventFilter(this);

    // The pane's tint shows through the text.
    view_->setFrameShape(QFrame::NoFrame);
    view_->viewport()->setAutoFillBackground(false);
    view_->setAutoFillBackground(false);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    view_->setPalette(palette);
    view_->setTabChangesFocus(false);

    const QFont body = RoleFonts::font(RoleFonts::forRole(inputs_.looks.noteSize, inputs_.looks.editingFont, FontRole::body));
    view_->setFont(body);
    live_ = makeLive(body);
    view_->setNoteDocument(document);
    view_->setStyler(&live_->styler());
    update(inputs_);
    applyAccess();

    // The find commands run in this note's find bar while the focus is in the editor.
    for (auto [command, action] :
         {std::pair{CommandId::find, FindAction::show}, std::pair{CommandId::findAndReplace, FindAction::showReplace},
          std::pair{CommandId::findNext, FindAction::next}, std::pair{CommandId::findPrevious, FindAction::previous}})
        connect(CommandRegistry::contextAction(command, this), &QAction::triggered, this,
                [this, action = action] { find(action); });
    connect(view_, &NoteTextView::linkClicked, this, [this](const QUrl& url) { linkClicked(url); });
    connect(document, &NoteDocument::textDocumentReplaced, this, [this](QTextDocument*, const TextSplice& splice) {
        // A revert brought a new text document: the look goes onto it, and the reader stays
        // where they were in the text.
        const NoteTextView::Place place = view_->place();
        view_->setStyler(nullptr);
        live_.reset();
        const QFont font = view_->font();
        live_ = makeLive(font);
        view_->setStyler(&live_->styler());
        update(inputs_);
        view_->restorePlace(place, splice);
    });
}

NoteEditor::~NoteEditor()
{
    view_->setStyler(nullptr);
    view_->setNoteDocument(nullptr);
    live_.reset();
}

std::unique_ptr<LiveEditor> NoteEditor::makeLive(const QFont& body)
{
    // Plain paragraphs are drawn in the text's own font; a text document read again from
    // the file comes with Qt's.
    document_->textDocumentToLayOut()->setDefaultFont(body);
    if (project_)
        return std::make_unique<LiveEditor>(view_, document_, body, project_->images, project_->decoder);
    return std::make_unique<LiveEditor>(view_, document_, body);
}

void NoteEditor::update(EditorInputs inputs)
{
    const bool lettersChanged = inputs.looks.noteSize != inputs_.looks.noteSize ||
                                inputs.looks.editingFont != inputs_.looks.editingFont;
    inputs_ = std::move(inputs);
    view_->setAddImages(inputs_.addImages);
    view_->setNote(inputs_.note);
    const std::optional<FolderPath> folder = project_ && inputs_.note ? std::optional<FolderPath>(inputs_.note->folder)
                                                                      : std::nullopt;
    live_->setPictureSource(folder, inputs_.targets);
    if (lettersChanged)
        applyLetters();
    applyAccess();
}

void NoteEditor::applyAccess()
{
    const bool editable = document_->access() == NoteAccess::editable;
    if (editable == view_->isReadOnly()) {
        live_->setEditable(editable);
        view_->viewport()->update();
    }
}

void NoteEditor::applyLetters()
{
    const QFont body = RoleFonts::font(RoleFonts::forRole(inputs_.looks.noteSize, inputs_.looks.editingFont, FontRole::body));
    view_->setFont(body);
    document_->textDocument()->setDefaultFont(body);
    live_->setLetters(body);
}

FindBar* NoteEditor::findBar()
{
    if (!findBar_) {
        findBar_ = new FindBar(view_, this);
        column_->insertWidget(0, findBar_);
        findBar_->ensurePolished();
    }
    return findBar_;
}

bool NoteEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The find bar is made once the note has first been drawn, when the window is idle: a
    // big note's opening does not wait for it, nor does the first Ctrl+F.
    if (event->type() == QEvent::Paint && watched == view_->viewport()) {
        view_->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { findBar(); });
    }
    return QWidget::eventFilter(watched, event);
}

void NoteEditor::find(FindAction action) { findBar()->perform(action); }

void NoteEditor::cursorAtEnd()
{
    view_->select({view_->document()->characterCount() - 1, 0});
    view_->ensureCursorVisible();
}

bool NoteEditor::linkClicked(const QUrl& url)
{
    const LinkOpening opening = inputs_.follow ? inputs_.follow(url) : LinkOpening::ignored();
    switch (opening.kind()) {
    case LinkOpening::Kind::outside:
        AppLog::app(AppLog::Level::debug, QStringLiteral("editor link: outside"));
        if (opensOnDesktop(url))
            QDesktopServices::openUrl(url);
        return false;
    case LinkOpening::Kind::unavailable:
        AppLog::app(AppLog::Level::debug, QStringLiteral("editor link: unavailable"));
        QApplication::beep();
        return true;
    case LinkOpening::Kind::ignored:
        AppLog::app(AppLog::Level::debug, QStringLiteral("editor link: ignored"));
        return true;
    case LinkOpening::Kind::note:
        // Following already selected the note, which opens it.
        AppLog::app(AppLog::Level::debug, QStringLiteral("editor link: note"));
        return true;
    }
    return false;
}

}  // namespace pennwick

#include "moc_NoteEditor.cpp"
