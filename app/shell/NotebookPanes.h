#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace pennwick {

class AppModel;
class NoteImages;

// What fills the notebook's columns: the folder sidebar, the note list and the open note
// (list layout), or the board beside the sidebar. Each is made once per window; a pane
// not given shows a quiet placeholder.
struct NotebookPanes {
    using Make = std::function<QWidget*(AppModel& model, QWidget* parent)>;
    Make sidebar;
    Make noteList;
    Make detail;
    Make board;
};

// The real panes over the model's listing, organizer and open note; the note views
// share `images`.
NotebookPanes notebookPanes(std::shared_ptr<NoteImages> images);

// An empty column with one dim line of text in its middle.
QWidget* placeholderPane(const QString& text, QWidget* parent);

}  // namespace pennwick
