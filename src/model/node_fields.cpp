#include "model/node_fields.h"

#include <tuple>
#include <utility>

#include "model/store_changed.h"

namespace {

// The fields in a fixed order (a field's bit is its place), each with the
// column that shows it, if any. A field added to the node must join them:
// the size check below fails until the list is looked at again.
static_assert(sizeof(wezel) == 552, "a field of the node was added or removed: bring node_members up to date");

using K = column_kind;
constexpr std::optional<column_kind> none = std::nullopt;

constexpr auto node_members = std::make_tuple(
    std::pair{&wezel::rings, none}, std::pair{&wezel::scale, std::optional{K::scale}},
    std::pair{&wezel::lin, std::optional{K::lin}}, std::pair{&wezel::lin2, std::optional{K::lin2}},
    std::pair{&wezel::ter, std::optional{K::ter}}, std::pair{&wezel::ter_used, none},
    std::pair{&wezel::terp, std::optional{K::terp}}, std::pair{&wezel::terp_used, none},
    std::pair{&wezel::dno, std::optional{K::dno}}, std::pair{&wezel::zag, std::optional{K::zag}},
    std::pair{&wezel::depth_below_terrain, none}, std::pair{&wezel::fi, std::optional{K::fi}},
    std::pair{&wezel::lin_used, none}, std::pair{&wezel::lin2_used, none}, std::pair{&wezel::temp, none},
    std::pair{&wezel::szer, std::optional{K::szer}}, std::pair{&wezel::flow, std::optional{K::flow}},
    std::pair{&wezel::flow_in, none}, std::pair{&wezel::dlug, std::optional{K::dlug}},
    std::pair{&wezel::spad, std::optional{K::spad}}, std::pair{&wezel::odl, std::optional{K::odl}},
    std::pair{&wezel::kat, std::optional{K::kat}}, std::pair{&wezel::sflow, std::optional{K::sflow}},
    std::pair{&wezel::calc1, none}, std::pair{&wezel::rad, std::optional{K::rad}},
    std::pair{&wezel::mat, std::optional{K::mat}}, std::pair{&wezel::obiekt, std::optional{K::obiekt}},
    std::pair{&wezel::kom, std::optional{K::kom}}, std::pair{&wezel::wez, std::optional{K::wez}},
    std::pair{&wezel::result, none}, std::pair{&wezel::var, std::optional{K::obiekt}},
    std::pair{&wezel::var2, std::optional{K::obiekt}}, std::pair{&wezel::dx, none}, std::pair{&wezel::dy, none},
    std::pair{&wezel::direction, none}, std::pair{&wezel::wsplx, std::optional{K::wsplx}},
    std::pair{&wezel::wsply, std::optional{K::wsply}}, std::pair{&wezel::tidx, none},
    std::pair{&wezel::object_index, none}, std::pair{&wezel::series_index, none},
    std::pair{&wezel::size_index, none}, std::pair{&wezel::terp_filled, std::optional{K::terp}});

static_assert(std::tuple_size_v<decltype(node_members)> <= 64);

template <class T>
bool same_value(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>) return same_bits(a, b);
    else if constexpr (std::is_same_v<T, value_pair>) return same_bits(a.s1, b.s1) && same_bits(a.s2, b.s2);
    else return a == b;
}

template <class F>
void each_member(F&& f) {
    std::apply([&](const auto&... m) {
        unsigned bit = 0;
        (f(bit++, m), ...);
    },
               node_members);
}

}  // namespace

node_field_set differing_node_fields(const wezel& a, const wezel& b) {
    node_field_set fields = 0;
    each_member([&](unsigned bit, const auto& m) {
        if (!same_value(a.*(m.first), b.*(m.first))) fields |= node_field_set{1} << bit;
    });
    return fields;
}

void exchange_node_fields(wezel& node, wezel& copy, node_field_set fields) {
    each_member([&](unsigned bit, const auto& m) {
        using std::swap;
        if (fields & (node_field_set{1} << bit)) swap(node.*(m.first), copy.*(m.first));
    });
}

void copy_node_fields(wezel& to, const wezel& from, node_field_set fields) {
    each_member([&](unsigned bit, const auto& m) {
        if (fields & (node_field_set{1} << bit)) to.*(m.first) = from.*(m.first);
    });
}

std::optional<column_kind> shown_kind_of(node_field_set fields) {
    std::optional<column_kind> kind;
    each_member([&](unsigned bit, const auto& m) {
        if (!kind && (fields & (node_field_set{1} << bit))) kind = m.second;
    });
    return kind;
}
