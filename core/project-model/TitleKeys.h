#pragma once

#include "core/project-model/Paths.h"

#include <QByteArray>
#include <QString>

#include <unordered_map>

namespace pennwick {

// The collation keys of notes' titles for one locale, each made the first time a sort
// asks for it and kept for the sorts after it, so that sorting a listing again compares
// bytes instead of folding titles.
class TitleKeys {
public:
    explicit TitleKeys(QString locale = {}) : locale_(std::move(locale)) {}

    const QString& locale() const { return locale_; }
    // The key of `note`'s title; it stays where it is until the keys are cleared.
    const QByteArray& of(const NotePath& note);
    std::size_t size() const { return keys_.size(); }
    // Forgets every key and takes `locale` for the keys made after.
    void reset(QString locale);

private:
    QString locale_;
    std::unordered_map<NotePath, QByteArray> keys_;
};

}  // namespace pennwick
