// Rules the source tree keeps: non-ASCII string literals carry the _cp
// suffix, every folder includes only its own files and the layers below
// it, Qt stays in src/gui, only the platform layer (and the front end)
// opens files, only the edit code marks the project modified, only the
// estimate edit marks an estimate modified, and every number printed with a
// fixed count of decimals goes through the one rounding of printed numbers;
// and the second computation of the quantities in the tests includes none
// of the program's code.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "halvoren_build_paths.h"

namespace fs = std::filesystem;

namespace {

// Whether a line holds any of the words: a line without the word a pattern
// must contain cannot match it, so the patterns run only on the few lines
// that might (the regular expressions are slow over the whole tree).
bool holds_any(const std::string& line, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (line.find(w) != std::string::npos) return true;
    return false;
}

std::vector<fs::path> sources(const char* sub) {
    std::vector<fs::path> out;
    const fs::path root = fs::path(HALVOREN_SOURCE_DIR) / sub;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    return out;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every string literal holding a byte above 0x7F that is not followed by the
// _cp suffix, as "file:line".
std::vector<std::string> bare_non_ascii_literals(const fs::path& file, const std::string& src) {
    std::vector<std::string> found;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = src.size();
    auto report = [&](int at) { found.push_back(file.string() + ":" + std::to_string(at)); };
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(src[i] == '*' && src[i + 1] == '/')) {
                if (src[i] == '\n') ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (c == '\'') {
            // A character literal (or a digit separator inside a number).
            if (i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1]))) {
                ++i;
                continue;
            }
            ++i;
            while (i < n && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (c == '"') {
            const int start_line = line;
            bool non_ascii = false;
            const bool raw = i > 0 && src[i - 1] == 'R';
            std::size_t j = i + 1;
            if (raw) {
                const std::size_t paren = src.find('(', j);
                const std::string end = ")" + src.substr(j, paren - j) + "\"";
                const std::size_t close = src.find(end, paren);
                for (std::size_t k = paren; k < close; ++k) {
                    if (src[k] == '\n') ++line;
                    if (static_cast<unsigned char>(src[k]) >= 0x80) non_ascii = true;
                }
                j = close + end.size();
            } else {
                while (j < n && src[j] != '"' && src[j] != '\n') {
                    if (static_cast<unsigned char>(src[j]) >= 0x80) non_ascii = true;
                    j += src[j] == '\\' ? 2 : 1;
                }
                ++j;
            }
            if (non_ascii && src.compare(j, 3, "_cp") != 0) report(start_line);
            i = j;
            continue;
        }
        ++i;
    }
    return found;
}

TEST(SourceRules, NonAsciiStringLiteralsCarryTheCpSuffix) {
    std::vector<std::string> bad;
    for (const char* sub : {"src", "tests"})
        for (const auto& f : sources(sub)) {
            const auto found = bare_non_ascii_literals(f, slurp(f));
            bad.insert(bad.end(), found.begin(), found.end());
        }
    EXPECT_TRUE(bad.empty()) << "non-ASCII literals without _cp:\n" << ::testing::PrintToString(bad);
}

TEST(SourceRules, TheScannerFindsWhatItShould) {
    const std::string sample =
        "auto a = \"za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\"_cp;\n"  // fine
        "// a comment with \"\xc5\xbc\" is fine\n"
        "auto b = \"\xc5\xbc\xc3\xb3\xc5\x82w\";\n"  // bad, line 3
        "auto c = '\\'' ; auto d = \"plain\";\n"
        "auto e = R\"x(\n\xc4\x85)x\";\n";  // bad, line 5
    const auto found = bare_non_ascii_literals("sample.cpp", sample);
    EXPECT_EQ(found, (std::vector<std::string>{"sample.cpp:3", "sample.cpp:5"}));
}

// The layers, lowest first: a folder includes its own files and the
// folders of the layers before its own. The folders of one layer stand
// apart: the editors, the cost estimate and the imports and exports do not
// include each other, and the main window's folder stands above all three.
const std::vector<std::vector<std::string>> layers = {
    {"platform"}, {"widgets"}, {"forms"}, {"model"}, {"files"}, {"drawing"}, {"editors", "costing", "interchange"},
    {"app"},      {"gui"},
};

int layer_of(const std::string& folder) {
    for (std::size_t i = 0; i < layers.size(); ++i)
        for (const auto& f : layers[i])
            if (f == folder) return static_cast<int>(i);
    return -1;
}

