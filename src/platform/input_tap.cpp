#include "platform/input_tap.h"

namespace platform {
namespace {

InputTap Tap = nullptr;

}  // namespace

void SetInputTap(InputTap tap) { Tap = tap; }

void TapInput(const ReceivedInput& input) {
  if (Tap != nullptr) Tap(input);
}

}  // namespace platform
