#include "app/window/EditorLook.h"

#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace {

void useLexer(QsciScintilla* editor, QsciLexer* lexer) {
    // The lexer's own fonts would replace the fixed-pitch one of the editor.
    lexer->setDefaultFont(editor->font());
    lexer->setFont(editor->font());
    editor->setLexer(lexer);
}

} // namespace

void highlightSql(QsciScintilla* editor) {
    useLexer(editor, new QsciLexerSQL(editor));
}

void highlightIni(QsciScintilla* editor) {
    useLexer(editor, new QsciLexerProperties(editor));
}
