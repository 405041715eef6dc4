// Document generation: the template header, the block tree and its
// repetition, the line expander and the document files.
#include "files/wydruki.h"

#include <algorithm>
#include <cmath>

#include "files/document_print.h"
#include "files/utils.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/pairs.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/sysutils.h"

namespace {

// The set that sources() hands out: the one given to set_template_sources, or this default object
// while that pointer is null.
template_sources g_default_sources;
template_sources* g_sources = nullptr;

// Opening and closing markers of a repeat block. Every block search in this file compares them
// with a lower-cased copy of the text.
const std::string open_marker = std::string(1, block_open) + "_";
const std::string close_marker = std::string(1, block_open) + "/";

// Joins with "\r\n" between lines and none after the last; an empty list gives an empty text.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Tells an item number, as the replicator writes it, from a block name such as "mat" or from the
// empty text of a piece between blocks.
bool begins_with_digit(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// The item a node's text stands for: its leading digits (0 without any).
int item_of(const std::string& text) {
    // The digit loop stops once n passes 100000000, so the next n * 10 + digit is at most
    // 1000000009 and fits in an int. "12ab" gives 12.
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || n > 100000000) break;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

// --- the block tree -------------------------------------------------------------

int block_tree::end_of(int pos) const {
    // Nodes are kept in pre-order with a depth, so a node's subtree is the run after it with a
    // deeper level. For levels 0,1,2,1,0, end_of(0) is 4.
    const int level = nodes_[static_cast<std::size_t>(pos)].level;
    int e = pos + 1;
    while (e < size() && nodes_[static_cast<std::size_t>(e)].level > level) ++e;
    return e;
}

// The parent is the nearest earlier node one level up or higher; -1 for a top-level node.
int block_tree::parent_of(int pos) const {
    const int level = nodes_[static_cast<std::size_t>(pos)].level;
    for (int p = pos - 1; p >= 0; --p)
        if (nodes_[static_cast<std::size_t>(p)].level < level) return p;
    return -1;
}

// A child goes at the end of its parent's subtree, and a top-level node at the end of the tree.
// Nodes after it move one place on, but the parent's own position does not change.
int block_tree::add(int parent, std::string text, std::string data) {
    const int at = parent < 0 ? size() : end_of(parent);
    const int level = parent < 0 ? 0 : nodes_[static_cast<std::size_t>(parent)].level + 1;
    nodes_.insert(nodes_.begin() + at, block_node{std::move(text), std::move(data), level});
    return at;
}

// Removes the node together with its whole subtree.
void block_tree::erase(int pos) { nodes_.erase(nodes_.begin() + pos, nodes_.begin() + end_of(pos)); }

// Before pos, puts one node per text, each with pos's data and level and followed by copies of
// pos's descendants at most three levels deeper. pos itself moves on by the number of nodes
// inserted. With texts "0","1" and pos relabelled "2", the order becomes 0, 1, 2.
void block_tree::insert_copies(int pos, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    const int level = nodes_[static_cast<std::size_t>(pos)].level;
    std::vector<block_node> below;
    for (int i = pos + 1, e = end_of(pos); i < e; ++i)
        if (nodes_[static_cast<std::size_t>(i)].level <= level + 3)
            below.push_back(nodes_[static_cast<std::size_t>(i)]);
    std::vector<block_node> copies;
    copies.reserve(texts.size() * (below.size() + 1));
    for (const std::string& t : texts) {
        copies.push_back({t, nodes_[static_cast<std::size_t>(pos)].data, level});
        copies.insert(copies.end(), below.begin(), below.end());
    }
    nodes_.insert(nodes_.begin() + pos, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
}

// --- the engine and the sources ---------------------------------------------------

template_engine& engine_of(Ttskojarzone& form) {
    // The engine is created on first use, and every later call on the same form shares it: the
    // rich text, the tree and the language.
    if (!form.engine) form.engine = std::make_shared<template_engine>();
    return *form.engine;
}

template_sources& sources() { return g_sources ? *g_sources : g_default_sources; }

// Only a pointer is kept, so the object has to stay alive while it is set; passing nullptr
// restores the defaults.
void set_template_sources(template_sources* s) { g_sources = s; }

// --- value formats ------------------------------------------------------------------

std::string fmt_f(double x) { return fixed_text(2, x); }
std::string fmt_fixed(int decimals, double x) { return fixed_text(decimals, x); }
// The shortest of fixed and exponent notation, as printf's %g chooses.
std::string fmt_g(double x) { return Format("%g", {x}); }
std::string fmt_d(int64_t x) { return IntToStr(x); }

// The number of decimals comes from the model's table for the column kind, indexed through
// index_of.
std::string col(column_kind k, double x) {
    return fmt_fixed(model().column_kind_decimals[static_cast<std::size_t>(index_of(k))], x);
}

// The pair is handed to zlacz with the decimals of its column kind, as col does for a single
// value.
std::string pair(column_kind k, const value_pair& p) {
    return zlacz(model().column_kind_decimals[static_cast<std::size_t>(index_of(k))], p);
}

// nullptr outside the list, which includes the -1 that enclosing_item gives when there is no item.
odcinek* profile_of(int index) {
    auto& profiles = model().profiles;
    return index >= 0 && index < static_cast<int>(profiles.size()) ? &profiles[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

// nullptr when either the profile or the node index is out of range.
wezel* node_of(int profile, int node) {
    odcinek* p = profile_of(profile);
    if (!p || node < 0 || node >= static_cast<int>(p->nodes.size())) return nullptr;
    return &p->nodes[static_cast<std::size_t>(node)];
}

// --- the line expander ----------------------------------------------------------------

void Ttskojarzone::wypelnij_linie(const std::string& line, const std::string& doc_type, int i0, int i1, int i2, int i3,
                                  std::string& result) {
    // Only "rtf" documents also build rich text; for other types re stays null and nothing is
    // inserted into it.
    const bool rich = doc_type == "rtf";
    rtf_document* re = rich ? &engine_of(*this).re : nullptr;
    std::string out;
    std::string_view rest = line;
    std::string name, value;
    // "~" only ends a variable's name: the rich text, like the result, has
    // none of them.
    std::string piece;
    // Plain text goes in unbolded and substituted values in bold, each without its "~".
    const auto insert = [&](std::string_view text, bool bold) {
        piece.assign(text);
        std::erase(piece, '~');
        re->insert(piece, bold);
    };
    // Each pass takes the text up to the next "@_", then the value of the name after it. The name
    // is looked up only when it is not empty; an empty one adds no value and just skips the two
    // marker characters.
    for (std::size_t p = rest.find("@_"); p != std::string_view::npos; p = rest.find("@_")) {
        tag_name_after(rest, "@_", name);
        value.clear();
        if (!name.empty()) zamien(name, i0, i1, i2, i3, value);
        if (re) {
            insert(rest.substr(0, p), false);
            insert(value, true);
        }
        out.append(rest.substr(0, p));
        out += value;
        // Moves past the marker and the name. std::min keeps the cut inside the text. For "A@_x B"
        // with the name "x", out becomes "A", then the value, then " B".
        rest = rest.substr(std::min(rest.size(), p + name.size() + 2));
    }
    // The rest of the line after its last variable, then the line break that ends every expanded
    // line of rich text.
    if (re) {
        insert(rest, false);
        re->insert("\r\n");
    }
    out.append(rest);
    std::erase(out, '~');
    result = std::move(out);
}

// Convenience form returning the expanded line; the header reader uses it for the file name.
std::string Ttskojarzone::wypelnij_linie(const std::string& line, const std::string& doc_type, int i0, int i1, int i2,
                                         int i3) {
    std::string result;
    wypelnij_linie(line, doc_type, i0, i1, i2, i3, result);
    return result;
}

// --- the header -------------------------------------------------------------------------

void Ttskojarzone::info_plik(const std::string& path, head_info& info) {
    // Defaults: the file name as the title, type "rtf", the file name "document" and the rich
    // text's current font. They stay when the file or its "<HEADER>" is missing.
    const rtf_document& re = engine_of(*this).re;
    info = head_info{};
    info.title = ExtractFileName(path);
    info.doc_type = "rtf";
    info.file_name = "document";
    info.font_name = re.font_name;
    info.font_size = static_cast<uint8_t>(re.font_size);
    info.path = path;
    if (!FileExists(path)) return;
    const std::vector<std::string> lines = read_lines(path);
    // Pos counts from 1 and gives 0 when the text is absent, so > 0 means some line holds
    // "<HEADER>".
    if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return Pos("<HEADER>", l) > 0; })) return;
    std::string tag, value;
    bool in_value = false;
    const auto store = [&] {
        in_value = false;
        if (tag == "<TITLE>") info.title = value;
        else if (tag == "<VER>") info.ver = value;
        else if (tag == "<FONT_SIZE>") {
            // A size that is no whole number from 1 to 255 keeps the default:
            // one bad template must not empty the chooser's list.
            int size = 0;
            if (TryStrToInt(value, size) && size >= 1 && size <= 255) info.font_size = static_cast<uint8_t>(size);
        } else if (tag == "<FONT_NAME>") info.font_name = value;
        else if (tag == "<LANGUAGE>") info.language = LowerCase(Trim(value));
        else if (tag == "<TYPE>") info.doc_type = value.substr(0, std::min<std::size_t>(3, value.size()));
        else if (tag == "<FILE_NAME>")
            info.file_name = wypelnij_linie(value, info.doc_type == "rtf" ? "txt" : info.doc_type, 0, 0, 0, 0);
    };
    for (const std::string& line : lines) {
        // Counts every line up to and including the one holding "</HEADER>", or every line when
        // there is none. make_document drops this many leading lines.
        ++info.header_lines;
        const bool ends = Pos("</HEADER>", line) > 0;
        // Only lines without "//" anywhere are read; a line that holds "//" counts towards
        // header_lines but gives no value.
        if (Pos("//", line) == 0) {
            // The tag runs from the first "<" to the first ">", and a closing "</TITLE>" is turned
            // into "<TITLE>". A line with no angle brackets keeps the previous tag, so it
            // continues that value.
            const std::size_t lt = line.find('<'), gt = line.find('>');
            if (lt != std::string::npos && gt != std::string::npos) {
                tag = gt >= lt ? line.substr(lt, gt - lt + 1) : std::string();
                if (tag.size() > 1 && tag[1] == '/') tag.erase(1, 1);
            }
            const std::string closing = tag.empty() ? std::string() : "</" + tag.substr(1);
            const std::size_t open_at = tag.empty() ? std::string::npos : line.find(tag);
            if (open_at != std::string::npos) {
                // The value is what follows the opening tag, up to the closing tag or the end of
                // the line. A value closed on its own line is stored at once.
                const std::string rest = line.substr(open_at + tag.size());
                const std::size_t close_at = rest.find(closing);
                value = rest.substr(0, close_at);
                in_value = true;
                if (close_at != std::string::npos) store();
            } else if (in_value) {
                const std::size_t close_at = closing.empty() ? std::string::npos : line.find(closing);
                value += line.substr(0, close_at);
                if (close_at != std::string::npos) store();
            }
        }
        // Stops after processing the line that closes the header.
        if (ends) break;
    }
}

// --- splitting and building the tree ---------------------------------------------------------

void Ttskojarzone::wyciagnij_tag(const std::string& text, tag_result& result) {
    // Starts over from the whole text, so nothing of an earlier result is left behind.
    result = tag_result{text, {}, {}, {}};
    // Positions found in the lower-cased copy hold for the original, because lower-casing a
    // single-byte text keeps its length.
    const std::string lower = LowerCase(text);
    const std::size_t p = lower.find(open_marker);
    if (p == std::string::npos) return;
    result.before = Trim(std::string_view(text).substr(0, p));
    tag_name_after(text, open_marker, result.name);
    // Skips the two marker characters, the name and one more character. For a block named "mat"
    // that is six characters.
    const std::string rest = text.substr(std::min(text.size(), p + 2 + result.name.size() + 1));
    const std::string closing = close_marker + result.name + std::string(1, block_close);
    const std::size_t c = LowerCase(rest).find(closing);
    // With no closing marker, content and after stay empty, and drzewo_kreator's loop ends at this
    // block.
    if (c == std::string::npos) return;
    result.content = rest.substr(0, c);
    // The first closing marker of the same name ends the content; before and after are trimmed of
    // blanks.
    result.after = Trim(std::string_view(rest).substr(c + closing.size()));
}

// Adds the blocks of source under parent, in order: the text before a block as a node with empty
// text, the block as a node named after it holding its content up to the first nested block, and
// the nested part through recursion under that block.
void Ttskojarzone::drzewo_kreator(const std::string& source, int parent) {
    block_tree& tree = engine_of(*this).tree;
    std::string text = source;
    tag_result t;
    while (LowerCase(text).find(open_marker) != std::string::npos) {
        wyciagnij_tag(text, t);
        if (!t.before.empty()) tree.add(parent, "", t.before);
        std::string after = t.after;
        if (!t.content.empty()) {
            const std::size_t nested = LowerCase(t.content).find(open_marker);
            const int block =
                tree.add(parent, t.name, nested == std::string::npos ? t.content : t.content.substr(0, nested));
            if (nested != std::string::npos) {
                drzewo_kreator(t.content.substr(nested), block);
                // Text after a block that contains nested blocks becomes a "0" node when it holds
                // no further block. Otherwise it is parked in pending_rest and parsed after this
                // loop at the same parent, so the nested blocks come first.
                if (LowerCase(after).find(open_marker) == std::string::npos) tree.add(parent, "0", after);
                else pending_rest = after;
                after.clear();
            }
        }
        // The node for text after a block is named "0". Its data is the text only when no further
        // block follows; otherwise its data is empty and the loop goes on with that text.
        if (!after.empty()) tree.add(parent, "0", LowerCase(after).find(open_marker) == std::string::npos ? after : "");
        text = after;
    }
    // The parked text is moved out and cleared before the recursion, which may park text of its
    // own.
    if (!pending_rest.empty()) {
        const std::string rest = std::move(pending_rest);
        pending_rest.clear();
        drzewo_kreator(rest, parent);
    }
}

// --- repetition --------------------------------------------------------------------------------

namespace {

// Casts a collection size to int, so that an empty one minus 1 gives -1.
int count_of(std::size_t n) { return static_cast<int>(n); }

// The enclosing item of a node at `ancestor_up` levels above, -1 when that
// ancestor's text is no item number (its own collection was empty).
int enclosing_item(const block_tree& tree, int pos, int ancestor_up) {
    // Climbs ancestor_up parents. For a position inside element "4" inside calculation "1", an
    // ancestor_up of 2 gives 1.
    int p = pos;
    for (int i = 0; i < ancestor_up && p >= 0; ++i) p = tree.parent_of(p);
    if (p < 0 || !begins_with_digit(tree[p].text)) return -1;
    return item_of(tree[p].text);
}

// The last item of a block's collection (-1 when the name is no block, the
// collection is empty or the block cannot stand here) and its first item.
void block_range(const block_tree& tree, int pos, int& first, int& last) {
    // first = 0 and last = -1 mean "no items", which is also the answer for any name not listed
    // below.
    const std::string& name = tree[pos].text;
    const int level = tree[pos].level;
    const model_state& m = model();
    const kosztorysy& c = cost_data();
    const bool estimates_open = !c.estimates.empty();
    first = 0;
    last = -1;
    // The profile of "mat", "dan", "osl", "kol": the current one at the top
    // level, else the enclosing item.
    const auto profile = [&]() -> const odcinek* {
        // At the top level the current profile is used; deeper down, the profile whose item the
        // parent block stands for.
        return profile_of(level == 0 ? m.current_profile : enclosing_item(tree, pos, 1));
    };
    const auto estimate = [&](int up) -> const kosztorys* {
        const int e = enclosing_item(tree, pos, up);
        return e >= 0 && e < count_of(c.estimates.size()) ? &c.estimates[static_cast<std::size_t>(e)] : nullptr;
    };
    const auto element = [&](const kosztorys* k, int up) -> const koszt_element* {
        const int e = enclosing_item(tree, pos, up);
        return k && e >= 0 && e < count_of(k->elements.size()) ? &k->elements[static_cast<std::size_t>(e)] : nullptr;
    };
    if (name == "prof") {
        if (!m.profiles.empty()) first = last = m.current_profile;
    } else if (name == "profs") {
        last = count_of(m.profiles.size()) - 1;
    } else if (name == "sump") {
        last = count_of(m.project.sumps.size()) - 1;
    } else if (name == "amat") {
        // A positive network index selects that network's bill, counting from 1; otherwise the
        // project's own bill is used.
        const int k = traport_network_index();
        last = count_of((k > 0 ? m.project.network_bills[static_cast<std::size_t>(k - 1)] : m.project.bill).size()) - 1;
    } else if (name == "mat" || name == "dan" || name == "osl" || name == "kol") {
        if (const odcinek* p = profile()) {
            if (name == "mat") last = count_of(p->bill.size()) - 1;
            else if (name == "dan") last = count_of(p->nodes.size()) - 1;
            else if (name == "osl") last = count_of(p->casings.size()) - 1;
            else last = count_of(p->crossings.size()) - 1;
        }
    } else if (!estimates_open) {
        return;
    } else if (name == "rms_r") {
        last = count_of(c.summary_r.size()) - 1;
    } else if (name == "rms_m") {
        last = count_of(c.summary_m.size()) - 1;
    } else if (name == "rms_s") {
        last = count_of(c.summary_s.size()) - 1;
    } else if (name == "element_all") {
        last = count_of(c.combined_elements.size()) - 1;
    } else if (name == "position_all") {
        const int e = level >= 1 ? enclosing_item(tree, pos, 1) : -1;
        if (e >= 0 && e < count_of(c.combined_elements.size()))
            last = count_of(c.combined_elements[static_cast<std::size_t>(e)].positions.size()) - 1;
    } else if (name == "calculation") {
        // With only the active tab printed, the single item is the current estimate.
        if (c.print_OnlyActiveTab) first = last = c.current_estimate;
        else last = count_of(c.estimates.size()) - 1;
    } else if (name == "element") {
        if (const kosztorys* k = level >= 1 ? estimate(1) : nullptr) last = count_of(k->elements.size()) - 1;
    } else if (name == "unpriced" || name == "unpriced_head" || name == "left_out" || name == "left_out_head") {
        // What the estimate leaves unpriced, or only the bill lines it
        // left out (the first of those entries), and the heading over
        // them when there is any.
        if (const kosztorys* k = level >= 1 ? estimate(1) : nullptr) {
            const bool lines_only = name.starts_with("left_out");
            const int count = count_of(lines_only ? k->left_out.size() : unpriced_entries(*k).size());
            // The "_head" blocks get one item, 0, when there are entries; otherwise none.
            last = name == "unpriced" || name == "left_out" ? count - 1 : count > 0 ? 0 : -1;
        }
    } else if (name == "position") {
        // Needs two levels above it: the estimate is the grandparent's item and the element the
        // parent's.
        if (const koszt_element* e = level >= 2 ? element(estimate(2), 1) : nullptr)
            last = count_of(e->positions.size()) - 1;
    } else if (name == "material") {
        // Only at level 3: estimate three levels up, element two, position one. Under "1" > "4" >
        // "2", the materials of position 2 of element 4 of estimate 1 are repeated.
        const koszt_element* e = level == 3 ? element(estimate(3), 2) : nullptr;
        const int p = enclosing_item(tree, pos, 1);
        if (e && p >= 0 && p < count_of(e->positions.size()))
            last = count_of(e->positions[static_cast<std::size_t>(p)].resources.size()) - 1;
    }
    // A range that holds nothing always ends as last = -1.
    if (last < first) last = -1;
}

// Whether the node is a block that repeats over the collection of the item
// its enclosing block stands for (that block was repeated).
bool item_of_an_item(const block_tree& tree, int pos) {
    // Blocks whose collection belongs to the item of the block around them.
    static const char* const nested[] = {"mat",           "dan",      "osl",           "kol",
                                         "position_all",  "element",  "position",      "unpriced",
                                         "unpriced_head", "left_out", "left_out_head", "material"};
    const std::string& name = tree[pos].text;
    return tree[pos].level > 0 && enclosing_item(tree, pos, 1) >= 0 &&
           std::any_of(std::begin(nested), std::end(nested), [&](const char* n) { return name == n; });
}

}  // namespace

// Walks the tree once, in order. Each block with items is relabelled with its last item, and
// copies for the earlier items go before it. The walk then enters the first copy's children, so
// nested blocks are repeated within every copy, while nodes that now hold item numbers match no
// block name.
void Ttskojarzone::drzewo_replikator() {
    block_tree& tree = engine_of(*this).tree;
    shared_lines.clear();
    for (int pos = 0; pos < tree.size(); ++pos) {
        int first = 0, last = -1;
        block_range(tree, pos, first, last);
        const bool crossings = tree[pos].text == "kol";
        std::vector<std::string> sorted;
        if (crossings && last >= 0) {
            const int level = tree[pos].level;
            // last >= 0 for "kol" means block_range found this profile.
            const odcinek& p = *profile_of(level == 0 ? model().current_profile : enclosing_item(tree, pos, 1));
            TStringList list;
            for (std::size_t i = 0; i < p.crossings.size(); ++i)
                list.Add(Format("%8.2f=%d", {p.crossings[i].chainage + p.crossings[i].distance, static_cast<int>(i)}));
            list.Sort();
            for (int i = 0; i < list.Count(); ++i) sorted.push_back(list[i].substr(list[i].find('=') + 1));
        }
        const auto item = [&](int k) { return crossings ? sorted[static_cast<std::size_t>(k)] : IntToStr(k); };
        // pos-- then ++pos lands on the node that followed the erased subtree.
        if (last < 0 && item_of_an_item(tree, pos)) {
            // The enclosing item has none of these (an element without
            // positions, a profile without nodes): nothing of the block is
            // written, where indices 0 would show another item's values.
            tree.erase(pos--);
            continue;
        }
        // Nodes with no items (text pieces, item numbers, blocks that are not nested and have
        // empty collections) stay as they are.
        if (last < 0) continue;
        tree[pos].text = item(last);
        std::vector<std::string> copies;
        for (int k = first; k < last; ++k) copies.push_back(item(k));
        tree.insert_copies(pos, copies);
    }
    shared_lines.clear();
}

// --- generation ----------------------------------------------------------------------------------

namespace {

// A file-name part without the characters a file name cannot hold (and
// without control characters), or `fallback` when nothing is left.
std::string safe_name_part(const std::string& text, const char* fallback) {
    // Besides clean_file_name's characters, bytes below 32 are also dropped.
    std::string s = clean_file_name(text);
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }), s.end());
    return s.empty() ? fallback : s;
}

