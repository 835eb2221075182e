// Outside text as it may reach a terminal in a message. A terminal acts on
// control codes wherever they come from: ESC ]0; retitles the window, ESC [2J
// clears it, a CR starts a line of its own, and CSI (U+009B, or the lone byte
// 9Bh on an 8-bit terminal) is ESC [ in one character. Every message that
// repeats a name or a line someone else wrote passes it through here.
#pragma once

#include <string>
#include <string_view>

namespace printable {

// C0 controls and DEL in caret form (ESC as ^[, CR as ^M, DEL as ^?), C1
// controls as <U+0080>..<U+009F>, characters that are drawn as nothing or
// reorder the text (U+202E right-to-left override, U+200B zero-width space,
// U+2028 line separator, U+FEFF, ...) as <U+202E> and the like, a byte that
// does not belong to a UTF-8 character as \xNN; printable UTF-8 as it is.
std::string PrintableText(std::string_view text);

}  // namespace printable
