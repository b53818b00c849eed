// How the window's editors look beyond what the editor adapter gives every editor: SQL or INI
// highlighting in the editor's own font, and wrapping. Both lay text out ahead of what is shown
// (the highlighting from the start of the text, the wrapping of every line above the caret), so
// they are kept only while the text is small enough for that to take no noticeable time.
#pragma once

#include <QString>

class QsciScintilla;

enum class Highlighting { none, sql, ini };

// Texts up to these sizes (bytes) are highlighted and may be wrapped.
inline constexpr long kHighlightLimit = 4L << 20;
inline constexpr long kWrapLimit = 256L << 10;

// Gives `editor` its highlighting (applied while the text is within kHighlightLimit).
void setHighlighting(QsciScintilla* editor, Highlighting highlighting);
// Turns wrapping on or off; false (and wrapping stays off) when on is asked for a text over
// kWrapLimit.
bool setWrapping(QsciScintilla* editor, bool on);
// After the text changed: highlighting follows its size, wrapping is turned off over the limit.
// Returns a note for the user when wrapping was turned off, else an empty text.
QString fitLookToSize(QsciScintilla* editor);
// The note that wrapping is not available for a text this large.
QString wrapLimitNote();
