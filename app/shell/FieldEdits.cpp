/*
 * Decides whether a clipboard or selection command can run on a widget, and runs it. allows() and
 * perform() try the same four widget types in the same order and hand over to a helper for the
 * type that matches. perform() asks allows() first, so the helpers that act make no checks of
 * their own. Nothing is stored: each answer comes from the field and clipboard as they are at the
 * call.
 */
#include "app/shell/FieldEdits.h"

#include "app/views/note-reader/ReaderColumn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pennwick::FieldEdits {

namespace {

using Edit = FieldEdits::Edit;

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

// Hidden text loses just cut and copy: a selected password can still be erased or pasted over.
bool lineAllows(const QLineEdit& line, Edit edit)
{
    // A password field never hands its text out.
    const bool shown = line.echoMode() == QLineEdit::Normal;
    switch (edit) {
    case Edit::cut: return shown && line.hasSelectedText() && !line.isReadOnly();
    case Edit::copy: return shown && line.hasSelectedText();
    case Edit::paste: return !line.isReadOnly() && clipboardHasText();
    case Edit::erase: return line.hasSelectedText() && !line.isReadOnly();
    case Edit::selectAll: return !line.text().isEmpty();
    }
    return false;
}

// QTextEdit and QPlainTextEdit share these operations without sharing a base for them.
template <typename Text>
bool textAllows(const Text& text, Edit edit)
{
    const bool selected = text.textCursor().hasSelection();
    switch (edit) {
    case Edit::cut: return selected && !text.isReadOnly();
    case Edit::copy: return selected;
    // The view itself says which clipboard contents it takes, where a line edit is tested for
    // non-empty text.
    case Edit::paste: return !text.isReadOnly() && text.canPaste();
    case Edit::erase: return selected && !text.isReadOnly();
    case Edit::selectAll: return !text.document()->isEmpty();
    }
    return false;
}

template <typename Text>
void textPerform(Text& text, Edit edit)
{
    switch (edit) {
    case Edit::cut: text.cut(); return;
    case Edit::copy: text.copy(); return;
    case Edit::paste: text.paste(); return;
    case Edit::erase: {
        // What Delete does to a selection in the field, without a key.
        QTextCursor cursor = text.textCursor();
        cursor.removeSelectedText();
        // textCursor() gave a copy: the removal through it changed the document, and this makes it
        // the view's cursor.
        text.setTextCursor(cursor);
        return;
    }
    case Edit::selectAll: text.selectAll(); return;
    }
}

// The reading view's text is never changed by it: it copies and selects.
bool readingAllows(const ReaderColumn& reading, Edit edit)
{
    switch (edit) {
    case Edit::copy: return reading.hasSelection();
    case Edit::selectAll: return reading.placedParts() > 0;
    case Edit::cut:
    case Edit::paste:
    case Edit::erase: return false;
    }
    return false;
}

void linePerform(QLineEdit& line, Edit edit)
{
    switch (edit) {
    case Edit::cut: line.cut(); return;
    case Edit::copy: line.copy(); return;
    case Edit::paste: line.paste(); return;
    // Without a selection del() would take the character to the right; allows() has already ruled
    // that case out.
    case Edit::erase: line.del(); return;
    case Edit::selectAll: line.selectAll(); return;
    }
}

}  // namespace

bool isField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const ReaderColumn*>(widget);
}

// A null pointer fails each cast as another kind of widget does, so both are answered with false.
bool allows(const QWidget* field, Edit edit)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return lineAllows(*line, edit);
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return textAllows(*text, edit);
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return textAllows(*plain, edit);
    if (const auto* reading = qobject_cast<const ReaderColumn*>(field))
        return readingAllows(*reading, edit);
    return false;
}

void perform(QWidget* field, Edit edit)
{
    // The reading view's branch below depends on this check: copy and selectAll are the two edits
    // that pass it there, so whatever is not copy must be selectAll.
    if (!allows(field, edit))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(field))
        linePerform(*line, edit);
    else if (auto* text = qobject_cast<QTextEdit*>(field))
        textPerform(*text, edit);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        textPerform(*plain, edit);
    else if (auto* reading = qobject_cast<ReaderColumn*>(field))
        edit == Edit::copy ? reading->copy() : reading->selectAll();
}

}  // namespace pennwick::FieldEdits
