#include "platform/console.h"

namespace paramtrans {

// Windows raises no signal for a pipe whose reader has gone; the write fails quietly.
void printWithoutBrokenPipeSignal(const std::function<void()>& write) { write(); }

}  // namespace paramtrans
