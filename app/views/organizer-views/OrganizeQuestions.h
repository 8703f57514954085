#pragma once

#include "app/models/browsing/Library.h"
#include "app/models/organizer/Organizer.h"

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

namespace pennwick {

// Shows the organizer's pending question over the window and hands the answer back:
// the name sheet for a new folder or a rename, the daily-folder sheet, and the
// confirmations before trashing and before deleting for good. Whatever the user does to
// close one (a button, Escape) ends the question first; the operation runs after.
class OrganizeQuestions final : public QObject {
    Q_OBJECT
public:
    using Today = std::function<Instant()>;

    OrganizeQuestions(Organizer& organizer, Library& library, QWidget* window, Today today);

    void setProjectName(const QString& name) { projectName_ = name; }

    // The dialog shown now, or none.
    QDialog* presented() const { return presented_; }

    static bool isNaming(const std::optional<OrganizeQuestion>& question);
    static bool isTrashing(const std::optional<OrganizeQuestion>& question);
    static bool isDeleting(const std::optional<OrganizeQuestion>& question);

private:
    void follow();
    void giveFocusBack();
    QDialog* present(const OrganizeQuestion& question);
    QMessageBox* confirmation(const QString& title, const QString& message);
    QDialog* trashDialog(const OrganizeQuestion& question);
    QDialog* deletionDialog(const OrganizeQuestion& question);
    void dismiss();

    Organizer& organizer_;
    Library& library_;
    QWidget* window_;
    Today today_;
    QString projectName_;
    QPointer<QDialog> presented_;
    std::optional<OrganizeQuestion> shown_;
    // Where the keyboard was when the first question of a row of them came.
    QPointer<QWidget> focusBefore_;
};

}  // namespace pennwick
