#include "app/BatchMode.h"

#include "app/TMemoryEditorFactory.h"
#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "components/kxCommandLine.h"
#include "platform/TConsoleDialogs.h"

namespace {

bool Given(const TApplication& application, std::string_view option) {
    const TOptionNames options{TersifyTexts::kCmdLineParms, TersifyTexts::kCmdLineFileParms};
    return !CommandLineEntries(CommandLinePieces(application, options)).Values(option).empty();
}

} // namespace

bool IsBatchRun(const TApplication& application) {
    return Given(application, "Q") || Given(application, "CHECK") || Given(application, "SUGGEST");
}

bool AsksForHelp(const TApplication& application) {
    return Given(application, "?");
}

int RunBatch(TApplication& application) {
    TConsoleDialogs dialogs;
    TPlatform platform{DiskFileSystem(), dialogs, application};
    return RunBatch(platform);
}

int RunBatch(TPlatform& platform) {
    TMemoryEditorFactory editors(platform.FileSystem);
    TForm1 form(platform, editors);
    if (platform.Application.Terminated()) {
        // The start-up showed the help and asked to end: for /? that was the request.
        const bool asked = !form.kxINI_File1->GetCmdLineValue("?").empty();
        return asked ? kBatchWritten : kBatchBadOption;
    }
    if (form.StartupFailed())
        return kBatchError;
    form.RunCommand([&form] { form.FormShow(); });
    if (!form.Closed())
        return kBatchError;
    return form.BatchCheckFailed() ? kBatchCheckErrors : kBatchWritten;
}
