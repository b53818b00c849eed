/*
 * Intercepts key presses of an editor and carries out caret commands itself when the text is
 * wrapped and large. The filter translates the key to the component's command through its own key
 * bindings, so rebound keys keep working. The command is looked up in a table, its target position
 * is computed from positions, lines or screen points, and a single function then sets the
 * selection. Vertical moves share a remembered x, which is valid just as long as the caret stands
 * where the last vertical move left it. A key that is not handled goes on to the component.
 */
#include "app/window/WrappedCaretKeys.h"

#include <QKeyEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <iterator>

namespace {

using Sci = QsciScintillaBase;

// Far enough right to land on the last character of any display line.
constexpr long kFarRight = 1L << 24;

// The direction or target of a move, apart from whether it extends the selection; both commands of
// a table row share one value.
enum class Move {
    documentStart,
    documentEnd,
    charLeft,
    charRight,
    wordLeft,
    wordRight,
    home,
    vcHome,
    lineEnd,
    homeDisplay,
    lineEndDisplay,
    lineUp,
    lineDown,
    paragraphUp,
    paragraphDown,
    pageUp,
    pageDown,
};

// Each caret command of the component, and the one that moves the same way extending the
// selection.
struct TCaretCommand {
    int plain;
    int extend;
    Move move;
};

// A command missing from this table is left to the component. A new row with a new Move value also
// needs its case in move(), which otherwise would report the key as handled without moving.
constexpr TCaretCommand kCaretCommands[] = {
    {Sci::SCI_DOCUMENTSTART, Sci::SCI_DOCUMENTSTARTEXTEND, Move::documentStart},
    {Sci::SCI_DOCUMENTEND, Sci::SCI_DOCUMENTENDEXTEND, Move::documentEnd},
    {Sci::SCI_CHARLEFT, Sci::SCI_CHARLEFTEXTEND, Move::charLeft},
    {Sci::SCI_CHARRIGHT, Sci::SCI_CHARRIGHTEXTEND, Move::charRight},
    {Sci::SCI_WORDLEFT, Sci::SCI_WORDLEFTEXTEND, Move::wordLeft},
    {Sci::SCI_WORDRIGHT, Sci::SCI_WORDRIGHTEXTEND, Move::wordRight},
    {Sci::SCI_HOME, Sci::SCI_HOMEEXTEND, Move::home},
    {Sci::SCI_VCHOME, Sci::SCI_VCHOMEEXTEND, Move::vcHome},
    {Sci::SCI_LINEEND, Sci::SCI_LINEENDEXTEND, Move::lineEnd},
    {Sci::SCI_HOMEDISPLAY, Sci::SCI_HOMEDISPLAYEXTEND, Move::homeDisplay},
    {Sci::SCI_LINEENDDISPLAY, Sci::SCI_LINEENDDISPLAYEXTEND, Move::lineEndDisplay},
    {Sci::SCI_LINEUP, Sci::SCI_LINEUPEXTEND, Move::lineUp},
    {Sci::SCI_LINEDOWN, Sci::SCI_LINEDOWNEXTEND, Move::lineDown},
    {Sci::SCI_PARAUP, Sci::SCI_PARAUPEXTEND, Move::paragraphUp},
    {Sci::SCI_PARADOWN, Sci::SCI_PARADOWNEXTEND, Move::paragraphDown},
    {Sci::SCI_PAGEUP, Sci::SCI_PAGEUPEXTEND, Move::pageUp},
    {Sci::SCI_PAGEDOWN, Sci::SCI_PAGEDOWNEXTEND, Move::pageDown},
};

} // namespace

WrappedCaretKeys::WrappedCaretKeys(QsciScintilla* editor) : QObject(editor), editor_(editor) {
    // Both the editor and its viewport are watched, so a key press is seen whichever of the two it
    // is delivered to.
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

bool WrappedCaretKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !active())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that an arrow on the keypad finds the same binding as the
    // plain arrow key; Shift, Ctrl and Alt stay in the combination.
    const int pressed = key->keyCombination().toCombined() & ~int(Qt::KeypadModifier);
    const QsciCommand* command = editor_->standardCommands()->boundTo(pressed);
    // True consumes the key press. False, for an unbound key or a command that is no caret move,
    // lets the component process it as usual.
    return command != nullptr && move(command->command());
}

