// Callbacks keep closures of every size, inside or in a block of their own: each closure is called
// with its own state, lives as long as some copy of it, and goes exactly once.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/Callback.h"

using namespace ostrel;

namespace {
// A closure of a chosen size whose state says when it is copied and when the last copy goes.
template <std::size_t Bytes>
struct Closure {
  std::shared_ptr<int> counter;
  std::array<unsigned char, Bytes> pad{};
  int operator()(int x) const { return x + *counter + static_cast<int>(pad.size()); }
};

template <std::size_t Bytes>
void CheckLifetimes() {
  auto counter = std::make_shared<int>(5);
  {
    Callback<int(int)> a = Closure<Bytes>{counter};
    ASSERT_TRUE(a);
    EXPECT_EQ(a(1), 6 + static_cast<int>(Bytes)) << Bytes;
    EXPECT_EQ(counter.use_count(), 2) << Bytes;

    Callback<int(int)> b = a;  // a copy holds its own state
    EXPECT_EQ(counter.use_count(), 3) << Bytes;
    Callback<int(int)> c = std::move(a);
    EXPECT_FALSE(a) << Bytes;
    EXPECT_EQ(counter.use_count(), 3) << Bytes;
    EXPECT_EQ(c(2), 7 + static_cast<int>(Bytes)) << Bytes;

    b = c;  // assigning drops what was held before
    EXPECT_EQ(counter.use_count(), 3) << Bytes;
    c = nullptr;
    EXPECT_EQ(counter.use_count(), 2) << Bytes;
    EXPECT_EQ(b(0), 5 + static_cast<int>(Bytes)) << Bytes;
  }
  EXPECT_EQ(counter.use_count(), 1) << Bytes;
}
}  // namespace

TEST(Callback, ClosuresInsideAndInTheirOwnBlockLiveAsLongAsTheirCopies) {
  CheckLifetimes<1>();
  CheckLifetimes<Callback<int(int)>::kInlineBytes - sizeof(std::shared_ptr<int>)>();  // just fits
  CheckLifetimes<Callback<int(int)>::kInlineBytes>();                                 // just over
  CheckLifetimes<600>();
  CheckLifetimes<5000>();  // beyond the recycled sizes
}

TEST(Callback, EmptyFunctionsMakeEmptyCallbacksAndCallingOneThrows) {
  int (*none)(int) = nullptr;
  std::function<int(int)> empty;
  Callback<int(int)> fromPointer = none, fromFunction = empty, fromNothing = nullptr, byDefault;
  for (const auto* cb : {&fromPointer, &fromFunction, &fromNothing, &byDefault}) {
    EXPECT_FALSE(*cb);
    EXPECT_THROW((*cb)(1), std::bad_function_call);
  }
  Callback<int(int)> plain = +[](int x) { return 2 * x; };
  Callback<int(int)> wrapped = std::function<int(int)>([](int x) { return 3 * x; });
  EXPECT_EQ(plain(4), 8);
  EXPECT_EQ(wrapped(4), 12);
}

TEST(Callback, ArgumentsPassThroughByTheirOwnKind) {
  Callback<void(std::string&, std::unique_ptr<int>)> take = [](std::string& out, std::unique_ptr<int> p) {
    out += std::to_string(*p);
  };
  std::string s = "n=";
  take(s, std::make_unique<int>(7));
  EXPECT_EQ(s, "n=7");
}
