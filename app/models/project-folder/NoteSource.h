#pragma once

#include <QString>
#include <QUrl>

#include <variant>

namespace pennwick {

// Where the text of a note comes from when it is opened: its file on disk, which the
// note's document reads and saves itself, or its whole text held in memory.
class NoteSource {
public:
    enum class Kind { file, text };

    static NoteSource file(QUrl url) { return NoteSource(std::move(url)); }
    static NoteSource text(QString text) { return NoteSource(std::move(text)); }

    Kind kind() const { return value_.index() == 0 ? Kind::file : Kind::text; }
    const QUrl* fileIf() const { return std::get_if<QUrl>(&value_); }
    const QString* textIf() const { return std::get_if<QString>(&value_); }

    friend bool operator==(const NoteSource&, const NoteSource&) = default;

private:
    explicit NoteSource(QUrl url) : value_(std::move(url)) {}
    explicit NoteSource(QString text) : value_(std::move(text)) {}
    std::variant<QUrl, QString> value_;
};

}  // namespace pennwick
