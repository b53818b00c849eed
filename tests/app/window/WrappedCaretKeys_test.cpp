// The caret keys of a large wrapped text are handled without the editing component, so they must
// land exactly where the component's own handling would, and leave every other case to it.
#include "app/window/WrappedCaretKeys.h"

#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using Sci = QsciScintillaBase;

// Lines of many lengths (some wrap over several display lines), with indents, blanks, blank lines
// and punctuation, over kOwnCaretKeysFrom in all.
std::string largeText() {
    std::string text;
    // Runs until the text is strictly longer than the threshold, so it counts as large whether or
    // not the limit itself does.
    for (int i = 0; text.size() <= static_cast<size_t>(kOwnCaretKeysFrom); ++i) {
        // The indent cycles through four spaces, a tab and nothing, which gives Home different
        // first non-blank columns to deal with.
        text += (i % 3 == 0 ? "    " : i % 3 == 1 ? "\t" : "");
        text += "INSERT INTO \"OrderLines\" VALUES (" + std::to_string(i) + ", 'some words";
        text += std::string(static_cast<size_t>(i * 37 % 300), 'x');
        text += "  and  more -- words, (punctuation)!!  ');\n";
        if (i % 5 == 0)
            text += "\n";
    }
    return text;
}

// A failed ASSERT leaves only this function, not the test that called it. The caller's key presses
// would still follow.
void setUp(QsciScintilla& editor, const std::string& text, bool wrapped) {
    // Wrapping depends on the width, so editors that are to be compared need the same fixed size.
    editor.resize(640, 400);
    editor.SendScintilla(Sci::SCI_SETTEXT, text.c_str());
    editor.setWrapMode(wrapped ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The component's own move to the end wraps every line, so both editors start fully wrapped.
    editor.SendScintilla(Sci::SCI_DOCUMENTEND);
    // Starting in the middle leaves room for moves in both directions before an end of the text is
    // reached.
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(text.size() / 2));
    // Makes the caret's present x the column that vertical moves aim for. Otherwise the first Up
    // or Down could still aim for a column left from an earlier move.
    editor.SendScintilla(Sci::SCI_CHOOSECARETX);
    // Pending layout and paint events are delivered now, so they cannot shift the view between the
    // key presses.
    QApplication::processEvents();
}

