// Converts one script file with the translate table of an INI file, the way batch mode does but
// without the window: read the file, ConvertNames, write the result.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/NameConversion.h"
#include "platform/AsciiText.h"

namespace {

// The whole file in one allocation, without first filling it with zeros.
std::string ReadFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::string text;
    char chunk[1 << 16];
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size > 0)
            text.reserve(static_cast<size_t>(size));
        std::rewind(file);
    }
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw std::runtime_error(std::string("cannot read ") + path);
    return text;
}

void WriteFile(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "wb");
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr && std::fclose(file) != 0)
        ok = false;
    if (!ok)
        throw std::runtime_error(std::string("cannot write ") + path);
}

// Just enough of the INI syntax for the generated tables: the key = value lines of
// [LongStrings], keys upper-cased, in file order.
std::vector<std::pair<std::string, std::string>> ReadTable(const char* path) {
    std::istringstream in(ReadFile(path));
    std::vector<std::pair<std::string, std::string>> table;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            inSection = AsciiEqualsIgnoreCase(trimmed, "[LongStrings]");
            continue;
        }
        size_t equals = trimmed.find('=');
        if (inSection && equals != std::string::npos)
            table.emplace_back(AsciiUpperCase(Trim(trimmed.substr(0, equals))),
                               Trim(trimmed.substr(equals + 1)));
    }
    return table;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--copy") {
        // The floor: the same read and write, with nothing done in between.
        try {
            WriteFile(argv[3], ReadFile(argv[2]));
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            return 1;
        }
        return 0;
    }
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " in.sql table.ini out.sql\n"
                  << "       " << argv[0] << " --copy in.sql out.sql\n";
        return 2;
    }
    try {
        using TClock = std::chrono::steady_clock;
        auto table = ReadTable(argv[2]);
        auto start = TClock::now();
        std::string text = ReadFile(argv[1]);
        auto read = TClock::now();
        TConversionResult result = ConvertNames(text, table, 0);
        auto converted = TClock::now();
        text = std::string(); // the input is no longer needed while the output is written
        WriteFile(argv[3], result.Text);
        auto written = TClock::now();
        auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        std::fprintf(stderr, "read %.0f ms, convert %.0f ms, write %.0f ms\n", ms(read - start),
                     ms(converted - read), ms(written - converted));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
