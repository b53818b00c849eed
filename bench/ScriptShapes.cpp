/*
 * Builds SQL scripts of several shapes, filled with long names, together with a table of short
 * names for them. One seeded random generator is passed through all steps, so the order of the
 * draws shapes the result: first the long names, then the tables that use them up, then the
 * script, and last the order of the name table. Adding or moving a draw changes what comes after
 * it. Each shape's function appends whole statements until the target size is reached, so a script
 * ends complete and usually somewhat over the target.
 */
#include "bench/ScriptShapes.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>

namespace {

// Each word has a single capital, at its start; ShortName relies on this to take one initial for
// each word.
constexpr const char* Words[] = {
    "Customer", "Order",      "Invoice",   "Line",      "Item",       "Description", "Shipping",
    "Address",  "Historic",   "Archive",   "Reference", "Number",     "Identifier",  "Supplier",
    "Payment",  "Schedule",   "Warehouse", "Inventory", "Adjustment", "Category",    "Discount",
    "Employee", "Department", "Contract",  "Delivery",  "Account",    "Balance",     "Summary"};
// GenerateScript appends the column's index to these, so a short name drawn twice in one table
// still gives two different columns.
constexpr const char* ShortColumns[] = {"ID",   "Qty",   "Price", "Name", "Code", "Notes",
                                        "Date", "Total", "Flag",  "Rate", "City", "Memo"};
// Value compares these strings literally. A type it does not test for, here VARCHAR(50) and MEMO,
// gets a quoted text.
constexpr const char* Types[] = {"INTEGER", "VARCHAR(50)", "DOUBLE", "DATETIME", "MEMO", "BIT"};

// The source of all randomness in the script, passed by reference so that the draws go on in one
// sequence; a copy would repeat them.
class TGenerator {
public:
    explicit TGenerator(uint64_t seed) : Random(seed) {}

    // Gives 0 to n - 1, and n must not be 0. The remainder is taken directly because the numbers
    // of mt19937_64 are fixed by the standard, while those of the library's distributions may
    // differ between implementations.
    size_t Below(size_t n) { return static_cast<size_t>(Random() % n); }

    // Returns different names of at least 32 characters, over the max_len of 31 that the INI file
    // gets. "CustomerOrderInvoiceLineItem" has 28, so one more word is added. The longest word has
    // 11 letters, so a name built from nothing ends at 42 at most; one that extends another can be
    // longer.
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
            // A name drawn before is dropped and the loop draws again, so the result has exactly
            // count names. The set finds repeats, while the vector keeps the order of drawing.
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
        // The ranges keep each date real without a calendar: years 2010 to 2024, months 01 to 09
        // and days 10 to 19, as in "#2013-04-17#".
        if (type == "DATETIME")
            return "#20" + std::to_string(10 + Below(15)) + "-0" + std::to_string(1 + Below(9)) +
                   "-1" + std::to_string(Below(10)) + "#";
        if (type == "BIT")
            return Below(2) ? "True" : "False";
        std::string text = "'";
        // Three to eight words; n counts down, so the last word, at n = 1, gets no space after it.
        for (size_t n = 3 + Below(6); n > 0; --n)
            text += std::string(Words[Below(std::size(Words))]) + (n > 1 ? " " : "");
        return text + "'";
    }

private:
    std::mt19937_64 Random;
};

// Columns and Types run in parallel: entry c of one belongs to entry c of the other, and the
// script functions index both with the same c.
struct TTable {
    std::string Name;
    std::vector<std::string> Columns;
    std::vector<std::string> Types;
    bool Quoted;
};

// Nothing is escaped inside the quotes; the names made here consist of letters, digits and
// underscores.
std::string Quote(const std::string& name, bool quoted) {
    return quoted ? "\"" + name + "\"" : name;
}

