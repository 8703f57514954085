#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace pennwick {

// The inline presentation of a stretch of parsed Markdown.
enum class InlineIntent : std::uint8_t {
    emphasized = 1 << 0,
    stronglyEmphasized = 1 << 1,
    code = 1 << 2,
    strikethrough = 1 << 3,
    softBreak = 1 << 4,
    lineBreak = 1 << 5,
    inlineHTML = 1 << 6,
    blockHTML = 1 << 7,
};

// A set of inline intents; the empty set stands for "no intent at all".
class InlineIntents {
public:
    constexpr InlineIntents() = default;
    constexpr InlineIntents(InlineIntent i) : bits_(static_cast<std::uint8_t>(i)) {}

    constexpr bool isEmpty() const { return bits_ == 0; }
    constexpr bool contains(InlineIntent i) const { return (bits_ & static_cast<std::uint8_t>(i)) != 0; }
    constexpr InlineIntents with(InlineIntent i) const { return fromBits(bits_ | static_cast<std::uint8_t>(i)); }
    constexpr std::uint8_t bits() const { return bits_; }
    static constexpr InlineIntents fromBits(std::uint8_t b)
    {
        InlineIntents s;
        s.bits_ = b;
        return s;
    }

    friend constexpr bool operator==(InlineIntents, InlineIntents) = default;

private:
    std::uint8_t bits_ = 0;
};

// What a run of an attributed text carries. Addresses are kept as the note wrote them
// (escapes and entities resolved); `MarkdownParser::url` makes a URL of one.
struct InlineAttributes {
    InlineIntents intents;
    std::optional<QString> link;
    std::optional<QString> image;

    bool isPlain() const { return intents.isEmpty() && !link && !image; }
    friend bool operator==(const InlineAttributes& a, const InlineAttributes& b);
};

// Characters with runs of inline attributes. The runs cover the whole text, are never
// empty, and neighbours always differ, so equal texts have equal runs.
class AttributedText {
public:
    struct Run {
        qsizetype start = 0;
        qsizetype end = 0;
        InlineAttributes attributes;
        qsizetype length() const { return end - start; }
    };

    AttributedText() = default;
    // Characters without any attribute.
    explicit AttributedText(QString plain);
    // Characters that all carry the same attributes.
    AttributedText(QString characters, InlineAttributes attributes);

    const QString& string() const { return string_; }
    const std::vector<Run>& runs() const { return runs_; }
    qsizetype length() const { return string_.size(); }
    bool isEmpty() const { return string_.isEmpty(); }

    // The index of the run holding `position` (0 <= position < length).
    std::size_t runIndexAt(qsizetype position) const;
    // The characters [from, to) with their attributes; clamped to the text.
    AttributedText sliced(qsizetype from, qsizetype to) const;

    void reserve(qsizetype units, std::size_t runs = 0)
    {
        string_.reserve(units);
        runs_.reserve(runs);
    }
    // Empties the text and keeps its room.
    void clear()
    {
        string_.resize(0);
        runs_.clear();
    }
    // An equal text that holds no spare room.
    AttributedText compacted() const;
    void append(QStringView characters, const InlineAttributes& attributes);
    void append(const AttributedText& other);

    // Runs are equal one by one: same attributes, canonically equivalent characters.
    friend bool operator==(const AttributedText& a, const AttributedText& b);

private:
    QString string_;
    std::vector<Run> runs_;
};

}  // namespace pennwick