// Asked anew at each key press, so a change of wrapping, length or selection takes effect with the
// next key. Multiple and rectangular selections are excluded because moveTo sets one plain anchor
// and caret, which would discard the others.
bool WrappedCaretKeys::active() const {
    return editor_->wrapMode() != QsciScintilla::WrapNone &&
           send(Sci::SCI_GETLENGTH) > kOwnCaretKeysFrom && send(Sci::SCI_GETSELECTIONS) == 1 &&
           send(Sci::SCI_SELECTIONISRECTANGLE) == 0;
}

bool WrappedCaretKeys::move(int command) {
    const auto* found = std::find_if(
        std::begin(kCaretCommands), std::end(kCaretCommands),
        [command](const TCaretCommand& c) { return c.plain == command || c.extend == command; });
    if (found == std::end(kCaretCommands))
        return false;
    // The two commands of a row differ, so equality with the extending one tells the variants
    // apart.
    const bool extend = command == found->extend;
    const long from = caret();
    // This is a line of the document, not a display line: home and lineEnd cross all the wrapped
    // parts of it.
    const auto line = static_cast<unsigned long>(
        send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from)));
    switch (found->move) {
    case Move::documentStart:
        moveTo(0, extend);
        break;
    case Move::documentEnd:
        moveTo(send(Sci::SCI_GETLENGTH), extend);
        break;
    case Move::charLeft:
    case Move::charRight: {
        // With "abc" selected, Left puts the caret before "a" and Right after "c", wherever in the
        // selection it stood. The component's position calls step over whole characters, so a
        // multi-byte one is not split.
        const bool left = found->move == Move::charLeft;
        // Without Shift a selection collapses to its edge on that side.
        if (!extend && send(Sci::SCI_GETSELECTIONEMPTY) == 0)
            moveTo(send(left ? Sci::SCI_GETSELECTIONSTART : Sci::SCI_GETSELECTIONEND), false);
        else
            moveTo(send(left ? Sci::SCI_POSITIONBEFORE : Sci::SCI_POSITIONAFTER,
                        static_cast<unsigned long>(from)),
                   extend);
        break;
    }
    case Move::wordLeft:
        moveTo(wordLeft(from), extend);
        break;
    case Move::wordRight:
        moveTo(wordRight(from), extend);
        break;
    case Move::home:
        moveTo(send(Sci::SCI_POSITIONFROMLINE, line), extend);
        break;
    case Move::vcHome: {
        // Toggles between the indent and the line's start: with four leading spaces, a caret at
        // column 10 goes to 4, from 4 to 0, and from 0 back to 4.
        const long indent = send(Sci::SCI_GETLINEINDENTPOSITION, line);
        moveTo(from == indent ? send(Sci::SCI_POSITIONFROMLINE, line) : indent, extend);
        break;
    }
    case Move::lineEnd:
        moveTo(send(Sci::SCI_GETLINEENDPOSITION, line), extend);
        break;
    case Move::homeDisplay:
        moveTo(displayLineEdge(false), extend);
        break;
    case Move::lineEndDisplay:
        moveTo(displayLineEdge(true), extend);
        break;
    case Move::lineUp:
        moveTo(upOrDown(-1), extend, true);
        break;
    case Move::lineDown:
        moveTo(upOrDown(1), extend, true);
        break;
    case Move::paragraphUp:
        moveTo(paragraphUp(static_cast<long>(line)), extend);
        break;
    case Move::paragraphDown:
        moveTo(paragraphDown(static_cast<long>(line)), extend);
        break;
    case Move::pageUp:
    case Move::pageDown: {
        // One line of the old page stays in sight: 40 lines on the screen move by 39. The lower
        // limit of 1 keeps a very low window moving.
        const long page = std::max(1L, send(Sci::SCI_LINESONSCREEN) - 1);
        const long lines = found->move == Move::pageUp ? -page : page;
        const long to = upOrDown(lines);
        // The view moves by the same page, so the caret keeps its place on the screen.
        const long top = send(Sci::SCI_GETFIRSTVISIBLELINE) + lines;
        // Scrolling comes before moveTo, whose own scrolling into view would otherwise act on the
        // old page. Near the top the first line is held at 0.
        send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, top)));
        moveTo(to, extend, true);
        break;
    }
    }
    // The key counts as handled even when the caret could not move, as with Left at the start of
    // the text; otherwise the component would run the command again.
    return true;
}

