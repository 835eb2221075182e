// What artzip's own decoders share: they pull a member's compressed bytes a
// chunk at a time and hand on what they decode a chunk at a time, so that a
// member of any size passes through a few kilobytes of memory.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace zip_methods {

// A call to something its caller keeps for as long as the decoder runs: a
// named lambda or a function pointer. A temporary does not bind, since it
// would be gone before the decoder calls it. Lighter than std::function,
// which the page's download pays for with a table of calls per lambda.
template <typename Signature>
class CallRef;

template <typename Result, typename... Args>
class CallRef<Result(Args...)> {
 public:
  template <typename Callable>
  requires(!std::is_same_v<std::remove_cv_t<Callable>, CallRef> &&
           std::is_invocable_r_v<Result, Callable&, Args...>)
      CallRef(Callable& callable)  // implicit, as std::function's constructor is
      : target_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* target, Args... args) -> Result {
          return (*static_cast<Callable*>(target))(std::forward<Args>(args)...);
        }) {}

  Result operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

 private:
  void* target_;
  Result (*call_)(void*, Args...);
};

// Fills the front of `area` with the member's next compressed bytes and says
// how many it gave; 0 once they are used up.
using ReadCompressed = CallRef<std::size_t(std::span<std::uint8_t> area)>;
using WriteDecoded = CallRef<void(std::span<const std::uint8_t> bytes)>;

struct DecodeResult {
  std::uint64_t written = 0;      // bytes handed to WriteDecoded
  std::uint64_t unusedBytes = 0;  // bytes ReadCompressed gave that the data did not need
  std::string damage;             // why decoding stopped early, empty when it did not
};

}  // namespace zip_methods
