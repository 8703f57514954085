#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// Exact conversions between UTF-8 bytes and UTF-16 text. Qt's own conversions drop a
// leading byte-order mark and quietly replace ill-formed input, which must never
// happen to the bytes of a user's file.
namespace pennwick::utf8 {

// The text of well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut-off sequence); none otherwise. Every byte is kept, a BOM included.
std::optional<QString> decode(QByteArrayView bytes);
// The same into `out`, which has room for one unit per byte: the units written, none when
// the bytes are ill-formed. For text looked at once and not kept.
std::optional<qsizetype> decodeTo(char16_t* out, QByteArrayView bytes);

// How many bytes from the start are whole well-formed sequences: all of them when the
// bytes are well-formed, else up to where the first ill-formed or cut-off one begins.
// Checks without decoding.
qsizetype wellFormedLength(QByteArrayView bytes);

// Appends the text of any bytes, for input that is shown rather than kept: each byte
// that does not start a well-formed sequence becomes one U+FFFD. The buffer is meant to
// be reused from one piece of text to the next.
void appendReplacing(std::u16string& out, QByteArrayView bytes);

// The UTF-8 bytes of the text. A lone surrogate, which UTF-8 cannot carry, becomes
// U+FFFD rather than the "?" Qt would write.
QByteArray encode(QStringView text);

// Whether the text is well-formed UTF-16 (every surrogate in a pair).
bool isWellFormed(QStringView text);

}  // namespace pennwick::utf8
