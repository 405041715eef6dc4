/*
 * Treats a node as a fixed list of member pointers so that undo code can compare, swap or copy
 * chosen fields by bit mask. A field's bit is its position in node_members. differing_node_fields
 * builds a mask, and exchange_node_fields or copy_node_fields apply it to the same positions.
 * Reordering the list therefore changes what any mask already kept means.
 */
#include "model/node_fields.h"

#include <tuple>
#include <utility>

#include "model/store_changed.h"

namespace {

// The fields in a fixed order (a field's bit is its place). A field added to the node must join them:
// the size check below fails until the list is looked at again.
static_assert(sizeof(wezel) == 552, "a field of the node was added or removed: bring node_members up to date");

constexpr auto node_members =
    std::make_tuple(&wezel::rings, &wezel::scale, &wezel::lin, &wezel::lin2, &wezel::ter, &wezel::ter_used,
                    &wezel::terp, &wezel::terp_used, &wezel::dno, &wezel::zag, &wezel::depth_below_terrain, &wezel::fi,
                    &wezel::lin_used, &wezel::lin2_used, &wezel::temp, &wezel::szer, &wezel::flow, &wezel::flow_in,
                    &wezel::dlug, &wezel::spad, &wezel::odl, &wezel::kat, &wezel::sflow, &wezel::calc1, &wezel::rad,
                    &wezel::mat, &wezel::obiekt, &wezel::kom, &wezel::wez, &wezel::result, &wezel::var, &wezel::var2,
                    &wezel::dx, &wezel::dy, &wezel::direction, &wezel::wsplx, &wezel::wsply, &wezel::tidx,
                    &wezel::object_index, &wezel::series_index, &wezel::size_index, &wezel::terp_filled,
                    &wezel::szer_filled, &wezel::dno_filled);

// Each listed field needs its own bit of the 64-bit node_field_set.
static_assert(std::tuple_size_v<decltype(node_members)> <= 64);

template <class T>
bool same_value(const T& a, const T& b) {
    // Reals and pairs of reals are compared through same_bits rather than ==; every other field
    // type uses its own operator==.
    if constexpr (std::is_same_v<T, double>) return same_bits(a, b);
    else if constexpr (std::is_same_v<T, value_pair>) return same_bits(a.s1, b.s1) && same_bits(a.s2, b.s2);
    else return a == b;
}

template <class F>
void each_member(F&& f) {
    std::apply(
        [&](const auto&... m) {
            // A fold over the comma operator runs left to right, so the bits are handed out 0, 1,
            // 2 and so on in list order: rings gets bit 0 and scale gets bit 1.
            unsigned bit = 0;
            (f(bit++, m), ...);
        },
        node_members);
}

}  // namespace

node_field_set differing_node_fields(const wezel& a, const wezel& b) {
    node_field_set fields = 0;
    each_member([&](unsigned bit, const auto& m) {
        if (!same_value(a.*(m), b.*(m))) fields |= node_field_set{1} << bit;
    });
    return fields;
}

void exchange_node_fields(wezel& node, wezel& copy, node_field_set fields) {
    each_member([&](unsigned bit, const auto& m) {
        using std::swap;
        if (fields & (node_field_set{1} << bit)) swap(node.*(m), copy.*(m));
    });
}

void copy_node_fields(wezel& to, const wezel& from, node_field_set fields) {
    each_member([&](unsigned bit, const auto& m) {
        if (fields & (node_field_set{1} << bit)) to.*(m) = from.*(m);
    });
}
