// Writes a deterministic exported script (CREATE TABLE and INSERT INTO statements, CR LF lines,
// quoted and unquoted names, a share of them longer than 31 characters) and the translate table
// that shortens its long names, as an INI file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* Words[] = {
    "Customer", "Order",      "Invoice",   "Line",      "Item",       "Description", "Shipping",
    "Address",  "Historic",   "Archive",   "Reference", "Number",     "Identifier",  "Supplier",
    "Payment",  "Schedule",   "Warehouse", "Inventory", "Adjustment", "Category",    "Discount",
    "Employee", "Department", "Contract",  "Delivery",  "Account",    "Balance",     "Summary"};
constexpr const char* ShortColumns[] = {"ID",   "Qty",   "Price", "Name", "Code", "Notes",
                                        "Date", "Total", "Flag",  "Rate", "City", "Memo"};
constexpr const char* Types[] = {"INTEGER", "VARCHAR(50)", "DOUBLE", "DATETIME", "MEMO", "BIT"};

class TGenerator {
public:
    explicit TGenerator(uint64_t seed) : Random(seed) {}

    size_t Below(size_t n) { return static_cast<size_t>(Random() % n); }

    std::vector<std::string> LongNames(size_t count) {
        std::set<std::string> seen;
        std::vector<std::string> names;
        while (names.size() < count) {
            std::string name;
            // A few names extend another one, as tables and their backups or detail columns do.
            if (!names.empty() && Below(20) == 0)
                name = names[Below(names.size())] + Words[Below(std::size(Words))];
            while (name.size() <= 31)
                name += Words[Below(std::size(Words))];
            if (seen.insert(name).second)
                names.push_back(name);
        }
        return names;
    }

    std::string Value(const std::string& type) {
        if (type == "INTEGER")
            return std::to_string(Below(100000));
        if (type == "DOUBLE")
            return std::to_string(Below(10000)) + "." + std::to_string(Below(100));
        if (type == "DATETIME")
            return "#20" + std::to_string(10 + Below(15)) + "-0" + std::to_string(1 + Below(9)) +
                   "-1" + std::to_string(Below(10)) + "#";
        if (type == "BIT")
            return Below(2) ? "True" : "False";
        std::string text = "'";
        for (size_t n = 3 + Below(6); n > 0; --n)
            text += std::string(Words[Below(std::size(Words))]) + (n > 1 ? " " : "");
        return text + "'";
    }

private:
    std::mt19937_64 Random;
};

struct TTable {
    std::string Name;
    std::vector<std::string> Columns;
    std::vector<std::string> Types;
    bool Quoted;
};

std::string Quote(const std::string& name, bool quoted) {
    return quoted ? "\"" + name + "\"" : name;
}

// The short name a user might write: the initials of the words and a number.
std::string ShortName(const std::string& name, size_t index) {
    std::string initials;
    for (char c : name)
        if (c >= 'A' && c <= 'Z')
            initials += c;
    return initials.substr(0, 20) + "_" + std::to_string(index);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " out.sql table.ini SIZE_MB NAMES\n";
        return 2;
    }
    const size_t targetSize = static_cast<size_t>(std::stod(argv[3]) * 1024 * 1024);
    const size_t nameCount = std::stoul(argv[4]);
    TGenerator generate(20240601 + nameCount);
    std::vector<std::string> longNames = generate.LongNames(nameCount);

    // Tables of 6 to 14 columns, two to four of them long, a third of the tables long-named.
    std::vector<TTable> tables;
    for (size_t next = 0; next < longNames.size();) {
        TTable table;
        table.Quoted = generate.Below(10) < 7;
        table.Name = generate.Below(3) == 0 ? longNames[next++]
                                            : std::string("Tbl") + std::to_string(tables.size());
        size_t columns = 6 + generate.Below(9);
        size_t longColumns = 2 + generate.Below(3);
        for (size_t c = 0; c < columns; ++c) {
            if (c < longColumns && next < longNames.size())
                table.Columns.push_back(longNames[next++]);
            else
                table.Columns.push_back(ShortColumns[generate.Below(std::size(ShortColumns))] +
                                        std::to_string(c));
            table.Types.push_back(Types[generate.Below(std::size(Types))]);
        }
        std::rotate(table.Columns.begin(), table.Columns.begin() + 1, table.Columns.end());
        tables.push_back(table);
    }

    std::string script = "-- exported script, generated for the benchmark\r\n\r\n";
    for (const TTable& table : tables) {
        script += "CREATE TABLE " + Quote(table.Name, table.Quoted) + "\r\n(\r\n";
        for (size_t c = 0; c < table.Columns.size(); ++c)
            script += "\t" + Quote(table.Columns[c], table.Quoted) + " " + table.Types[c] +
                      (c + 1 < table.Columns.size() ? ",\r\n" : "\r\n");
        script += ");\r\n\r\n";
    }
    while (script.size() < targetSize) {
        const TTable& table = tables[generate.Below(tables.size())];
        std::string line = "INSERT INTO " + Quote(table.Name, table.Quoted) + " (";
        for (size_t c = 0; c < table.Columns.size(); ++c)
            line += (c ? ", " : "") + Quote(table.Columns[c], table.Quoted);
        line += ") VALUES (";
        for (size_t c = 0; c < table.Columns.size(); ++c)
            line += (c ? ", " : "") + generate.Value(table.Types[c]);
        script += line + ");\r\n";
    }

    std::string ini = "[General]\r\nmax_len = 31\r\nspacing = 42\r\n\r\n[LongStrings]\r\n";
    std::vector<size_t> order(longNames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[generate.Below(i)]);
    for (size_t i : order) {
        std::string key = longNames[i];
        key.resize(std::max<size_t>(key.size(), 42), ' ');
        ini += key + " = " + ShortName(longNames[i], i) + "\r\n";
    }

    std::ofstream(argv[1], std::ios::binary) << script;
    std::ofstream(argv[2], std::ios::binary) << ini;
    std::printf("%s: %.1f MB, %zu tables, %zu long names\n", argv[1],
                double(script.size()) / (1024 * 1024), tables.size(), longNames.size());
    return 0;
}