// The short name a user might write: the initials of the words and a number.
std::string ShortName(const std::string& name, size_t index) {
    std::string initials;
    for (char c : name)
        if (c >= 'A' && c <= 'Z')
            initials += c;
    // "CustomerOrderInvoice" with index 7 becomes "COI_7". Many names share their initials, so the
    // index is what keeps the short names apart. Cutting the initials at 20 leaves room for the
    // underscore and ten digits within 31 characters.
    return initials.substr(0, 20) + "_" + std::to_string(index);
}

std::string StandardScript(const std::vector<TTable>& tables, TGenerator& generate,
                           size_t targetSize) {
    // All tables are created before the first INSERT, whatever the target size; with many names
    // the definitions alone can exceed it, and then no INSERT follows.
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
        // Walks the same columns as the list above, so each value matches its column's place and
        // type.
        for (size_t c = 0; c < table.Columns.size(); ++c)
            line += (c ? ", " : "") + generate.Value(table.Types[c]);
        script += line + ");\r\n";
    }
    return script;
}

std::string Backticked(const std::string& name) {
    return "`" + name + "`";
}

// A string value of the shape: a MySQL dump escapes quotes with a backslash; now and then a value
// holds a long name, as logs and migration tables do.
std::string ShapedValue(TGenerator& generate, const std::vector<std::string>& longNames,
                        bool backslash) {
    // The result starts and ends with a quote, which CopyScript counts on when it strips both. One
    // value in eight mentions a long name inside the string, and one in four holds an escaped
    // quote, as in 'see ... Order''s 512'.
    std::string text = "'";
    if (generate.Below(8) == 0)
        text += "see " + longNames[generate.Below(longNames.size())] + " ";
    text += Words[generate.Below(std::size(Words))];
    if (generate.Below(4) == 0)
        text += backslash ? "\\'s" : "''s";
    return text + " " + std::to_string(generate.Below(1000)) + "'";
}

std::string VariedScript(const std::vector<TTable>& tables,
                         const std::vector<std::string>& longNames, TGenerator& generate,
                         size_t targetSize) {
    std::string script;
    // Each line its own table name and a column list of its own choosing, so that few lines
    // share their first bytes.
    while (script.size() < targetSize) {
        const TTable& table = tables[generate.Below(tables.size())];
        const bool quoted = generate.Below(2) == 0;
        std::string line = "INSERT INTO " + Quote(table.Name, quoted) +
                           std::to_string(generate.Below(1000)) + " (";
        // Gives from 2 columns up to all of them: with 6 columns, Below(5) adds 0 to 4.
        const size_t columns = 2 + generate.Below(table.Columns.size() - 1);
        size_t first = generate.Below(table.Columns.size());
        // The columns are taken in a circle from a random first one: of 6 columns, 3 from index 4
        // are 4, 5 and 0. As there are never more than the table has, none appears twice.
        for (size_t c = 0; c < columns; ++c)
            line += (c ? ", " : "") +
                    Quote(table.Columns[(first + c) % table.Columns.size()], generate.Below(2));
        line += ") VALUES (";
        for (size_t c = 0; c < columns; ++c)
            line += (c ? ", " : "") + ShapedValue(generate, longNames, false);
        script += line + ");\r\n";
    }
    return script;
}

