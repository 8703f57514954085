#pragma once

namespace pennwick {

// Where the cursor waits in a newly created note.
enum class NoteStart { title, text };

}  // namespace pennwick
