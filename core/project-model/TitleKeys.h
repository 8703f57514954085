#pragma once

#include "core/project-model/Paths.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace pennwick {

// The first sixteen bytes of a collation key as two big-endian words, zero past its end:
// two different heads order their keys as comparing the keys would (a key that ends
// first comes first), and only equal heads need the keys themselves.
using TitleHead = std::array<std::uint64_t, 2>;
TitleHead titleHeadOf(const QByteArray& key);

// The collation keys of notes' titles for one locale, each made the first time a sort
// asks for it and kept for the sorts after it, so that sorting a listing again compares
// bytes instead of folding titles. Whoever sorts many notes keeps their heads and asks
// here for whole keys only where two heads are equal, so only those are kept.
class TitleKeys {
public:
    explicit TitleKeys(QString locale = {}) : locale_(std::move(locale)) {}

    const QString& locale() const { return locale_; }
    // The key of `note`'s title; it stays where it is until the keys are cleared.
    const QByteArray& of(const NotePath& note);
    // The head of that key, from the key kept or from one made and let go.
    TitleHead headOf(const NotePath& note) const;
    std::size_t size() const { return keys_.size(); }
    // Forgets every key and takes `locale` for the keys made after.
    void reset(QString locale);

private:
    QString locale_;
    std::unordered_map<NotePath, QByteArray> keys_;
};

}  // namespace pennwick
