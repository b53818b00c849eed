/*
 * Switches an editor's syntax highlighting on and off as its text grows and shrinks. The wanted
 * kind is stored as a property on the editor itself, while the presence of a lexer shows whether
 * it is applied now. Both entry points measure the text and pass through applyHighlighting, so the
 * wish outlives a spell of oversized text.
 */
#include "app/window/EditorLook.h"

#include <QVariant>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace {

constexpr const char* kHighlightingProperty = "tersifyHighlighting";

long textLength(QsciScintilla* editor) {
    return editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
}

Highlighting wantedHighlighting(QsciScintilla* editor) {
    // An editor without the property yields 0, which is `none`; that enumerator must therefore
    // stay first.
    return static_cast<Highlighting>(editor->property(kHighlightingProperty).toInt());
}

QsciLexer* newLexer(Highlighting highlighting, QsciScintilla* editor) {
    switch (highlighting) {
    case Highlighting::sql:
        return new QsciLexerSQL(editor);
    case Highlighting::ini:
        return new QsciLexerProperties(editor);
    case Highlighting::none:
        break;
    }
    return nullptr;
}

void applyHighlighting(QsciScintilla* editor, bool on) {
    QsciLexer* current = editor->lexer();
    if (!on || wantedHighlighting(editor) == Highlighting::none) {
        if (current != nullptr) {
            // Detached before it is deleted, so the editor never refers to a destroyed lexer.
            editor->setLexer(nullptr);
            delete current;
        }
        return;
    }
    if (current != nullptr)
        return;
    QsciLexer* lexer = newLexer(wantedHighlighting(editor), editor);
    // The lexer's own fonts would replace the fixed-pitch one of the editor.
    lexer->setDefaultFont(editor->font());
    // Sets the font for the lexer's styles, which setDefaultFont alone would leave with their own.
    lexer->setFont(editor->font());
    editor->setLexer(lexer);
    // What is shown is styled first; the text above it in idle time.
    editor->SendScintilla(QsciScintilla::SCI_SETIDLESTYLING,
                          static_cast<unsigned long>(QsciScintilla::SC_IDLESTYLING_TOVISIBLE));
}

} // namespace

void setHighlighting(QsciScintilla* editor, Highlighting highlighting) {
    editor->setProperty(kHighlightingProperty, static_cast<int>(highlighting));
    // The limit is inclusive: 4L << 20 is 4194304 bytes, and one byte more removes the lexer.
    applyHighlighting(editor, textLength(editor) <= kHighlightLimit);
}

void setWrapping(QsciScintilla* editor, bool on) {
    editor->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void fitLookToSize(QsciScintilla* editor) {
    applyHighlighting(editor, textLength(editor) <= kHighlightLimit);
}
