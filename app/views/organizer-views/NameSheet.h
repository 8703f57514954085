#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pennwick {

// The small sheet in which a name is typed: a new folder's, or the new name of a note or
// folder. It knows nothing of files: it hands the name, exactly as typed, to `answer`,
// or calls `cancel`; the caller closes it. The action is disabled while the name is blank.
class NameSheet final : public QDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(const QString&)>;
    using Cancel = std::function<void()>;

    NameSheet(const QString& title, const QString& action, const QString& initialName, Answer answer, Cancel cancel,
              QWidget* parent = nullptr);

    QLineEdit& field() { return *field_; }
    QPushButton& actionButton() { return *action_; }
    QPushButton& cancelButton() { return *cancel_; }

    // Whether the name, without white space around it, says anything.
    static bool isAcceptable(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void answerNow();

    QLabel* title_;
    QLineEdit* field_;
    QPushButton* cancel_;
    QPushButton* action_;
    Answer answer_;
    Cancel onCancel_;
};

}  // namespace pennwick
