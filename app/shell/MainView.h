#pragma once

#include "app/shell/NotebookPanes.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace pennwick {

class AppModel;
class Notebook;
class NoProjectView;
class ProjectFailureView;

// The window's content, chosen by the project's state: the notebook of an open project,
// the failure screen, the greeting, or an empty space while the last folder reopens. It
// also shows the folder picker while the model asks for it, restores the last folder
// when it is first shown, and raises an alert for every failed write.
class MainView final : public QWidget {
    Q_OBJECT
public:
    MainView(AppModel& model, const NotebookPanes& panes, QWidget* parent = nullptr);

    // Whether the last folder reopens when the view is first shown; not when the
    // application was given a folder, or draws a screenshot.
    void setRestoring(bool restoring) { restored_ = !restoring; }

    QWidget* currentScreen() const;
    NoProjectView* noProject() const { return noProject_; }
    ProjectFailureView* failure() const { return failure_; }
    QWidget* waiting() const { return waiting_; }
    Notebook* notebook() const { return notebook_; }
    QMessageBox* alert() const { return alert_; }
    QFileDialog* picker() const { return picker_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showState();
    void showFailure();
    void showPicker();

    AppModel& model_;
    QStackedWidget* screens_;
    NoProjectView* noProject_;
    ProjectFailureView* failure_;
    QWidget* waiting_;
    Notebook* notebook_;
    QPointer<QMessageBox> alert_;
    QPointer<QFileDialog> picker_;
    bool restored_ = false;
};

}  // namespace pennwick
