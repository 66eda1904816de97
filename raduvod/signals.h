// SIGINT and SIGTERM end a session cleanly in every front end: the handler only notes the signal, and
// the device, at its next input poll (a poll comes at least once a frame), finishes as after the last
// input (captures, record, transcript) and ends the process with 128 + the signal's number, as a shell
// reports a process that the signal ended. A second signal before that ends the process at once.
// SIGPIPE is ignored, so that writing into a closed pipe is a write that fails and is reported.
#ifndef RADUVOD_SIGNALS_H
#define RADUVOD_SIGNALS_H

namespace raduvod {

void install_signal_handlers();
// The stopping signal that arrived, or 0.
int pending_stop_signal();

}  // namespace raduvod

#endif
