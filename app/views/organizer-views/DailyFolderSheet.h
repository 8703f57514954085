#pragma once

#include "core/project-model/DailyNote.h"
#include "core/project-model/LibraryState.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pennwick {

// Asks where today's notes should live: a folder name and the folder it goes inside.
// It only collects the two answers (the name exactly as typed); the caller makes or
// reuses the folder and closes the sheet.
class DailyFolderSheet final : public QDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(const QString& name, const FolderPath& place)>;
    using Cancel = std::function<void()>;

    DailyFolderSheet(const DailyFolderQuestion& question, std::vector<FolderNode> tree, const QString& projectName,
                     Answer answer, Cancel cancel, QWidget* parent = nullptr);

    QLineEdit& field() { return *field_; }
    QPushButton& placeButton() { return *placeButton_; }
    QPushButton& useButton() { return *use_; }
    QPushButton& cancelButton() { return *cancel_; }
    const FolderPath& place() const { return place_; }
    void choosePlace(const FolderPath& place);

    // The menu's label: the project's name for the project folder, else the folder's
    // names from the outermost in, joined by " › ".
    static QString placeLabel(const FolderPath& place, const QString& projectName);
    // Whether the name says anything once spaces and tabs around it are gone.
    static bool isAcceptable(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void useFolder();

    std::vector<FolderNode> tree_;
    QString projectName_;
    FolderPath place_;
    QLineEdit* field_;
    QPushButton* placeButton_;
    QPushButton* cancel_;
    QPushButton* use_;
    Answer answer_;
    Cancel onCancel_;
};

}  // namespace pennwick
