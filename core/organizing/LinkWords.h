#pragma once

#include "core/organizing/ImageRelocation.h"
#include "core/organizing/LinkRewriting.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace pennwick {

// The words of a note's links, folded as wiki targets fold names, so that the notes whose
// links may name something can be told without reading them again.
//
// Only a line holding "](", "[[" or "]:" has links the rewriting changes, and a link that
// names a note, picture or folder spells that name between characters that are not
// letters or numbers (a slash, a bracket, the start of the destination, the extension's
// dot): so the first word of the name, folded, begins a word of such a line, as written
// or with its percent escapes decoded. A note none of whose words begins so cannot change.
namespace LinkWords {

using Word = QByteArray;  // folded, as UTF-8

// Each word of the bytes, in order: the runs of letters and numbers once folded.
void eachWord(QByteArrayView bytes, const std::function<void(QByteArrayView word)>& take);

// The words of the lines of a note's bytes that may hold a link, sorted, each once.
std::vector<Word> ofNote(QByteArrayView bytes);

// The first words of the names a relocation's links must hold to change (see LinkScan),
// sorted, each once; none when some name has no word, or when any link may change.
std::optional<std::vector<Word>> movingTerms(const LinkRewriting& rewriting, const std::vector<ImageTransfer>& pictures);

}  // namespace LinkWords

}  // namespace pennwick
