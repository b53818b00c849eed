// Writes a generated exported script of a shape (see ScriptShapes.h) and its translate table as an
// INI file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/ScriptShapes.h"

int main(int argc, char** argv) {
    const std::string shape = argc == 6 ? argv[5] : "standard";
    const std::vector<std::string>& shapes = ScriptShapes();
    if ((argc != 5 && argc != 6) ||
        std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
        std::cerr
            << "usage: " << argv[0]
            << " out.sql table.ini SIZE_MB NAMES [standard|varied|extended|copy|procedures]\n";
        return 2;
    }
    // The size is read as a fraction, so "1.5" gives 1572864 bytes; it is a target that the script
    // may exceed.
    const size_t targetSize = static_cast<size_t>(std::stod(argv[3]) * 1024 * 1024);
    const size_t nameCount = std::stoul(argv[4]);
    const TGeneratedScript generated = GenerateScript(shape, targetSize, nameCount);

    std::string ini = "[General]\r\nmax_len = 31\r\nspacing = 42\r\n\r\n[LongStrings]\r\n";
    // Each name is padded to 42 characters, the spacing value written above, so that the equals
    // signs line up. The max keeps a longer name whole, where a plain resize to 42 would cut it
    // and the key would no longer match the script.
    for (const auto& [name, shortName] : generated.Table) {
        std::string key = name;
        key.resize(std::max<size_t>(key.size(), 42), ' ');
        ini += key + " = " + shortName + "\r\n";
    }
    // Binary mode keeps the line ends as generated: some shapes use "\r\n", others "\n".
    std::ofstream(argv[1], std::ios::binary) << generated.Script;
    std::ofstream(argv[2], std::ios::binary) << ini;
    std::printf("%s: %.1f MB, %zu long names\n", argv[1],
                double(generated.Script.size()) / (1024 * 1024), generated.Table.size());
    return 0;
}
