/*
 * Hides a callable's type behind a static table of four functions: `ops_` points at the table for
 * that type, and `storage_` holds either the closure itself or a pointer to its block. The
 * templated constructor fixes the form at compile time, and calls, copies, moves and destruction
 * go through the table. A null `ops_` is the one mark of an empty callback, whatever bytes
 * `storage_` still holds.
 */
#pragma once
// A callable like std::function, with room inside for the closures the game makes every landing
// (a reference to an object and a value or two). A bigger closure takes a recycled block, so
// making, copying and dropping callbacks never reaches the heap once the game runs.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/RecycledMemory.h"

namespace ostrel {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  static constexpr std::size_t kInlineBytes = 48;

  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      Callback(F&& f) {
    using Fn = std::decay_t<F>;
    // A null pointer or an empty `std::function` of this signature leaves the callback empty, so
    // it tests false and calling it throws `std::bad_function_call`.
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> ||
                  std::is_same_v<Fn, std::function<R(Args...)>>) {
      if (!f) return;
    }
    if constexpr (kInline<Fn>) {
      ::new (storage_) Fn(std::forward<F>(f));
    } else {
      void* block = recycler::Allocate(sizeof(Fn));
      try {
        ::new (block) Fn(std::forward<F>(f));
      } catch (...) {
        // `ops_` is still null here, so no destructor would return the block.
        recycler::Free(block, sizeof(Fn));
        throw;
      }
      *reinterpret_cast<void**>(storage_) = block;
    }
    ops_ = &kOps<Fn>;
  }

  Callback(const Callback& other) {
    if (other.ops_) other.ops_->copy(storage_, other.storage_);
    ops_ = other.ops_;
  }
  Callback(Callback&& other) noexcept {
    if (other.ops_) other.ops_->move(storage_, other.storage_);
    ops_ = std::exchange(other.ops_, nullptr);
  }
  Callback& operator=(const Callback& other) {
    // The copy is made in a temporary first: if it throws, the present closure stays as it was.
    if (this != &other) *this = Callback(other);
    return *this;
  }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other.ops_) other.ops_->move(storage_, other.storage_);
      ops_ = std::exchange(other.ops_, nullptr);
    }
    return *this;
  }
  Callback& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~Callback() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  // Const applies to the callback, not the closure: a mutable lambda may change its own state
  // here.
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* self, Args&&... args);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from) noexcept;  // leaves `from` empty of its closure
    void (*destroy)(void* self) noexcept;
  };

  // A closure of three 8-byte captures (24 bytes) stays inline; one of 56 bytes gets a block. A
  // move that may throw also rules out inline, since `Ops::move` is noexcept.
  template <class Fn>
  static constexpr bool kInline =
      sizeof(Fn) <= kInlineBytes &&
      alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

  template <class Fn>
  static Fn& Target(void* self) {
    if constexpr (kInline<Fn>)
      return *std::launder(reinterpret_cast<Fn*>(self));
    else
      return **reinterpret_cast<Fn**>(self);
  }

  template <class Fn>
  static constexpr Ops kOps{
      [](void* self, Args&&... args) -> R {
        return std::invoke(Target<Fn>(self), std::forward<Args>(args)...);
      },
      [](void* to, const void* from) {
        const Fn& source = Target<Fn>(const_cast<void*>(from));
        if constexpr (kInline<Fn>) {
          ::new (to) Fn(source);
        } else {
          void* block = recycler::Allocate(sizeof(Fn));
          try {
            ::new (block) Fn(source);
          } catch (...) {
            recycler::Free(block, sizeof(Fn));
            throw;
          }
          *static_cast<void**>(to) = block;
        }
      },
      [](void* to, void* from) noexcept {
        // An inline closure is rebuilt and its source destroyed; a block merely changes owner.
        // Either way the caller must null the source's `ops_`, or the closure would be destroyed
        // twice.
        if constexpr (kInline<Fn>) {
          Fn& source = Target<Fn>(from);
          ::new (to) Fn(std::move(source));
          source.~Fn();
        } else {
          *static_cast<void**>(to) = *static_cast<void**>(from);
        }
      },
      [](void* self) noexcept {
        if constexpr (kInline<Fn>) {
          Target<Fn>(self).~Fn();
        } else {
          Fn* target = *static_cast<Fn**>(self);
          target->~Fn();
          recycler::Free(target, sizeof(Fn));
        }
      },
  };

  void Reset() noexcept {
    // Cleared before the destroy, so a closure whose destructor reaches back to this callback
    // finds it empty.
    if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
  }

  alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
  const Ops* ops_ = nullptr;
};

}  // namespace ostrel