long send(QsciScintilla& editor, unsigned int message) {
    return editor.SendScintilla(message);
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Presses `keys` in an editor with WrappedCaretKeys and in one without, both fully wrapped, and
// expects the same caret, anchor and view after each.
void expectTheComponentsMoves(const std::string& text, std::initializer_list<Key> keys) {
    QsciScintilla own;
    QsciScintilla component;
    new WrappedCaretKeys(&own);
    setUp(own, text, true);
    setUp(component, text, true);
    int step = 0;
    for (const Key& key : keys) {
        // Each key starts from where the one before left the caret, anchor and view, so the order
        // of `keys` is part of what is tested.
        QTest::keyClick(&own, key.key, key.modifiers);
        QTest::keyClick(&component, key.key, key.modifiers);
        ++step;
        // ASSERT rather than EXPECT: once the two editors differ, later keys start from different
        // places and their results say nothing. The step in the message counts from 1.
        ASSERT_EQ(send(own, Sci::SCI_GETCURRENTPOS), send(component, Sci::SCI_GETCURRENTPOS))
            << "caret after key " << step;
        // The anchor tells a selection from a plain move: with Shift it stays behind, without
        // Shift it follows the caret.
        ASSERT_EQ(send(own, Sci::SCI_GETANCHOR), send(component, Sci::SCI_GETANCHOR))
            << "anchor after key " << step;
        // This counts display lines, not lines of text, so it also shows a difference in scrolling
        // within one wrapped line.
        ASSERT_EQ(send(own, Sci::SCI_GETFIRSTVISIBLELINE),
                  send(component, Sci::SCI_GETFIRSTVISIBLELINE))
            << "view after key " << step;
    }
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;

// The sequence mixes keys that depend on earlier ones. Down and Up after End test the remembered
// column, and repeated Home tests the switch between indent and line start. Left or Right without
// Shift after a selection tests how it collapses. Ctrl+Home followed by Up, and Ctrl+End followed
// by a paragraph move, test the two ends of the text, where there is nowhere further to go.
TEST(WrappedCaretKeysTest, KeysLandWhereTheComponentWouldPutTheCaret) {
    expectTheComponentsMoves(largeText(),
                             {
                                 {Qt::Key_Down, none},         {Qt::Key_Down, none},
                                 {Qt::Key_Down, none},         {Qt::Key_Up, none},
                                 {Qt::Key_End, none},          {Qt::Key_Down, none},
                                 {Qt::Key_Up, none},           {Qt::Key_Home, none},
                                 {Qt::Key_Home, none},         {Qt::Key_Home, none},
                                 {Qt::Key_End, alt},           {Qt::Key_End, alt},
                                 {Qt::Key_Home, alt},          {Qt::Key_Right, ctrl},
                                 {Qt::Key_Right, ctrl},        {Qt::Key_Right, ctrl},
                                 {Qt::Key_Left, ctrl},         {Qt::Key_Right, ctrl | shift},
                                 {Qt::Key_Left, none},         {Qt::Key_Down, shift},
                                 {Qt::Key_Right, none},        {Qt::Key_Right, shift},
                                 {Qt::Key_Left, shift},        {Qt::Key_Left, shift},
                                 {Qt::Key_Right, none},        {Qt::Key_Right, none},
                                 {Qt::Key_Left, none},         {Qt::Key_PageDown, none},
                                 {Qt::Key_PageDown, shift},    {Qt::Key_PageUp, none},
                                 {Qt::Key_Home, shift},        {Qt::Key_End, ctrl},
                                 {Qt::Key_Up, none},           {Qt::Key_Up, none},
                                 {Qt::Key_Down, none},         {Qt::Key_Down, none},
                                 {Qt::Key_Left, ctrl},         {Qt::Key_Home, ctrl},
                                 {Qt::Key_Up, none},           {Qt::Key_Down, none},
                                 {Qt::Key_End, ctrl | shift},  {Qt::Key_Home, ctrl | shift},
                                 {Qt::Key_BracketRight, ctrl}, {Qt::Key_BracketRight, ctrl},
                                 {Qt::Key_Right, none},        {Qt::Key_BracketLeft, ctrl},
                                 {Qt::Key_BracketLeft, ctrl},  {Qt::Key_BracketRight, ctrl | shift},
                                 {Qt::Key_End, ctrl},          {Qt::Key_BracketRight, ctrl},
                                 {Qt::Key_BracketLeft, ctrl},
                             });
}

// Words longer than a display line are broken inside: the end of each display line is also the
// start of the next, and a vertical move aimed at the far right must not land on the wrong one.
TEST(WrappedCaretKeysTest, VerticalMovesKeepTheirDisplayLineWhereAWordIsBroken) {
    // Word lengths run 500, 513 and so on to 578, then start over, so the last display line of
    // each word ends at a different column. In an editor 640 pixels wide, 500 letters cannot fit
    // on one display line.
    std::string text;
    for (int i = 0; text.size() <= static_cast<size_t>(kOwnCaretKeysFrom); ++i)
        text += std::string(static_cast<size_t>(500 + i % 7 * 13), 'w') + " x\n";
    // Alt+End puts the caret on the position two display lines share, and the vertical moves then
    // aim for the far right. The Ups outnumber the Downs, so the run is more than a trip out and
    // back.
    expectTheComponentsMoves(text, {
                                       {Qt::Key_Home, none},
                                       {Qt::Key_End, alt},
                                       {Qt::Key_Down, none},
                                       {Qt::Key_Down, none},
                                       {Qt::Key_Down, none},
                                       {Qt::Key_Up, none},
                                       {Qt::Key_Up, none},
                                       {Qt::Key_Up, none},
                                       {Qt::Key_Up, none},
                                       {Qt::Key_End, alt},
                                       {Qt::Key_Home, alt},
                                       {Qt::Key_Up, none},
                                       {Qt::Key_End, none},
                                       {Qt::Key_Up, none},
                                       {Qt::Key_Up, none},
                                   });
}

// Records whether a press of `key` got past the filters installed after it.
class KeySpy : public QObject {
public:
    explicit KeySpy(Qt::Key key) : key_(key) {}
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        // Once set, `seen` stays set. Only KeyPress counts, because the release and shortcut
        // events of the same key do not tell whether the press was taken. The type is tested
        // before the cast, which is valid only for key events.
        seen = seen ||
               (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_);
        // Returning false lets the event go on to the editor, so the spy changes nothing it
        // watches.
        return false;
    }

private:
    Qt::Key key_;
};

TEST(WrappedCaretKeysTest, OnlyTheCaretKeysOfALargeWrappedTextAreTakenFromTheComponent) {
    struct Case {
        const char* what;
        bool large;
        bool wrapped;
        Key key;
        // True when WrappedCaretKeys should consume the press, so that the component does not get
        // it.
        bool taken;
    };
    // Each case that is not taken breaks one condition and keeps the others: the key is no caret
    // key, the text is not wrapped, or it is small.
    const Case cases[] = {
        {"Ctrl+End, large and wrapped", true, true, {Qt::Key_End, Qt::ControlModifier}, true},
        {"Up, large and wrapped", true, true, {Qt::Key_Up, Qt::NoModifier}, true},
        {"a typed letter", true, true, {Qt::Key_X, Qt::NoModifier}, false},
        {"Ctrl+End, not wrapped", true, false, {Qt::Key_End, Qt::ControlModifier}, false},
        {"Ctrl+End, small", false, true, {Qt::Key_End, Qt::ControlModifier}, false},
    };
    const std::string large = largeText();
    for (const Case& test : cases) {
        // A new editor and spy for each case, so `seen` starts false and no filter is left from
        // the case before.
        QsciScintilla editor;
        KeySpy spy(test.key.key);
        // Qt runs the filter installed last first, and one that returns true stops the rest. The
        // spy must therefore go in before WrappedCaretKeys, or it would see every press, taken or
        // not.
        editor.installEventFilter(&spy);
        new WrappedCaretKeys(&editor);
        // The small text is the start of the large one, so size is what differs. This needs
        // kOwnCaretKeysFrom to be above 1000.
        setUp(editor, test.large ? large : large.substr(0, 1000), test.wrapped);
        QTest::keyClick(&editor, test.key.key, test.key.modifiers);
        // A press the spy did not see was taken: the typed X reaches it, so `seen` is true and
        // `taken` must be false.
        EXPECT_EQ(!spy.seen, test.taken) << test.what;
    }
}

} // namespace
