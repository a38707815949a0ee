// Ctrl-C during a long computation that runs without the interpreter lock.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>

namespace hea::binding {

// Lets Ctrl-C end a long run: at most every 100 ms the calling thread takes the lock and runs
// the signal handlers, so that other Python threads are hardly held up. True once a handler
// raised (KeyboardInterrupt): the caller ends the run and throws error_already_set.
class SignalCheck {
 public:
  bool operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return false;
    last_ = now;
    pybind11::gil_scoped_acquire lock;
    return PyErr_CheckSignals() != 0;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace hea::binding
