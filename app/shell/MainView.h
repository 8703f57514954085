#pragma once

#include "app/shell/NotebookPanes.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedWidget;

namespace pennwick {

class AppModel;
class AsyncTask;
class Notebook;
class NoProjectView;
class ProjectFailureView;

// The window's content, chosen by the project's state: the notebook of an open project,
// the failure screen, the greeting, or an empty space while a folder opens at launch. It
// also shows the folder picker while the model asks for it, restores the last folder
// when it is first shown, and raises an alert for every failed write.
//
// Each screen is made the first time it is shown or asked for: a launch into a project
// never makes the greeting, and a first launch makes no notebook until a folder opens.
class MainView final : public QWidget {
    Q_OBJECT
public:
    MainView(AppModel& model, const NotebookPanes& panes, QWidget* parent = nullptr);

    // Whether the last folder reopens when the view is first shown; not when the
    // application was given a folder, or draws a screenshot.
    void setRestoring(bool restoring);
    // The folder named at launch is opening: the view stays an empty space until it has
    // opened or failed, rather than greeting the user for a moment.
    void awaitOpening(std::shared_ptr<AsyncTask> opening);

    // The screen the project's state asks for, made now when it was not shown yet.
    QWidget* currentScreen();
    // Each of these makes its screen when it was not made yet.
    NoProjectView* noProject();
    ProjectFailureView* failure();
    QWidget* waiting() const { return waiting_; }
    // Whether it shows more than the empty space a folder opens behind.
    bool showsContent() { return currentScreen() != waiting_; }
    Notebook* notebook();
    QMessageBox* alert() const { return alert_; }
    QFileDialog* picker() const { return picker_; }

signals:
    // The notebook was made, once per view.
    void notebookMade(Notebook* notebook);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the screen of the project's state, once the view is shown or asked for its
    // screen: until then the state may still change without anything being made.
    void showState();
    void settle();
    void showFailure();
    void showPicker();
    // Whether a folder is on its way at launch: the remembered one about to reopen, or
    // the one named on the command line.
    bool folderOnItsWay() const;
    void makeNotebookAhead();

    AppModel& model_;
    NotebookPanes panes_;
    QStackedWidget* screens_;
    NoProjectView* noProject_ = nullptr;
    ProjectFailureView* failure_ = nullptr;
    bool madeAhead_ = false;
    QWidget* waiting_;
    Notebook* notebook_ = nullptr;
    QPointer<QMessageBox> alert_;
    QPointer<QFileDialog> picker_;
    std::shared_ptr<AsyncTask> awaited_;
    bool restored_ = false;
    bool settled_ = false;
};

}  // namespace pennwick
