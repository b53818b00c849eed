// Times what a user does in the real window on a large script given as /i and /ini: opening it,
// Ctrl+End at once, scrolling, Parse SQL! and Run!, on the whole script without wrapping (the
// default), then again with wrapping turned on just before.
// Each figure is from the key or menu item to the window having painted and handled every event
// the step queued: how long the window does not answer. The CPU time of the window's thread is
// printed beside the wall time, which a machine busy elsewhere stretches.
// Usage: tersify_bench_window /ini table.ini /i script.sql (QT_QPA_PLATFORM picks the display)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "app/Tersify_frm.h"
#include "app/window/MainWindow.h"
#include "platform/RunningProcess.h"
#include "platform/TFileSystem.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"

namespace {

// CPU time of this thread: steadier than the wall clock on a machine that is busy elsewhere.
long long threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct Answer {
    long long wall;
    long long cpu;
};

// Runs `step`, then lets the window paint and handle what the step queued.
Answer answerTime(const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    const long long cpu = threadCpuMilliseconds();
    step();
    QApplication::processEvents();
    QApplication::processEvents();
    return {clock.elapsed(), threadCpuMilliseconds() - cpu};
}

void report(const char* what, const char* text, Answer answer) {
    std::printf("%-32s %-18s %8lld %8lld\n", what, text, answer.wall, answer.cpu);
    std::fflush(stdout);
}

// Run! asks before it converts with a table the check finds errors in (the generated names left
// too long after Parse SQL!); the bench answers Run anyway at once, so the figure is the check and
// the conversion.
class RunAnywayDialogs : public QtDialogs {
public:
    TModalResult AskChoice(const std::string&, const std::string&, const std::string&,
                           const std::string&) override {
        return TModalResult::mrYes;
    }
};

} // namespace

int main(int argc, char** argv) {
    // As the program starts its window.
    RestartWithLargePages(argv);
    QtApplication process(argc, argv);
    QApplication application(argc, argv);
    RunAnywayDialogs dialogs;
    TPlatform platform{DiskFileSystem(), dialogs, process};

    MainWindow* shown = nullptr;
    std::unique_ptr<MainWindow> window;
    bool exposed = false;
    std::printf("%-32s %-18s %8s %8s\n", "step", "text", "wall ms", "CPU ms");
    report("open (start-up, load, paint)", "script, no wrap", answerTime([&] {
               window = std::make_unique<MainWindow>(platform);
               dialogs.setParentWidget(window.get());
               window->show();
               exposed = QTest::qWaitForWindowExposed(window.get());
           }));
    if (!exposed)
        return 1;
    shown = window.get();

    auto* pages = shown->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* sql = shown->findChild<QsciScintilla*>(QStringLiteral("RichEdit_sql_file"));
    QAction* wrap = shown->findChild<QAction*>(QStringLiteral("Menu_EditWrap"));
    QAction* parse = shown->findChild<QAction*>(QStringLiteral("Menu_ParseSQL"));
    QAction* run = shown->findChild<QAction*>(QStringLiteral("Menu_Run"));
    QAction* check = shown->findChild<QAction*>(QStringLiteral("Menu_Check"));
    TCustomMemo& memo = *shown->form().RichEdit_sql_file;
    pages->setCurrentIndex(0);
    QApplication::processEvents();

    // The whole script without wrapping, then wrapped: each step comes before the background
    // wrapping has reached the end.
    for (const bool wrapped : {false, true}) {
        const char* text = wrapped ? "script, wrapped" : "script, no wrap";
        if (wrapped) {
            sql->setCursorPosition(0, 0);
            report("wrapping turned on", text, answerTime([&] { wrap->trigger(); }));
            if (sql->wrapMode() == QsciScintilla::WrapNone)
                return 1;
        }
        report("Ctrl+End", text,
               answerTime([&] { QTest::keyClick(sql, Qt::Key_End, Qt::ControlModifier); }));
        report("Up at the end", text, answerTime([&] { QTest::keyClick(sql, Qt::Key_Up); }));
        report("Ctrl+Home", text,
               answerTime([&] { QTest::keyClick(sql, Qt::Key_Home, Qt::ControlModifier); }));
        QScrollBar* bar = sql->verticalScrollBar();
        report("scroll to the middle", text,
               answerTime([&] { bar->setValue(bar->maximum() / 2); }));
        Answer slowest{0, 0};
        for (int i = 0; i < 20; ++i) {
            const Answer page = answerTime([&] { QTest::keyClick(sql, Qt::Key_PageDown); });
            slowest = page.wall > slowest.wall ? page : slowest;
        }
        report("Page Down (slowest of 20)", text, slowest);
        report("Parse SQL!", text, answerTime([&] { parse->trigger(); }));
        pages->setCurrentIndex(0);
        QApplication::processEvents();
        report("Check!", text, answerTime([&] { check->trigger(); }));
        pages->setCurrentIndex(0);
        QApplication::processEvents();
        report("Run!", text, answerTime([&] { run->trigger(); }));
        report("Ctrl+End after Run!", text,
               answerTime([&] { QTest::keyClick(sql, Qt::Key_End, Qt::ControlModifier); }));
        report("undo of Run!", text, answerTime([&] { sql->undo(); }));
        memo.SetModified(false);
    }
    return 0;
}
