/*
 * Checks how the Qt dialogs carry the program's own settings over to Qt. The two file dialog tests
 * pass a plain QFileDialog to configure and read its properties back, without showing it. The
 * question test does show a box: AskChoice blocks in its own event loop, and a timer started
 * beforehand presses the key from inside that loop.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Filters come as description and pattern pairs split by "|", and a last description without
// patterns is dropped. A list in parentheses that holds wildcards gives way to the real patterns,
// so the C++ entry gains *.cxx and makefile, while "(pas dfm dpr)" stays as plain text. "*.*"
// becomes "*", which also matches names without a dot.
TEST(QtDialogsTest, FilterBecomesQtNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"", {}},
        {"All Files (*.*)|*.*", {"All Files (*)"}},
        {"Text Files|*.ini;*.txt|Text Files (*.txt)|*.txt",
         {"Text Files (*.ini *.txt)", "Text Files (*.txt)"}},
        {"Delphi text (pas dfm dpr)|*.pas;*.dfm;*.dpr",
         {"Delphi text (pas dfm dpr) (*.pas *.dfm *.dpr)"}},
        {"C++ Source (*.c *.cpp *.h *.hpp)|*.c;*.cpp;*.cxx;*.h;*.hpp;makefile",
         {"C++ Source (*.c *.cpp *.cxx *.h *.hpp makefile)"}},
        {"Pictures|*.png|dangling", {"Pictures (*.png)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qtNameFilters(c.filter), c.expected);
    }
}

TEST(QtDialogsTest, OpenDialogAcceptsOnlyExistingFiles) {
    QTemporaryDir dir;
    QtFileDialog open(TFileDialog::Kind::Open, nullptr);
    open.InitialDir = dir.path().toStdString();
    open.Filter = "SQL (*.sql)|*.sql|All Files (*.*)|*.*";
    open.Title = "Open script";
    open.MustExist = true;
    QFileDialog dialog;
    open.configure(dialog);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList({"SQL (*.sql)", "All Files (*)"}));
    EXPECT_EQ(dialog.directory().absolutePath(), dir.path());
    EXPECT_EQ(dialog.windowTitle(), "Open script");
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
}

TEST(QtDialogsTest, SaveDialogLeavesTheOverwriteQuestionToItsCaller) {
    QTemporaryDir dir;
    QtFileDialog save(TFileDialog::Kind::Save, nullptr);
    save.InitialDir = dir.path().toStdString();
    save.FileName = "out.sql";
    QFileDialog dialog;
    // Chosen before configure, since Qt wants this option settled before other properties change.
    // Qt's own widgets then report the selected file without a system dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    save.configure(dialog);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // The bare name is resolved against InitialDir, so the result is a full path.
    EXPECT_EQ(dialog.selectedFiles(), QStringList({dir.path() + "/out.sql"}));
}

TEST(QtDialogsTest, EnterTakesTheCarefulChoiceOfAQuestion) {
    const struct {
        Qt::Key key;
        TModalResult expected;
    } cases[] = {
        {Qt::Key_Return, TModalResult::mrNo},
        {Qt::Key_Escape, TModalResult::mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A zero timer fires only once an event loop runs, here the one inside AskChoice. Started
        // after that call, it would come too late, because the call returns only when the box
        // closes.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, c.key);
        });
        QtDialogs dialogs(nullptr);
        // Return gives mrNo, the answer of the second choice, so the default button is "Show
        // Check" and not "Run anyway".
        EXPECT_EQ(dialogs.AskChoice("The table has 1 error. Run anyway?", "Run!", "&Run anyway",
                                    "&Show Check"),
                  c.expected);
    }
}

} // namespace
