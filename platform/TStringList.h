// An ordered list of byte strings: editor lines, INI text, tokens, the command-line table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](int index) const { return lines_[static_cast<size_t>(index)]; }
    std::string& operator[](int index) { return lines_[static_cast<size_t>(index)]; }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    void Assign(const TStringList& other) { lines_ = other.lines_; }

    // Every line followed by CR LF, the last one too.
    std::string Text() const;
    // Replaces the lines by the text split at CR LF, CR or LF; a break at the very end adds no
    // empty line.
    void SetText(std::string_view text);

    // For name=value lines: the text after the first "=" of the first line whose name equals
    // `name` ignoring a-z case; empty when none does.
    std::string Values(std::string_view name) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<std::string> lines_;
};
