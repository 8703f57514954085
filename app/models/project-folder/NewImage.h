#pragma once

#include "core/markdown/ImageAttachment.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <variant>

namespace pennwick {

// One picture to add to a note, and the alternative text the note's Markdown gives it.
struct NewImage {
    // Where the picture's bytes are: pasted data with its format, or a dropped file.
    class Source {
    public:
        enum class Kind { bytes, file };
        struct Bytes {
            QByteArray data;
            PastedImageFormat format;
            friend bool operator==(const Bytes&, const Bytes&) = default;
        };

        static Source bytes(QByteArray data, PastedImageFormat format) { return Source(Bytes{std::move(data), format}); }
        static Source file(QUrl url) { return Source(std::move(url)); }

        Kind kind() const { return value_.index() == 0 ? Kind::bytes : Kind::file; }
        const Bytes* bytesIf() const { return std::get_if<Bytes>(&value_); }
        const QUrl* fileIf() const { return std::get_if<QUrl>(&value_); }

        friend bool operator==(const Source&, const Source&) = default;

    private:
        explicit Source(Bytes bytes) : value_(std::move(bytes)) {}
        explicit Source(QUrl url) : value_(std::move(url)) {}
        std::variant<Bytes, QUrl> value_;
    };

    Source source;
    QString words;

    friend bool operator==(const NewImage&, const NewImage&) = default;
};

}  // namespace pennwick
