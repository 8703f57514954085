#pragma once

class QWidget;

namespace pennwick {

// The Edit menu's clipboard and selection commands on a text field: the note's editor
// and reader, the title, the search field and the fields of sheets. Each runs the
// field's own operation, as the field's own keys do.
namespace FieldEdits {

enum class Edit { cut, copy, paste, erase, selectAll };

// Whether `widget` is a text field these commands work on.
bool isField(const QWidget* widget);
// Whether the field, as it is now, can do the edit: there is a selection to cut, copy or
// delete, the field takes changes, the clipboard holds something it can paste, there
// is text to select.
bool allows(const QWidget* field, Edit edit);
// Does the edit when the field allows it.
void perform(QWidget* field, Edit edit);

}  // namespace FieldEdits

}  // namespace pennwick