// The document's file name: its name cut, character by character, until
// the whole name fits the file system; the type is kept (a type of more
// than 16 characters is cut to them first).
std::string document_name(const std::string& name, std::string type) {
    if (type.size() > 16) type.resize(16);
    const std::size_t room = longest_written_name();
    std::string cut = name;
    while (!cut.empty() && cp1250_to_utf8(cut).size() + 1 + cp1250_to_utf8(type).size() > room) cut.pop_back();
    return (cut.empty() ? std::string("document") : cut) + "." + type;
}

// Whether the position of the cost estimate (i0, i1, i2) leaves out the
// additional block: an estimate is open, it has elements, its element has
// positions and the position carries no such addition.
bool addition_left_out(const std::string& name, int i0, int i1, int i2) {
    // Any index out of range, or no estimate open, keeps the block.
    const kosztorysy& c = cost_data();
    if (c.estimates.empty() || i0 < 0 || i0 >= count_of(c.estimates.size())) return false;
    const kosztorys& k = c.estimates[static_cast<std::size_t>(i0)];
    if (k.elements.empty() || i1 < 0 || i1 >= count_of(k.elements.size())) return false;
    const koszt_element& e = k.elements[static_cast<std::size_t>(i1)];
    if (e.positions.empty() || i2 < 0 || i2 >= count_of(e.positions.size())) return false;
    const koszt_pozycja& p = e.positions[static_cast<std::size_t>(i2)];
    if (name == "add_r") return p.pomR == 0;
    if (name == "add_m") return p.pomM == 0;
    // Every name other than "add_r" and "add_m" is tested against pomS.
    return p.pomS == 0;
}

}  // namespace

