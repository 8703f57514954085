#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/TextSize.h"
#include "platform/execution/AsyncTask.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace pennwick {

// The large title above the open note. For a note that can be edited it is a field:
// editing it renames the note once the user leaves it (Return, another part of the pane,
// or the field going away); Escape gives the title back. Otherwise the title is text the
// user can select but not change.
class NoteTitleField : public QWidget {
    Q_OBJECT
public:
    // Starts renaming the note; none when no rename started (another write runs, say).
    using Rename = std::function<std::shared_ptr<AsyncTask>(const NotePath& note, const QString& name)>;
    // Whether the open note is still the one at this path.
    using StillOpenAt = std::function<bool(const NotePath& note)>;

    NoteTitleField(NotePath path, bool editable, TextSize size, Rename rename, StillOpenAt stillOpenAt,
                   QWidget* parent = nullptr);
    // Going away commits what was typed.
    ~NoteTitleField() override;

    QString text() const;
    // The title in the letters of the note's new size.
    void setTextSize(TextSize size);
    bool isEditable() const { return field_ != nullptr; }
    bool hasDraft() const { return draft_.has_value(); }
    // The field the user types in; none for a note that cannot be renamed.
    QLineEdit* field() const { return field_; }
    void selectTitle();

    // Turns what was typed into a rename, once.
    void commit();

signals:
    // Return was pressed.
    void submitted();
    // Escape gave the title back and left the field.
    void escaped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Draft {
        NotePath note;
        QString text;
        bool isWritten = false;
    };

    void showTitle();

    NotePath path_;
    Rename rename_;
    StillOpenAt stillOpenAt_;
    QLineEdit* field_ = nullptr;
    QLabel* label_ = nullptr;
    std::optional<Draft> draft_;
    quint64 drafts_ = 0;  // tells one draft from the next
};

}  // namespace pennwick
