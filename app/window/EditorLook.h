// How the window's editors look beyond what the editor adapter gives every editor: the
// highlighting of SQL and of INI text, in the editor's own font.
#pragma once

class QsciScintilla;

void highlightSql(QsciScintilla* editor);
void highlightIni(QsciScintilla* editor);
