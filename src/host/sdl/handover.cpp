#include "host/sdl/handover.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace host::sdl {
namespace {

struct Handover {
  std::mutex lock;
  std::condition_variable inputSent;
  std::vector<PcInput> input;
  std::optional<PicturePoint> pointer;
  bool pointerMoved = false;  // since the PC last took its input
  std::optional<std::string> droppedIssue;
  WindowWork work;
  bool workPending = false;  // the main thread was woken and has not looked yet
};
Handover State;
std::atomic<bool> Closing{false};
std::atomic<std::uint32_t> WakeType{0};

// Called with the lock held by whoever just put work in: one wake for a run of
// sends, so a fade does not fill SDL's queue.
void WakeMainThread(std::unique_lock<std::mutex>& guard) {
  if (State.workPending) return;
  State.workPending = true;
  guard.unlock();
  SDL_Event event{};
  event.type = WakeType.load();
  SDL_PushEvent(&event);
}

template <typename Change>
void SendWork(Change change) {
  std::unique_lock<std::mutex> guard(State.lock);
  change(State.work);
  WakeMainThread(guard);
}

}  // namespace

void SendInput(const PcInput& input) {
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    State.input.push_back(input);
  }
  State.inputSent.notify_all();
}

std::vector<PcInput> TakeInput() {
  const std::lock_guard<std::mutex> guard(State.lock);
  State.pointerMoved = false;
  return std::exchange(State.input, {});
}

void SendPointerPixel(PicturePoint pixel) {
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    if (State.pointer && *State.pointer == pixel) return;
    State.pointer = pixel;
    State.pointerMoved = true;
  }
  State.inputSent.notify_all();
}

std::optional<PicturePoint> PointerPixel() {
  const std::lock_guard<std::mutex> guard(State.lock);
  return State.pointer;
}

bool WaitForInput(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> guard(State.lock);
  return State.inputSent.wait_until(guard, deadline, [] {
    return !State.input.empty() || State.pointerMoved || State.droppedIssue || Closing;
  });
}

void SendDroppedIssue(std::string issue) {
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    State.droppedIssue = std::move(issue);
  }
  State.inputSent.notify_all();
}

std::optional<std::string> TakeDroppedIssue() {
  const std::lock_guard<std::mutex> guard(State.lock);
  return std::exchange(State.droppedIssue, std::nullopt);
}

void RequestClose() {
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    Closing = true;
  }
  State.inputSent.notify_all();
}

bool CloseRequested() { return Closing; }

void SendFrame(std::optional<RgbImage> frame, std::uint8_t lights, bool pointerDrawn) {
  SendWork([&](WindowWork& work) {
    if (frame) work.frame = std::move(frame);
    work.lights = lights;
    work.pointerDrawn = pointerDrawn;
  });
}

void SendStatus(std::string status) {
  SendWork([&](WindowWork& work) { work.status = std::move(status); });
}

void SendEnded() {
  SendWork([](WindowWork& work) { work.ended = true; });
}

WindowWork TakeWindowWork() {
  const std::lock_guard<std::mutex> guard(State.lock);
  State.workPending = false;
  WindowWork work = std::move(State.work);
  State.work = WindowWork{};
  // The pointer's look depends on the last frame, not only on a new one.
  State.work.pointerDrawn = work.pointerDrawn;
  return work;
}

void RegisterWakeEvent() { WakeType = SDL_RegisterEvents(1); }

bool IsWakeEvent(std::uint32_t type) { return type == WakeType.load(); }

void ResetHandover() {
  const std::lock_guard<std::mutex> guard(State.lock);
  State.input.clear();
  State.pointer.reset();
  State.pointerMoved = false;
  State.droppedIssue.reset();
  State.work = WindowWork{};
  State.workPending = false;
  Closing = false;
}

}  // namespace host::sdl
