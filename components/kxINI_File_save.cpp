// The INI component's saves: the temporary file, the disk lines and the three writers.
#include "components/kxINI_File.h"

#include <algorithm>
#include <memory>

#include "components/kxCommon.h"
#include "components/kxINI_File_lines.h"
#include "platform/AsciiText.h"
#include "platform/PathParts.h"

namespace {

bool HasFileName(std::string_view path) {
    return !NamePart(path).empty();
}

// Puts a byte-order mark before the first line when the file had one, and also when that line
// starts with the mark's bytes: the reader skips one mark, and the line must come back whole. The
// text writer hands over whole lines only, so the first bytes it writes begin the first line.
class TByteOrderMarkWriter : public TFileWriter {
public:
    TByteOrderMarkWriter(TFileWriter& file, bool fileHadMark)
        : file_(file), fileHadMark_(fileHadMark) {}
    const std::string& Path() const override { return file_.Path(); }
    void Write(std::string_view data) override {
        if (firstWrite_ && !data.empty()) {
            if (fileHadMark_ || data.starts_with(kUtf8ByteOrderMark))
                file_.Write(kUtf8ByteOrderMark);
            firstWrite_ = false;
        }
        file_.Write(data);
    }

private:
    TFileWriter& file_;
    const bool fileHadMark_;
    bool firstWrite_ = true;
};

} // namespace

void TkxINI_File::SaveHandler(TComponent*, const std::string& fileName) {
    const std::string current = FullPath();
    if (!HasFileName(fileName)) {
        // Without a name the folder would be the target, and the backup rotation would take
        // an unrelated ".bak" of that folder for the file's: refuse before anything is written.
        EFOpenError error("Cannot save \"" + fileName + "\": no file name given");
        if (!DoWriteError(current, error))
            throw error;
        return;
    }

    LoadDiskLines(current);

    const bool wasModified = GetModified();
    std::unique_ptr<TkxFileSave> save;
    try {
        save = BeginSave(fileName, true);
        TByteOrderMarkWriter marked(*save, diskHadByteOrderMark_);
        TTextWriter text(marked);
        switch (writeMode_) {
        case kxWM_Update:
            WriteUpdated(text);
            break;
        case kxWM_Generate:
            WriteGenerated(text);
            break;
        case kxWM_AddSection:
            WriteAddSection(text, currentSection_);
            break;
        }
        text.Flush();
        SetModified(false);
    } catch (Exception& error) {
        save.reset();
        if (!DoWriteError(current, error))
            throw;
        return;
    }

    try {
        CommitBackup(*save);
    } catch (...) {
        // Nothing was saved: the model must not claim otherwise, or its changes would be
        // dropped without a question, and it still stands for the file it stood for.
        SetModified(wasModified);
        throw;
    }
    SetFilename(fileName);
}

// The reader ends the text at a Ctrl-Z and keeps NUL bytes as text: the disk lines are the
// reader's lines, so that the writers see what the reader saw, and nothing else of the file is
// lost: the mark is written back before the first line and the tail after the last.
void TkxINI_File::LoadDiskLines(const std::string& path) {
    diskLines_.Clear();
    diskHadByteOrderMark_ = false;
    diskTail_.Clear();
    TFileSystem& files = Platform().FileSystem;
    if (!files.FileExists(path))
        return;
    const std::string text = files.ReadAll(path);
    std::string_view lines = text;
    if (lines.starts_with(kUtf8ByteOrderMark)) {
        diskHadByteOrderMark_ = true;
        lines.remove_prefix(kUtf8ByteOrderMark.size());
    }
    if (const size_t ctrlZ = lines.find('\x1a'); ctrlZ != std::string_view::npos) {
        diskTail_.SetText(lines.substr(ctrlZ));
        lines = lines.substr(0, ctrlZ);
    }
    diskLines_.SetText(lines);
}

void TkxINI_File::WriteDiskTail(TTextWriter& file) {
    for (const std::string& line : diskTail_)
        file.WriteLine(line);
}

T_kx_ini_Record* TkxINI_File::LocateLine(std::string_view line) {
    currentEntry_ = nullptr;
    const TkxIniLineParts parts = SplitIniLine(line);
    if (parts.Kind == TkxIniLineParts::TKind::Header)
        currentSection_ = parts.Name;
    if (parts.Kind != TkxIniLineParts::TKind::Entry)
        return nullptr;
    T_kx_ini_Record* entry = FindInCurrentSection(parts.Name);
    currentEntry_ = entry;
    return entry;
}

void TkxINI_File::WriteUpdated(TTextWriter& file) {
    currentSection_ = kStartOfFile;
    std::string rewritten;
    for (const std::string& line : diskLines_) {
        T_kx_ini_Record* entry = LocateLine(line);
        if (!entry) {
            file.WriteLine(line);
            continue;
        }
        size_t valueStart = line.find('=') + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        // A value given on the command line is for this run only: the file keeps its own.
        const std::string& value =
            entry->Value == entry->CmdLineValue ? entry->StoredValue : entry->Value;
        rewritten.assign(line, 0, valueStart);
        rewritten += value;
        entry->Status = "W";
        file.WriteLine(rewritten);
    }
    WriteDiskTail(file);
}

void TkxINI_File::WriteSectionEntries(TTextWriter& file, T_kx_ini_EntryList& entries) {
    currentEntryList_ = &entries;
    size_t width = 0;
    for (const T_kx_ini_Record& entry : entries)
        width = std::max(width, entry.Key.size());
    std::string line;
    for (T_kx_ini_Record& entry : entries) {
        line = entry.Key;
        if (windowsCompatible_) {
            line += '=';
        } else {
            line.append(width - entry.Key.size(), ' ');
            line += " =";
            // A value as long as the reader keeps would lose its last byte to the blank.
            if (entry.Value.size() < kMaxValueLength)
                line += ' ';
        }
        line += entry.Value;
        entry.Status = "W";
        file.WriteLine(line);
    }
}

void TkxINI_File::WriteAddSection(TTextWriter& file, const std::string& section) {
    const std::string header = "[" + section + "]";
    const int count = diskLines_.Count();
    int i = 0;
    bool found = false;
    while (i < count && !found) {
        found = AsciiEqualsIgnoreCase(diskLines_[i], header);
        file.WriteLine(diskLines_[i++]);
    }
    if (!found) {
        file.WriteLine("");
        file.WriteLine(header);
    }
    if (T_kx_ini_EntryList* entries = FindSection(section))
        WriteSectionEntries(file, *entries);
    if (found) {
        while (i < count && !IsHeaderLine(diskLines_[i]))
            ++i;
        if (i < count)
            file.WriteLine("");
        for (; i < count; ++i)
            file.WriteLine(diskLines_[i]);
    }
    WriteDiskTail(file);
}

// The keys met before any header are written first: after a header they would belong to it.
void TkxINI_File::WriteGenerated(TTextWriter& file) {
    const std::string pseudoSection = AsciiUpperCase(kStartOfFile);
    bool first = true;
    if (const auto found = sections_.find(pseudoSection); found != sections_.end()) {
        WriteSectionEntries(file, found->second);
        first = false;
    }
    for (auto& [name, entries] : sections_) {
        if (name == pseudoSection)
            continue;
        if (!first)
            file.WriteLine("");
        first = false;
        file.WriteLine("[" + name + "]");
        WriteSectionEntries(file, entries);
    }
}