// Every include of a src folder that stands above the including file's
// folder, as "file:line -> include"; `folder` is the including file's folder.
std::vector<std::string> upward_includes(const std::string& file, const std::string& folder, const std::string& src) {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
    std::vector<std::string> found;
    const int own = layer_of(folder);
    std::istringstream in(src);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!holds_any(line, {"include"}) || !std::regex_search(line, m, include_line)) continue;
        const int target = layer_of(m[1]);
        if (target < 0 || own < 0 || target > own || (target == own && m[1] != folder))
            found.push_back(file + ":" + std::to_string(n) + " -> " + m[1].str());
    }
    return found;
}

TEST(SourceRules, FoldersIncludeOnlyTheirOwnLayerAndTheLayersBelow) {
    std::vector<std::string> bad;
    for (const auto& f : sources("src")) {
        const std::string rel = fs::relative(f, fs::path(HALVOREN_SOURCE_DIR) / "src").generic_string();
        const auto slash = rel.find('/');
        if (slash == std::string::npos) continue;  // main.cpp stands above every layer
        const auto found = upward_includes(rel, rel.substr(0, slash), slurp(f));
        bad.insert(bad.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(bad.empty()) << "upward includes:\n" << ::testing::PrintToString(bad);

    const std::string sample =
        "#include \"platform/forms.h\"\n"
        "#include \"model/state.h\"\n"
        "  #  include \"app/program.h\"\n"
        "#include \"costing/x.h\"\n"
        "#include <vector>\n";
    EXPECT_EQ(upward_includes("forms/a.h", "forms", sample),
              (std::vector<std::string>{"forms/a.h:2 -> model", "forms/a.h:3 -> app", "forms/a.h:4 -> costing"}));
    EXPECT_TRUE(upward_includes("gui/a.cpp", "gui", sample).empty());
    EXPECT_EQ(upward_includes("editors/a.cpp", "editors", sample),
              (std::vector<std::string>{"editors/a.cpp:3 -> app", "editors/a.cpp:4 -> costing"}));
    EXPECT_EQ(upward_includes("app/a.cpp", "app", sample), (std::vector<std::string>{}));
    EXPECT_EQ(upward_includes("model/a.cpp", "model", "#include \"gui/renderer.h\"\n#include \"nowhere/x.h\"\n"),
              (std::vector<std::string>{"model/a.cpp:1 -> gui", "model/a.cpp:2 -> nowhere"}));
}

// The includes of a file of the second computation of the quantities that
// bring in the program's code, as "file:line -> include": any header of the
// program but its text conversion, and any header of the tests but the
// computation's own (a test's header brings in the program's).
std::vector<std::string> program_includes(const std::string& file, const std::string& src) {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    std::istringstream in(src);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!holds_any(line, {"include"}) || !std::regex_search(line, m, include_line)) continue;
        const std::string header = m[1];
        if (header == "platform/cp1250.h" || header == "support/guide_quantities.h") continue;
        found.push_back(file + ":" + std::to_string(n) + " -> " + header);
    }
    return found;
}

