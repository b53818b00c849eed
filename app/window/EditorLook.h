// How the window's editors look beyond what the editor adapter gives every editor: SQL or INI
// highlighting in the editor's own font, and wrapping. Highlighting styles the text from its start
// up to what is shown, so it is kept only while the text is small enough for that to take no
// noticeable time. Wrapping works at any size (see WrappedCaretKeys.h).
#pragma once

class QsciScintilla;

enum class Highlighting { none, sql, ini };

// Texts up to this size (bytes) are highlighted.
inline constexpr long kHighlightLimit = 4L << 20;

// Gives `editor` its highlighting (applied while the text is within kHighlightLimit).
void setHighlighting(QsciScintilla* editor, Highlighting highlighting);
// Wraps long lines at word boundaries, or stops wrapping them.
void setWrapping(QsciScintilla* editor, bool on);
// After the text changed: highlighting follows its size.
void fitLookToSize(QsciScintilla* editor);
