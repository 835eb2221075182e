// drop_on_window WINDOW_ID PATH: drags PATH onto a window's middle and drops
// it there as a file manager does, through the X drag-and-drop protocol
// (XDND): enter, position, the target's status, drop, the path handed over as
// a text/uri-list selection, and the target's finish. For the Xvfb test.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr long kXdndVersion = 5;
constexpr int kTimeoutMillis = 10000;

// PATH as a file URI, every byte but the unreserved ones and "/" escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "\r\n";
}

void SendClientMessage(Display* display, Window target, Atom type, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: drop_on_window WINDOW_ID PATH\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("drop_on_window: no display\n", stderr);
    return 1;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  const std::string uri = FileUri(std::filesystem::absolute(argv[2]).string());
  const Atom selection = XInternAtom(display, "XdndSelection", False);
  const Atom uriList = XInternAtom(display, "text/uri-list", False);
  const Atom copy = XInternAtom(display, "XdndActionCopy", False);
  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, selection, source, CurrentTime);

  XWindowAttributes attributes{};
  XGetWindowAttributes(display, target, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);
  const auto self = static_cast<long>(source);
  SendClientMessage(display, target, XInternAtom(display, "XdndEnter", False),
                    {self, kXdndVersion << 24, static_cast<long>(uriList), 0, 0});
  SendClientMessage(
      display, target, XInternAtom(display, "XdndPosition", False),
      {self, 0, static_cast<long>(x) << 16 | y, CurrentTime, static_cast<long>(copy)});

  const Atom status = XInternAtom(display, "XdndStatus", False);
  const Atom finished = XInternAtom(display, "XdndFinished", False);
  pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN};
  for (;;) {
    if (XPending(display) == 0 && poll(&connection, 1, kTimeoutMillis) <= 0) {
      std::fputs("drop_on_window: the window did not take the drop\n", stderr);
      return 1;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == status) {
      if ((event.xclient.data.l[1] & 1) == 0) {
        std::fputs("drop_on_window: the window refuses the drop\n", stderr);
        return 1;
      }
      SendClientMessage(display, target, XInternAtom(display, "XdndDrop", False),
                        {self, 0, CurrentTime, 0, 0});
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.time = request.time;
      reply.xselection.property = None;
      if (request.target == uriList) {
        XChangeProperty(display, request.requestor, request.property, uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri.data()),
                        static_cast<int>(uri.size()));
        reply.xselection.property = request.property;
      }
      XSendEvent(display, request.requestor, False, NoEventMask, &reply);
      XFlush(display);
    } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
      XCloseDisplay(display);
      return 0;
    }
  }
}
