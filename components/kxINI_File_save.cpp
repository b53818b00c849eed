// The INI component's saves: the temporary file, the disk lines and the three writers.
#include "components/kxINI_File.h"

#include <algorithm>
#include <memory>

#include "components/kxCommon.h"
#include "components/kxINI_File_lines.h"
#include "platform/AsciiText.h"
#include "platform/PathParts.h"

namespace {

const char* const kTemporaryExtension = ".kxb";

// Beside the file, its extension replaced by ".kxb"; a file that already has that extension
// gets it appended, so that the temporary file is never the file itself.
std::string TemporaryPathFor(const std::string& path) {
    if (ExtensionPart(path) == kTemporaryExtension)
        return path + kTemporaryExtension;
    return ChangeExtension(path, kTemporaryExtension);
}

bool HasFileName(std::string_view path) {
    return !NamePart(path).empty();
}
} // namespace

void TkxINI_File::SaveHandler(TComponent*, const std::string& fileName) {
    const std::string current = FullPath();
    std::unique_ptr<TTextWriter> temporary;
    try {
        // Without a name the folder would be the target, and the backup rotation would take
        // an unrelated ".bak" of that folder for the file's: refuse before anything is written.
        if (!HasFileName(fileName))
            throw EFOpenError("Cannot create file \"" + fileName + "\": no file name given");
        SetTempFilename(TemporaryPathFor(current));
    } catch (Exception& error) {
        if (!DoWriteError(current, error))
            throw;
        return;
    }

    TFileSystem& files = Platform().FileSystem;
    diskLines_.Clear();
    if (files.FileExists(current)) {
        std::string text = files.ReadAll(current);
        if (const size_t nul = text.find('\0'); nul != std::string::npos)
            text.resize(nul);
        diskLines_.SetText(text);
    }

    const bool wasModified = GetModified();
    try {
        temporary = files.CreateText(TempFilename());
        switch (writeMode_) {
        case kxWM_Update:
            WriteUpdated(*temporary);
            break;
        case kxWM_Generate:
            WriteGenerated(*temporary);
            break;
        case kxWM_AddSection:
            WriteAddSection(*temporary, currentSection_);
            break;
        }
        SetModified(false);
    } catch (Exception& error) {
        if (temporary) {
            try {
                temporary->Close();
            } catch (const Exception&) {
                // The write's error is the one to report.
            }
        }
        if (!DoWriteError(current, error))
            throw;
        return;
    }

    try {
        temporary->Close();
    } catch (...) {
        // Closing flushes the file: when that fails nothing was saved, and the model must not
        // claim otherwise or its changes would be dropped without a question.
        SetModified(wasModified);
        throw;
    }
    SetFilename(fileName);
    CommitBackup();
}

T_kx_ini_Record* TkxINI_File::LocateLine(std::string_view line) {
    currentEntry_ = nullptr;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || StartsComment(trimmed.front()))
        return nullptr;
    if (trimmed.front() == '[') {
        currentSection_ = HeaderName(trimmed);
        return nullptr;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return nullptr;
    T_kx_ini_Record* entry =
        FindInCurrentSection(Trim(std::string_view(trimmed).substr(0, equals)));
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
            line += " = ";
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
    if (!found)
        return;
    while (i < count && LeftN(diskLines_[i], 1) != "[")
        ++i;
    if (i == count)
        return;
    file.WriteLine("");
    for (; i < count; ++i)
        file.WriteLine(diskLines_[i]);
}

void TkxINI_File::WriteGenerated(TTextWriter& file) {
    const std::string pseudoSection = AsciiUpperCase(kStartOfFile);
    bool first = true;
    for (auto& [name, entries] : sections_) {
        if (name != pseudoSection) {
            if (!first)
                file.WriteLine("");
            file.WriteLine("[" + name + "]");
        }
        first = false;
        WriteSectionEntries(file, entries);
    }
}
