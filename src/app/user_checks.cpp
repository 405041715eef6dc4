// "Sprawdzenie": the user's check rules over every node of every profile.
// A rule compares two expressions of the document templates' variable
// language; at each node where the comparison holds, a warning of kind "u"
// names the node, and the warnings dialog shows them all.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/warnings.h"
#include "model/formula.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"

namespace {

// The operators in the order they are looked for: the first one that occurs
// anywhere in the formula is the rule's.
enum class comparison { ge, le, gt, lt, eq };
constexpr std::array<std::string_view, 5> operators = {">=", "<=", ">", "<", "="};

// The formula cut at its operator; nothing when the operator is missing or
// occurs more than once (the cut would not give two parts).
struct split_formula {
    comparison op;
    std::string left, right;
};

std::optional<split_formula> split_rule(const std::string& formula) {
    for (std::size_t i = 0; i < operators.size(); ++i) {
        const std::string_view op = operators[i];
        const std::size_t at = formula.find(op);
        if (at == std::string::npos) continue;
        if (formula.find(op, at + op.size()) != std::string::npos) return std::nullopt;
        return split_formula{static_cast<comparison>(i), formula.substr(0, at), formula.substr(at + op.size())};
    }
    return std::nullopt;
}

bool holds(comparison op, double left, double right) {
    switch (op) {
        case comparison::ge: return left >= right;
        case comparison::le: return left <= right;
        case comparison::gt: return left > right;
        case comparison::lt: return left < right;
        case comparison::eq: return left == right;
    }
    return false;
}

// A rule with the letters "a" checks every network type; otherwise the
// profile's letter followed by a comma must stand in its letters.
bool rule_applies(const std::string& letters, char network) {
    if (letters == "a") return true;
    const char own[] = {network, ',', '\0'};
    return letters.find(own) != std::string::npos;
}

// The value of an expanded side: a text that is empty, or still holds a ":"
// or a letter (a name the expansion did not know, a function word), is not
// evaluated, nor is one the evaluator refuses.
bool evaluate_expanded(TCalcExpress& ce, const std::string& expanded, double& value) {
    const std::string text = LowerCase(Trim(expanded));
    if (text.empty() || text.find(':') != std::string::npos) return false;
    if (std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return false;
    try {
        ce.SetFormula(text);
        value = static_cast<double>(ce.evaluate({}));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// One side of a rule. A side without variables is the same at every node:
// it is evaluated once per rule.
class rule_side {
public:
    explicit rule_side(const std::string& text)
        : text_(fix_decimal_separator(text)), per_node_(text_.find("@_") != std::string::npos) {}

    // The side's value at a node; false when it cannot be evaluated there.
    bool value(TCalcExpress& ce, uint16_t profile, int node, double& out) {
        if (!per_node_) {
            if (!constant_done_) {
                constant_ok_ = evaluate_expanded(ce, expand(profile, node), constant_);
                constant_done_ = true;
            }
            out = constant_;
            return constant_ok_;
        }
        return evaluate_expanded(ce, expand(profile, node), out);
    }

private:
    std::string expand(uint16_t profile, int node) {
        tskojarzone->wypelnij_linie(text_, "txt", profile, node, 0, 1, expanded_);
        return expanded_;
    }
    std::string text_;
    bool per_node_;
    bool constant_done_ = false;
    bool constant_ok_ = false;
    double constant_ = 0;
    std::string expanded_;
};

// The rule's description with its placeholders replaced in one pass: at
// each "@" the placeholders are tried in their order, and an inserted value
// is never searched again.
std::string describe(const std::string& description, uint16_t profile, int node, double left, double right) {
    std::string out;
    out.reserve(description.size() + 16);
    std::string name;
    for (std::size_t i = 0; i < description.size();) {
        if (description[i] == '@') {
            const auto at = [&](std::string_view p) { return description.compare(i, p.size(), p) == 0; };
            if (at("@s")) {
                out += model().profiles[profile].nazwa;
                i += 2;
                continue;
            }
            if (at("@n")) {
                tworz_nazwe_wezla_short_new(profile, node, name);
                out += name;
                i += 2;
                continue;
            }
            if (at("@vl")) {
                out += FloatToStr(left);
                i += 3;
                continue;
            }
            if (at("@vr")) {
                out += FloatToStr(right);
                i += 3;
                continue;
            }
            if (at("@vmin")) {
                out += FloatToStr(std::min(left, right));
                i += 5;
                continue;
            }
            if (at("@vmax")) {
                out += FloatToStr(std::max(left, right));
                i += 5;
                continue;
            }
        }
        out += description[i++];
    }
    return out;
}

}  // namespace

void TForm1::a_UserWarningsExecute(TObject*) {
    error_del('u');
    model_state& m = model();
    // A copy: the rules stay as they were for the whole run.
    const std::vector<rule_def> rules = settings().check_rules;
    TCalcExpress ce(nullptr);
    bool added = false;
    int checked = 0;
    for (const rule_def& rule : rules) {
        if (!rule.enabled) continue;
        ++checked;
        const std::optional<split_formula> f = split_rule(rule.formula);
        if (!f) continue;
        rule_side left(f->left), right(f->right);
        for (std::size_t p = 0; p < m.profiles.size(); ++p) {
            const odcinek& profile = m.profiles[p];
            if (profile.nodes.empty() || !rule_applies(rule.media, profile.networktype)) continue;
            const auto pi = static_cast<uint16_t>(p);
            const int count = static_cast<int>(profile.nodes.size());
            for (int j = 0; j < count; ++j) {
                // A side that cannot be evaluated skips the node for this
                // rule: nothing of another node stands in for it.
                double l = 0, r = 0;
                if (!left.value(ce, pi, j, l) || !right.value(ce, pi, j, r)) continue;
                if (!holds(f->op, l, r)) continue;
                error_spec e;
                e.kind = 'u';
                e.title = "u";
                e.message = describe(rule.description, pi, j, l, r);
                e.first = pi;
                e.second = static_cast<uint16_t>(j);
                e.color = rule.color;
                error_add(e);
                added = true;
            }
        }
    }
    if (added) {
        tWarnings->ShowModal();
        return;
    }
    // With no rule enabled there was nothing to check: the box says where
    // the rules are added and enabled.
    if (checked == 0) {
        MessageBox(
            msg("msg_UserChecksNoRules",
                "Sprawdzenie nie ma czego sprawdzać: żadna reguła nie jest włączona. Reguły dodajesz i włączasz w Plik > Konfiguracja, na stronie „Ostrzeżenia”, w zakładce „Reguły własne”."_cp),
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A check that found nothing says that it ran.
    MessageBox(format_language_text(
                   msg("msg_UserChecksNothingFound",
                       "Sprawdzenie zakończone: żadna z włączonych reguł (%d) nie wskazała żadnego węzła."_cp),
                   {checked}),
               MB_OK | MB_ICONINFORMATION);
}
