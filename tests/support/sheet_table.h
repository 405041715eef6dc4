// The TEXT entities of a drawn DXF sheet and the profile sheet's table
// read back from them, row by row, as a person reads the printed sheet.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/sysutils.h"

// A text of the drawing file and where it stands.
struct placed_text {
    double x, y;
    std::string text;
};

// The TEXT entities of a DXF file.
inline std::vector<placed_text> texts_of(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    std::vector<placed_text> out;
    std::string type;
    placed_text t{};
    const auto close = [&] {
        if (type == "TEXT") out.push_back(t);
    };
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = Trim(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == "0") {
            close();
            type = value;
            t = {};
        } else if (code == "1") t.text = value;
        else if (code == "10") t.x = StrToFloat(value);
        else if (code == "20") t.y = StrToFloat(value);
    }
    close();
    return out;
}

// The profile sheet's table: each row's texts left to right, by the row's
// heading. A row's texts stand within half a row's height of its heading.
class sheet_table {
public:
    explicit sheet_table(const std::string& path) : texts_(texts_of(path)) {}

    std::vector<std::string> row(const std::string& heading) const {
        const placed_text* head = nullptr;
        for (const placed_text& t : texts_)
            if (t.text == heading) head = &t;
        if (!head) {
            ADD_FAILURE() << "no row " << cp1250_to_utf8(heading);
            return {};
        }
        std::vector<placed_text> in_row;
        for (const placed_text& t : texts_)
            if (&t != head && t.x > head->x + 1000 && std::abs(t.y - head->y) < 500) in_row.push_back(t);
        std::stable_sort(in_row.begin(), in_row.end(),
                         [](const placed_text& a, const placed_text& b) { return a.x < b.x; });
        std::vector<std::string> out;
        for (const placed_text& t : in_row) out.push_back(t.text);
        return out;
    }

private:
    std::vector<placed_text> texts_;
};

using row_texts = std::vector<std::string>;
