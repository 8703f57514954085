#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace pennwick {

class OpenNote;

// Work the window's first pictures do not need, held while the note named on the command
// line is read and built: the update check's network libraries and the window's icon would
// take the window's thread, and cores, just when the note is about to be shown. They run
// after the window's next paint once the note is open or could not be opened, and at the
// latest `patience` after they were held, whatever became of the note.
class AfterNamedNote final : public QObject {
public:
    AfterNamedNote(OpenNote& note, QWidget* window, std::chrono::milliseconds patience);

    void add(std::function<void()> job);

private:
    void release(bool afterPaint);

    QPointer<QWidget> window_;
    std::vector<std::function<void()>> jobs_;
    QTimer patience_;
    bool released_ = false;
};

}  // namespace pennwick
