#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace pennwick {

// The window's undo: the organizer's moves, renames and trashing, newest last, each
// with the name the Edit menu shows ("Undo Move"). Undoing runs the action's handler and
// forgets the action; nothing is kept for redoing, since the handlers register nothing
// in turn. Every action has an owner, so a model can take back its own actions (another
// project was opened) without touching others'. GUI thread only.
class WindowUndo final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit WindowUndo(QObject* parent = nullptr);

    // An action whose owner is gone is dropped before it could run.
    void add(QObject* owner, QString name, Handler handler);

    bool canUndo() const;
    // The name of the action Undo would run; empty when there is none.
    QString undoName() const;
    // Runs the newest action, after taking it off the stack.
    void undo();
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
    void dropOrphans();

    std::vector<Action> actions_;
};

}  // namespace pennwick