long WrappedCaretKeys::send(unsigned int message, unsigned long wParam, long lParam) const {
    return editor_->SendScintilla(message, wParam, lParam);
}

long WrappedCaretKeys::caret() const {
    return send(Sci::SCI_GETCURRENTPOS);
}

void WrappedCaretKeys::moveTo(long position, bool extend, bool vertical) {
    // Without extending, the anchor goes to the target as well, which leaves an empty selection
    // there.
    const long anchor = extend ? send(Sci::SCI_GETANCHOR) : position;
    send(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), position);
    send(Sci::SCI_SCROLLCARET);
    // A vertical move keeps the column chosen before it; any other move chooses a new one.
    if (vertical) {
        // The caret is read back after the move, so the value compared in upOrDown is where it
        // really ended up.
        chosenFor_ = caret();
    } else {
        // No position is -1, so the next vertical move measures its x anew.
        chosenFor_ = -1;
        send(Sci::SCI_CHOOSECARETX);
    }
}

long WrappedCaretKeys::upOrDown(long lines) {
    const long from = caret();
    const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, from);
    // A caret that is elsewhere by now, after a click or typing, gets a new x. Otherwise the old
    // one holds: going down from x 300 over a line that ends at x 80, the next step aims at 300
    // again.
    if (chosenFor_ != from)
        chosenX_ = send(Sci::SCI_POINTXFROMPOSITION, 0, from);
    const long targetY = y + lines * send(Sci::SCI_TEXTHEIGHT, 0);
    return send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(chosenX_), targetY);
}

bool WrappedCaretKeys::isSpaceAt(long position) const {
    const auto byte =
        static_cast<unsigned char>(send(Sci::SCI_GETCHARAT, static_cast<unsigned long>(position)));
    // Control characters other than line ends count as blanks. So does the 0 the component returns
    // outside the text, which is why the word moves check the bounds first.
    return byte == ' ' || byte == '\t' || (byte < 0x20 && byte != '\r' && byte != '\n');
}

// As the component's word moves: over blanks, then over a run of one kind of character (word
// characters, punctuation or line ends); rightwards the other way round.
long WrappedCaretKeys::wordLeft(long position) const {
    // In "foo  bar" a caret at 5 first goes back over the blanks to 3, then over "foo" to 0; from
    // 8 only the second step moves it, to 5.
    if (position > 0 && isSpaceAt(position - 1))
        position = send(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 0);
    if (position > 0)
        position = send(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 0);
    return position;
}

long WrappedCaretKeys::wordRight(long position) const {
    const long length = send(Sci::SCI_GETLENGTH);
    // In "foo  bar" a caret at 0 goes to 3, then over the blanks to 5; from 3 only the second step
    // applies.
    if (position < length && !isSpaceAt(position))
        position = send(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 0);
    if (position < length && isSpaceAt(position))
        position = send(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 0);
    return position;
}

bool WrappedCaretKeys::isBlankLine(long line) const {
    const auto at = static_cast<unsigned long>(line);
    // A line of nothing but spaces and tabs has its indent end at the line's end, so it counts as
    // blank too.
    return send(Sci::SCI_GETLINEINDENTPOSITION, at) == send(Sci::SCI_GETLINEENDPOSITION, at);
}

// As the component's paragraph moves: to the start of the paragraph above (or below) the caret's
// line; paragraphs are separated by blank lines.
long WrappedCaretKeys::paragraphUp(long line) const {
    --line;
    while (line >= 0 && isBlankLine(line))
        --line;
    while (line >= 0 && !isBlankLine(line))
        --line;
    return send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
}

long WrappedCaretKeys::paragraphDown(long line) const {
    const long lines = send(Sci::SCI_GETLINECOUNT);
    while (line < lines && !isBlankLine(line))
        ++line;
    while (line < lines && isBlankLine(line))
        ++line;
    if (line < lines)
        return send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return send(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lines - 1));
}

long WrappedCaretKeys::displayLineEdge(bool end) const {
    const long from = caret();
    const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, from);
    // The edge is found by asking for the position at the caret's own height, at the far left or
    // far right. A caret already at the right edge is not stepped back below, since edge is then
    // not greater than from.
    long edge =
        send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(end ? kFarRight : 0), y);
    // The end of a wrapped display line is drawn at the start of the next one.
    if (end && edge > from && send(Sci::SCI_POINTYFROMPOSITION, 0, edge) != y)
        edge = send(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(edge));
    return edge;
}