std::string ExtendedScript(const std::vector<TTable>& tables,
                           const std::vector<std::string>& longNames, TGenerator& generate,
                           size_t targetSize) {
    std::string script = "/*!40101 SET NAMES utf8mb4 */;\n";
    // Goes through the tables in turn, and round again if the target is not reached. From the
    // second round on, t is appended to the name: with 10 tables, t = 12 uses table 2 and appends
    // "12", so a round does not reuse the names of the first.
    for (size_t t = 0; script.size() < targetSize; ++t) {
        const TTable& table = tables[t % tables.size()];
        const std::string name =
            Backticked(table.Name + (t < tables.size() ? "" : std::to_string(t)));
        script += "DROP TABLE IF EXISTS " + name + ";\nCREATE TABLE " + name + " (\n";
        for (size_t c = 0; c < table.Columns.size(); ++c)
            script += "  " + Backticked(table.Columns[c]) + " varchar(255)" +
                      (c + 1 < table.Columns.size() ? ",\n" : "\n");
        script += ") ENGINE=InnoDB;\n/*!40000 ALTER TABLE " + name + " DISABLE KEYS */;\n";
        std::string line = "INSERT INTO " + name + " VALUES ";
        // From a target of 4 MiB on, the INSERT line has 1 to 1.5 MiB. A target of 1 MiB gives
        // about a quarter to a half of it, so that even a small script is not one single line. The
        // + 1 keeps the argument of Below above 0 for tiny targets.
        const size_t lineSize =
            std::min<size_t>(size_t{1} << 20, targetSize / 4 + 1) +
            generate.Below(std::min<size_t>(size_t{1} << 19, targetSize / 4 + 1));
        // Rows are added whole until the size is reached; the flag puts a comma before each row
        // but the first.
        for (bool first = true; line.size() < lineSize; first = false) {
            line += first ? "(" : ",(";
            for (size_t c = 0; c < table.Columns.size(); ++c)
                line += (c ? "," : "") + ShapedValue(generate, longNames, true);
            line += ")";
        }
        script += line + ";\n/*!40000 ALTER TABLE " + name + " ENABLE KEYS */;\n";
    }
    return script;
}

std::string CopyScript(const std::vector<TTable>& tables, const std::vector<std::string>& longNames,
                       TGenerator& generate, size_t targetSize) {
    std::string script = "SET client_encoding = 'UTF8';\n\n";
    for (size_t t = 0; script.size() < targetSize; ++t) {
        const TTable& table = tables[t % tables.size()];
        const std::string name = "public." + Quote(table.Name, table.Quoted) +
                                 (t < tables.size() ? "" : std::to_string(t));
        script += "CREATE TABLE " + name + " (\n";
        std::string columns;
        // The definition and the column list for COPY are built in one loop, which keeps them in
        // the same order as the values below.
        for (size_t c = 0; c < table.Columns.size(); ++c) {
            script += "    " + Quote(table.Columns[c], table.Quoted) + " text" +
                      (c + 1 < table.Columns.size() ? ",\n" : "\n");
            columns += (c ? ", " : "") + Quote(table.Columns[c], table.Quoted);
        }
        script += ");\n\nCOPY " + name + " (" + columns + ") FROM stdin;\n";
        // Each table gets 200 to 2199 rows, and the target size is checked only between tables.
        for (size_t rows = 200 + generate.Below(2000); rows > 0; --rows) {
            for (size_t c = 0; c < table.Columns.size(); ++c) {
                // COPY data has no quotes around its values, so the first and last characters go.
                // The values contain no tabs or line breaks, so the tab can separate them without
                // escaping.
                std::string value = ShapedValue(generate, longNames, false);
                script += (c ? "\t" : "") + value.substr(1, value.size() - 2);
            }
            script += "\n";
        }
        // A line with just "\." ends the data of COPY; what follows it is SQL again.
        script += "\\.\n\nALTER TABLE ONLY " + name + " ADD CONSTRAINT " +
                  Quote(table.Name + "_pkey", table.Quoted) + " PRIMARY KEY (" +
                  Quote(table.Columns[0], table.Quoted) + ");\n\n";
    }
    return script;
}

std::string ProceduresScript(const std::vector<TTable>& tables,
                             const std::vector<std::string>& longNames, TGenerator& generate,
                             size_t targetSize) {
    std::string script;
    // The number in the name keeps the procedures apart. A procedure is finished once begun, with
    // 50 to 249 UPDATE statements.
    for (size_t p = 0; script.size() < targetSize; ++p) {
        script += "CREATE PROCEDURE Proc" + std::to_string(p) + " AS\nBEGIN\n";
        for (size_t statements = 50 + generate.Below(200); statements > 0; --statements) {
            const TTable& table = tables[generate.Below(tables.size())];
            const std::string& column = table.Columns[generate.Below(table.Columns.size())];
            // A quarter of the statements get a block comment before them, a quarter a line
            // comment and half none. So long names also stand in comments, unquoted, next to the
            // same kind of names in code.
            switch (generate.Below(4)) {
            case 0:
                script += "    /* keeps " + column + " of " + table.Name + " in step */\n";
                break;
            case 1:
                script += "    -- " + longNames[generate.Below(longNames.size())] + "\n";
                break;
            default:
                break;
            }
            script += "    UPDATE " + Quote(table.Name, table.Quoted) + " SET " +
                      Quote(column, table.Quoted) + " = " +
                      ShapedValue(generate, longNames, false) + " WHERE " +
                      Quote(table.Columns[0], table.Quoted) + " = @id" +
                      std::to_string(statements) + ";\n";
        }
        script += "END;\nGO\n\n";
    }
    return script;
}

