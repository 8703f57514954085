#pragma once

#include <QWidget>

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

}  // namespace pennwick