// The second computation of the quantities is written from the user guide
// alone, so that where it and the program disagree one of them is wrong:
// it shares no code with the program's quantities (src/costing) nor with any
// other part of the program.
TEST(SourceRules, TheSecondComputationOfTheQuantitiesSharesNoCodeWithTheProgram) {
    std::vector<std::string> bad;
    for (const char* file : {"tests/support/guide_quantities.h", "tests/support/guide_quantities.cpp"}) {
        const fs::path path = fs::path(HALVOREN_SOURCE_DIR) / file;
        ASSERT_TRUE(fs::exists(path)) << file;
        const auto found = program_includes(file, slurp(path));
        bad.insert(bad.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(bad.empty()) << "the second computation includes the program's code:\n"
                             << ::testing::PrintToString(bad);

    const std::string sample =
        "#include \"support/guide_quantities.h\"\n"
        "#include <vector>\n"
        "#include \"platform/cp1250.h\"\n"
        "#include \"costing/volumes.h\"\n"
        "  #  include \"support/agreement_parts.h\"\n"
        "#include \"model/sumps.h\"\n";
    EXPECT_EQ(program_includes("q.cpp", sample),
              (std::vector<std::string>{"q.cpp:4 -> costing/volumes.h", "q.cpp:5 -> support/agreement_parts.h",
                                        "q.cpp:6 -> model/sumps.h"}));
}

// Whether a line of code reaches files or processes by itself: streams,
// the C library's files, std::filesystem, or the system calls that open,
// list, run, rename or delete.
bool opens_files(const std::string& line) {
    static const std::regex calls(
        R"re((^|[^A-Za-z0-9_.>:]|(^|[^A-Za-z0-9_])::)(open|opendir|fopen|popen|rename|unlink)\s*\()re");
    static const std::regex file_pointer(R"re(\bFILE\s*\*)re");
    return line.find("fstream") != std::string::npos || line.find("std::filesystem") != std::string::npos ||
           line.find("<filesystem>") != std::string::npos ||
           (holds_any(line, {"open", "rename", "unlink"}) && std::regex_search(line, calls)) ||
           (holds_any(line, {"FILE"}) && std::regex_search(line, file_pointer));
}

TEST(SourceRules, TheFileAccessCheckSeesTheSystemCalls) {
    for (const char* line :
         {"std::ifstream in(p);", "FILE* f = fopen(p, \"r\");", "int fd = open(p, O_RDONLY);", "DIR* d = opendir(p);",
          "auto* pipe = popen(cmd, \"r\");", "rename(a, b);", "::unlink(p);", "FILE *f;"})
        EXPECT_TRUE(opens_files(line)) << line;
    for (const char* line : {"dialog.open(x);", "ini->open(x);", "file_open(x);", "IniFile::open(x);", "reopen(x);",
                             "std::remove(a, b, c);"})
        EXPECT_FALSE(opens_files(line)) << line;
}

TEST(SourceRules, QtStaysInTheFrontEndAndFilesAreOpenedByThePlatformOnly) {
    std::vector<std::string> qt, files;
    std::vector<fs::path> all = sources("src");
    const std::vector<fs::path> bench = sources("bench");
    all.insert(all.end(), bench.begin(), bench.end());
    for (const auto& f : all) {
        const std::string rel = fs::relative(f, HALVOREN_SOURCE_DIR).generic_string();
        const bool gui = rel.rfind("src/gui/", 0) == 0 || rel == "src/main.cpp";
        const bool platform = rel.rfind("src/platform/", 0) == 0;
        std::istringstream in(slurp(f));
        std::string line;
        while (std::getline(in, line)) {
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos) continue;
            const std::string t = line.substr(first);
            if (!gui && t.rfind("#include", 0) == 0 &&
                (t.find("<Q") != std::string::npos || t.find("\"Q") != std::string::npos))
                qt.push_back(rel);
            if (!gui && !platform && opens_files(t)) files.push_back(rel);
        }
    }
    EXPECT_TRUE(qt.empty()) << ::testing::PrintToString(qt);
    EXPECT_TRUE(files.empty()) << ::testing::PrintToString(files);
}

// The modified mark follows the undo steps the edit of a command records
// (model/project_edit.h, files/project_journal.h): nothing else sets it,
// nor touches the mark or the undo lists' bookkeeping by hand.
TEST(SourceRules, OnlyTheEditCodeMarksTheProjectModified) {
    const std::set<std::string> edit_code = {"src/model/project_edit.cpp", "src/model/state.cpp", "src/model/state.h",
                                             "src/files/project_journal.cpp"};
    static const std::regex marking(
        R"re(\bset_project_modified\s*\(|\bproject_modified\s*=[^=]|\bsaved_step\s*=[^=])re");
    std::vector<std::string> found;
    for (const char* folder : {"src", "bench"})
        for (const auto& f : sources(folder)) {
            const std::string rel = fs::relative(f, HALVOREN_SOURCE_DIR).generic_string();
            if (edit_code.count(rel)) continue;
            std::istringstream in(slurp(f));
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                if (holds_any(line, {"project_modified", "saved_step"}) && std::regex_search(line, marking))
                    found.push_back(rel + ":" + std::to_string(n));
        }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace

namespace {

// Where a line marks an open estimate modified: an assignment of true to a
// "modified" field, however written.
bool marks_an_estimate(const std::string& line) {
    static const std::regex mark(R"re((\.|->)\s*modified\s*=\s*(true|1)\b)re");
    return holds_any(line, {"modified"}) && std::regex_search(line, mark);
}

}  // namespace

// Only the estimate edit (costing/estimate_edit.cpp) marks an estimate
// modified, when what a save of it writes changed; no command does it by
// itself.
TEST(SourceRules, OnlyTheEstimateEditMarksAnEstimateModified) {
    for (const char* line : {"k.modified = true;", "k->modified=true;", "c.estimates[i].modified = 1;"})
        EXPECT_TRUE(marks_an_estimate(line)) << line;
    for (const char* line : {"k.modified = false;", "if (k.modified == true)", "set_project_modified(true);"})
        EXPECT_FALSE(marks_an_estimate(line)) << line;
    std::vector<std::string> found;
    for (const auto& f : sources("src")) {
        const std::string rel = fs::relative(f, HALVOREN_SOURCE_DIR).generic_string();
        std::istringstream in(slurp(f));
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (marks_an_estimate(line) && rel != "src/costing/estimate_edit.cpp")
                found.push_back(rel + ":" + std::to_string(n));
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

namespace {

// Whether a line of code writes a real as text by itself, past the one
// rounding of printed numbers: the C library's printf family with a real's
// conversion, the streams' manipulators, std::format, to_chars with a fixed
// count of decimals, or Qt's number texts of a real.
bool formats_a_real_itself(const std::string& line) {
    static const std::regex printf_real(
        R"re(\b(printf|sprintf|snprintf|fprintf|vsnprintf|vsprintf)\s*\(.*%[-+ #0-9.*]*[lL]?[fFeEgGaA])re");
    static const std::regex streams(R"re(std::(fixed|scientific|setprecision|hexfloat|defaultfloat)\b|<iomanip>)re");
    static const std::regex formats(R"re(std::(v?format|format_to|print|println)\s*\()re");
    static const std::regex fixed_chars(R"re(\bto_chars\s*\(.*chars_format::fixed)re");
    static const std::regex qt_number(
        R"re(QString::number\s*\([^)]*'[fFeEgG]'|\.arg\s*\([^)]*'[fFeEgG]'|toString\s*\([^)]*'[fFeEgG]')re");
    return (holds_any(line, {"printf"}) && std::regex_search(line, printf_real)) ||
           (holds_any(line, {"std::", "<iomanip>"}) &&
            (std::regex_search(line, streams) || std::regex_search(line, formats))) ||
           (holds_any(line, {"to_chars"}) && std::regex_search(line, fixed_chars)) ||
           (holds_any(line, {"'"}) && std::regex_search(line, qt_number));
}

}  // namespace

TEST(SourceRules, ThePrintedNumbersCheckSeesAReal) {
    for (const char* line :
         {"std::snprintf(buf, sizeof buf, \"%.2f\", v);", "sprintf(b, \"%8.3lf m\", x);", "out << std::fixed << x;",
          "out << std::setprecision(3) << x;", "#include <iomanip>", "return std::format(\"{:.2f}\", x);",
          "std::to_chars(b, e, x, std::chars_format::fixed, 2);", "QString::number(v, 'f', 2)",
          "QString(\"%1\").arg(v, 0, 'f', 2)", "QLocale().toString(v, 'f', 2)"})
        EXPECT_TRUE(formats_a_real_itself(line)) << line;
    for (const char* line :
         {"std::fprintf(stderr, \"halvoren: %s\\n\", e.what());", "fixed_text(2, v)", "Format(\"%.2f\", {v})",
          "std::to_chars(b, e, n)", "std::from_chars(b, e, v, std::chars_format::fixed)", "QString::number(count)",
          "QString(\"%1\").arg(name)"})
        EXPECT_FALSE(formats_a_real_itself(line)) << line;
}

// Every number printed with a fixed count of decimals, for a person or into
// a file that prints to a precision, goes through the one rounding of
// printed numbers (platform/number_text.h: printed_units and fixed_text,
// behind Format's "%f", "%n" and "%m", FloatToStrF and the drawing's and
// network files' fixed texts), so that a value prints alike everywhere: no
// other code writes a real as text by itself.
TEST(SourceRules, EveryPrintedNumberGoesThroughTheOneRounding) {
    const std::set<std::string> rounding = {"src/platform/number_text.cpp", "src/platform/sysutils.cpp"};
    std::vector<std::string> found;
    for (const auto& f : sources("src")) {
        const std::string rel = fs::relative(f, HALVOREN_SOURCE_DIR).generic_string();
        if (rounding.count(rel)) continue;
        std::istringstream in(slurp(f));
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (formats_a_real_itself(line)) found.push_back(rel + ":" + std::to_string(n));
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}
