// The TEXT entities of a drawn DXF sheet and the profile sheet's table
// read back from them, row by row, as a person reads the printed sheet.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A text of a drawing file and where it stands.
struct placed_text {
    double x = 0, y = 0;
    std::string text;
};

// The TEXT entities of a DXF file.
std::vector<placed_text> texts_of(const std::string& path);

// The band table of a profile sheet: a row's texts by the row's heading.
class sheet_table {
public:
    explicit sheet_table(const std::string& path) : texts_(texts_of(path)) {}
    explicit sheet_table(std::vector<placed_text> texts) : texts_(std::move(texts)) {}

    // The row's texts left to right; a row's texts stand within half a
    // row's height of its heading, right of it. Fails the test when no
    // heading reads `heading`.
    std::vector<std::string> row(const std::string& heading) const;
    // The same with where they stand; an empty list when no heading starts
    // with `prefix` (and ends with `suffix`).
    std::vector<placed_text> placed_row(const std::string& prefix, const std::string& suffix = {}) const;
    // The heading that starts with `prefix` (and ends with `suffix`), empty
    // when none does.
    std::string heading(const std::string& prefix, const std::string& suffix = {}) const;
    // The heading of the node names' row, whose neighbours give the rows'
    // height ("Węzeł" unless said).
    void node_heading(const std::string& prefix) { node_heading_ = prefix; }
    const std::vector<placed_text>& texts() const { return texts_; }
    // Takes as headings only texts left of x (where the profile starts): a
    // node's comment over the profile may begin as a heading does.
    void headings_left_of(double x) { headings_left_of_ = x; }

private:
    double headings_left_of_ = 1e300;
    std::string node_heading_;
    const placed_text* heading_text(const std::string& prefix, const std::string& suffix = {}) const;
    double half_row() const;
    std::vector<placed_text> texts_;
};

using row_texts = std::vector<std::string>;
