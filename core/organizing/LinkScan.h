#pragma once

#include "core/organizing/ImageRelocation.h"
#include "core/organizing/LinkRewriting.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

namespace pennwick {

// A quick look at a note's bytes, before anything is decoded or parsed, for whether a
// relocation's link rewriting could change it. Only a link that names something that
// moves can change in a note that stays: a Markdown link's decoded path holds the moved
// note's or picture's file name (or the moved folder's name), and a wiki link's target
// folds to the name of a note or picture that leaves or arrives. So a note none of whose
// bytes hold such a name is passed over; one that does may still come out unchanged.
// Notes that move themselves are not judged here: their own relative links change.
class LinkScan {
public:
    // `pictures`: the pictures that may travel along with the moving notes, each with
    // where it would arrive.
    LinkScan(const LinkRewriting& rewriting, const std::vector<ImageTransfer>& pictures);

    bool mayChange(QByteArrayView bytes) const;

    // The names a link must hold to change: file and folder names as a Markdown link's
    // path spells them, and note titles and picture names as a wiki link's target does.
    // `everything`: the project's root moves, and any link may change.
    struct MovingNames {
        std::vector<QString> pathNames;
        std::vector<QString> wikiNames;
        bool everything = false;
    };
    static MovingNames movingNames(const LinkRewriting& rewriting, const std::vector<ImageTransfer>& pictures);

    // The bytes with every "%" and two hex digits turned into the byte they stand for, as
    // a link's path is read; `buffer` holds the result when anything was decoded.
    static QByteArrayView percentDecoded(QByteArrayView bytes, QByteArray& buffer);

    // The key a wiki target's name is known by: folded as the wiki targets fold, with and
    // without a note extension.
    static void wikiKeys(QByteArrayView name, std::vector<std::string>& keys);

private:
    void addPathName(const QString& name);
    void addWikiName(const QString& name);
    bool holdsPathName(QByteArrayView decoded) const;
    bool holdsWikiName(QByteArrayView bytes) const;

    bool everything_ = false;
    // Names as UTF-8; the long ones are also found through their first four bytes.
    std::vector<QByteArray> shortNames_;
    std::vector<QByteArray> longNames_;
    std::unordered_set<std::uint32_t> heads_;
    std::array<std::uint64_t, 1024> headBits_ {};
    std::unordered_set<std::string> wikiNames_;
};

}  // namespace pennwick
