#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace pennwick {

// A dotted version number as the download site publishes it: one to four numbers of
// at most six ASCII digits each. Versions order by their numbers, the shorter padded
// with zeros, so 1.2, 1.2.0 and 1.02 are the same version; the text is kept as it
// was written, because that is what the user is shown.
class AppVersion {
public:
    static constexpr qsizetype maxParts = 4;
    static constexpr qsizetype maxDigits = 6;

    // None when the text breaks the syntax: an empty piece, a sign, a space, a letter,
    // a digit of another script, more than four pieces or more than six digits.
    static std::optional<AppVersion> parse(QStringView text);

    const QList<int>& parts() const { return parts_; }
    const QString& description() const { return description_; }

    friend bool operator==(const AppVersion& a, const AppVersion& b) { return compare(a, b) == 0; }
    // Weak: equal versions may still be written differently.
    friend std::weak_ordering operator<=>(const AppVersion& a, const AppVersion& b) { return compare(a, b); }

private:
    AppVersion(QList<int> parts, QString description)
        : parts_(std::move(parts)), description_(std::move(description)) {}
    static std::weak_ordering compare(const AppVersion& a, const AppVersion& b);

    QList<int> parts_;
    QString description_;
};

}  // namespace pennwick
