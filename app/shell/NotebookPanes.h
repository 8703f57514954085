#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace pennwick {

class AppModel;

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

// An empty column with one dim line of text in its middle.
QWidget* placeholderPane(const QString& text, QWidget* parent);

}  // namespace pennwick