// Expects a shape from ScriptShapes other than "standard", which GenerateScript handles itself. An
// unknown one would end up as procedures.
std::string ShapedScript(const std::string& shape, const std::vector<TTable>& tables,
                         const std::vector<std::string>& longNames, TGenerator& generate,
                         size_t targetSize) {
    if (shape == "varied")
        return VariedScript(tables, longNames, generate, targetSize);
    if (shape == "extended")
        return ExtendedScript(tables, longNames, generate, targetSize);
    if (shape == "copy")
        return CopyScript(tables, longNames, generate, targetSize);
    return ProceduresScript(tables, longNames, generate, targetSize);
}

} // namespace

// The program's argument is checked against this list, so a new shape needs its name here as well
// as a branch in ShapedScript.
const std::vector<std::string>& ScriptShapes() {
    static const std::vector<std::string> shapes{"standard", "varied", "extended", "copy",
                                                 "procedures"};
    return shapes;
}

TGeneratedScript GenerateScript(const std::string& shape, size_t targetSize, size_t nameCount) {
    // The seed depends on the name count alone, and names and tables are drawn before the script.
    // Two shapes or sizes with the same count therefore share the same names and tables.
    TGenerator generate(20240601 + nameCount);
    std::vector<std::string> longNames = generate.LongNames(nameCount);
    // Tables of 6 to 14 columns, two to four of them long, a third of the tables long-named.
    std::vector<TTable> tables;
    // Ends when the long names are used up, each having served once as a table or a column. Every
    // table takes at least one, since its first column is a long one while names are left.
    for (size_t next = 0; next < longNames.size();) {
        TTable table;
        table.Quoted = generate.Below(10) < 7;
        table.Name = generate.Below(3) == 0 ? longNames[next++]
                                            : std::string("Tbl") + std::to_string(tables.size());
        size_t columns = 6 + generate.Below(9);
        size_t longColumns = 2 + generate.Below(3);
        for (size_t c = 0; c < columns; ++c) {
            // When the names run out within a table, the rest of its columns are short ones, so
            // the last table may have fewer long columns.
            if (c < longColumns && next < longNames.size())
                table.Columns.push_back(longNames[next++]);
            else
                table.Columns.push_back(ShortColumns[generate.Below(std::size(ShortColumns))] +
                                        std::to_string(c));
            table.Types.push_back(Types[generate.Below(std::size(Types))]);
        }
        // Moves the first column to the end: long, long, short, short becomes long, short, short,
        // long. Lists thus have a long name at both ends as a rule. The types stay in place, which
        // does no harm as they were drawn at random.
        std::rotate(table.Columns.begin(), table.Columns.begin() + 1, table.Columns.end());
        tables.push_back(table);
    }

    TGeneratedScript generated;
    generated.Script = shape == "standard"
                           ? StandardScript(tables, generate, targetSize)
                           : ShapedScript(shape, tables, longNames, generate, targetSize);
    // The table lists the names in random order.
    std::vector<size_t> order(longNames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Shuffles by swapping each place, from the last down, with a random one at or before it. This
    // happens after the script is built, so these draws do not affect its text.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[generate.Below(i)]);
    // The short name is numbered by the name's index in longNames, not by its place in the
    // shuffled table.
    for (size_t i : order)
        generated.Table.emplace_back(longNames[i], ShortName(longNames[i], i));
    return generated;
}
