/*
 * Works out which pictures travel with notes that change folder, and whether each is moved or
 * copied. survey pairs each picture with its new place and the notes that need it there. From
 * that, foldersToRead names the folders to look into, checkCollisions refuses places that are
 * taken, and plan divides the free ones into copies and moves. The code only calculates: note
 * texts and arrivals come from the caller, and the arrivals must be known before the last two are
 * called.
 */
#include "core/organizing/ImageRelocation.h"

#include "core/markdown/ImageReference.h"
#include "core/markdown/MarkdownParser.h"
#include "core/text/Text.h"

#include <algorithm>
#include <map>

namespace pennwick {
namespace {

using Targets = std::vector<ImageFile>;

struct PathLess {
    bool operator()(const ImageFile& a, const ImageFile& b) const { return ImageRelocation::pathOrder(a, b); }
};

// Returns the transfers by source path and then by target path, whatever order the survey holds
// them in.
std::vector<ImageTransfer> inTransferOrder(const ImageSurvey& survey)
{
    std::vector<ImageTransfer> transfers;
    transfers.reserve(survey.transfers.size());
    for (const auto& [transfer, users] : survey.transfers)
        transfers.push_back(transfer);
    std::sort(transfers.begin(), transfers.end());
    return transfers;
}

// The picture's place under `to`, kept at the same place relative to the note's folder.
ImageFile carried(const ImageFile& picture, const FolderPath& noteFolder, const FolderPath& to)
{
    // Replaces the note folder's components with those of the target: for a note going from A to
    // B, a picture in A/img lands in B/img. The picture must lie in or below the note's folder,
    // which references sees to.
    FolderPath folder = to;
    folder.components.append(picture.folder.components.mid(noteFolder.components.size()));
    return ImageFile(std::move(folder), picture.filename);
}

bool anyMoved(const std::unordered_set<NotePath>& users, const std::unordered_set<NotePath>& moved)
{
    return std::any_of(users.begin(), users.end(), [&](const NotePath& n) { return moved.contains(n); });
}

// A note that stayed behind, or will travel only later, still needs the picture where it is.
bool mustStay(const ImageFile& source, const Targets& targets, const ImageSurvey& survey,
              const std::unordered_set<NotePath>& moved, const std::unordered_set<NotePath>& later)
{
    // One picture has several transfers when its notes go to different folders, so the search goes
    // on after the first match.
    for (const auto& [transfer, users] : survey.transfers) {
        if (!(transfer.from == source))
            continue;
        bool remaining = false;
        bool allLater = true;
        for (const NotePath& user : users) {
            if (moved.contains(user))
                continue;
            remaining = true;
            allLater = allLater && later.contains(user);
        }
        const bool targeted = std::find(targets.begin(), targets.end(), transfer.to) != targets.end();
        // Notes that travel later release the source only if this plan already puts the picture at
        // their target. If one note goes to X now and another follows to X later, the source may
        // move to X. If the second goes to Y instead, Y is not among the targets and the source
        // must stay.
        if (remaining && (!allLater || !targeted))
            return true;
    }
    return false;
}

}  // namespace

// Two reads without text count as equal. text() is called only once both are known to hold some.
bool operator==(const NoteRead& a, const NoteRead& b)
{
    if (a.isText() != b.isText())
        return false;
    return !a.isText() || text::equal(a.text(), b.text());
}

std::size_t ImageTransfer::hash() const { return Hasher(from.hash()).add(to.hash()).result(); }

// Comparing the source first keeps the transfers of one picture together.
bool operator<(const ImageTransfer& a, const ImageTransfer& b)
{
    const int byFrom = text::compare(a.from.description(), b.from.description());
    if (byFrom != 0)
        return byFrom < 0;
    return text::compare(a.to.description(), b.to.description()) < 0;
}

std::vector<FolderPath> ImagePlan::targetFolders() const
{
    std::vector<FolderPath> folders;
    auto add = [&](const std::vector<ImageTransfer>& transfers) {
        for (const ImageTransfer& t : transfers)
            if (std::find(folders.begin(), folders.end(), t.to.folder) == folders.end())
                folders.push_back(t.to.folder);
    };
    add(copies);
    add(moves);
    // Sorted by path, so the result does not depend on whether a copy or a move named a folder
    // first.
    std::sort(folders.begin(), folders.end(), [](const FolderPath& a, const FolderPath& b) {
        return text::compare(a.description(), b.description()) < 0;
    });
    return folders;
}

bool ImageRelocation::pathOrder(const ImageFile& a, const ImageFile& b)
{
    return text::compare(a.description(), b.description()) < 0;
}

std::unordered_set<ImageFile> ImageRelocation::references(QStringView text, const FolderPath& noteFolder)
{
    std::unordered_set<ImageFile> pictures;
    // Text without a picture's opening mark is spared the parse.
    if (!text.contains(u"!["))
        return pictures;
    for (const QString& address : MarkdownParser::imageAddresses(text)) {
        const QUrl url = MarkdownParser::url(address);
        if (!url.isValid())
            continue;
        // The path is decoded before it is split, so a percent-encoded step upwards is found as
        // well. One such step rules the picture out, even where the path would end inside the
        // note's folder again, as in img/../a.png.
        const QStringList parts = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
        if (parts.contains(QStringLiteral("..")))
            continue;
        std::optional<ImageFile> file = ImageAddress::imageFile(url, noteFolder);
        // Only pictures in or below the note's folder travel with it; carried and foldersToRead
        // count components on that basis.
        if (file && noteFolder.contains(file->folder))
            pictures.insert(std::move(*file));
    }
    return pictures;
}

// Unlike references, this also takes in pictures reached through a step upwards or lying outside
// the note's folder. A note that stays behind needs them wherever they are.
std::unordered_set<ImageFile> ImageRelocation::shown(QStringView text, const FolderPath& noteFolder)
{
    std::unordered_set<ImageFile> pictures;
    if (!text.contains(u"!["))
        return pictures;
    for (const QString& address : MarkdownParser::imageAddresses(text)) {
        const QUrl url = MarkdownParser::url(address);
        if (!url.isValid())
            continue;
        if (std::optional<ImageFile> file = ImageAddress::imageFile(url, noteFolder))
            pictures.insert(std::move(*file));
    }
    return pictures;
}

ImageSurvey ImageRelocation::survey(const std::unordered_map<NotePath, FolderPath>& moving,
                                    const std::unordered_map<NotePath, NoteRead>& texts)
{
    ImageSurvey survey;
    for (const auto& [note, destination] : moving) {
        if (destination == note.folder)
            continue;  // a new name in place carries nothing
        const auto read = texts.find(note);
        // A note with no readable text names no pictures, so it adds no transfers.
        if (read == texts.end() || !read->second.isText())
            continue;
        // Notes with the same picture and the same destination share one entry, which collects
        // them all as users.
        for (const ImageFile& picture : references(read->second.text(), note.folder))
            survey.transfers[ImageTransfer{picture, carried(picture, note.folder, destination)}].insert(note);
    }
    return survey;
}

std::unordered_set<FolderPath> ImageRelocation::foldersToRead(const ImageSurvey& survey)
{
    std::unordered_set<FolderPath> folders;
    for (const auto& [transfer, users] : survey.transfers) {
        // Adds each folder on the way from the note's folder down to the picture's. For a note in
        // A and a picture in A/b/c, these are A, A/b and A/b/c.
        const QStringList& pictureFolder = transfer.from.folder.components;
        for (const NotePath& user : users)
            for (qsizetype n = user.folder.components.size(); n <= pictureFolder.size(); ++n)
                folders.insert(FolderPath(pictureFolder.mid(0, n)));
    }
    return folders;
}

Expected<void, WriteFailure> ImageRelocation::checkCollisions(
    const std::unordered_map<ImageTransfer, ImageArrival>& arrivals, const ImageSurvey& survey)
{
    // Remembers which source claimed each place. Notes from A and B that both go to C, each with
    // its own p.png, would meet at C/p.png although that place is still free, so the arrivals
    // alone cannot show the clash.
    std::unordered_map<ImageFile, ImageFile> claims;
    for (const ImageTransfer& transfer : inTransferOrder(survey)) {
        const auto arrival = arrivals.find(transfer);
        if (arrival == arrivals.end())
            continue;
        if (arrival->second == ImageArrival::taken)
            return Unexpected(WriteFailure::nameTaken);
        // An arrival that is neither taken nor free claims no place, and plan leaves such
        // transfers out too.
        if (arrival->second != ImageArrival::free)
            continue;
        const auto [claim, isNew] = claims.emplace(transfer.to, transfer.from);
        if (!isNew && !(claim->second == transfer.from))
            return Unexpected(WriteFailure::nameTaken);
    }
    return {};
}

std::unordered_set<ImageFile> ImageRelocation::stillUsed(const std::unordered_map<NotePath, NoteRead>& staying,
                                                         const ImageSurvey& survey)
{
    std::unordered_set<ImageFile> sources;
    for (const auto& [transfer, users] : survey.transfers)
        sources.insert(transfer.from);
    std::unordered_set<ImageFile> used;
    for (const auto& [note, read] : staying) {
        if (read.isText()) {
            for (const ImageFile& picture : shown(read.text(), note.folder))
                if (sources.contains(picture))
                    used.insert(picture);
        } else {
            // What this note shows is unknown, so each source in or below its folder counts as
            // used. The cost is a copy where a move might have done.
            for (const ImageFile& picture : sources)
                if (note.folder.contains(picture.folder))
                    used.insert(picture);
        }
    }
    return used;
}

ImagePlan ImageRelocation::plan(const ImageCarriage& carriage, const std::unordered_set<NotePath>& moved,
                                bool interrupted)
{
    static const std::unordered_set<NotePath> nothing;
    // After an interruption the later notes can no longer be counted on to travel, so they hold
    // their pictures back like notes that stay.
    const std::unordered_set<NotePath>& later = interrupted ? nothing : carriage.later;

    // Sources in path order, each with its targets in path order, so the plan never
    // depends on the order of a hash table.
    std::map<ImageFile, Targets, PathLess> targetsBySource;
    for (const auto& [transfer, users] : carriage.survey.transfers) {
        const auto arrival = carriage.arrivals.find(transfer);
        // A transfer waits until at least one of its notes has really moved; until then nobody
        // needs the picture at the new place.
        if (arrival == carriage.arrivals.end() || arrival->second != ImageArrival::free || !anyMoved(users, moved))
            continue;
        targetsBySource[transfer.from].push_back(transfer.to);
    }

    const std::unordered_set<ImageFile> kept = stillUsed(carriage.staying, carriage.survey);
    ImagePlan plan;
    for (auto& [source, targets] : targetsBySource) {
        std::sort(targets.begin(), targets.end(), pathOrder);
        const bool stays = kept.contains(source) || mustStay(source, targets, carriage.survey, moved, later);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // A source can be moved only once, so the first target gets the move and the others
            // get copies: targets X and Y give a move to X and a copy to Y. The copies must be
            // made before the move takes the source away. If the source stays, all its targets are
            // copies.
            auto& list = (i == 0 && !stays) ? plan.moves : plan.copies;
            list.push_back(ImageTransfer{source, targets[i]});
        }
    }
    std::sort(plan.copies.begin(), plan.copies.end());
    std::sort(plan.moves.begin(), plan.moves.end());
    return plan;
}

}  // namespace pennwick
