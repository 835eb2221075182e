// How long the window takes to show what an input did, as a person sees it:
// the input goes in through the X server (XTest), and the window's picture is
// read back from the server until it differs from what it showed before. Each
// input is sent only after the picture has been still for a while, at a random
// moment, so it falls anywhere in the program's loop.
//
// usage: window_input_probe WINDOW X,Y,W,H MODE COUNT [PX,PY PX,PY]
//   WINDOW   the window's id; X,Y,W,H the picture's rectangle in it
//   key      alternates Down and Up (in an article: each scrolls a line)
//   click    alternates clicks at the first and the second picture pixel
//   pointer  alternates the pointer between the two picture pixels
// Prints one line per input and a summary: median and 90th percentile of the
// inputs shown, and how many never showed within a second.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr auto kStill = std::chrono::milliseconds(300);    // no change this long: still
constexpr auto kGiveUp = std::chrono::milliseconds(1000);  // no change this long: missed
constexpr auto kLongestSettle = std::chrono::seconds(10);
constexpr auto kPollPause = std::chrono::microseconds(250);
constexpr int kMaxJitterMillis = 100;
constexpr auto kClickHold = std::chrono::milliseconds(20);  // a quick click

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct Point {
  int x = 0, y = 0;
};

// The picture's pixels, read through shared memory: a read costs well under a
// millisecond, so the poll's own delay stays small.
class Grabber {
 public:
  Grabber(Display* display, Window window, Rect rect)
      : display_(display), window_(window), rect_(rect) {
    const int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                             static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                             &shm_, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    shm_.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
               IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    XSync(display, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
  }
  ~Grabber() {
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
  }
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;

  std::vector<char> Grab() {
    const auto start = Clock::now();
    XShmGetImage(display_, window_, image_, rect_.x, rect_.y, AllPlanes);
    std::vector<char> pixels(
        image_->data,
        image_->data + static_cast<std::size_t>(image_->bytes_per_line) * image_->height);
    spent_ += Clock::now() - start;
    ++grabs_;
    return pixels;
  }

  // What one read of the picture took on average: the poll's own resolution.
  double MillisPerGrab() const {
    return grabs_ == 0 ? 0 : Millis(spent_).count() / static_cast<double>(grabs_);
  }

 private:
  Display* display_;
  Window window_;
  Rect rect_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  Clock::duration spent_{};
  long grabs_ = 0;
};

// Waits until the picture has not changed for kStill; what it shows then.
std::optional<std::vector<char>> WaitStill(Grabber& grabber) {
  const auto start = Clock::now();
  std::vector<char> last = grabber.Grab();
  auto since = Clock::now();
  while (Clock::now() - since < kStill) {
    if (Clock::now() - start > kLongestSettle) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<char> now = grabber.Grab();
    if (now != last) {
      last = std::move(now);
      since = Clock::now();
    }
  }
  return last;
}

// Milliseconds from `sent` until the picture differs from `before`; none when
// it did not change within kGiveUp. `release`, when given, is done once at
// `releaseAt`, while the picture is watched.
template <typename Release>
std::optional<double> TimeToChange(Grabber& grabber, const std::vector<char>& before,
                                   Clock::time_point sent,
                                   std::optional<Clock::time_point> releaseAt, Release release) {
  for (;;) {
    const auto now = Clock::now();
    if (releaseAt && now >= *releaseAt) {
      release();
      releaseAt.reset();
    }
    const bool changed = grabber.Grab() != before;
    if (changed || now - sent > kGiveUp) {
      if (releaseAt) release();
      if (!changed) return std::nullopt;
      return Millis(now - sent).count();
    }
    std::this_thread::sleep_for(kPollPause);
  }
}

bool ParseRect(const char* text, Rect& rect) {
  return std::sscanf(text, "%d,%d,%d,%d", &rect.x, &rect.y, &rect.w, &rect.h) == 4 && rect.w > 0 &&
         rect.h > 0;
}
bool ParsePoint(const char* text, Point& point) {
  return std::sscanf(text, "%d,%d", &point.x, &point.y) == 2;
}

// The root-window point over the centre of picture pixel `pixel` (of 320x200).
Point RootPoint(Display* display, Window window, Rect picture, Point pixel) {
  const int x = picture.x + (2 * pixel.x + 1) * picture.w / 640;
  const int y = picture.y + (2 * pixel.y + 1) * picture.h / 400;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  return {rootX, rootY};
}

void MovePointer(Display* display, Point root) {
  XTestFakeMotionEvent(display, DefaultScreen(display), root.x, root.y, CurrentTime);
  XFlush(display);
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
  std::fputs("usage: window_input_probe WINDOW X,Y,W,H key|click|pointer COUNT [PX,PY PX,PY]\n",
             stderr);
  return 2;
}

struct Plan {
  Window window = 0;
  Rect picture;
  std::string mode;
  int count = 0;
  std::vector<Point> points = std::vector<Point>(2);
};

// Sends the plan's inputs one at a time and prints what each took.
bool Measure(Display* display, const Plan& plan) {
  Grabber grabber(display, plan.window, plan.picture);
  const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Down), XKeysymToKeycode(display, XK_Up)};
  std::mt19937 random(22);
  std::uniform_int_distribution<int> jitter(0, kMaxJitterMillis);
  const auto release = [&] {
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
  };

  std::vector<double> shown;
  int missed = 0;
  for (int i = 0; i < plan.count; ++i) {
    const int which = i % 2;
    const Point target =
        RootPoint(display, plan.window, plan.picture, plan.points[static_cast<std::size_t>(which)]);
    // A click is made where the pointer already rests: only the click changes the picture.
    if (plan.mode == "click") MovePointer(display, target);
    if (!WaitStill(grabber)) {
      std::fputs("window_input_probe: the picture never kept still\n", stderr);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(jitter(random)));
    const std::vector<char> before = grabber.Grab();
    const auto sent = Clock::now();
    std::optional<Clock::time_point> releaseAt;
    if (plan.mode == "key") {
      XTestFakeKeyEvent(display, keys[which], True, CurrentTime);
      XTestFakeKeyEvent(display, keys[which], False, CurrentTime);
      XFlush(display);
    } else if (plan.mode == "click") {
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XFlush(display);
      releaseAt = sent + kClickHold;
    } else {
      MovePointer(display, target);
    }
    if (const auto latency = TimeToChange(grabber, before, sent, releaseAt, release)) {
      shown.push_back(*latency);
      std::printf("%s %d: %.1f ms\n", plan.mode.c_str(), i + 1, *latency);
    } else {
      ++missed;
      std::printf("%s %d: never shown\n", plan.mode.c_str(), i + 1);
    }
  }
  if (shown.empty()) {
    std::printf("%s: nothing shown, %d of %d missed", plan.mode.c_str(), missed, plan.count);
  } else {
    std::printf("%s: median %.1f ms, 90th percentile %.1f ms, %d of %d missed", plan.mode.c_str(),
                Median(shown), Percentile(shown, 0.9), missed, plan.count);
  }
  std::printf(" (a read of the picture: %.2f ms)\n", grabber.MillisPerGrab());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  Plan plan;
  plan.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  plan.mode = argv[3];
  plan.count = std::atoi(argv[4]);
  if (!ParseRect(argv[2], plan.picture) || plan.count <= 0) return Usage();
  if (plan.mode != "key" && plan.mode != "click" && plan.mode != "pointer") return Usage();
  if (plan.mode != "key" &&
      (argc < 7 || !ParsePoint(argv[5], plan.points[0]) || !ParsePoint(argv[6], plan.points[1])))
    return Usage();

  Display* display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor) ||
      !XShmQueryExtension(display)) {
    std::fputs("window_input_probe: needs an X server with XTest and MIT-SHM\n", stderr);
    return 1;
  }
  const bool measured = Measure(display, plan);
  XCloseDisplay(display);
  return measured ? 0 : 1;
}
