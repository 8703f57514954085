#pragma once

#include "core/project-model/LibraryEvent.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace pennwick {

class AppModel;
class PrivacyLine;

// The greeting before any notes folder was chosen. Its one button asks the window to
// show the folder picker; Return presses it.
class NoProjectView final : public QWidget {
public:
    explicit NoProjectView(AppModel& model, QWidget* parent = nullptr);
    QLabel* title() const { return title_; }
    QLabel* text() const { return text_; }
    QPushButton* choose() const { return choose_; }
    PrivacyLine* privacy() const { return privacy_; }

private:
    QLabel* title_;
    QLabel* text_;
    QPushButton* choose_;
    PrivacyLine* privacy_;
};

// The project folder did not open, or can no longer be read: which one, why, and a way
// to choose it again.
class ProjectFailureView final : public QWidget {
public:
    explicit ProjectFailureView(AppModel& model, QWidget* parent = nullptr);
    void present(const std::optional<QString>& name, LibraryFailure failure);
    QLabel* title() const { return title_; }
    QLabel* description() const { return description_; }
    QPushButton* choose() const { return choose_; }

private:
    QLabel* title_;
    QLabel* description_;
    QPushButton* choose_;
};

}  // namespace pennwick
