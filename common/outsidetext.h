#pragma once

#include <QString>

namespace zq {

// Text that comes from outside the program (the hall's name, a programme's or
// a series' name, a card as typed, the operator's name, a reason, a hall's
// name at the central store) is shown and printed beside the program's own
// words. The characters that set the direction of the text after them
// (embeddings and overrides U+202A to U+202E, isolates U+2066 to U+2069, the
// marks U+200E, U+200F and U+061C) would let such a text turn the program's
// words around ("ODICONOCSED"), so it never brings them along.

// `text` without those characters; every other character kept.
QString WithoutDirectionControls(const QString &text);

// `text` as a unit of its own for the direction of the line it is set in:
// without those characters and, when it holds right-to-left letters or
// Arabic digits, between U+2068 (first strong isolate) and U+2069 (pop
// directional isolate). A right-to-left name reads right to left inside, and
// the words around it keep their order. A text without such letters is only
// rid of the controls: it can move nothing then, and a line without the
// isolate's marks keeps its height.
QString Isolated(const QString &text);

// `text` for a terminal: every control character (C0, DEL, C1) and every
// direction control written as its code, "\x1b" or "\u202e", so that none
// can move the cursor, change the colours or turn the line around.
QString VisibleControls(const QString &text);

// Whether `text` holds a control character (C0, DEL, C1), which no name the
// hall types has.
bool HasControlCharacters(const QString &text);

} // namespace zq
