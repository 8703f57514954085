#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace pennwick {

// The window's undo: the organizer's moves, renames and trashing, and the task boxes ticked
// in the reading view, newest last, each with the name the Edit menu shows ("Undo Move").
// Undoing runs the action's handler; whatever the handler adds meanwhile is its redo, and
// whatever a redo's handler adds is undoable again. The organizer's handlers add nothing, so
// a move that was undone cannot be redone. A new action that is not an undo or a redo
// forgets what could be redone. Every action has an owner, so a model can take back its own
// actions (another project was opened) without touching others'. GUI thread only.
class WindowUndo final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit WindowUndo(QObject* parent = nullptr);

    // An action whose owner is gone is dropped before it could run.
    void add(QObject* owner, QString name, Handler handler);

    bool canUndo() const;
    bool canRedo() const;
    // The name of the action Undo would run; empty when there is none.
    QString undoName() const;
    // Runs the newest action, after taking it off the stack.
    void undo();
    void redo();
    void removeAll(const QObject* owner);
    void clear();

signals:
    void changed();

private slots:
    void ownerGone();

private:
    struct Action {
        QPointer<QObject> owner;
        QString name;
        Handler handler;
    };
    using Stack = std::vector<Action>;
    enum class Running { action, undo, redo };

    void dropOrphans();
    void run(Stack& from, Running running);

    Stack actions_;
    Stack redos_;
    Running running_ = Running::action;
};

}  // namespace pennwick
