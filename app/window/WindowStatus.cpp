/*
 * Mirrors the form's state into the window's title and status bar labels. It pulls file names and
 * modified flags from the form on each refresh, while command results are pushed in through the
 * form's OnResult callback. Editors feed it by signals: a change of the modified state refreshes
 * everything, and a caret move redraws only the caret label. The label for results switches
 * between plain text and rich text, the latter just while it carries a command link.
 */
#include "app/window/WindowStatus.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <Qsci/qsciscintilla.h>

#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "platform/qt/QtText.h"

namespace {

QLabel* newLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    return label;
}

// A file's name as the status bar shows it, "*" marking unsaved changes.
QString fileLabel(const std::string& name, const char* none, bool modified) {
    // For "a.sql" with changes this gives "a.sql*"; an unnamed text with changes gives "untitled*"
    // in the title.
    const QString shown = name.empty() ? QString::fromLatin1(none) : toQString(name);
    return modified ? shown + QLatin1Char('*') : shown;
}

} // namespace

WindowStatus::WindowStatus(QMainWindow& window, TForm1& form)
    : QObject(&window), window_(window), form_(form), script_(newLabel("StatusScript")),
      ini_(newLabel("StatusIni")), caret_(newLabel("StatusCaret")),
      result_(newLabel("StatusResult")) {
    QStatusBar* bar = window.statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->addWidget(result_, 1);
    result_->setTextFormat(Qt::PlainText);
    // The link's target is not looked at: a click triggers whichever action is offered now, and
    // none if that action has been deleted, since offered_ is then null.
    connect(result_, &QLabel::linkActivated, this, [this] {
        if (offered_)
            offered_->trigger();
    });
    bar->addPermanentWidget(caret_);
    bar->addPermanentWidget(script_);
    bar->addPermanentWidget(ini_);
    form_.OnResult = [this](const std::string& result) { showResult(toQString(result)); };
    // A result reported before the callback was set is fetched here, or it would not be shown.
    showResult(toQString(form_.LastResult()));
    refresh();
}

void WindowStatus::watch(QsciScintilla* editor) {
    connect(editor, &QsciScintilla::modificationChanged, this, &WindowStatus::refresh);
    connect(editor, &QsciScintilla::cursorPositionChanged, this, [this, editor] {
        // Several editors can be watched, but one that is not followed must not overwrite the
        // caret shown.
        if (editor == followed_)
            showCaret();
    });
}

void WindowStatus::follow(QsciScintilla* editor) {
    followed_ = editor;
    showCaret();
}

void WindowStatus::showResult(const QString& result) {
    offered_ = nullptr;
    result_->setTextFormat(Qt::PlainText);
    result_->setText(result);
}

void WindowStatus::offer(QAction* command) {
    offered_ = command;
    QString caption = command->text();
    caption.remove(QLatin1Char('&'));
    // Rich text would read "<" or "&" as markup, so both the result and the caption are escaped.
    result_->setTextFormat(Qt::RichText);
    result_->setText(result_->text().toHtmlEscaped() + QStringLiteral(" <a href=\"offer\">") +
                     caption.toHtmlEscaped() + QStringLiteral("</a>"));
}

void WindowStatus::refresh() {
    const std::string script = form_.ScriptName();
    const bool scriptModified = form_.kxFile_IO_sql->GetModified();
    const QString caption = toQString(TersifyTexts::kCaption);
    window_.setWindowTitle(script.empty() && !scriptModified
                               ? caption
                               : fileLabel(script, "untitled", scriptModified) +
                                     QStringLiteral(" - ") + caption);
    script_->setText(tr("Script: %1").arg(fileLabel(script, "none", scriptModified)));
    ini_->setText(tr("INI: %1").arg(
        fileLabel(form_.IniName(), "defaults", form_.kxFile_IO_ini->GetModified())));
    showCaret();
}

void WindowStatus::showCaret() {
    if (followed_ == nullptr) {
        caret_->clear();
        return;
    }
    int line = 0;
    int index = 0;
    followed_->getCursorPosition(&line, &index);
    caret_->setText(tr("Ln %1, Col %2").arg(line + 1).arg(index + 1));
}
