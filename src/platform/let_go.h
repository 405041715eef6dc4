// Letting large things go off the calling thread: a drawing of millions of
// entities takes a tenth of a second and more to let go, entity by entity.
// What is handed over is destroyed on a thread of its own, each thing after
// everything handed over before it, while the caller goes on at once. The
// caller must make sure that nothing it keeps still points into what it
// hands over. When no thread can be started, the thing is destroyed at once
// on the caller's thread.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// Something to be let go; its destructor does the work.
class let_go_item {
public:
    virtual ~let_go_item() = default;
};

// Destroys `item` on the letting-go thread.
void hand_over_to_let_go(std::unique_ptr<let_go_item> item);

// Moves `value` to the letting-go thread, which destroys it there.
template <class T>
void let_go_later(T&& value) {
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
    struct held : let_go_item {
        T value;
        explicit held(T&& v) : value(std::move(v)) {}
    };
    hand_over_to_let_go(std::make_unique<held>(std::move(value)));
}

// Returns once everything handed over so far has been destroyed (before the
// memory the process holds is measured, for example).
void wait_for_let_go();