bool Ttskojarzone::make_document(const std::string& path, generated_document& document) {
    template_engine& eng = engine_of(*this);
    // Clears what the last document left: estimate numbers, rich text and expanded lines.
    estimate_numbers = {};
    eng.re.clear();
    shared_lines.clear();
    if (!FileExists(path)) return false;
    head_info info;
    info_plik(path, info);
    eng.language = info.language;
    eng.re.font_name = info.font_name;
    eng.re.font_size = info.font_size;
    std::vector<std::string> lines = read_lines(path);
    // Goes backwards so erasing does not move the lines still to be checked. Here only lines that
    // begin with "//" are dropped.
    for (int i = count_of(lines.size()) - 1; i >= 0; --i)
        if (i < info.header_lines || lines[static_cast<std::size_t>(i)].starts_with("//"))
            lines.erase(lines.begin() + i);
    if (lines.empty()) return false;
    std::string text;
    normalize_template_blocks(join_lines(lines), info.doc_type, text);
    eng.tree.clear();
    pending_rest.clear();
    const bool rich = info.doc_type == "rtf";
    const bool blocks = LowerCase(text).find(open_marker) != std::string::npos;
    // A plain template without blocks gets an opening marker at its end. drzewo_kreator then takes
    // the whole text as the text before it, as one top-level node expanded once.
    if (!rich && !blocks) text += open_marker + std::string(1, block_close);
    drzewo_kreator(text, -1);
    drzewo_replikator();
    document.info = info;
    document.blocks.clear();
    // What one expansion added: the rich text's new runs, or the plain line.
    const auto keep_block = [&](std::size_t rich_from, const std::string& plain) {
        document_block b;
        if (rich) b.runs = eng.re.runs_from(rich_from);
        else b.runs.push_back({plain + "\r\n", false});
        document.blocks.push_back(std::move(b));
    };

    static const std::string zero_item = "0";
    // Holds the position of the latest node at each level, so text_of reads the items of the
    // enclosing blocks; deeper nodes share slot 3.
    std::array<int, 4> ancestors{};
    int top_level = -1;
    for (int pos = 0; pos < eng.tree.size(); ++pos) {
        const block_node& n = eng.tree[pos];
        const int level = std::min(n.level, 3);
        ancestors[static_cast<std::size_t>(level)] = pos;
        // top_level is the index of this top-level node, and it is passed as i[2] to top-level
        // items.
        if (n.level == 0) ++top_level;
        int i[4] = {0, 0, 0, 0};
        const auto text_of = [&](int l) -> const std::string& {
            return eng.tree[ancestors[static_cast<std::size_t>(l)]].text;
        };
        // A piece of text inside a block (the text between two of its
        // blocks as well as the text after them) stands for the items of
        // the blocks around it, as the block's own text does.
        const bool inner_text = n.level > 0 && n.text.empty();
        const std::string& own = inner_text ? zero_item : n.text;
        // Indices come from the node's own item and its ancestors' items. For "3" at level 2 under
        // "1" and "4", i = {1, 4, 3, 0}. Level-3 nodes always take their ancestors' items, and
        // i[3] is 0 unless their own text is a number.
        if (begins_with_digit(own) || n.level == 3) {
            if (n.level == 0) {
                i[0] = item_of(own);
                i[2] = top_level;
            } else if (n.level == 1 && begins_with_digit(text_of(0))) {
                i[0] = item_of(text_of(0));
                i[1] = item_of(own);
            } else if (n.level == 2 && begins_with_digit(text_of(0))) {
                i[0] = item_of(text_of(0));
                i[1] = item_of(text_of(1));
                i[2] = item_of(own);
            } else if (n.level == 3 && begins_with_digit(text_of(0))) {
                i[0] = item_of(text_of(0));
                i[1] = item_of(text_of(1));
                i[2] = item_of(text_of(2));
                i[3] = begins_with_digit(own) ? item_of(own) : 0;
            }
        }
        // An addition block of a position that carries no such addition writes nothing.
        if (n.level == 3 && (n.text == "add_r" || n.text == "add_m" || n.text == "add_s") &&
            addition_left_out(n.text, i[0], i[1], i[2]))
            continue;
        // The length before expansion lets keep_block take only the runs this node adds.
        const std::size_t from = eng.re.length();
        shared_lines.push_back(wypelnij_linie(n.data, info.doc_type, i[0], i[1], i[2], i[3]));
        keep_block(from, shared_lines.back());
    }
    // A rich template without blocks is its lines, each expanded once.
    if (rich && !blocks)
        for (std::string& line : lines) {
            // These lines are the template's lines without the header or comments, expanded before
            // block normalization; no tree node exists for them.
            const std::size_t from = eng.re.length();
            line = wypelnij_linie(line, info.doc_type, 0, 0, 0, 0);
            keep_block(from, line);
        }
    return true;
}

