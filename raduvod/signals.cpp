// The device's signal handlers.
#include "raduvod/signals.h"

#include <signal.h>

namespace raduvod {
namespace {

volatile sig_atomic_t g_pending = 0;

void on_stop(int signal_number) {
  if (g_pending != 0) {
    // Asked twice: the clean end did not come in time.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
    return;
  }
  g_pending = signal_number;
}

}  // namespace

void install_signal_handlers() {
  struct sigaction stop = {};
  stop.sa_handler = on_stop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

int pending_stop_signal() { return g_pending; }

}  // namespace raduvod
