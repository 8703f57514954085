#include "core/project-model/Relocation.h"

namespace pennwick {

std::size_t Relocation::hash() const
{
    Hasher h;
    if (isNotes()) {
        h.add(0);
        // Dictionaries have no order: combine the entries' hashes commutatively.
        std::size_t sum = 0;
        for (const auto& [from, to] : noteMoves())
            sum += Hasher(from.hash()).add(to.hash()).result();
        h.add(sum);
    } else {
        h.add(1);
        h.add(folderMove().from.hash());
        h.add(folderMove().to.hash());
    }
    return h.result();
}

}  // namespace pennwick
