// Times Run! in the real window on a script and table given as /i and /ini: from the menu item's
// trigger to the converted text being in the SQL editor, then to the next paint being done.
// Usage: tersify_bench_window /ini table.ini /i script.sql (QT_QPA_PLATFORM picks the display)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <ctime>

#include "app/Tersify_frm.h"
#include "app/window/MainWindow.h"
#include "engine/NameConversion.h"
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

} // namespace

int main(int argc, char** argv) {
    QtApplication process(argc, argv);
    QApplication application(argc, argv);
    QtDialogs dialogs;
    TPlatform platform{DiskFileSystem(), dialogs, process};

    QElapsedTimer clock;
    clock.start();
    MainWindow window(platform);
    dialogs.setParentWidget(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QApplication::processEvents();
    std::printf("start-up and load: %lld ms\n", static_cast<long long>(clock.elapsed()));

    // The hand-over's parts, on the text as loaded: reading it, converting it, and the edit.
    TForm1& form = window.form();
    TCustomMemo& sql = *form.RichEdit_sql_file;
    {
        clock.restart();
        const std::string text = sql.Text();
        const qint64 read = clock.elapsed();
        TStringList keys;
        form.kxINI_File1->ReadSectionKeys("LongStrings", keys);
        std::vector<std::pair<std::string, std::string>> table;
        for (const std::string& key : keys)
            table.emplace_back(key, form.kxINI_File1->ReadString("LongStrings", key));
        clock.restart();
        const TConversionResult result = ConvertNames(text, table, 0);
        const qint64 convert = clock.elapsed();
        clock.restart();
        sql.ReplaceAllAsEdit(result.Text, result.Caret);
        const qint64 edit = clock.elapsed();
        clock.restart();
        sql.ReplaceAllAsEdit(text, 0);
        const qint64 back = clock.elapsed();
        std::printf("parts: Text() %lld ms, ConvertNames %lld ms, ReplaceAllAsEdit %lld ms "
                    "(and back %lld ms)\n",
                    static_cast<long long>(read), static_cast<long long>(convert),
                    static_cast<long long>(edit), static_cast<long long>(back));
        sql.SetModified(false);
    }

    const size_t before = window.form().RichEdit_sql_file->Text().size();
    QAction* run = window.findChild<QAction*>(QStringLiteral("Menu_Run"));
    const long long cpuBefore = threadCpuMilliseconds();
    clock.restart();
    run->trigger();
    const qint64 converted = clock.elapsed();
    const long long cpu = threadCpuMilliseconds() - cpuBefore;
    QApplication::processEvents();
    const qint64 painted = clock.elapsed();
    const size_t after = window.form().RichEdit_sql_file->Text().size();
    std::printf("Run!: converted text in the editor after %lld ms (%lld ms CPU), painted after "
                "%lld ms (%zu -> %zu bytes)\n",
                static_cast<long long>(converted), cpu, static_cast<long long>(painted), before,
                after);
    return 0;
}