void Ttskojarzone::wypelnij_wzorzec(const std::string& path, bool open) {
    generated_document document;
    if (!make_document(path, document)) return;
    const head_info& info = document.info;
    // Both name parts fall back to defaults when cleaning leaves nothing, and the file goes to the
    // configuration folder.
    const std::string output = folders().config_folder + document_name(safe_name_part(info.file_name, "document"),
                                                                       safe_name_part(info.doc_type, "rtf"));
    write_lines(output, shared_lines);
    // For rich documents the rich text is written to the same file after the plain lines.
    if (info.doc_type == "rtf") write_file(output, engine_of(*this).re.rtf());
    if (open) open_with_desktop(output);
}

namespace {

// Whether a template walks the open estimates: it has a block of theirs.
// Such a document made with none open would be its headings alone.
bool walks_estimates(const std::string& path) {
    // Searches the raw template, lower-cased, for "<_name>" just as typed. The names are the
    // blocks that block_range repeats only while estimates are open.
    if (!FileExists(path)) return false;
    const std::string text = LowerCase(read_file(path));
    for (const char* name : {"calculation", "element", "position", "material", "unpriced", "unpriced_head", "left_out",
                             "left_out_head", "element_all", "position_all", "rms_r", "rms_m", "rms_s"})
        if (text.find("<_" + std::string(name) + ">") != std::string::npos) return true;
    return false;
}

}  // namespace

void Ttskojarzone::generuj(const std::string& path) {
    // Refuses only templates that need estimates, and names the template by its header title or
    // else by its file name.
    if (cost_data().estimates.empty() && walks_estimates(path)) {
        head_info info;
        info_plik(path, info);
        MessageBox(format_language_text(msg("msg_DocumentNeedsEstimate",
                                            "Szablon \"%s\" wypisuje otwarte kosztorysy, a żaden kosztorys nie jest "_cp
                                            "otwarty: dokument nie został utworzony.%sOtwórz lub utwórz kosztorys "_cp
                                            "(Narzędzia > Kosztorys) i utwórz dokument ponownie."_cp),
                                        {info.title.empty() ? ExtractFileName(path) : info.title, "\r"}),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    wypelnij_wzorzec(path, true);
    cb_Templates->Tag = cb_Templates->ItemIndex();
    // The template is listed among the recent files only once its document has been made.
    add_recent_file(path, "pliki_skojarzone", folders().config_folder + "halvoren.ini");
}
