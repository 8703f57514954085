#pragma once

#include "core/project-model/LibraryEvent.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace pennwick {

class AppModel;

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
