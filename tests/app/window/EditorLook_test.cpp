// Highlighting follows the size of the text, so that a large script is never styled ahead of what
// is shown.
#include "app/window/EditorLook.h"

#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

// Each character is a single-byte x, so the length in characters and the size in bytes are the
// same number.
void fill(QsciScintilla& editor, long bytes) {
    editor.setText(QString(static_cast<qsizetype>(bytes), QLatin1Char('x')));
}

TEST(EditorLookTest, HighlightingIsKeptWhileTheTextIsSmallEnough) {
    QsciScintilla editor;
    setHighlighting(&editor, Highlighting::sql);
    EXPECT_NE(qobject_cast<QsciLexerSQL*>(editor.lexer()), nullptr);
    EXPECT_EQ(editor.lexer()->defaultFont(), editor.font());

    // One byte over the limit already drops the lexer. The kind of highlighting must outlive it,
    // because the ten-byte text below gets its SQL lexer back without setHighlighting being called
    // again.
    fill(editor, kHighlightLimit + 1);
    fitLookToSize(&editor);
    EXPECT_EQ(editor.lexer(), nullptr);
    fill(editor, 10);
    fitLookToSize(&editor);
    EXPECT_NE(qobject_cast<QsciLexerSQL*>(editor.lexer()), nullptr) << "back once small again";

    QsciScintilla ini;
    setHighlighting(&ini, Highlighting::ini);
    EXPECT_NE(qobject_cast<QsciLexerProperties*>(ini.lexer()), nullptr);
    // A small text with no highlighting chosen must not gain a lexer from the size check.
    QsciScintilla plain;
    setHighlighting(&plain, Highlighting::none);
    fitLookToSize(&plain);
    EXPECT_EQ(plain.lexer(), nullptr);
}

} // namespace
