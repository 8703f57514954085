#pragma once

#include "core/project-model/NoteListMessage.h"

#include <QWidget>

class QLabel;

namespace pennwick {

// What the note list and the board show, centred, in place of their notes: reading the
// folder, an unreadable folder, an empty folder or Trash, nothing while a search has no
// answer yet, and no results for the typed text.
class NoteListMessageView final : public QWidget {
    Q_OBJECT

public:
    NoteListMessageView(NoteListMessage message, QString searchText, QWidget* parent = nullptr);

    NoteListMessage message() const { return message_; }
    QString title() const;
    QString description() const;

private:
    NoteListMessage message_;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
};

}  // namespace pennwick
