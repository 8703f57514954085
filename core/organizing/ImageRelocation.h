#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// What reading a note gave: its text, or the fact that it could not be read.
class NoteRead {
public:
    static NoteRead text(QString t) { return NoteRead(std::move(t)); }
    static NoteRead unreadable() { return NoteRead(std::nullopt); }

    bool isText() const { return text_.has_value(); }
    // The text; empty when unreadable.
    QStringView text() const { return text_ ? QStringView(*text_) : QStringView(); }

    friend bool operator==(const NoteRead& a, const NoteRead& b);

private:
    explicit NoteRead(std::optional<QString> t) : text_(std::move(t)) {}
    std::optional<QString> text_;
};

// One picture that must reach a new place. Ordered by the path of `from`, then of `to`
// (transfer order).
struct ImageTransfer {
    ImageFile from;
    ImageFile to;

    std::size_t hash() const;
    friend bool operator==(const ImageTransfer&, const ImageTransfer&) = default;
    friend bool operator<(const ImageTransfer& a, const ImageTransfer& b);
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::ImageTransfer);

namespace pennwick {

// What lies at both ends of a transfer before anything moves.
enum class ImageArrival {
    sourceMissing,  // no plain file at `from`
    free,           // nothing at `to`
    same,           // a plain file at `to` with exactly the bytes of `from`
    taken,          // something else at `to`
};

// Every transfer the moving notes need, with the moving notes (at their places before
// the move) that show the picture.
struct ImageSurvey {
    std::unordered_map<ImageTransfer, std::unordered_set<NotePath>> transfers;
    friend bool operator==(const ImageSurvey&, const ImageSurvey&) = default;
};

// Everything the plan needs, gathered before the notes move.
struct ImageCarriage {
    ImageSurvey survey;
    std::unordered_map<ImageTransfer, ImageArrival> arrivals;
    // Notes that stay but lie where they could show the pictures, with what reading gave;
    // and, wherever they lie, the notes that show a surveyed picture but whose links to it
    // will not be rewritten (their documents still have saves on their way).
    std::unordered_map<NotePath, NoteRead> staying;
    // Moving notes that travel inside a moving folder rather than one by one.
    std::unordered_set<NotePath> later;
};

// Pictures to copy (the source stays) and to move, each list in transfer order. All
// copies are made before any move, so a moved picture leaves only after its copies.
struct ImagePlan {
    std::vector<ImageTransfer> copies;
    std::vector<ImageTransfer> moves;

    bool isEmpty() const { return copies.empty() && moves.empty(); }
    // The folders the pictures go to, once each, in the order of their "/"-joined paths.
    std::vector<FolderPath> targetFolders() const;
    friend bool operator==(const ImagePlan&, const ImagePlan&) = default;
};

// Pictures follow the notes that show them: a picture a moving note shows from its own
// folder or below ends up at the same relative place under the note's new folder.
namespace ImageRelocation {

// The pictures a note's Markdown images show from its folder or below. Links with a
// scheme or host, absolute or climbing paths, hidden parts and non-image files are not
// references; neither are wiki embeds.
std::unordered_set<ImageFile> references(QStringView text, const FolderPath& noteFolder);

// Every picture the note's Markdown images name by a relative address, wherever it lies
// ("../" included).
std::unordered_set<ImageFile> shown(QStringView text, const FolderPath& noteFolder);

// `moving`: each moving note at its current place, to the folder it goes to.
ImageSurvey survey(const std::unordered_map<NotePath, FolderPath>& moving,
                   const std::unordered_map<NotePath, NoteRead>& texts);

// The folders whose notes may show the surveyed pictures: from each moving note's folder
// down to each picture's folder.
std::unordered_set<FolderPath> foldersToRead(const ImageSurvey& survey);

// Refuses, with nameTaken, a target that holds something else or that two different
// pictures would land on.
Expected<void, WriteFailure> checkCollisions(const std::unordered_map<ImageTransfer, ImageArrival>& arrivals,
                                             const ImageSurvey& survey);

// The surveyed pictures that staying notes show, by any relative address; a note that
// cannot be read is taken to show every one in or below its folder.
std::unordered_set<ImageFile> stillUsed(const std::unordered_map<NotePath, NoteRead>& staying,
                                        const ImageSurvey& survey);

// `moved`: the notes actually moved one by one, by their former places.
ImagePlan plan(const ImageCarriage& carriage, const std::unordered_set<NotePath>& moved, bool interrupted);

bool pathOrder(const ImageFile& a, const ImageFile& b);

}  // namespace ImageRelocation

}  // namespace pennwick
